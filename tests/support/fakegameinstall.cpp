#include "fakegameinstall.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

FakeGameInstall::FakeGameInstall(const QString &gameFolder)
    : folder(gameFolder)
{
    const QString target = programPath();
    QFile::remove(target);
    installed = records.isValid() && QFile::copy(QStringLiteral(FAKE_GAME_PATH), target)
                && QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner
                                                     | QFile::ExeGroup | QFile::ExeOther);
    qputenv("TALLOWICK_FAKE_GAME_RECORDS", QFile::encodeName(records.path()));
}

FakeGameInstall::~FakeGameInstall()
{
    qunsetenv("TALLOWICK_FAKE_GAME_RECORDS");
}

QString FakeGameInstall::programPath() const
{
    return QDir(folder).filePath(QStringLiteral("Tallowick.exe"));
}

QList<QJsonObject> FakeGameInstall::waitForStarts(int count, int timeoutMs) const
{
    const QDir dir(records.path());
    const QStringList pattern{QStringLiteral("start-*.json")};
    QDeadlineTimer deadline(timeoutMs);
    while (dir.entryList(pattern, QDir::Files).size() < count && !deadline.hasExpired())
        QTest::qWait(10);

    QList<QJsonObject> starts;
    for (const QString &name : dir.entryList(pattern, QDir::Files, QDir::Time | QDir::Reversed)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            starts.append(QJsonDocument::fromJson(file.readAll()).object());
    }
    return starts;
}
