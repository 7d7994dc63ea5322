#pragma once

// Writing the game's command line out for a person or a script to run by hand: quoted so that the
// shell of the platform hands the game exactly the argument list a launch gives it. Both
// families are compiled everywhere, so that both are tested everywhere.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Variables that a command line sets for the program it runs: name and value. The names are the
// program's own, plain words.
using ShellVariables = QList<std::pair<QString, QString>>;

// POSIX sh: one word that the shell reads back as `argument` unchanged. Words made only of
// characters without meaning to the shell stay bare; everything else goes in single quotes, a
// single quote itself as '\''.
QString quotePosixShellWord(const QString &argument);

// The program followed by its arguments, each quoted as above, separated by blanks; before them
// the assignments NAME=value of `variables`, the values quoted as above, which the shell passes to
// that program alone.
QString posixShellCommandLine(const QString &program, const QStringList &arguments,
                              const ShellVariables &variables = {});

// The command line for a shell started anywhere: changes into `workingDirectory` and runs the
// program only when that worked (cd -- <folder> && <command line>).
QString posixShellCommandLineIn(const QString &workingDirectory, const QString &program,
                                const QStringList &arguments, const ShellVariables &variables = {});

// A script for sh that changes into `workingDirectory` (giving up if it cannot), exports
// `variables` and then replaces itself with the program.
QString posixShellScript(const QString &workingDirectory, const QString &program,
                         const QStringList &arguments, const ShellVariables &variables = {});

// Windows: one argument as the C runtime and CommandLineToArgvW split it back. Quoted only when it
// is empty or holds a blank, a tab, a line break or a double quote; inside quotes a double quote
// is written \" and the backslashes right before a double quote (also the closing one) are
// doubled. Other backslashes stay single.
QString quoteWindowsArgument(const QString &argument);

// The program with backslashes for slashes (cmd.exe reads "/" as the start of a switch), quoted
// when it is empty or holds a blank or a tab (a Windows path cannot hold a double quote), followed
// by its arguments quoted as above, separated by blanks. The arguments keep their slashes: the game
// gets them as a launch passes them.
QString windowsCommandLine(const QString &program, const QStringList &arguments);

// The same for cmd.exe: cd /d "<folder>" && <command line>, the folder with backslashes (a Windows
// path cannot hold a double quote).
QString windowsCommandLineIn(const QString &workingDirectory, const QString &program,
                             const QStringList &arguments);

// A command line as one line of a batch file, so that cmd.exe hands the program that very line:
// "%" doubled, and ^ & | < > ( ) escaped with ^ where cmd sees them outside double quotes. A null
// string when the line holds a line break, which no batch line can carry.
QString escapeForBatchFile(const QString &commandLine);

// A batch file (CRLF line ends) that changes into `workingDirectory` (drive included, slashes
// turned into backslashes, giving up if it cannot) and then runs the program with delayed expansion
// off, so that "!" stays plain. Non-ASCII text switches the console to UTF-8 first, since cmd reads
// the file in the console's code page. A null string when an argument holds a line break.
QString batchScript(const QString &workingDirectory, const QString &program,
                    const QStringList &arguments);
