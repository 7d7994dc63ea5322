#include "commandlinelimits.h"

#include <QFile>
#include <QProcessEnvironment>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The index of the argument whose removal brings `size` within `limit`: the longest one, if that
// is enough.
template<typename Length>
qsizetype argumentAtFault(qsizetype count, qint64 size, qint64 limit, Length length)
{
    // Stays -1 without arguments. The comparison is strict, so the first of equally long arguments
    // wins.
    qsizetype longest = -1;
    qint64 longestLength = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (length(i) > longestLength) {
            longest = i;
            longestLength = length(i);
        }
    }
    // With size 150 and limit 100, a longest argument of 60 leaves 90 and is blamed; one of 40
    // leaves 110, so no single removal helps and the result is -1.
    return longest >= 0 && size - longestLength <= limit ? longest : -1;
}

} // namespace

CommandLineExcess posixCommandLineExcess(const QByteArray &program,
                                         const QList<QByteArray> &arguments,
                                         const QList<QByteArray> &environment, qint64 wholeLimit,
                                         qint64 stringLimit)
{
    CommandLineExcess excess;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const qint64 size = arguments.at(i).size() + 1;
        // Comparing with excess.size as well keeps the longest of several oversized arguments, not
        // the first.
        if (size > stringLimit && size > excess.size) {
            excess.kind = CommandLineExcess::Kind::Argument;
            excess.size = size;
            excess.limit = stringLimit;
            excess.argument = i;
        }
    }
    if (excess.kind != CommandLineExcess::Kind::None)
        return excess;

    // The path as the file to run, then argv (the path again, the arguments), then the
    // environment, each string with its NUL; and a pointer for each of argv and the environment.
    const qint64 pointer = qint64(sizeof(void *));
    // The lone pointer is argv's entry for the path. With 8-byte pointers, a 7-byte path counts 2
    // * 8 + 8 = 24, and an argument "-l" adds 2 + 1 + 8 = 11.
    qint64 size = 2 * (program.size() + 1) + pointer;
    for (const QByteArray &argument : arguments)
        size += argument.size() + 1 + pointer;
    for (const QByteArray &entry : environment)
        size += entry.size() + 1 + pointer;
    if (size <= wholeLimit)
        return excess;
    excess.kind = CommandLineExcess::Kind::Whole;
    excess.size = size;
    excess.limit = wholeLimit;
    // The length includes the NUL and the pointer, because dropping an argument frees those too.
    excess.argument = argumentAtFault(arguments.size(), size, wholeLimit, [&](qsizetype i) {
        return qint64(arguments.at(i).size() + 1 + pointer);
    });
    return excess;
}

qint64 posixWholeLimit()
{
#ifdef Q_OS_UNIX
    constexpr qint64 kernelCap = 6 * 1024 * 1024; // three quarters of the default 8 MiB stack
    const long systemLimit = ::sysconf(_SC_ARG_MAX);
    // sysconf gives -1 when it has no definite limit; the fallback below then applies.
    if (systemLimit > 0)
        return std::min<qint64>(systemLimit, kernelCap);
#endif
    return posixArgumentLimit;
}

QString windowsProcessCommandLine(const QString &program, const QStringList &arguments)
{
    QString line;
    if (!program.isEmpty()) {
        QString name = program;
        if (!name.startsWith(QLatin1Char('"')) && !name.endsWith(QLatin1Char('"'))
            && name.contains(QLatin1Char(' ')))
            name = QLatin1Char('"') + name + QLatin1Char('"');
        name.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // This blank and the one put before each argument leave two after the program; both count
        // towards the length.
        line = name + QLatin1Char(' ');
    }
    for (QString argument : arguments) {
        // Each double quote escaped, with the backslashes right before it doubled.
        qsizetype index = argument.indexOf(QLatin1Char('"'));
        while (index >= 0) {
            // The index is kept on the quote as text is inserted before it, so the next search
            // starts past it. For a\"b it moves from 2 to 3, then to 4 once the backslash is
            // doubled, giving a\\\"b.
            argument.insert(index++, QLatin1Char('\\'));
            for (qsizetype i = index - 2; i >= 0 && argument.at(i) == QLatin1Char('\\'); --i) {
                argument.insert(i, QLatin1Char('\\'));
                ++index;
            }
            index = argument.indexOf(QLatin1Char('"'), index + 1);
        }
        if (argument.isEmpty() || argument.contains(QLatin1Char(' '))
            || argument.contains(QLatin1Char('\t'))) {
            // A closing quote after backslashes would be escaped by them: it goes before them.
            qsizetype end = argument.size();
            while (end > 0 && argument.at(end - 1) == QLatin1Char('\\'))
                --end;
            argument.insert(end, QLatin1Char('"'));
            argument.prepend(QLatin1Char('"'));
        }
        line += QLatin1Char(' ') + argument;
    }
    return line;
}

CommandLineExcess windowsCommandLineExcess(const QString &program, const QStringList &arguments)
{
    CommandLineExcess excess;
    const qint64 size = windowsProcessCommandLine(program, arguments).size() + 1;
    if (size <= windowsCommandLineLimit)
        return excess;
    excess.kind = CommandLineExcess::Kind::Whole;
    excess.size = size;
    excess.limit = windowsCommandLineLimit;
    excess.argument =
        argumentAtFault(arguments.size(), size, windowsCommandLineLimit, [&](qsizetype i) {
            // An empty program yields just the separating blank and the quoted argument, which is
            // exactly what leaving it out would save.
            return qint64(windowsProcessCommandLine(QString(), {arguments.at(i)}).size());
        });
    return excess;
}

CommandLineExcess commandLineExcess(const QString &program, const QStringList &arguments,
                                    const QProcessEnvironment &environment)
{
#ifdef Q_OS_WIN
    Q_UNUSED(environment);
    return windowsCommandLineExcess(program, arguments);
#else
    QList<QByteArray> encoded;
    for (const QString &argument : arguments)
        encoded.append(QFile::encodeName(argument));
    QList<QByteArray> entries;
    for (const QString &entry : environment.toStringList())
        entries.append(QFile::encodeName(entry));
    return posixCommandLineExcess(QFile::encodeName(program), encoded, entries, posixWholeLimit());
#endif
}
