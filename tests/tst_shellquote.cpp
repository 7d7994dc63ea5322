#include "shellquote.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class tst_ShellQuote : public QObject
{
    Q_OBJECT

private slots:
    void posixWordsReadBackUnchanged_data();
    void posixWordsReadBackUnchanged();
    void posixWordFormat_data();
    void posixWordFormat();
    void posixCommandLineAndScript();
    void windowsArgument_data();
    void windowsArgument();
    void windowsCommandLine();
    void batchLine_data();
    void batchLine();
    void batchScript_data();
    void batchScript();
};

// Each argument holds something that sh would expand, split or drop if it stood unquoted, and each
// must come back unchanged.
void tst_ShellQuote::posixWordsReadBackUnchanged_data()
{
    QTest::addColumn<QString>("argument");

    QTest::newRow("blanks and tabs") << "two  words\tand a tab";
    QTest::newRow("single and double quotes") << "it's \"quoted\" ''";
    QTest::newRow("dollar, backticks and command substitution") << "$HOME `id` $(id) ${x}";
    // The argument ends in a backslash. Between single quotes a backslash is an ordinary
    // character, so it cannot swallow the closing quote.
    QTest::newRow("backslashes, also before a quote") << "a\\b\\\\ \\' \\";
    QTest::newRow("separators and redirections") << "a;b&c|d<e>f";
    QTest::newRow("glob characters") << "* ? [ab] {a,b}";
    QTest::newRow("a newline") << "first line\nsecond line\n";
    QTest::newRow("non-ASCII") << "Été – 日本";
    QTest::newRow("a leading dash") << "-n";
    QTest::newRow("a tilde and a hash at the start") << "~root #comment";
    // Left unquoted, an empty argument would vanish, and only "after" would come back.
    QTest::newRow("an empty argument") << "";
    QTest::newRow("an assignment") << "x=1";
}

// The real shell is the judge: sh reads the quoted words and printf hands each back alone.
void tst_ShellQuote::posixWordsReadBackUnchanged()
{
    QFETCH(QString, argument);
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    if (sh.isEmpty())
        QSKIP("no sh on this system");

    // The second word proves that the first one ended where it should: quoting that splits or
    // merges words changes the list.
    const QStringList arguments{argument, QStringLiteral("after")};
    QProcess shell;
    // QProcess hands the text after -c to sh as it is, so the quoting under test is the only
    // layer. printf repeats its format for each argument, which gives the argument, a NUL, "after"
    // and another NUL. An argument cannot contain a NUL, so the output splits without doubt.
    shell.start(sh,
                {QStringLiteral("-c"),
                 posixShellCommandLine(QStringLiteral("printf"), {QStringLiteral("%s\\0")})
                     + QLatin1Char(' ') + quotePosixShellWord(argument) + QLatin1String(" after")});
    QVERIFY(shell.waitForFinished());
    QCOMPARE(shell.exitCode(), 0);
    QByteArray output = shell.readAllStandardOutput();
    // Makes sure that the byte removed next is the final terminator and not part of a word.
    QVERIFY(output.endsWith('\0'));
    // With the last NUL left in place, the split would add an empty word at the end.
    output.chop(1);
    QStringList received;
    for (const QByteArray &word : output.split('\0'))
        received.append(QString::fromUtf8(word));
    QCOMPARE(received, arguments);
}

void tst_ShellQuote::posixWordFormat_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");

    QTest::newRow("an option with a relative path stays bare") << "-level=data/1.txt"
                                                               << "-level=data/1.txt";
    // Bare, the semicolon would end the command and sh would try to run "b" as the next one.
    QTest::newRow("a list of mods stays quoted for its separator") << "-mods=a;b"
                                                                   << "'-mods=a;b'";
    QTest::newRow("an empty argument is two quotes") << ""
                                                     << "''";
    // Nothing can be escaped between single quotes, so the word is built from three touching
    // pieces: 'it', then \' outside the quotes, then 's'.
    QTest::newRow("a single quote is closed, escaped and reopened") << "it's"
                                                                    << "'it'\\''s'";
}

void tst_ShellQuote::posixWordFormat()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    QCOMPARE(quotePosixShellWord(argument), expected);
}

