// The rules for reading "settings.ini", on values as the INI reader gives them and through real
// files; no window and no application object.

#include "settingsfile.h"

#include "settingsfilegenerator.h"
#include "testsupport.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

// Test data cells are stored through Qt's meta-type system, so SettingsValues has to be declared
// to it before readFile and writeThenRead can use it as a column type.
Q_DECLARE_METATYPE(SettingsValues)

class tst_SettingsFile : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs each of these slots by name. A slot ending in _data is not a test itself: it
    // fills the table for the slot of the same name without the suffix, which then runs once per
    // row, so the two names must stay in step.
    void readNumber_data();
    void readNumber();
    void readText_data();
    void readText();
    void readLanguage_data();
    void readLanguage();
    void readBoolean_data();
    void readBoolean();
    void readModsList_data();
    void readModsList();
    void cutAtNul_data();
    void cutAtNul();
    void theTable();
    void readFile_data();
    void readFile();
    void writeThenRead_data();
    void writeThenRead();
    void writeKeepsOtherKeys();
    void generatedFiles_data();
    void generatedFiles();
};

namespace {

// Gives the form in which the INI reader hands over a value with unquoted commas: a list of
// strings instead of one string. For example, C:/Games,Inc arrives as {"C:/Games", "Inc"}.
QVariant list(std::initializer_list<QString> items)
{
    return QStringList(items);
}

// Starts from the defaults and then sets 21 fields, as many as theTable counts keys. A new setting
// should be given a value here too; otherwise the round trip in writeThenRead covers it only with
// its default.
SettingsValues withEverythingChanged()
{
    SettingsValues values = defaultSettings();
    values.language = QStringLiteral("fr");
    values.gameMainFolder = QStringLiteral("C:/Games,Inc");
    // The semicolon and the double quotes have a meaning in INI syntax, and the last character of
    // the name is outside ASCII, so this one path needs quoting, escaping and the right encoding
    // to come back whole.
    values.levelFile = QStringLiteral("levels/a;b \"c\" \u732b.tlw");
    values.useLes = true;
    // QSettings uses a leading @ to mark its own typed values, such as @Variant(...), so a text
    // that merely starts with one has to be escaped when written.
    values.lesFile = QStringLiteral("@les.xml");
    values.manualNbOfCats = true;
    values.nbOfCats = 999;
    values.manualNbOfRandomWalls = true;
    values.nbOfRandomWalls = 1;
    values.manualNbOfLives = true;
    values.nbOfLives = 2;
    values.noWarningAtSave = true;
    values.emptyLevel = true;
    values.levelX = 5;
    values.levelY = 998;
    values.debugMode = true;
    values.enableVSync = true;
    values.adjustWindowSize = true;
    values.defineFpsLimit = true;
    values.fpsLimit = 99999;
    // The empty entry in the middle must survive as two separators in a row, and the comma must
    // not split the last name. No name may hold a semicolon, because that is what separates the
    // mods in the file.
    values.mods = QStringList{QStringLiteral("b"), QString(), QStringLiteral("a, c")};
    return values;
}

} // namespace

// The cells of a row are matched to the columns by position: the value, the two bounds, then the
// result.
void tst_SettingsFile::readNumber_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("expected");

    QTest::newRow("a number in range is kept") << QVariant("42") << 0 << 999 << 42;
    QTest::newRow("a plus sign and blanks are allowed") << QVariant(" +42 ") << 0 << 999 << 42;
    QTest::newRow("a number below the range is the minimum") << QVariant("4") << 5 << 999 << 5;
    QTest::newRow("a number above the range is the maximum")
        << QVariant("100000") << 0 << 99999 << 99999;
    QTest::newRow("a default given as a number is clamped too") << QVariant(-3) << 0 << 999 << 0;
    // Two steps decide the result: the text counts as 0, and 0 is then raised to the minimum of 5.
    // With a minimum of 0, as in the next rows, the 0 itself comes out.
    QTest::newRow("a non-numeric text is 0, then clamped") << QVariant("wide") << 5 << 999 << 5;
    QTest::newRow("a number with a suffix is not a number") << QVariant("12abc") << 0 << 999 << 0;
    QTest::newRow("a decimal is not a number") << QVariant("1.5") << 0 << 999 << 0;
    // 4294967299 is 2^32 + 3, so keeping only its low 32 bits would give 3, which lies within 0 to
    // 999 and would pass for a real setting.
    QTest::newRow("a number beyond int is the maximum, not its low bits")
        << QVariant("4294967299") << 0 << 999 << 999;
    // Not even a 64-bit integer holds this number, so a plain conversion fails just as it does for
    // a word. The result must still be the nearer bound, 99999, and not the 0 that a word gives.
    QTest::newRow("a number beyond 64 bits is the maximum")
        << QVariant("123456789012345678901234567890") << 0 << 99999 << 99999;
    QTest::newRow("a number below 64 bits is the minimum")
        << QVariant("-123456789012345678901234567890") << 5 << 999 << 5;
    // With the bounds at the limits of int, clamping has to happen in a wider type before the
    // result is narrowed to int.
    QTest::newRow("the whole range of int can be asked for")
        << QVariant("-99999999999") << std::numeric_limits<int>::min()
        << std::numeric_limits<int>::max() << std::numeric_limits<int>::min();
    QTest::newRow("a list is not a number") << list({"1", "2"}) << 0 << 999 << 0;
    QTest::newRow("a value that read as nothing is 0") << QVariant() << 5 << 999 << 5;
}

