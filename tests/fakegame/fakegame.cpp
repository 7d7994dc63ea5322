// Stands in for the game in the tests: started under the game's name, it records where it runs,
// every argument it received and the variables of wine's it was given (WINEPREFIX and the like,
// as it also stands in for wine), one JSON file per start, in the folder named by the environment
// variable TALLOWICK_FAKE_GAME_RECORDS.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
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
    QJsonObject wineVariables;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys()) {
        if (name.startsWith(QLatin1String("WINE")))
            wineVariables.insert(name, environment.value(name));
    }
    const QJsonObject record{{QStringLiteral("workingDirectory"), QDir::currentPath()},
                             {QStringLiteral("program"), QCoreApplication::applicationFilePath()},
                             {QStringLiteral("arguments"), arguments},
                             {QStringLiteral("wineVariables"), wineVariables}};

    // Written whole under a temporary name, then renamed, so a reader never sees half a record.
    QSaveFile file(QDir(records).filePath(
        QStringLiteral("start-%1.json").arg(QCoreApplication::applicationPid())));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QJsonDocument(record).toJson());
    return file.commit() ? 0 : 1;
}
