/*
 * Builds the bytes of a settings file from a seeded random sequence. next() walks the table of
 * known keys, draws a variant for each, lets value() write a text suited to the key's kind, then
 * shuffles the lines and wraps them in sections. Every draw goes through below() and advances the
 * one shared generator, so a file depends on the seed and on the number of files made before it.
 * Adding or removing a draw changes what a given seed produces from there on.
 */
#include "settingsfilegenerator.h"

#include "settingsfile.h"

#include <QList>

SettingsFileGenerator::SettingsFileGenerator(quint32 seed)
    : random(seed)
{}

// Gives 0 to bound - 1, so `bound` must be at least 1; callers that want the upper limit included
// pass it plus one.
int SettingsFileGenerator::below(int bound)
{
    return int(random.bounded(bound));
}

QByteArray SettingsFileGenerator::randomBytes(int maxLength)
{
    QByteArray bytes(below(maxLength + 1), '\0');
    for (char &byte : bytes)
        byte = char(below(256));
    return bytes;
}

// The lengths count characters, both limits included. The last two letters of the alphabet take
// two and three bytes in UTF-8, so 30 characters can give up to 90 bytes. The alphabet has no
// quote, comma, semicolon or space: value() adds those where a case calls for them.
QByteArray SettingsFileGenerator::path(int minLength, int maxLength)
{
    static const QString alphabet = QStringLiteral("abcxyzABCXYZ0189/._-\u00e9\u732b");
    QString text;
    for (int length = minLength + below(maxLength - minLength + 1); length > 0; --length)
        text += alphabet.at(below(int(alphabet.size())));
    return text.toUtf8();
}

// `variant` is 1 to 5 here, as next() leaves the key out for 0. Where a kind has no case for 4 and
// 5, both fall to its default, which makes that group of values twice as likely as the others.
QByteArray SettingsFileGenerator::value(const SettingKey &key, int variant)
{
    const auto pick = [this](std::initializer_list<const char *> choices) {
        return QByteArray(*(choices.begin() + below(int(choices.size()))));
    };
    const auto randomCase = [this](QByteArray text) {
        for (char &c : text) {
            if (below(2))
                c = char(QChar::toUpper(uchar(c)));
        }
        return text;
    };
    const auto longDigits = [this] {
        // A first digit from 1 to 9 and 10 to 39 more make 11 to 40 digits, always beyond a 32-bit
        // integer, whose largest value has 10.
        QByteArray digits = QByteArray::number(1 + below(9));
        for (int length = 10 + below(30); length > 0; --length)
            digits += char('0' + below(10));
        return (below(2) ? "-" : "") + digits;
    };

    switch (key.kind) {
    case SettingKey::Kind::Integer:
        switch (variant) {
        case 1:
            // Both ends of the range can be drawn: with a minimum of 2 and a maximum of 5,
            // below(4) adds 0 to 3.
            return pick({"", "+", " "})
                   + QByteArray::number(key.minimum + below(key.maximum - key.minimum + 1));
        case 2:
            // Outside the range by 1 to 100000, on either side, so the values next to the limits
            // are possible too.
            return QByteArray::number(below(2) ? key.minimum - 1 - below(100000)
                                               : key.maximum + 1 + below(100000));
        case 3:
            return longDigits();
        default:
            return pick({"", "abc", "12abc", "1.5", "0x10", "--3", "a, b"});
        }
    case SettingKey::Kind::Boolean:
        switch (variant) {
        case 1:
            return pick({"true", "false"});
        case 2:
            return randomCase(pick({"true", "false"}));
        case 3:
            return QByteArray(1000, 'x');
        default:
            return pick({"1", "0", "", "yes", "no", "2"});
        }
    case SettingKey::Kind::Language:
        switch (variant) {
        case 1:
            return pick({"fr", "en"});
        case 2:
            return randomCase(pick({"fr", "en"}));
        case 3:
            return QByteArray(1000, 'f') + 'r';
        default:
            return pick({"", "de", "french", "fr_FR", "fr, en", "f r"});
        }
    case SettingKey::Kind::Text:
        switch (variant) {
        case 1: {
            // Sometimes a level file that the tests create, or the folder that holds it.
            if (below(4) == 0)
                return qstrcmp(key.name, "gameMainFolder") == 0 ? "." : "data/1.txt";
            const QByteArray text = path(0, 30);
            return below(2) ? text : '"' + text + '"';
        }
        case 2: // unquoted, with a comma
            return path(1, 10) + pick({",", ", "}) + path(1, 10);
        case 3:
            return path(2000, 5000);
        default:
            return '"' + path(0, 10) + "; " + path(0, 10) + ", " + path(0, 10) + '"';
        }
    case SettingKey::Kind::ModsList:
        switch (variant) {
        case 2: // unquoted, with a comma
            return path(1, 10) + ',' + path(1, 10);
        case 3: // unquoted with a separator: ";" starts a comment
            return path(1, 10) + ';' + path(1, 10);
        default: {
            QList<QByteArray> list; // sometimes with empty entries
            // Variant 5 makes a huge list of 1000 to 2999 entries, the others 0 to 4; no entries
            // gives just a pair of quotes.
            for (int entries = variant == 5 ? 1000 + below(2000) : below(5); entries > 0; --entries)
                list << path(below(8) == 0 ? 0 : 1, 20);
            return '"' + list.join(';') + '"';
        }
        }
    }
    return {};
}

QByteArray SettingsFileGenerator::next()
{
    // One file in four holds random bytes somewhere.
    const bool randomBytesInside = below(4) == 0;
    QList<QByteArray> lines;
    for (const SettingKey &key : settingsKeys()) {
        const int variant = below(6);
        // Replaces the value even where the variant would have left the key out. The random bytes
        // may include a line break, which splits the line in two.
        if (randomBytesInside && below(3) == 0)
            lines << QByteArray(key.name) + '=' + randomBytes(24);
        else if (variant != 0) // 0: missing
            lines << QByteArray(key.name) + '=' + value(key, variant);
    }
    // A Fisher-Yates shuffle: each line, from the last down, swaps with one at or before its
    // place. With no lines or a single one the loop does not run.
    for (int i = int(lines.size()) - 1; i > 0; --i)
        lines.swapItemsAt(i, below(i + 1));
    if (randomBytesInside && below(2) == 0)
        lines.insert(below(int(lines.size()) + 1), randomBytes(60));
    // Section names are case-sensitive: every key of "[settings]" is missing.
    QByteArray contents =
        (below(10) == 0 ? "[settings]\n" : "[Settings]\n") + lines.join('\n') + '\n';
    if (below(3) == 0)
        contents.prepend("[General]\nowner=someone\n");
    if (below(3) == 0)
        contents.append("[Window]\nstate=42\n");
    // Discards all that was built, sections included, and may leave an empty file.
    if (randomBytesInside && below(3) == 0)
        contents = randomBytes(600);
    return contents;
}

QString printable(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes) {
        // Where char is signed, a byte such as 0xe9 is negative; as uchar it compares correctly
        // and prints as \xe9.
        const auto code = uchar(byte);
        text += (code >= 0x20 && code < 0x7f) || byte == '\n'
                    ? QString(QLatin1Char(byte))
                    : QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
    }
    return text;
}
