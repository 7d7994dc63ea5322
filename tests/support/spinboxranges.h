#pragma once

// The main window's spin boxes with the range that the one table of settings keys gives each. The
// form and the table must agree: tests take their rows from here, so that a range changed in one
// and not in the other fails.

#include "settingsfile.h"

#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <utility>

struct SpinBoxRange
{
    const char *key;
    const char *spinBox;
    int minimum;
    int maximum;
};

inline QList<SpinBoxRange> spinBoxRanges()
{
    // The spin box that shows each integer key.
    static const std::pair<const char *, const char *> spinBoxOfKey[] = {
        {"nbOfCats", "numberOfCatsSpinBox"},   {"nbOfRandomWalls", "numberOfRWSpinBox"},
        {"nbOfLives", "numberOfLivesSpinBox"}, {"levelX", "levelXSpinBox"},
        {"levelY", "levelYSpinBox"},           {"fpsLimit", "fpsLimitSpinBox"},
    };
    QList<SpinBoxRange> ranges;
    for (const SettingKey &key : settingsKeys()) {
        if (key.kind != SettingKey::Kind::Integer)
            continue;
        const auto shown =
            std::find_if(std::begin(spinBoxOfKey), std::end(spinBoxOfKey),
                         [&key](const auto &pair) { return qstrcmp(pair.first, key.name) == 0; });
        if (shown == std::end(spinBoxOfKey))
            qFatal("no spin box shows the key %s", key.name);
        ranges.append({key.name, shown->second, key.minimum, key.maximum});
    }
    if (ranges.size() != qsizetype(std::size(spinBoxOfKey)))
        qFatal("a spin box shows a key that is not an integer of the table");
    return ranges;
}
