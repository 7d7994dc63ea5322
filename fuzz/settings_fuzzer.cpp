// Feeds arbitrary bytes to the settings rules as "settings.ini", through a real file and the INI
// reader, and checks what they must guarantee whatever the file holds: every number in its range,
// a known language, no mod lost, and a file written back that parses, holds every key and reads
// back as the same values. A broken guarantee aborts, so that libFuzzer keeps the input as a
// reproducer. The window's side of the same guarantees is settings_window_fuzzer's.

#include "fuzzchecks.h"
#include "settingsfile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void checkRead(const SettingsValues &values, QSettings &stored)
{
    for (const SettingKey &key : settingsKeys()) {
        if (key.kind != SettingKey::Kind::Integer)
            continue;
        const int number = values.*std::get<int SettingsValues::*>(key.field);
        REQUIRE(number >= key.minimum && number <= key.maximum,
                QStringLiteral("%1 reads as %2, out of its range")
                    .arg(QLatin1String(key.name))
                    .arg(number));
    }
    REQUIRE(values.language == QLatin1String("en") || values.language == QLatin1String("fr"),
            QStringLiteral("the language reads as \"%1\"").arg(values.language.left(200)));
    // Every mod of the stored text, up to a NUL, which ends every value.
    const QString mods =
        readText(cutAtNul(stored.value(settingsGroup() + QStringLiteral("/mods"), QString())));
    REQUIRE(values.mods.join(QLatin1Char(';')) == mods,
            QStringLiteral("%1 mods for the stored text \"%2\"")
                .arg(values.mods.size())
                .arg(mods.left(200)));
}

QTemporaryDir *workArea;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    workArea = makeWorkArea();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A fresh name for every input: the settings reader caches files by path, so reusing one
    // could hand the rules a previous input.
    static int run = 0;
    const QString fileName = workArea->filePath(QStringLiteral("%1.ini").arg(++run));
    writeInput(fileName, data, size);

    SettingsValues values;
    {
        // Written back into the object it was read from, as the window does.
        QSettings stored(fileName, QSettings::IniFormat);
        values = readSettings(stored);
        checkRead(values, stored);
        writeSettings(stored, values);
        stored.sync();
        REQUIRE(stored.status() != QSettings::AccessError,
                QStringLiteral("the file could not be written back"));
    }
    checkWrittenBack(fileName, values);
    QFile::remove(fileName + QStringLiteral(".written"));
    return 0;
}
