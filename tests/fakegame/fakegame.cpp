// Stands in for the game in the tests: started under the game's name, it records where it runs and
// every argument it received, one JSON file per start, in the folder named by the environment
// variable TALLOWICK_FAKE_GAME_RECORDS.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString records = qEnvironmentVariable("TALLOWICK_FAKE_GAME_RECORDS");
    if (records.isEmpty())
        return 2;

    QJsonArray arguments;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i)
        arguments.append(all.at(i));
    const QJsonObject record{{QStringLiteral("workingDirectory"), QDir::currentPath()},
                             {QStringLiteral("program"), QCoreApplication::applicationFilePath()},
                             {QStringLiteral("arguments"), arguments}};

    // Written whole under a temporary name, then renamed, so a reader never sees half a record.
    QSaveFile file(QDir(records).filePath(
        QStringLiteral("start-%1.json").arg(QCoreApplication::applicationPid())));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QJsonDocument(record).toJson());
    return file.commit() ? 0 : 1;
}
