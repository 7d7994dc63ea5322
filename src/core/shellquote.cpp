#include "shellquote.h"

#include <algorithm>

namespace {

// Characters that mean nothing to sh in any position of a word (after the command name; see
// posixShellCommandLine for "=").
bool isPlainForPosixShell(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
           || QStringView(u"_-./,:@%+=").contains(c);
}

QString toBackslashes(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString posixChangeDirectory(const QString &folder)
{
    return QLatin1String("cd -- ") + quotePosixShellWord(folder);
}

QString posixAssignment(const QString &name, const QString &value)
{
    return name + QLatin1Char('=') + quotePosixShellWord(value);
}

// Also to another drive.
QString windowsChangeDirectory(const QString &folder)
{
    return QLatin1String("cd /d \"") + toBackslashes(folder) + QLatin1Char('"');
}

} // namespace

QString quotePosixShellWord(const QString &argument)
{
    if (!argument.isEmpty()
        && std::all_of(argument.cbegin(), argument.cend(), isPlainForPosixShell))
        return argument;
    QString quoted = argument;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString posixShellCommandLine(const QString &program, const QStringList &arguments,
                              const ShellVariables &variables)
{
    QString line;
    for (const auto &[name, value] : variables)
        line += posixAssignment(name, value) + QLatin1Char(' ');
    // A bare first word such as name=x would be read as a variable assignment, not as the
    // program.
    const QString quotedProgram = quotePosixShellWord(program);
    if (quotedProgram == program && program.contains(QLatin1Char('=')))
        line += QLatin1Char('\'') + program + QLatin1Char('\'');
    else
        line += quotedProgram;
    for (const QString &argument : arguments)
        line += QLatin1Char(' ') + quotePosixShellWord(argument);
    return line;
}

QString posixShellCommandLineIn(const QString &workingDirectory, const QString &program,
                                const QStringList &arguments, const ShellVariables &variables)
{
    return posixChangeDirectory(workingDirectory) + QLatin1String(" && ")
           + posixShellCommandLine(program, arguments, variables);
}

QString posixShellScript(const QString &workingDirectory, const QString &program,
                         const QStringList &arguments, const ShellVariables &variables)
{
    // Assignments before exec may stay in the shell without reaching the program: exported on
    // lines of their own, they reach it in every sh.
    QString exports;
    for (const auto &[name, value] : variables)
        exports += QLatin1String("export ") + posixAssignment(name, value) + QLatin1Char('\n');
    // exec would take a leading "-" for an option of its own; after the cd, "./-x" names the
    // same file as "-x".
    const QString runnable =
        program.startsWith(QLatin1Char('-')) ? QLatin1String("./") + program : program;
    return QLatin1String("#!/bin/sh\n") + posixChangeDirectory(workingDirectory)
           + QLatin1String(" || exit 1\n") + exports + QLatin1String("exec ")
           + posixShellCommandLine(runnable, arguments) + QLatin1Char('\n');
}

QString quoteWindowsArgument(const QString &argument)
{
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' '))
        && !argument.contains(QLatin1Char('\t')) && !argument.contains(QLatin1Char('\n'))
        && !argument.contains(QLatin1Char('\v')) && !argument.contains(QLatin1Char('"')))
        return argument;

    QString quoted(QLatin1Char('"'));
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        else
            quoted += QString(backslashes, QLatin1Char('\\'));
        quoted += c;
        backslashes = 0;
    }
    // The closing quote must not be taken for an escaped one.
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

QString windowsCommandLine(const QString &program, const QStringList &arguments)
{
    // The program name is split by simpler rules than the arguments: up to the next double quote
    // when it starts with one, otherwise up to the next blank; backslashes have no meaning there.
    QString line = toBackslashes(program);
    if (line.isEmpty() || line.contains(QLatin1Char(' ')) || line.contains(QLatin1Char('\t')))
        line = QLatin1Char('"') + line + QLatin1Char('"');
    for (const QString &argument : arguments)
        line += QLatin1Char(' ') + quoteWindowsArgument(argument);
    return line;
}

QString windowsCommandLineIn(const QString &workingDirectory, const QString &program,
                             const QStringList &arguments)
{
    return windowsChangeDirectory(workingDirectory) + QLatin1String(" && ")
           + windowsCommandLine(program, arguments);
}

// cmd.exe reads a batch line before the program sees it: it expands "%" everywhere, and outside
// double quotes it takes ^ & | < > ( ) as its own operators. It tracks double quotes naively,
// toggling at each one, also at one that the C runtime rules escape as \"; the walk below
// follows the same toggling, so that every character cmd would take as an operator gets its ^.
// Limits: "!" is plain only with delayed expansion off (batchScript turns it off), and a line
// break cannot be written at all.
QString escapeForBatchFile(const QString &commandLine)
{
    if (commandLine.contains(QLatin1Char('\n')) || commandLine.contains(QLatin1Char('\r')))
        return QString();
    QString escaped;
    bool insideQuotes = false;
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"'))
            insideQuotes = !insideQuotes;
        if (c == QLatin1Char('%'))
            escaped += QLatin1Char('%');
        else if (!insideQuotes && QStringView(u"^&|<>()").contains(c))
            escaped += QLatin1Char('^');
        escaped += c;
    }
    return escaped;
}

QString batchScript(const QString &workingDirectory, const QString &program,
                    const QStringList &arguments)
{
    const QString changeDirectory = escapeForBatchFile(windowsChangeDirectory(workingDirectory));
    const QString run = escapeForBatchFile(windowsCommandLine(program, arguments));
    if (changeDirectory.isNull() || run.isNull())
        return QString();

    // The change of folder is checked by its error level, which "(call )" clears first: wine's cmd
    // runs both the "&&" and the "||" branch after a "cd /d".
    const QString body = QLatin1String("setlocal DisableDelayedExpansion\r\n(call )\r\n")
                         + changeDirectory + QLatin1String("\r\nif errorlevel 1 exit /b 1\r\n")
                         + run + QLatin1String("\r\n");
    const bool ascii =
        std::all_of(body.cbegin(), body.cend(), [](QChar c) { return c.unicode() < 0x80; });
    return QLatin1String("@echo off\r\n")
           + (ascii ? QString() : QStringLiteral("chcp 65001 >nul\r\n")) + body;
}
