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

    // Waits until `count` starts have been recorded (or the time is up) and returns the records
    // found, each with "workingDirectory", "program" and "arguments".
    QList<QJsonObject> waitForStarts(int count, int timeoutMs = 5000) const;

private:
    QString folder;
    QTemporaryDir records;
    bool installed = false;
};