void tst_SettingsFile::readNumber()
{
    QFETCH(QVariant, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, expected);
    // Inside the class the plain name would find this test slot, so the leading :: is needed to
    // reach the function under test. The same holds for the other slots named after the function
    // they test.
    QCOMPARE(::readNumber(value, minimum, maximum), expected);
}

void tst_SettingsFile::readText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a text is kept as it is") << QVariant(" a; b ") << " a; b ";
    // The reader has already removed the comma when it split the value, so the text is rebuilt by
    // putting one between the parts: "C:/Games" and "Inc" give "C:/Games,Inc".
    QTest::newRow("an unquoted path with a comma is joined back with a comma")
        << list({"C:/Games", "Inc"}) << "C:/Games,Inc";
    QTest::newRow("empty parts of a list are kept") << list({"a", "", "b"}) << "a,,b";
    QTest::newRow("a value that read as nothing is empty") << QVariant() << "";
    // The INI reader turns "\\xdc00" into that half alone; the file is UTF-8, which has no form for
    // it.
    QTest::newRow("half of a surrogate pair is the replacement character, in a list too")
        << list({QStringLiteral("a\xdc00"), QStringLiteral("\xd83d")})
        << QStringLiteral("a\xfffd,\xfffd");
    // The two halves together encode one character, so the replacement must look at neighbours and
    // not at each 16-bit unit alone.
    QTest::newRow("a whole surrogate pair is kept")
        << QVariant(QStringLiteral("\xd83d\xde00 ok")) << QStringLiteral("\xd83d\xde00 ok");
}

void tst_SettingsFile::readText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(::readText(value), expected);
}

// The comparison is exact, with no trimming and no change of case, and whatever is not exactly
// "fr" falls back to "en".
void tst_SettingsFile::readLanguage_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fr is French") << QVariant("fr") << "fr";
    QTest::newRow("en is English") << QVariant("en") << "en";
    QTest::newRow("FR in capitals is English") << QVariant("FR") << "en";
    QTest::newRow("an unknown code is English") << QVariant("de") << "en";
    QTest::newRow("fr with a blank is English") << QVariant("fr ") << "en";
    QTest::newRow("a list is English") << list({"fr", "en"}) << "en";
}

void tst_SettingsFile::readLanguage()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(::readLanguage(value), expected);
}

void tst_SettingsFile::readBoolean_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");

    QTest::newRow("true is true") << QVariant("true") << true;
    QTest::newRow("TRUE in capitals is true") << QVariant("TRUE") << true;
    QTest::newRow("1 is true") << QVariant("1") << true;
    QTest::newRow("no is true: only false, 0 and nothing are false") << QVariant("no") << true;
    QTest::newRow("False in any case is false") << QVariant("False") << false;
    QTest::newRow("0 is false") << QVariant("0") << false;
    QTest::newRow("an empty text is false") << QVariant("") << false;
}

void tst_SettingsFile::readBoolean()
{
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    QCOMPARE(::readBoolean(value), expected);
}

