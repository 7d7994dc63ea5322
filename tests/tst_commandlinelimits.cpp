// The system's limits on a started program's command, checked before the start: one argument and
// the whole on POSIX systems, counted as execve counts them; the whole command line as the
// toolkit quotes it on Windows.

#include "commandlinelimits.h"

#include <QTest>

// Calls the functions under test directly and compares their answers with figures worked out in
// the data rows, so no program is started. Qt Test runs each _data slot before the slot of the
// same name, then repeats that slot once per row. The POSIX rows cover both limits and the choice
// of the argument to blame; the Windows rows cover the quoting first, then the length limit on a
// line quoted that way.
class tst_CommandLineLimits : public QObject
{
    Q_OBJECT

private slots:
    void posix_data();
    void posix();
    void windowsQuoting_data();
    void windowsQuoting();
    void windowsLimit_data();
    void windowsLimit();
};

using Kind = CommandLineExcess::Kind;
// The alias names the same enum, so this declaration also serves the Kind columns and fetches
// below.
Q_DECLARE_METATYPE(CommandLineExcess::Kind)

void tst_CommandLineLimits::posix_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<qint64>("wholeLimit");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<qint64>("size");
    // Index of the argument to blame, or -1 when nothing is over or no single argument accounts
    // for the excess.
    QTest::addColumn<qsizetype>("argument");

    // The program "/g" and the environment "A=1": 2 * 3 bytes, 4 bytes and two pointers.
    const qint64 base = 2 * 3 + 4 + 2 * qint64(sizeof(void *));
    // Added to an argument's own bytes: with 8-byte pointers "-LE" counts 3 + 9 = 12.
    const qint64 perArgument = qint64(sizeof(void *)) + 1;
    const QByteArray longest(131071, 'm');
    QTest::newRow("an argument of 131,071 bytes and its NUL fits")
        << QList<QByteArray>{"-LE", longest} << qint64(1 << 20) << Kind::None << qint64(0)
        << qsizetype(-1);
    // 131,072 bytes and the NUL make 131,073. The whole limit of 1,048,576 is far off, so only the
    // argument's own length can be at fault.
    QTest::newRow("one byte more is too long")
        << QList<QByteArray>{"-LE", longest + 'm'} << qint64(1 << 20) << Kind::Argument
        << qint64(131073) << qsizetype(1);
    // With 8-byte pointers: 26 + (3 + 9) + (10 + 9) = 57.
    const qint64 whole = base + 3 + perArgument + 10 + perArgument;
    QTest::newRow("the whole at the limit fits")
        << QList<QByteArray>{"-LE", QByteArray(10, 'x')} << whole << Kind::None << qint64(0)
        << qsizetype(-1);
    // The longer argument is the one blamed, although a shorter "-LE" would also bring the whole
    // back to the limit.
    QTest::newRow("the whole one byte over, one argument at fault")
        << QList<QByteArray>{"-LE", QByteArray(11, 'x')} << whole << Kind::Whole << whole + 1
        << qsizetype(1);
    // With 8-byte pointers the whole is 26 + 300 + 27 = 353; dropping any one argument still
    // leaves more than 200.
    QTest::newRow("the whole far over, no one argument at fault")
        << QList<QByteArray>{QByteArray(100, 'a'), QByteArray(100, 'b'), QByteArray(100, 'c')}
        << qint64(200) << Kind::Whole << base + 300 + 3 * perArgument << qsizetype(-1);
}

void tst_CommandLineLimits::posix()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(qint64, wholeLimit);
    QFETCH(Kind, kind);
    QFETCH(qint64, size);
    QFETCH(qsizetype, argument);
    const CommandLineExcess excess = posixCommandLineExcess("/g", arguments, {"A=1"}, wholeLimit);
    QCOMPARE(excess.kind, kind);
    QCOMPARE(excess.size, size);
    QCOMPARE(excess.argument, argument);
    // The limit is compared only when there is an excess, and must be the one that was exceeded.
    if (kind != Kind::None)
        QCOMPARE(excess.limit, kind == Kind::Argument ? posixArgumentLimit : wholeLimit);
}

void tst_CommandLineLimits::windowsQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // Two blanks follow the program, and only the program's slashes are turned into backslashes.
    QTest::newRow("plain") << "C:/Games/Tallowick.exe" << QStringList{"-LE", "-d=0"}
                           << "C:\\Games\\Tallowick.exe  -LE -d=0";
    QTest::newRow("a program with a blank is quoted")
        << "C:/My Games/Tallowick.exe" << QStringList{"-LE"}
        << "\"C:\\My Games\\Tallowick.exe\"  -LE";
    QTest::newRow("blanks, tabs and empty arguments are quoted")
        << "g" << QStringList{"-level=a b", "-les=", "x\ty", ""}
        << "g  \"-level=a b\" -les= \"x\ty\" \"\"";
    // In the second argument one backslash stands before the quote: doubled, and followed by the
    // quote's own escape, it gives three.
    QTest::newRow("quotes are escaped, backslashes before them doubled")
        << "g" << QStringList{"-level=a\"b", "-les=c\\\"d"} << "g  -level=a\\\"b -les=c\\\\\\\"d";
    // Inside the quotes the last backslash would escape the closing one.
    QTest::newRow("a closing quote goes before trailing backslashes")
        << "g" << QStringList{"-mods=a b\\"} << "g  \"-mods=a b\"\\";
}

void tst_CommandLineLimits::windowsQuoting()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(windowsProcessCommandLine(program, arguments), expected);
}

void tst_CommandLineLimits::windowsLimit_data()
{
    QTest::addColumn<int>("modsLength");
    QTest::addColumn<Kind>("kind");

    // "g  -LE -mods=" is 13 characters, and the NUL counts.
    QTest::newRow("32,767 characters with the NUL fit") << 32767 - 14 << Kind::None;
    // 13 + 32,754 characters and the NUL make 32,768.
    QTest::newRow("one more is too long") << 32767 - 13 << Kind::Whole;
}

void tst_CommandLineLimits::windowsLimit()
{
    QFETCH(int, modsLength);
    QFETCH(Kind, kind);
    const QStringList arguments{QStringLiteral("-LE"),
                                QStringLiteral("-mods=") + QString(modsLength, QLatin1Char('m'))};
    const CommandLineExcess excess = windowsCommandLineExcess(QStringLiteral("g"), arguments);
    QCOMPARE(excess.kind, kind);
    if (kind == Kind::Whole) {
        QCOMPARE(excess.size, qint64(32768));
        QCOMPARE(excess.limit, windowsCommandLineLimit);
        QCOMPARE(excess.argument, qsizetype(1));
    }
}

QTEST_APPLESS_MAIN(tst_CommandLineLimits)
#include "tst_commandlinelimits.moc"
