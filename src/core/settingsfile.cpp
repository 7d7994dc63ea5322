#include "settingsfile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <type_traits>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

using Kind = SettingKey::Kind;
using V = SettingsValues;

SettingKey text(const char *name, QString V::*field, const char *defaultText = "")
{
    return {name, Kind::Text, field, defaultText};
}

SettingKey boolean(const char *name, bool V::*field)
{
    return {name, Kind::Boolean, field};
}

SettingKey integer(const char *name, int V::*field, int defaultValue, int minimum, int maximum)
{
    return {name, Kind::Integer, field, "", defaultValue, minimum, maximum};
}

// The counts of cats, random walls and lives.
constexpr int maximumCount = 999;

// The value that stands for a missing key.
QVariant defaultValue(const SettingKey &key)
{
    switch (key.kind) {
    case Kind::Boolean:
        return false;
    case Kind::Integer:
        return key.defaultNumber;
    case Kind::Text:
    case Kind::Language:
    case Kind::ModsList:
        break;
    }
    return QString::fromUtf8(key.defaultText);
}

// Takes one key's value, as the INI reader gives it, through the key's reading rule.
void readKey(const SettingKey &key, const QVariant &stored, SettingsValues &values)
{
    std::visit(
        [&](auto field) {
            using T = std::decay_t<decltype(values.*field)>;
            if constexpr (std::is_same_v<T, QString>)
                values.*field =
                    key.kind == Kind::Language ? readLanguage(stored) : readText(stored);
            else if constexpr (std::is_same_v<T, bool>)
                values.*field = readBoolean(stored);
            else if constexpr (std::is_same_v<T, int>)
                values.*field = readNumber(stored, key.minimum, key.maximum);
            else
                values.*field = readModsList(stored);
        },
        key.field);
}

// Whether the file of `written` holds every key of the table as `written` holds it, read back from
// the disk. Settings objects on one path share what they hold in memory, values whose write failed
// included, so the reader takes a path of its own to the same file where the system names open
// files by path. Each read-back takes a descriptor number of its own: the toolkit keeps what it
// read of a path after its last object is gone, and trusts it while the file's time and size stay
// the same.
bool holdsAsWritten(const QSettings &written)
{
    QFile file(written.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString path = file.fileName();
#ifdef Q_OS_UNIX
    static int nextNumber = 0;
    constexpr int lowestNumber = 64;
    constexpr int numbers = 512;
    const int descriptor =
        ::fcntl(file.handle(), F_DUPFD_CLOEXEC, lowestNumber + nextNumber++ % numbers);
    const QString byDescriptor = QStringLiteral("/dev/fd/%1").arg(descriptor);
    if (descriptor >= 0 && QFileInfo::exists(byDescriptor))
        path = byDescriptor;
#endif
    bool same = true;
    {
        const QSettings reader(path, QSettings::IniFormat);
        for (const SettingKey &key : settingsKeys()) {
            const QString name = settingsGroup() + QLatin1Char('/') + QLatin1String(key.name);
            same = same && reader.contains(name)
                   && reader.value(name).toString() == written.value(name).toString();
        }
        same = same && reader.status() != QSettings::AccessError;
    }
#ifdef Q_OS_UNIX
    if (descriptor >= 0)
        ::close(descriptor);
#endif
    return same;
}

// Why a file that is usable as the settings file was not written, as this user's rights tell.
SettingsSaveFailure whyNotWritten(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (file.exists() && !file.isWritable())
        return SettingsSaveFailure::ReadOnlyFile;
    if (!QFileInfo(file.absolutePath()).isWritable())
        return SettingsSaveFailure::ReadOnlyFolder;
    return SettingsSaveFailure::NotWritten;
}

} // namespace

const std::vector<SettingKey> &settingsKeys()
{
    static const std::vector<SettingKey> keys{
        {"language", Kind::Language, &V::language, sourceLanguageCode},
        text("gameMainFolder", &V::gameMainFolder),
        text("levelFile", &V::levelFile, "data/1.txt"),
        boolean("useLes", &V::useLes),
        text("lesFile", &V::lesFile),
        boolean("manualNbOfCats", &V::manualNbOfCats),
        integer("nbOfCats", &V::nbOfCats, 0, 0, maximumCount),
        boolean("manualNbOfRandomWalls", &V::manualNbOfRandomWalls),
        integer("nbOfRandomWalls", &V::nbOfRandomWalls, 0, 0, maximumCount),
        boolean("manualNbOfLives", &V::manualNbOfLives),
        integer("nbOfLives", &V::nbOfLives, 0, 0, maximumCount),
        boolean("noWarningAtSave", &V::noWarningAtSave),
        boolean("emptyLevel", &V::emptyLevel),
        integer("levelX", &V::levelX, defaultLevelSize, 5, 999),
        integer("levelY", &V::levelY, defaultLevelSize, 5, 999),
        boolean("debugMode", &V::debugMode),
        boolean("enableVSync", &V::enableVSync),
        boolean("adjustWindowSize", &V::adjustWindowSize),
        boolean("defineFpsLimit", &V::defineFpsLimit),
        integer("fpsLimit", &V::fpsLimit, 0, 0, 99999),
        {"mods", Kind::ModsList, &V::mods},
    };
    return keys;
}