// The text is split at semicolons and empty entries are kept, so that joining the entries again
// gives the stored text. "A;;B" therefore has three entries.
void tst_SettingsFile::readModsList_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("two names keep their order") << QVariant("B;A") << QStringList{"B", "A"};
    QTest::newRow("two separators in a row give an empty entry")
        << QVariant("A;;B") << QStringList{"A", "", "B"};
    QTest::newRow("a lone separator gives two empty entries")
        << QVariant(";") << QStringList{"", ""};
    // Splitting an empty text would normally give one empty entry; here it has to mean no entries.
    // As a consequence a list holding just one empty name cannot be told from an empty list once
    // it is stored.
    QTest::newRow("an empty text is no mods") << QVariant("") << QStringList();
    // The parts are first joined with a comma, as in readText, and only then split at semicolons.
    // "a,b" holds no semicolon, so it stays one name.
    QTest::newRow("an unquoted comma makes one mod of the whole text")
        << list({"a", "b"}) << QStringList{"a,b"};
}

void tst_SettingsFile::readModsList()
{
    QFETCH(QVariant, value);
    QFETCH(QStringList, expected);
    QCOMPARE(::readModsList(value), expected);
}

void tst_SettingsFile::cutAtNul_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");

    const QChar nul(0);
    QTest::newRow("a text ends at the NUL")
        << QVariant(QStringLiteral("data/a") + nul + QStringLiteral("b.txt"))
        << QVariant(QStringLiteral("data/a"));
    QTest::newRow("a text that starts with it is empty")
        << QVariant(nul + QStringLiteral("x")) << QVariant(QString());
    QTest::newRow("a text without one is kept") << QVariant("a b") << QVariant("a b");
    QTest::newRow("bytes end at the NUL as text")
        << QVariant(QByteArray("data/a\0b.txt", 12)) << QVariant(QStringLiteral("data/a"));
    QTest::newRow("a list ends at the element that holds it")
        << list({"a", QStringLiteral("b") + nul + QStringLiteral("c"), "d"}) << list({"a", "b"});
    QTest::newRow("a list without one is kept") << list({"a", "b"}) << list({"a", "b"});
    QTest::newRow("a missing value stays missing") << QVariant() << QVariant();
}

void tst_SettingsFile::cutAtNul()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    QCOMPARE(::cutAtNul(value), expected);
}

// Each key once, each number's default within its range.
void tst_SettingsFile::theTable()
{
    QStringList names;
    for (const SettingKey &key : settingsKeys()) {
        names << QLatin1String(key.name);
        if (key.kind == SettingKey::Kind::Integer) {
            // readNumber clamps a default as well, so one outside its range would silently read as
            // a number other than the one in the table.
            QVERIFY2(key.minimum <= key.defaultNumber && key.defaultNumber <= key.maximum,
                     key.name);
        }
    }
    // The same count appears in writeThenRead and writeKeepsOtherKeys, so adding a key means
    // changing all three.
    QCOMPARE(names.size(), 21);
    // removeDuplicates returns how many entries it removed. It works on a copy, which leaves the
    // names complete for the checks below.
    QCOMPARE(QStringList(names).removeDuplicates(), 0);
    QCOMPARE(names.first(), QStringLiteral("language"));
    QCOMPARE(names.last(), QStringLiteral("mods"));
}

void tst_SettingsFile::readFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<SettingsValues>("expected");

    const SettingsValues first = defaultSettings();
    QTest::newRow("no file gives the first-run values") << QByteArray() << first;

    SettingsValues partial = first;
    partial.emptyLevel = true;
    partial.nbOfCats = 7;
    QTest::newRow("a missing key takes its default, the others are read")
        << QByteArray("[Settings]\nemptyLevel=true\nnbOfCats=7\n") << partial;
#ifdef Q_OS_WIN
    QTest::newRow("keys are case-insensitive on Windows, and so is the section")
        << QByteArray("[Settings]\nEmptyLevel=true\n[settings]\nnbOfCats=7\n") << partial;
#else
    QTest::newRow("keys are case-sensitive, and so is the section")
        << QByteArray("[Settings]\nEmptyLevel=true\n[settings]\nnbOfCats=7\n") << first;
