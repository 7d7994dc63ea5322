#pragma once

// What "settings.ini" holds and the rules for reading it, with no widget involved.
//
// SettingsValues holds every choice as a plain value. settingsKeys() is the one table of the keys
// of the [Settings] section: name, kind, default and range. readSettings() walks it to take a
// file's values through the reading rules below; writeSettings() walks it to store them. The window
// only moves values between its widgets and a SettingsValues.

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

class QSettings;
class QVariant;

// The language of the texts written in the program; the only other language is "fr".
inline constexpr char sourceLanguageCode[] = "en";
// The level size of a new empty level: restored by the window's Reset and the settings' default.
inline constexpr int defaultLevelSize = 23;
// The separator that joins mod folders, both in the settings file and on the game's command line.
inline constexpr QChar modsSeparator = QLatin1Char(';');

// Every choice kept across runs. A default-constructed object is empty; defaultSettings() gives
// what a first run shows.
struct SettingsValues
{
    QString language;
    QString gameMainFolder; // empty: the launcher's working directory
    QString levelFile;
    bool useLes = false;
    QString lesFile;
    bool manualNbOfCats = false;
    int nbOfCats = 0;
    bool manualNbOfRandomWalls = false;
    int nbOfRandomWalls = 0;
    bool manualNbOfLives = false;
    int nbOfLives = 0;
    bool noWarningAtSave = false;
    bool emptyLevel = false;
    int levelX = 0;
    int levelY = 0;
    bool debugMode = false;
    bool enableVSync = false;
    bool adjustWindowSize = false;
    bool defineFpsLimit = false;
    int fpsLimit = 0;
    QStringList mods; // highest priority first

    bool operator==(const SettingsValues &other) const;
    bool operator!=(const SettingsValues &other) const { return !(*this == other); }
};

// One key of the [Settings] section and where its value lives in SettingsValues.
struct SettingKey
{
    enum class Kind {
        Text,     // a path, as written
        Language, // "fr", or else the source language
        Boolean,  // the toolkit's text-to-boolean conversion
        Integer,  // saturated to int, then clamped to [minimum, maximum]
        ModsList, // texts joined by ";"
    };
    using Field = std::variant<QString SettingsValues::*, bool SettingsValues::*,
                               int SettingsValues::*, QStringList SettingsValues::*>;

    const char *name;
    Kind kind;
    Field field;
    const char *defaultText = ""; // Text and Language
    int defaultNumber = 0;        // Integer (false for every Boolean)
    int minimum = 0;              // Integer
    int maximum = 0;              // Integer
};

// The 21 keys in the order they are loaded and written.
const std::vector<SettingKey> &settingsKeys();

// The name of the INI section that holds the keys.
QString settingsGroup();

SettingsValues defaultSettings();

// The reading rules, for one value as the INI reader gives it, the key's default standing in for a
// missing key.
//
// A number: a text that is not a number reads as 0; a number beyond int is taken as the nearest
// int whatever its length (the toolkit's own conversion would keep the low bits); the result is
// clamped to [minimum, maximum].
int readNumber(const QVariant &value, int minimum, int maximum);
// A text. An unquoted value with commas (`C:/Games,Inc`) comes from the INI reader as a list; it is
// joined back with "," rather than dropped (the reader has already dropped the blanks around each
// comma). Half of a surrogate pair reads as U+FFFD, as the file would store it.
QString readText(const QVariant &value);
// "fr" exactly (case-sensitive), or else the source language.
QString readLanguage(const QVariant &value);
bool readBoolean(const QVariant &value);
// A text split at every ";", keeping empty parts; an empty text is an empty list.
QStringList readModsList(const QVariant &value);

// A value as the INI reader gives it, cut at its first NUL character (a list at the element that
// holds it; bytes become their text first): the game's command line is made of C strings, so a
// launch would pass nothing after it, while a copied line or a saved script passed all of it.
QVariant cutAtNul(const QVariant &value);

// Reads every key of the [Settings] section of `settings` through the rules above, each value cut
// at a NUL first.
SettingsValues readSettings(QSettings &settings);
// Writes every key into the [Settings] section of `settings`, in the order of the table, leaving
// other keys and sections as they are. It does not sync.
void writeSettings(QSettings &settings, const SettingsValues &values);

// Whether `fileName` may be opened as the settings file and replaced by a save: missing, or a
// regular file, directly or through symlinks (which are followed). A FIFO would block the open for
// ever; a device, a socket or a folder would be replaced by a regular file, or refuse the save.
// Checked before a settings object is built on the file, since building it opens the file.
bool isUsableSettingsFile(const QString &fileName);

// Why a save left the settings file as it was.
enum class SettingsSaveFailure {
    None,           // saved
    NotRegularFile, // a FIFO, a device, a socket or a folder: never opened nor replaced
    UnusableLock,   // its lock ("<file>.lock") is not a regular file
    Locked,         // another program kept the lock for longer than the save waits
    ReadOnlyFile,   // the file does not let this user write it
    ReadOnlyFolder, // its folder does not let this user make the lock, the new file or the rename
    NotWritten,     // the file does not read back as written (a full disk, among others)
    BackupNotMade,  // the copy of a hand-written file could not be made, so it was left alone
};

// How long a save waits at most for another program's lock on the settings file. A launcher
// saving holds it for a moment; one that crashed leaves a lock that the toolkit only breaks when
// its process is gone or it is 30 s old.
inline constexpr int settingsLockWaitMs = 1000;

// Writes the values as writeSettings() does, syncs, and tells why the file does not now hold every
// key as written, read back by a reader of its own: the writer keeps its own copy of the values,
// and its status keeps the first problem it met, so that a line it could not parse at load hides
// a failed write. The path is checked again first (it may have been replaced since the load): a
// file that is (now) not usable as above, and one whose lock is anything but a regular file, which
// the toolkit could neither take nor judge stale and would wait on for ever, are left alone. A lock
// that another program holds is waited for settingsLockWaitMs at most.
SettingsSaveFailure saveSettingsFile(QSettings &settings, const SettingsValues &values);
