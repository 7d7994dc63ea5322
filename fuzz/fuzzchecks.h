#pragma once

// What both settings fuzzers share: a broken guarantee aborts, so that libFuzzer keeps the input as
// a reproducer; the folder of their files; each input written as a file; the check of the file
// written back.

#include "settingsfile.h"

#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fail(const QString &what)
{
    std::fprintf(stderr, "broken guarantee: %s\n", qPrintable(what));
    std::fflush(stderr);
    std::abort();
}

// The message is built only when the guarantee is broken: building it for every check would cost
// more than the checks.
#define REQUIRE(condition, what)                                                                   \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fail(what);                                                                            \
    } while (false)

// The folder for the inputs' files, removed at exit: libFuzzer ends the process with exit(), so
// it lives for the whole run. Made once, in LLVMFuzzerInitialize().
inline QTemporaryDir *makeWorkArea()
{
    static QTemporaryDir *workArea = nullptr;
    workArea = new QTemporaryDir;
    if (!workArea->isValid())
        fail(QStringLiteral("no temporary folder"));
    std::atexit([] { delete workArea; });
    return workArea;
}

// Writes the input, byte for byte, as the file `fileName`.
inline void writeInput(const QString &fileName, const std::uint8_t *data, std::size_t size)
{
    QFile file(fileName);
    REQUIRE(file.open(QIODevice::WriteOnly)
                && file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size),
            QStringLiteral("cannot write %1").arg(fileName));
}

// The settings file `fileName` parses, holds every key and reads as `expected`. It is read under
// another name, which it keeps: settings objects on one path share what they hold in memory, and
// this must see what is on disk.
inline void checkWrittenBack(const QString &fileName, const SettingsValues &expected)
{
    const QString moved = fileName + QStringLiteral(".written");
    REQUIRE(QFile::rename(fileName, moved), QStringLiteral("the file written back is missing"));
    QSettings written(moved, QSettings::IniFormat);
    REQUIRE(written.status() == QSettings::NoError,
            QStringLiteral("the file written back does not parse"));
    for (const SettingKey &key : settingsKeys())
        REQUIRE(written.contains(settingsGroup() + QLatin1Char('/') + QLatin1String(key.name)),
                QStringLiteral("the file written back lacks %1").arg(QLatin1String(key.name)));
    const SettingsValues readBack = readSettings(written);
    for (const SettingKey &key : settingsKeys()) {
        const bool same =
            std::visit([&](auto field) { return expected.*field == readBack.*field; }, key.field);
        REQUIRE(same, QStringLiteral("%1 reads back differently").arg(QLatin1String(key.name)));
    }
}