#endif

    SettingsValues levelFile = first;
    levelFile.levelFile.clear();
    QTest::newRow("an empty level file stays empty")
        << QByteArray("[Settings]\nlevelFile=\n") << levelFile;

    SettingsValues nonNumeric = first;
    nonNumeric.levelX = 5;
    QTest::newRow("a non-numeric level width is the minimum, not the default")
        << QByteArray("[Settings]\nlevelX=wide\n") << nonNumeric;

    SettingsValues withNul = first;
    withNul.levelFile = QStringLiteral("data/a");
    withNul.nbOfCats = 7;
    withNul.mods = QStringList{QStringLiteral("m1"), QStringLiteral("m")};
    QTest::newRow("every value ends at a NUL, as the toolkit writes one")
        << QByteArray("[Settings]\nlevelFile=@String(data/a\\0\\x62.txt)\n"
                      "nbOfCats=@String(7\\0\\x39)\nmods=\"@String(m1;m\\0\\x32;m3)\"\n")
        << withNul;
    QTest::newRow("a value written as bytes ends at a NUL too")
        << QByteArray("[Settings]\nlevelFile=@ByteArray(data/a\\0\\x62.txt)\n"
                      "nbOfCats=@ByteArray(7\\0\\x39)\nmods=\"@ByteArray(m1;m\\0\\x32;m3)\"\n")
        << withNul;

    SettingsValues halfPair = first;
    halfPair.levelFile = QStringLiteral("a\xfffd.txt");
    QTest::newRow("a \\x escape to half a surrogate pair reads as the replacement character")
        << QByteArray("[Settings]\nlevelFile=a\\xdc00.txt\n") << halfPair;

    // The toolkit deserialises such a value and reserves room for the element count it reads, here
    // about 1.7 billion strings: the allocation fails and the value reads as nothing.
    SettingsValues serialised = first;
    serialised.levelY = 5;
    QTest::newRow("a serialised value claiming a huge list is the minimum")
        << QByteArray("[Settings]\nlevelY=@Variant(\\0\\0\\0\\xbgMod)\n") << serialised;
}

void tst_SettingsFile::readFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(SettingsValues, expected);
    // A fresh folder for each row gives each row its own path, so no settings object sees what an
    // earlier row left in memory. The folder is removed when the test function ends.
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("settings.ini"));
    if (!contents.isEmpty())
        TestSupport::writeFile(fileName, contents);
    QSettings settings(fileName, QSettings::IniFormat);
    QVERIFY(::readSettings(settings) == expected);
}

void tst_SettingsFile::writeThenRead_data()
{
    QTest::addColumn<SettingsValues>("values");
    // The column holds one line that the written file must contain, without its line end.
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("the first-run values") << defaultSettings() << QByteArray("levelX=23");
    // The whole list is stored as one quoted text, in which the two semicolons in a row stand for
    // the empty mod between "b" and "a, c".
    QTest::newRow("every value changed, texts the INI syntax must quote")
        << withEverythingChanged() << QByteArray("mods=\"b;;a, c\"");
}

// What is written reads back the same from the file on disk, and booleans are written as words.
void tst_SettingsFile::writeThenRead()
{
    QFETCH(SettingsValues, values);
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("settings.ini"));
    {
        // The block matters: QSettings may hold changes in memory, and its destructor writes them
        // out. Without it, the file opened below might not exist yet.
        QSettings settings(fileName, QSettings::IniFormat);
        ::writeSettings(settings, values);
    }
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray written = file.readAll();
#ifdef Q_OS_WIN
    // Written with the system's line ends, every one of them.
    QCOMPARE(written.count("\r\n"), written.count('\n'));
    // From here on the checks can look for a bare newline on every system.
    written.replace("\r\n", "\n");
#endif
    // The line ends on both sides force a match of a whole line; "levelX=23" alone would also be
    // found in "levelX=230".
    QVERIFY2(written.contains('\n' + line + '\n'), written.constData());
    QVERIFY2(written.contains("\nuseLes=") && !written.contains("useLes=@"), written.constData());
    // One line for the section heading and one for each of the 21 keys, so an extra section or a
    // value spread over several lines shows up here.
    QCOMPARE(written.count('\n'), 1 + 21);

    // A copy: settings objects on one path share what they hold in memory.
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    QVERIFY(QFile::copy(fileName, copy));
    QSettings readBack(copy, QSettings::IniFormat);
    QCOMPARE(readBack.status(), QSettings::NoError);
    QVERIFY(::readSettings(readBack) == values);
}

