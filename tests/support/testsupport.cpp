#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTest>

namespace TestSupport {

QStringList chooseFromContextMenu(QWidget *widget, const QString &choice,
                                  QContextMenuEvent::Reason reason)
{
    // Both lambdas below capture locals by reference. That holds because poll is their context
    // object: it dies when this function returns, and neither lambda can run after that.
    QStringList offered;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            offered.append(action->text());
            if (action->text() == choice)
                chosen = action;
        }
        if (!chosen) {
            // No entry has this text, so the menu is closed; left open, it would keep a blocking
            // caller waiting.
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll.start();
    // A deadline for whatever popup is still open after 3 seconds, so that a menu the poll could
    // not finish does not hang the test.
    QTimer::singleShot(3000, &poll, [&] {
        if (auto *popup = QApplication::activePopupWidget())
            popup->close();
    });

    const QPoint position = widget->rect().center();
    QContextMenuEvent event(reason, position, widget->mapToGlobal(position));
    // sendEvent() delivers at once. If the widget runs its menu with exec(), this returns only
    // after the poll has answered, with the list filled.
    QCoreApplication::sendEvent(widget, &event);
    return offered;
}

void initWidgetTests()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void useOffscreenScreens(const QList<TestScreen> &screens)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform != "offscreen")
        return;
    // The platform reads the file when the application object is made; it stays for the run. It
    // is named relative to the working folder, since the platform's options are parted at colons.
    static QTemporaryDir folder(QDir::current().filePath(QStringLiteral("screens-XXXXXX")));
    QJsonArray list;
    int x = 0;
    for (const TestScreen &screen : screens) {
        // The toolkit scales a screen whose logical dots per inch exceed its base ones, as a
        // desktop's scale does.
        list.append(
            QJsonObject{{QStringLiteral("name"), QStringLiteral("screen%1").arg(list.size())},
                        {QStringLiteral("x"), x},
                        {QStringLiteral("y"), 0},
                        {QStringLiteral("width"), screen.size.width()},
                        {QStringLiteral("height"), screen.size.height()},
                        {QStringLiteral("logicalDpi"), 96 * screen.scale},
                        {QStringLiteral("logicalBaseDpi"), 96},
                        {QStringLiteral("dpr"), 1}});
        x += screen.size.width();
    }
    const QString path = folder.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), list}}).toJson()) < 0)
        qFatal("The offscreen screens could not be written to %s", qPrintable(path));
    file.close();
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" + QDir::current().relativeFilePath(path).toUtf8());
}

QString shownText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *groupBox = qobject_cast<const QGroupBox *>(widget))
        return groupBox->title();
    return {};
}

QString describeWidget(const QWidget *widget)
{
    const QString text = shownText(widget);
    // A button "ok" in the window "w" that shows "Go" becomes w/ok "Go"; without text, the quotes
    // are left out too.
    return widget->window()->objectName() + QLatin1Char('/') + widget->objectName()
           + (text.isEmpty() ? QString()
                             : QStringLiteral(" \"") + text.left(30) + QLatin1Char('"'));
}

QStringList testedStyles()
{
    // A fixed list, so that a result never depends on which style packages the machine has.
    QStringList styles = {QStringLiteral("Fusion"), QStringLiteral("Windows")};
#ifdef Q_OS_WIN
    styles << QStringLiteral("windowsvista");
#else
    // Debian's adwaita-qt6, which the test command installs.
    styles << QStringLiteral("Adwaita") << QStringLiteral("Adwaita-Dark")
           << QStringLiteral("Adwaita-HighContrast")
           << QStringLiteral("Adwaita-HighContrastInverse");
#endif
    // LAUNCHER_TEST_STYLE picks one of them, for a test that runs each style on its own.
    const QString only = qEnvironmentVariable("LAUNCHER_TEST_STYLE");
    if (!only.isEmpty())
        styles = styles.contains(only) ? QStringList{only} : QStringList();
    return styles;
}

ScopedEnvironment::ScopedEnvironment(const char *variable, const QString &value)
    : name(variable)
    , previous(qgetenv(variable))
    , wasSet(qEnvironmentVariableIsSet(variable))
{
    // Null and empty differ here: an empty string that is not null sets the variable to an empty
    // value.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, QFile::encodeName(value));
}

ScopedEnvironment::~ScopedEnvironment()
{
    // An empty saved value could mean a variable that was empty or one that was not set; wasSet
    // tells them apart.
    if (wasSet)
        qputenv(name, previous);
    else
        qunsetenv(name);
}

ScopedWorkingDirectory::ScopedWorkingDirectory()
    : previous(QDir::currentPath())
{
    QDir::setCurrent(dir.path());
}

ScopedWorkingDirectory::~ScopedWorkingDirectory()
{
    // This runs before the member dir is destroyed, so the process has left the temporary folder
    // by the time it is removed.
    QDir::setCurrent(previous);
}

void acceptFileDialog(QFileDialog *dialog, const QString &path)
{
    if (dialog->fileMode() == QFileDialog::Directory) {
        dialog->setDirectory(path);
    } else {
        // selectFile() leaves the file name field alone while that field has the focus, which it
        // gets once the dialog's window is activated: without this the name the dialog opened
        // with (or none) would be accepted, depending on timing.
        if (auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nameEdit->clearFocus();
        dialog->selectFile(path);
    }
    // QFileDialog makes accept() protected, while it is public in QDialog. The call is virtual, so
    // the file dialog's own version still runs.
    static_cast<QDialog *>(dialog)->accept();
}

void rejectDialog(QDialog *dialog)
{
    dialog->reject();
}

NextModal<QFileDialog> answerNextFileDialog(const QString &path, QString *caption,
                                            QString *directory, QStringList *filters)
{
    // The pointers are copied, not what they point to: the caller's variables must outlive the
    // watch. They are filled before the dialog is answered.
    return NextModal<QFileDialog>([=](QFileDialog *dialog) {
        if (caption)
            *caption = dialog->windowTitle();
        if (directory)
            *directory = dialog->directory().absolutePath();
        if (filters)
            *filters = dialog->nameFilters();
        if (path.isNull())
            rejectDialog(dialog);
        else
            acceptFileDialog(dialog, path);
    });
}

void writeSettings(const QString &fileName, const QVariantMap &values)
{
    QSettings settings(fileName, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Settings"));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.endGroup();
    // Writes now instead of in the destructor, so that status() can report a failed write.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qFatal("cannot write the settings file %s", qPrintable(fileName));
}

void writeFile(const QString &path, const QByteArray &contents)
{
    // A bare name such as "a.txt" has the path ".", which already exists, so this also works
    // without a folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace TestSupport
