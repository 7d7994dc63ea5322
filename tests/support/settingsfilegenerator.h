#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

struct SettingKey;

// Settings files made up from a seed, for the randomised tests: each key of the table missing,
// valid, out of range, non-numeric, in odd letter case, huge or garbage, the lines in any order,
// among other sections, and now and then random bytes. It says nothing of what a file must read
// as: the tests check what holds for any file.
class SettingsFileGenerator
{
public:
    explicit SettingsFileGenerator(quint32 seed);
    QByteArray next();

private:
    int below(int bound);
    QByteArray randomBytes(int maxLength);
    QByteArray path(int minLength, int maxLength);
    QByteArray value(const SettingKey &key, int variant);

    QRandomGenerator random;
};

// A file's bytes as readable text, other bytes as \xNN, for failure messages.
QString printable(const QByteArray &bytes);