void tst_SettingsFile::writeKeepsOtherKeys()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("settings.ini"));
    // One key in a foreign section, one unknown key in our own section and one known key with a
    // value that is not its default: the first two must survive, the third must be replaced.
    TestSupport::writeFile(fileName,
                           "[General]\nowner=someone\n[Settings]\nfutureOption=on\nlevelX=40\n");
    {
        QSettings settings(fileName, QSettings::IniFormat);
        ::writeSettings(settings, defaultSettings());
    }
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    QVERIFY(QFile::copy(fileName, copy));
    const QSettings readBack(copy, QSettings::IniFormat);
    // QSettings treats [General] as the group of keys without a prefix, so the key is asked for by
    // its bare name.
    QCOMPARE(readBack.value(QStringLiteral("owner")), QVariant(QStringLiteral("someone")));
    QCOMPARE(readBack.value(QStringLiteral("Settings/futureOption")),
             QVariant(QStringLiteral("on")));
    QCOMPARE(readBack.value(QStringLiteral("Settings/levelX")), QVariant(QStringLiteral("23")));
    // The two foreign keys plus the 21 known ones. levelX was already in the file and must not be
    // counted twice.
    QCOMPARE(readBack.allKeys().size(), 2 + 21);
}

void tst_SettingsFile::generatedFiles_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make a failure repeatable. The last one is above 2147483647, so the column has
    // to be unsigned.
    for (const quint32 seed : {1u, 7u, 42u, 2024u, 31337u, 4000000007u})
        QTest::addRow("seed %u", seed) << seed;
}

// Whatever a file holds, every number reads within its range, the language is one of the two, no
// mod is lost, and what is written back into the file reads back the same.
void tst_SettingsFile::generatedFiles()
{
    QFETCH(quint32, seed);
    // One generator supplies all 200 files, so to see a failing file again, run its seed from the
    // start and count up to the number in the message.
    SettingsFileGenerator generator(seed);
    QTemporaryDir dir;
    for (int i = 0; i < 200; ++i) {
        const QByteArray contents = generator.next();
        const auto context = [&] {
            return QStringLiteral("file %1 of seed %2:\n%3\n")
                .arg(i)
                .arg(seed)
                .arg(printable(contents.left(600)))
                .toUtf8();
        };
        // A new name for each file: settings objects on one path share what they hold in memory.
        const QString fileName = dir.filePath(QStringLiteral("%1.ini").arg(i));
        TestSupport::writeFile(fileName, contents);
        // Declared outside the block because it is compared again after the settings object is
        // gone and the file has been written.
        SettingsValues values;
        {
            QSettings settings(fileName, QSettings::IniFormat);
            values = ::readSettings(settings);
            for (const SettingKey &key : settingsKeys()) {
                if (key.kind != SettingKey::Kind::Integer)
                    continue;
                // The field is a variant of member pointers. An Integer entry must hold a pointer
                // to an int member, or std::get throws; the pointer is then applied to the values
                // just read.
                const int number = values.*std::get<int SettingsValues::*>(key.field);
                QVERIFY2(key.minimum <= number && number <= key.maximum,
                         context() + key.name + " is " + QByteArray::number(number));
            }
            QVERIFY2(values.language == QLatin1String("en")
                         || values.language == QLatin1String("fr"),
                     context());
            // Every mod of the stored text, up to a NUL, which ends every value.
            QVERIFY2(values.mods.join(QLatin1Char(';'))
                         == ::readText(::cutAtNul(
                             settings.value(QStringLiteral("Settings/mods"), QString()))),
                     context());
            ::writeSettings(settings, values);
        }
        const QString moved = fileName + QStringLiteral(".written");
        // The rename takes place after the block has flushed the file. Under the new path the next
        // settings object has to read from disk, not from what the old path left in memory.
        QVERIFY(QFile::rename(fileName, moved));
        QSettings written(moved, QSettings::IniFormat);
        QCOMPARE(written.status(), QSettings::NoError);
        // Reading cannot reveal a key that was left out, because the default would fill the gap,
        // so each key's presence is checked by itself.
        for (const SettingKey &key : settingsKeys())
            QVERIFY2(written.contains(QStringLiteral("Settings/") + QLatin1String(key.name)),
                     context() + key.name + " is not written");
        QVERIFY2(::readSettings(written) == values, context());
    }
}

QTEST_APPLESS_MAIN(tst_SettingsFile)
#include "tst_settingsfile.moc"