void tst_ShellQuote::posixCommandLineAndScript()
{
    const QStringList arguments{QStringLiteral("-LE"), QStringLiteral("-level=my level.txt")};
    QCOMPARE(posixShellCommandLine(QStringLiteral("/games/T 1/Tallowick.exe"), arguments),
             QStringLiteral("'/games/T 1/Tallowick.exe' -LE '-level=my level.txt'"));
    // Bare, it would be a variable assignment.
    QCOMPARE(posixShellCommandLine(QStringLiteral("a=b/Tallowick.exe"), {}),
             QStringLiteral("'a=b/Tallowick.exe'"));
    QCOMPARE(posixShellCommandLineIn(QStringLiteral("/games/T 1"),
                                     QStringLiteral("/games/T 1/Tallowick.exe"), arguments),
             QStringLiteral("cd -- '/games/T 1' && '/games/T 1/Tallowick.exe' -LE "
                            "'-level=my level.txt'"));

    QCOMPARE(posixShellScript(QStringLiteral("/games/T 1"),
                              QStringLiteral("/games/T 1/Tallowick.exe"), arguments),
             QStringLiteral("#!/bin/sh\n"
                            "cd -- '/games/T 1' || exit 1\n"
                            "exec '/games/T 1/Tallowick.exe' -LE '-level=my level.txt'\n"));
    // Variables for the program alone, quoted as the rest of the line; a script exports them, as
    // an assignment before exec need not reach the program.
    const ShellVariables prefix{{QStringLiteral("WINEPREFIX"), QStringLiteral("/games/my 'pfx'")}};
    QCOMPARE(posixShellCommandLineIn(QStringLiteral("/games/T 1"), QStringLiteral("/usr/bin/wine"),
                                     arguments, prefix),
             QStringLiteral("cd -- '/games/T 1' && WINEPREFIX='/games/my '\\''pfx'\\''' "
                            "/usr/bin/wine -LE '-level=my level.txt'"));
    QCOMPARE(posixShellScript(QStringLiteral("/games/T 1"), QStringLiteral("/usr/bin/wine"),
                              arguments, prefix),
             QStringLiteral("#!/bin/sh\n"
                            "cd -- '/games/T 1' || exit 1\n"
                            "export WINEPREFIX='/games/my '\\''pfx'\\'''\n"
                            "exec /usr/bin/wine -LE '-level=my level.txt'\n"));
    // After an assignment, too, a bare program with "=" would be one more.
    QCOMPARE(posixShellCommandLine(QStringLiteral("a=b/wine"), {}, prefix),
             QStringLiteral("WINEPREFIX='/games/my '\\''pfx'\\''' 'a=b/wine'"));
    // exec must not take the program for an option.
    QCOMPARE(posixShellScript(QStringLiteral("-g"), QStringLiteral("-g/Tallowick.exe"), {}),
             QStringLiteral("#!/bin/sh\ncd -- -g || exit 1\nexec ./-g/Tallowick.exe\n"));
}

void tst_ShellQuote::windowsArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");

    // What the C runtime reads back is the argument itself in every row.
    QTest::newRow("a plain argument stays bare") << R"(-level=data\1.txt)"
                                                 << R"(-level=data\1.txt)";
    // The C runtime gives backslashes a special meaning only in front of a double quote, so here
    // even the last one needs no doubling.
    QTest::newRow("backslashes without quoting stay single") << R"(a\\b\)"
                                                             << R"(a\\b\)";
    QTest::newRow("an empty argument is two quotes") << ""
                                                     << R"("")";
    QTest::newRow("a blank is quoted") << "a b"
                                       << R"("a b")";
    QTest::newRow("a tab is quoted") << "a\tb"
                                     << "\"a\tb\"";
    QTest::newRow("a newline is quoted") << "a\nb"
                                         << "\"a\nb\"";
    QTest::newRow("a double quote is escaped") << R"(say "hi")"
                                               << R"("say \"hi\"")";
    // One backslash before a quote becomes three: two that read back as the one, and a third that
    // escapes the quote itself.
    QTest::newRow("backslashes before a quote are doubled") << R"(a\"b)"
                                                            << R"("a\\\"b")";
    // The closing quote is added right after the argument, so its two trailing backslashes become
    // four; otherwise they would be read together with that quote.
    QTest::newRow("trailing backslashes are doubled before the closing quote") << R"(C:\a b\\)"
                                                                               << R"("C:\a b\\\\")";
    QTest::newRow("backslashes inside stay single") << R"(C:\a b\c)"
                                                    << R"("C:\a b\c")";
    // This function deals only with how a program splits its command line. Characters special to
    // cmd are handled by escapeForBatchFile.
    QTest::newRow("cmd operators alone need no quotes") << "a&b%c"
                                                        << "a&b%c";
}

void tst_ShellQuote::windowsArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    QCOMPARE(quoteWindowsArgument(argument), expected);
}

