#include "fakegameinstall.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>

FakeGameInstall::FakeGameInstall(const QString &gameFolder)
    : folder(gameFolder)
{
    const QString target = programPath();
    // QFile::copy() does not overwrite, so a file already at the target would make the
    // installation fail.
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

QString FakeGameInstall::windowsStandInPath()
{
#ifdef WINDOWS_FAKE_GAME_PATH
    return QStringLiteral(WINDOWS_FAKE_GAME_PATH);
#else
    return QString();
#endif
}

namespace {

// A path as the Windows stand-in reported it, as this system names it: canonical, and on a Unix
// system running it through wine, with the drive Z: (the Unix root) taken off.
QString hostPath(QString path)
{
#ifndef Q_OS_WIN
    // "Z:\tmp\x" loses its first two characters and becomes "/tmp/x".
    if (path.startsWith(QLatin1String("Z:\\"), Qt::CaseInsensitive))
        path = path.mid(2).replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    // canonicalFilePath() is empty for a path that does not exist; the path itself is then
    // returned, with forward slashes.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::fromNativeSeparators(path) : canonical;
}

QJsonObject readRecord(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    if (record.contains(QLatin1String("commandLine"))) {
        for (const QLatin1String key :
             {QLatin1String("workingDirectory"), QLatin1String("program")}) {
            const QString raw = record.value(key).toString();
            // Builds "rawWorkingDirectory" from "workingDirectory", keeping the reported value
            // before the next line replaces it.
            record.insert(QLatin1String("raw") + QChar(key.front()).toUpper() + key.mid(1), raw);
            record.insert(key, hostPath(raw));
        }
    }
    return record;
}

} // namespace

QList<QJsonObject> FakeGameInstall::waitForStarts(int count, int timeoutMs) const
{
    const QDir dir(records.path());
    const QStringList pattern{QStringLiteral("start-*.json")};
    QDeadlineTimer deadline(timeoutMs);
    // At the deadline the loop just ends, so the list can be shorter than `count`; it can also be
    // longer, as earlier starts stay in the folder.
    while (dir.entryList(pattern, QDir::Files).size() < count && !deadline.hasExpired())
        QTest::qWait(10);

    QList<QJsonObject> starts;
    // QDir::Time puts the newest first; reversed, the records come oldest first.
    for (const QString &name : dir.entryList(pattern, QDir::Files, QDir::Time | QDir::Reversed))
        starts.append(readRecord(dir.filePath(name)));
    return starts;
}
