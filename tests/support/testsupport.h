#pragma once

// Helpers shared by the widget tests.

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>

class QFileDialog;

namespace TestSupport {

// Call from a test class's static initMain(), which QTEST_MAIN runs before the application object
// exists: the toolkit's own widget dialogs instead of the platform's native ones, which a test
// cannot drive (and which can hang under some desktops).
void initWidgetTests();

// A screen of the offscreen platform: its size in device pixels and its scale (1.25 for 125 %).
struct TestScreen
{
    QSize size;
    qreal scale = 1;
};

// Call from initMain() as well: on the offscreen platform (the one CTest gives the tests), the
// program gets these screens instead of the platform's one, side by side from left to right, the
// first the primary one. Their available areas are the whole screens. On any other platform it
// changes nothing.
void useOffscreenScreens(const QList<TestScreen> &screens);

// The styles a window is tested in, a fixed list whatever else is installed: Fusion and Windows,
// which every system has, on Windows its native one, and elsewhere the four Adwaita styles of
// Debian's adwaita-qt6 (which the test command installs; a test fails where one is missing).
// With LAUNCHER_TEST_STYLE set, only that one of them.
QStringList testedStyles();

// The text a label, button or group box shows (empty for other widgets), and a widget named for a
// test's message: its window, its object name and the start of its text.
QString shownText(const QWidget *widget);
QString describeWidget(const QWidget *widget);

// Writes `values` into the [Settings] section of the settings file `fileName` as the launcher
// stores them, keeping whatever else the file holds.
void writeSettings(const QString &fileName, const QVariantMap &values);
// Writes `contents` as the whole file `path`, byte for byte, making its folder first.
void writeFile(const QString &path, const QByteArray &contents = QByteArray());
// Writes `contents` as the whole settings file `fileName`, byte for byte (a hand-written file).
inline void writeSettingsText(const QString &fileName, const QByteArray &contents)
{
    writeFile(fileName, contents);
}

// Makes a fresh temporary folder the working directory for its lifetime, so that "settings.ini"
// and anything relative lands there; the previous working directory comes back afterwards.
class ScopedWorkingDirectory
{
public:
    ScopedWorkingDirectory();
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory &) = delete;
    ScopedWorkingDirectory &operator=(const ScopedWorkingDirectory &) = delete;

    QString path() const { return dir.path(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }
    // The launcher's "settings.ini" here, and writing it before a window is built.
    QString settingsFile() const { return filePath(QStringLiteral("settings.ini")); }
    void writeSettings(const QVariantMap &values) const
    {
        TestSupport::writeSettings(settingsFile(), values);
    }
    void writeSettingsText(const QByteArray &contents) const
    {
        TestSupport::writeSettingsText(settingsFile(), contents);
    }

private:
    QTemporaryDir dir;
    QString previous;
};

// Sets the environment variable `name` to `value` (a null string unsets it) for its lifetime; the
// previous value, or its absence, comes back afterwards.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char *name, const QString &value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *name;
    QByteArray previous;
    bool wasSet;
};

// Opens the context menu of `widget` as the right mouse button or the menu key does, returns the
// texts it offers and picks the entry `choice` (a null string closes the menu).
QStringList chooseFromContextMenu(QWidget *widget, const QString &choice,
                                  QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse);

// Answers the next modal dialog of type T that opens while this object lives; create it before
// the call that opens the dialog. Once the dialog is the active window (so that keys and shortcuts
// reach it), `handler` runs inside the dialog's event loop and must close it. The watch ends with
// the object, so a dialog of a later test is never answered by this one: a dialog that opens
// synchronously (exec()) and has not been handled when the call returns never appeared.
template<typename T> class NextModal
{
public:
    explicit NextModal(std::function<void(T *)> handler)
        : state(std::make_shared<State>())
        , timer(std::make_unique<QTimer>())
    {
        timer->setInterval(10);
        QObject::connect(timer.get(), &QTimer::timeout,
                         [state = state, handler = std::move(handler), timer = timer.get()] {
                             auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
                             if (!dialog)
                                 return;
                             // Offscreen, nothing activates a new window by itself.
                             if (!dialog->isActiveWindow()) {
                                 dialog->activateWindow();
                                 return;
                             }
                             timer->stop();
                             state->handled = true;
                             handler(dialog);
                         });
        timer->start();
    }
    NextModal(NextModal &&) = default;
    NextModal &operator=(NextModal &&) = default;

    // Whether the handler ran.
    bool handled() const { return state->handled; }
    // True when no dialog of type T was handled and none is showing now.
    bool noDialogAppeared() const
    {
        return !state->handled && !qobject_cast<T *>(QApplication::activeModalWidget());
    }

private:
    struct State
    {
        bool handled = false;
    };
    std::shared_ptr<State> state;
    std::unique_ptr<QTimer> timer;
};

// File dialogs (the toolkit's widget dialogs): choose `path` and accept, or cancel.
void acceptFileDialog(QFileDialog *dialog, const QString &path);
void rejectDialog(QDialog *dialog);

// Answers the next file dialog with `path` (a null string cancels it), noting what it showed.
NextModal<QFileDialog> answerNextFileDialog(const QString &path, QString *caption = nullptr,
                                            QString *directory = nullptr,
                                            QStringList *filters = nullptr);

} // namespace TestSupport
