#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the launcher window shows at the moment of a launch, as plain values. An option the user
// has not switched on is an empty optional.
struct LaunchOptions
{
    bool game = true; // false starts the level editor
    bool vsync = false;
    bool adjustWindowSize = false;
    bool debugMode = false;
    std::optional<int> fpsLimit;
    QString levelFile;
    std::optional<QString> lesFile;
    QStringList mods; // highest priority first
    std::optional<int> nbOfCats;
    std::optional<int> nbOfRandomWalls;
    std::optional<int> nbOfLives;
    // Editor only.
    struct LevelSize
    {
        int x = 0;
        int y = 0;
    };
    std::optional<LevelSize> emptyLevel;
    bool noWarningAtSave = false;
};

// The game's argument list, one element per argument, in the order the game expects.
QStringList launchArguments(const LaunchOptions &options);

// The separator that joins mod folders, both on the game's command line and in the settings file.
inline constexpr QChar modsSeparator = QLatin1Char(';');
