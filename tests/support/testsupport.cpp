#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

namespace TestSupport {

void initWidgetTests()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

ScopedWorkingDirectory::ScopedWorkingDirectory()
    : previous(QDir::currentPath())
{
    QDir::setCurrent(dir.path());
}

ScopedWorkingDirectory::~ScopedWorkingDirectory()
{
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
    static_cast<QDialog *>(dialog)->accept();
}

void rejectDialog(QDialog *dialog)
{
    dialog->reject();
}

std::shared_ptr<bool> answerNextFileDialog(const QString &path, QString *caption,
                                           QString *directory, QStringList *filters)
{
    return onNextModal<QFileDialog>([=](QFileDialog *dialog) {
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

} // namespace TestSupport
