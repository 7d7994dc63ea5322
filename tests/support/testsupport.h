#pragma once

// Helpers shared by the widget tests.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

class QFileDialog;

namespace TestSupport {

// Call from a test class's static initMain(), which QTEST_MAIN runs before the application object
// exists: the toolkit's own widget dialogs instead of the platform's native ones, which a test
// cannot drive (and which can hang under some desktops).
void initWidgetTests();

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

private:
    QTemporaryDir dir;
    QString previous;
};

// Arms a handler for the next modal dialog of type T that a slot opens: call it before the slot.
// The handler runs inside the dialog's event loop and must close the dialog. The returned flag
// tells whether it ran; a dialog that does not appear within `timeoutMs` leaves it false.
template<typename T>
std::shared_ptr<bool> onNextModal(std::function<void(T *)> handler, int timeoutMs = 3000)
{
    auto handled = std::make_shared<bool>(false);
    auto *timer = new QTimer(qApp);
    auto elapsed = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        *elapsed += timer->interval();
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            *handled = true;
            handler(dialog);
        } else if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return handled;
}

// File dialogs (the toolkit's widget dialogs): choose `path` and accept, or cancel.
void acceptFileDialog(QFileDialog *dialog, const QString &path);
void rejectDialog(QDialog *dialog);

// Arms a handler that answers the next file dialog with `path` (a null string cancels it).
std::shared_ptr<bool> answerNextFileDialog(const QString &path, QString *caption = nullptr,
                                           QString *directory = nullptr,
                                           QStringList *filters = nullptr);

} // namespace TestSupport
