#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// Installs the stand-in game under the name the launcher starts ("Tallowick.exe") into a folder and
// reads back what each detached start received.
class FakeGameInstall
{
public:
    // Copies the stand-in into `folder` and directs its records to a private temporary folder.
    explicit FakeGameInstall(const QString &folder);
    ~FakeGameInstall();
    FakeGameInstall(const FakeGameInstall &) = delete;
    FakeGameInstall &operator=(const FakeGameInstall &) = delete;

    bool isValid() const { return installed; }
    QString programPath() const;

    // The Windows stand-in game (a C program) built beside the suite on a system that is not
    // Windows, for starts through wine; empty when no MinGW-w64 compiler was found to build it.
    // On Windows the stand-in installed above is that program.
    static QString windowsStandInPath();

    // Waits until `count` starts have been recorded (or the time is up) and returns the records
    // found, each with "workingDirectory", "program" and "arguments"; a start of the stand-in of
    // this system also has "wineVariables", its environment's variables whose names start with
    // WINE, by name. A start of the Windows stand-in also has "commandLine", the raw line the
    // system passed, and "rawWorkingDirectory" and "rawProgram" as the system gave them;
    // "workingDirectory" and "program" are then the canonical paths of this system (wine's drive Z:
    // read as the Unix root).
    QList<QJsonObject> waitForStarts(int count, int timeoutMs = 30000) const;

private:
    QString folder;
    QTemporaryDir records;
    bool installed = false;
};
