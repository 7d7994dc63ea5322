#pragma once

// Whether a command fits in what the system takes when it starts a program, told before the start:
// a command that does not fit is refused as a whole, with no better reason than "Argument list
// too long", and the game would not start anyway.

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// How a command passes the system's limits; `kind` None when it fits.
struct CommandLineExcess
{
    enum class Kind {
        None,
        Argument, // one argument is longer than the system takes (POSIX)
        Whole,    // the whole command is longer than the system takes
    };
    Kind kind = Kind::None;
    qint64 size = 0;  // what counted: bytes (POSIX) or characters (Windows)
    qint64 limit = 0; // the most the system takes
    // The argument at fault, by its index in the arguments: the one too long, or for the whole,
    // the one without which the command would fit; -1 when no one argument is.
    qsizetype argument = -1;
};

// POSIX (Linux): execve refuses a string (the program's path, an argument or an entry of the
// environment) of more than `stringLimit` bytes with its NUL, and a command whose strings with
// their NULs and one pointer each for the arguments and the environment come to more than
// `wholeLimit` bytes. The program's path counts once as the file to run and once as the first
// argument.
inline constexpr qint64 posixArgumentLimit = 131072; // 32 pages of 4 KiB
CommandLineExcess posixCommandLineExcess(const QByteArray &program,
                                         const QList<QByteArray> &arguments,
                                         const QList<QByteArray> &environment, qint64 wholeLimit,
                                         qint64 stringLimit = posixArgumentLimit);
// What execve takes in all on this system: the system's ARG_MAX, which follows the stack's
// limit, but never beyond the kernel's own cap of 6 MiB.
qint64 posixWholeLimit();

// Windows: the command line as the toolkit's start builds it from the program and the arguments
// (the program with backslashes, in double quotes when it holds a blank; an argument in double
// quotes when it is empty or holds a blank or a tab; each double quote escaped, with the
// backslashes before it doubled), and the most characters the system takes for it, the closing
// NUL included.
QString windowsProcessCommandLine(const QString &program, const QStringList &arguments);
inline constexpr qint64 windowsCommandLineLimit = 32767;
CommandLineExcess windowsCommandLineExcess(const QString &program, const QStringList &arguments);

// The check of the system the launcher runs on, for the program and arguments that it starts,
// with `environment` (on POSIX systems, where the environment counts too).
CommandLineExcess commandLineExcess(
    const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