QString settingsGroup()
{
    return QStringLiteral("Settings");
}

bool SettingsValues::operator==(const SettingsValues &other) const
{
    const auto &keys = settingsKeys();
    return std::all_of(keys.begin(), keys.end(), [&](const SettingKey &key) {
        return std::visit([&](auto field) { return this->*field == other.*field; }, key.field);
    });
}

SettingsValues defaultSettings()
{
    SettingsValues values;
    for (const SettingKey &key : settingsKeys())
        readKey(key, defaultValue(key), values);
    return values;
}

int readNumber(const QVariant &value, int minimum, int maximum)
{
    bool ok = false;
    qlonglong number = value.toLongLong(&ok);
    if (!ok) {
        // Too long even for 64 bits: only its sign matters. Anything else is not a number.
        static const QRegularExpression digitsOnly(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = value.toString().trimmed();
        if (!digitsOnly.match(text).hasMatch())
            number = 0;
        else
            number = text.startsWith(QLatin1Char('-')) ? std::numeric_limits<qlonglong>::min()
                                                       : std::numeric_limits<qlonglong>::max();
    }
    return int(std::clamp<qlonglong>(number, minimum, maximum));
}

QString readText(const QVariant &value)
{
    QString text = value.typeId() == QMetaType::QStringList
                       ? value.toStringList().join(QLatin1Char(','))
                       : value.toString();
    // Half of a surrogate pair, which a "\x" escape can give, has no UTF-8 form: a save would
    // write the replacement character in its place, so it reads as that at once.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString readLanguage(const QVariant &value)
{
    const QString french = QStringLiteral("fr");
    return readText(value) == french ? french : QString::fromLatin1(sourceLanguageCode);
}

bool readBoolean(const QVariant &value)
{
    return value.toBool();
}

QStringList readModsList(const QVariant &value)
{
    const QString text = readText(value);
    if (text.isEmpty())
        return {};
    return text.split(modsSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QVariant cutAtNul(const QVariant &value)
{
    const QChar nul(0);
    // A value written as "@ByteArray(…)" reads as bytes, which every key takes as their text.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString text = value.toString();
        const qsizetype at = text.indexOf(nul);
        return at < 0 ? value : QVariant(text.left(at));
    }
    if (value.typeId() == QMetaType::QStringList) {
        QStringList list = value.toStringList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const qsizetype at = list.at(i).indexOf(nul);
            if (at >= 0) {
                list[i].truncate(at);
                list.erase(list.begin() + i + 1, list.end());
                return list;
            }
        }
    }
    return value;
}

SettingsValues readSettings(QSettings &settings)
{
    SettingsValues values;
    settings.beginGroup(settingsGroup());
    for (const SettingKey &key : settingsKeys()) {
        readKey(key, cutAtNul(settings.value(QLatin1String(key.name), defaultValue(key))), values);
    }
    settings.endGroup();
    return values;
}

void writeSettings(QSettings &settings, const SettingsValues &values)
{
    settings.beginGroup(settingsGroup());
    for (const SettingKey &key : settingsKeys()) {
        const QString name = QLatin1String(key.name);
        std::visit(
            [&](auto field) {
                using T = std::decay_t<decltype(values.*field)>;
                if constexpr (std::is_same_v<T, QStringList>)
                    settings.setValue(name, (values.*field).join(modsSeparator));
                else
                    settings.setValue(name, values.*field);
            },
            key.field);
    }
    settings.endGroup();
}

bool isUsableSettingsFile(const QString &fileName)
{
    const QFileInfo file(fileName);
    return !file.exists() || file.isFile();
}

SettingsSaveFailure saveSettingsFile(QSettings &settings, const SettingsValues &values)
{
    const QString fileName = settings.fileName();
    const QString lockName = fileName + QLatin1String(".lock");
    const QFileInfo lockInfo(lockName);
    if (!isUsableSettingsFile(fileName))
        return SettingsSaveFailure::NotRegularFile;
    if (lockInfo.isSymLink() || (lockInfo.exists() && !lockInfo.isFile()))
        return SettingsSaveFailure::UnusableLock;

    // The toolkit's save waits for the lock without a limit: take it here first, within the wait,
    // and hand it over. Another save could only slip in for the moment it holds the lock itself.
    {
        QLockFile lock(lockName);
        if (!lock.tryLock(settingsLockWaitMs)) {
            if (lock.error() == QLockFile::LockFailedError)
                return SettingsSaveFailure::Locked;
            return whyNotWritten(fileName);
        }
    }

    writeSettings(settings, values);
    settings.sync();
    if (settings.status() != QSettings::AccessError && settings.isWritable()
        && holdsAsWritten(settings))
        return SettingsSaveFailure::None;
    return whyNotWritten(fileName);
}
