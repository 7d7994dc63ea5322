#include "windowsprogram.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace {

// The kernel reads this many bytes of a file to match it against the handlers' magic; a shorter
// file reads as zeros after its end.
constexpr qsizetype binfmtHeaderSize = 256;

QByteArray fileHeader(const QString &path, qsizetype size)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(size);
}

QByteArray readText(const QString &path)
{
    QFile file(path);
    // The files of /proc say they are empty: read to the end rather than by size.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One registered handler as binfmt_misc shows it: "enabled" or "disabled" on its first line, then
// "interpreter …", "flags: …" and either "offset N", "magic HEX" and maybe "mask HEX", or
// "extension .EXT".
bool entryMatches(const QByteArray &entry, const QString &path, const QByteArray &header)
{
    const QList<QByteArray> lines = entry.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != "enabled")
        return false;

    int offset = 0;
    QByteArray magic;
    QByteArray mask;
    for (const QByteArray &line : lines) {
        const QByteArray extensionPrefix("extension .");
        if (line.startsWith(extensionPrefix)) {
            // Matched against what follows the last "." of the path, case-sensitively.
            const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
            return dot >= 0
                   && path.mid(dot + 1) == QString::fromUtf8(line.mid(extensionPrefix.size()));
        }
        if (line.startsWith("offset ")) {
            bool ok = false;
            offset = line.mid(7).trimmed().toInt(&ok);
            if (!ok || offset < 0)
                return false;
        } else if (line.startsWith("magic ")) {
            magic = QByteArray::fromHex(line.mid(6).trimmed());
        } else if (line.startsWith("mask ")) {
            mask = QByteArray::fromHex(line.mid(5).trimmed());
        }
    }
    if (magic.isEmpty() || offset + magic.size() > binfmtHeaderSize)
        return false;
    for (qsizetype i = 0; i < magic.size(); ++i) {
        const qsizetype at = offset + i;
        const char byte = at < header.size() ? header.at(at) : '\0';
        const char bits = i < mask.size() ? mask.at(i) : char(0xff);
        if ((byte ^ magic.at(i)) & bits)
            return false;
    }
    return true;
}

// Whether `path` is `folder` or lies inside it; both absolute and clean.
bool liesIn(const QString &path, const QString &folder)
{
    return path == folder || folder == QLatin1String("/")
           || path.startsWith(folder + QLatin1Char('/'));
}

bool isWinePrefix(const QDir &folder)
{
    return QFileInfo(folder.filePath(QStringLiteral("drive_c"))).isDir()
           && QFileInfo(folder.filePath(QStringLiteral("system.reg"))).isFile();
}

// Whether the folder, as written (absolute, clean) and as its links resolve, lies on a drive of
// `prefix`: below the drive's path as written there, or below the folder it resolves to.
bool liesOnADriveOf(const QString &writtenFolder, const QString &canonicalFolder,
                    const QDir &prefix)
{
    const QString canonicalPrefix = prefix.canonicalPath();
    QStringList roots{prefix.filePath(QStringLiteral("drive_c"))};
    // The drives as wine names them, a letter and a colon ("c::" and the like are devices).
    const QDir devices(prefix.filePath(QStringLiteral("dosdevices")));
    for (const QString &name : devices.entryList(QDir::AllEntries | QDir::System | QDir::Hidden)) {
        const char16_t letter = name.isEmpty() ? 0 : name.at(0).toLower().unicode();
        if (name.size() == 2 && letter >= u'a' && letter <= u'z' && name.at(1) == QLatin1Char(':'))
            roots << devices.filePath(name);
    }
    for (const QString &root : std::as_const(roots)) {
        const QFileInfo drive(root);
        const QString canonicalRoot = drive.canonicalFilePath();
        if (!drive.isDir() || canonicalRoot.isEmpty() || liesIn(canonicalPrefix, canonicalRoot))
            continue;
        if (liesIn(writtenFolder, root) || liesIn(canonicalFolder, canonicalRoot))
            return true;
    }
    return false;
}

} // namespace

bool isWindowsExecutable(const QString &path)
{
    return fileHeader(path, 2) == "MZ";
}

bool hasBinfmtHandler(const QString &path, const QString &binfmtFolder)
{
    const QDir folder(binfmtFolder);
    if (readText(folder.filePath(QStringLiteral("status"))).trimmed() != "enabled")
        return false;
    const QByteArray header = fileHeader(path, binfmtHeaderSize);
    const QStringList entries = folder.entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : entries) {
        if (name == QLatin1String("status") || name == QLatin1String("register"))
            continue;
        if (entryMatches(readText(folder.filePath(name)), path, header))
            return true;
    }
    return false;
}

bool needsWine(const QString &path, const QString &binfmtFolder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path)
    Q_UNUSED(binfmtFolder)
    return false;
#else
    return isWindowsExecutable(path) && !hasBinfmtHandler(path, binfmtFolder);
#endif
}

QString findWine()
{
    const QString chosen = qEnvironmentVariable("WINE");
    if (chosen.isEmpty())
        return QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (!chosen.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(chosen);
    const QFileInfo program(chosen);
    return program.isFile() && program.isExecutable() ? program.absoluteFilePath() : QString();
}

QString winePrefixHolding(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonicalFolder = info.canonicalFilePath();
    if (canonicalFolder.isEmpty() || !info.isDir())
        return QString();
    const QString writtenFolder = QDir::cleanPath(info.absoluteFilePath());
    for (const QString &path : {writtenFolder, canonicalFolder}) {
        QDir candidate(path);
        while (candidate.cdUp()) {
            if (isWinePrefix(candidate)
                && liesOnADriveOf(writtenFolder, canonicalFolder, candidate))
                return candidate.path();
        }
    }
    return QString();
}