void tst_ShellQuote::windowsCommandLine()
{
    // Slashes become backslashes in the program path only; the argument keeps "a b/c.txt" as it
    // was given.
    QCOMPARE(::windowsCommandLine(QStringLiteral("C:/Program Files/T/Tallowick.exe"),
                                  {QStringLiteral("-LE"), QStringLiteral("-level=a b/c.txt")}),
             QStringLiteral(R"("C:\Program Files\T\Tallowick.exe" -LE "-level=a b/c.txt")"));
    QCOMPARE(::windowsCommandLine(QStringLiteral("C:/T/Tallowick.exe"), {QString()}),
             QStringLiteral(R"(C:\T\Tallowick.exe "")"));
    // Onto the game's drive too.
    QCOMPARE(windowsCommandLineIn(QStringLiteral("D:/Games/T 1"),
                                  QStringLiteral("D:/Games/T 1/Tallowick.exe"),
                                  {QStringLiteral("-LE")}),
             QStringLiteral(R"(cd /d "D:\Games\T 1" && "D:\Games\T 1\Tallowick.exe" -LE)"));
}

void tst_ShellQuote::batchLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("operators outside quotes get a caret") << "a&b|c<d>e^f(g)"
                                                          << "a^&b^|c^<d^>e^^f^(g^)";
    QTest::newRow("operators inside quotes stay") << R"("a&b|c^d" e)"
                                                  << R"("a&b|c^d" e)";
    // In a batch file cmd expands percent signs even between quotes, and a doubled one stands for
    // a single one.
    QTest::newRow("percent signs are doubled everywhere") << R"(100% "5%")"
                                                          << R"(100%% "5%%")";
    // To cmd each double quote switches quoting on or off, whatever stands before it. The second
    // one therefore ends the quotes, which leaves the & outside and in need of a caret.
    QTest::newRow("cmd takes an escaped quote for the end of the quotes") << R"("a\"b&c")"
                                                                          << R"("a\"b^&c")";
    QTest::newRow("an exclamation mark stays") << "hi!"
                                               << "hi!";
    // A line break would end the command in the file, so the result is a null string, meaning that
    // the line has no batch form.
    QTest::newRow("a line break cannot be written") << "a\nb" << QString();
    QTest::newRow("a carriage return cannot be written") << "a\rb" << QString();
}

void tst_ShellQuote::batchLine()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    const QString escaped = escapeForBatchFile(line);
    QCOMPARE(escaped, expected);
    // QString compares a null string equal to an empty one, so the line above cannot tell "no
    // result" from an empty result.
    QCOMPARE(escaped.isNull(), expected.isNull());
}

void tst_ShellQuote::batchScript_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("expected");

    // The blank puts the folder in quotes, so its & stays and only the percent sign is doubled;
    // the level has no blank, stays bare and gets a caret. (call ) resets the error level to 0, so
    // the test after cd sees only a failure of cd.
    QTest::newRow("an ASCII script keeps the console's code page")
        << "C:/Games/R&D 100%"
        << "-level=a&b.txt"
        << "@echo off\r\n"
           "setlocal DisableDelayedExpansion\r\n"
           "(call )\r\n"
           "cd /d \"C:\\Games\\R&D 100%%\"\r\n"
           "if errorlevel 1 exit /b 1\r\n"
           "\"C:\\Games\\R&D 100%%\\Tallowick.exe\" -LE -level=a^&b.txt\r\n";
    // The code page is switched before the first line with a non-ASCII character, because cmd
    // decodes the file as it goes along. Redirecting to nul hides the message chcp prints.
    QTest::newRow("non-ASCII switches the console to UTF-8")
        << "D:/Jeux"
        << "-level=été.txt"
        << "@echo off\r\n"
           "chcp 65001 >nul\r\n"
           "setlocal DisableDelayedExpansion\r\n"
           "(call )\r\n"
           "cd /d \"D:\\Jeux\"\r\n"
           "if errorlevel 1 exit /b 1\r\n"
           "D:\\Jeux\\Tallowick.exe -LE -level=été.txt\r\n";
    // One argument that cannot be written voids the whole script, so the caller gets a null string
    // and not a script that lacks a line.
    QTest::newRow("a line break in an argument gives no script") << "D:/Jeux"
                                                                 << "-level=a\nb" << QString();
}

void tst_ShellQuote::batchScript()
{
    QFETCH(QString, folder);
    QFETCH(QString, level);
    QFETCH(QString, expected);
    const QString script = ::batchScript(folder, folder + QStringLiteral("/Tallowick.exe"),
                                         {QStringLiteral("-LE"), level});
    QCOMPARE(script, expected);
    QCOMPARE(script.isNull(), expected.isNull());
}

QTEST_APPLESS_MAIN(tst_ShellQuote)
#include "tst_shellquote.moc"
