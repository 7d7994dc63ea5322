#pragma once

// Lines of a settings file written by hand that the INI reader does not take as they were meant:
// told to the user once, before a save would store them as read.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// One line of the [Settings] section whose value the reader changes.
struct ChangedLine
{
    enum class Cause {
        Comment,   // an unquoted ";": the reader takes the rest of the line as a comment
        Backslash, // a backslash sequence: the reader takes it as an escape, or drops it
        NotUtf8,   // bytes that are not UTF-8, which the reader loses
    };
    int number = 0; // counted from 1
    QString key;
    QString readAs; // the value as the launcher reads it
    Cause cause = Cause::Comment;
};

// The lines of the [Settings] section of `contents`, the raw bytes of a settings file, whose
// values the INI reader changes as above; `read` gives the value of a key as the launcher reads
// it. What the toolkit's own writer writes never counts: a backslash sequence counts only when
// writing the value read would not give the line back.
QList<ChangedLine> changedByReading(const QByteArray &contents,
                                    const std::function<QString(const QString &key)> &read);
