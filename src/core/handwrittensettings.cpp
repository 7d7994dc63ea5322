/*
 * Finds the lines of a settings file whose values come out of the INI reader different from what
 * was typed, by scanning the raw bytes alongside it. A first pass collects suspect lines with one
 * cause each and asks the caller's `read` for the resulting value. A second pass writes the values
 * of the backslash lines with QSettings into a temporary file and drops those lines that come out
 * byte for byte the same. The lists of the second pass run in step, one entry per backslash line,
 * so they must be filled in the same order.
 */
#include "handwrittensettings.h"

#include "settingsfile.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

struct RawValue
{
    bool comment = false;
    bool backslash = false;
    bool continues = false; // an escaped line end: the next line belongs to the value
};

// The value's text as the reader scans it: quotes, escapes and the comment sign.
RawValue scan(const QByteArray &value)
{
    RawValue raw;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (c == '\\') {
            raw.backslash = true;
            if (i + 1 == value.size())
                raw.continues = true;
            // The escaped character is skipped too, so that \" does not toggle the quotes and \;
            // does not start a comment.
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            raw.comment = true;
            break;
        }
    }
    return raw;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder converts only when its result is turned into a QString, so this has to come
    // before hasError().
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// Each value as the toolkit's INI writer writes it, read back from a file of its own.
QList<QByteArray> writtenForms(const QStringList &values)
{
    // One empty entry per value. Where the temporary file fails, the entries stay empty, match no
    // line, and the caller keeps every backslash line.
    QList<QByteArray> forms(values.size());
    QTemporaryDir folder;
    if (!folder.isValid())
        return forms;
    const QString fileName = folder.filePath(QStringLiteral("written.ini"));
    {
        // The inner block destroys the QSettings object, which writes the file out before it is
        // opened for reading below. The keys v0, v1 and so on carry each value's index, so the
        // order of the lines in the file does not matter.
        QSettings written(fileName, QSettings::IniFormat);
        for (qsizetype i = 0; i < values.size(); ++i)
            written.setValue(QStringLiteral("v%1").arg(i), values.at(i));
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return forms;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        bool ok = false;
        const int index = line.left(equals).mid(1).toInt(&ok);
        if (line.startsWith('v') && equals > 0 && ok && index >= 0 && index < forms.size())
            forms[index] = line.mid(equals + 1).trimmed();
    }
    return forms;
}

} // namespace

QList<ChangedLine> changedByReading(const QByteArray &contents,
                                    const std::function<QString(const QString &key)> &read)
{
    QByteArray text = contents;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    // Pairs go first: replacing a lone "\r" first would turn each "\r\n" into two line ends and
    // put the reported line numbers out.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    const QList<QByteArray> lines = text.split('\n');
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity sectionCase = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity sectionCase = Qt::CaseSensitive;
#endif

    QList<ChangedLine> changed;
    QList<QByteArray> backslashValues; // of the Backslash lines, in order
    bool inSettings = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            inSettings =
                end > 0
                && QString::fromUtf8(line.mid(1, end - 1)).compare(settingsGroup(), sectionCase)
                       == 0;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inSettings || line.startsWith(';') || line.startsWith('#') || equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        // Keys that the INI syntax escapes are left to the reader.
        if (key.contains('%') || key.contains('\\') || !isUtf8(key))
            continue;
        const QByteArray value = line.mid(equals + 1).trimmed();
        const RawValue raw = scan(value);
        ChangedLine entry;
        entry.number = int(i + 1);
        entry.key = QString::fromUtf8(key);
        // The order decides which cause a line with several gets. A value such as a\\b;c counts as
        // a comment, so the check against the writer's form below cannot drop it.
        if (!isUtf8(value))
            entry.cause = ChangedLine::Cause::NotUtf8;
        else if (raw.comment)
            entry.cause = ChangedLine::Cause::Comment;
        else if (raw.backslash)
            entry.cause = ChangedLine::Cause::Backslash;
        else
            continue;
        // The next line is the rest of this value and must not be taken for a key of its own. The
        // entry already has the number of the first line. A continued value always has its
        // backslash flag set, so the last branch above cannot skip this step.
        if (raw.continues)
            ++i;
        entry.readAs = read(entry.key);
        changed.append(entry);
        // A continued value is held as empty, which keeps its line in the result: its text spans
        // two lines and is not compared.
        if (entry.cause == ChangedLine::Cause::Backslash)
            backslashValues.append(raw.continues ? QByteArray() : value);
    }

    // A backslash sequence that the writer itself makes (a doubled backslash, an escaped quote or
    // control character) reads back as it was meant.
    QStringList readValues;
    for (const ChangedLine &entry : changed) {
        if (entry.cause == ChangedLine::Cause::Backslash)
            readValues.append(entry.readAs);
    }
    if (readValues.isEmpty())
        return changed;
    const QList<QByteArray> forms = writtenForms(readValues);
    QList<ChangedLine> kept;
    qsizetype backslash = 0;
    for (const ChangedLine &entry : changed) {
        if (entry.cause == ChangedLine::Cause::Backslash) {
            const QByteArray &value = backslashValues.at(backslash);
            // For C:\\games the value read is C:\games, which the writer doubles again: same
            // bytes, line dropped. For C:\games the reader drops the backslash, the writer gives
            // C:games, and the line is kept.
            const bool asWritten = !value.isEmpty() && forms.at(backslash) == value;
            ++backslash;
            if (asWritten)
                continue;
        }
        kept.append(entry);
    }
    return kept;
}
