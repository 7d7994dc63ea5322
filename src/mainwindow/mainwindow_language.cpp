// Switching the interface between English and French at run time.

#include "mainwindow.h"

#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>

void MainWindow::setLanguage(const QString &code)
{
    if (code == currentLanguage)
        return;
    // English is the language of the texts in the code, and of the toolkit's own texts: an empty
    // translator shows them.
    const bool english = code == sourceLanguage;
    // A catalogue that cannot be loaded leaves the English texts; that is all that can be done.
    static_cast<void>(translator.load(english ? QString() : QStringLiteral(":translate_") + code));
    currentLanguage = code;

    // The toolkit's standard buttons and dialogs speak the chosen language too, whatever the
    // system's; a missing catalogue leaves them in English. Taken out first so that repeated
    // switches do not pile up copies in the application's list; the one installed last is asked
    // first, so our catalogue wins over the toolkit's.
    QCoreApplication::removeTranslator(&qtTranslator);
    QCoreApplication::removeTranslator(&translator);
    if (!english
        && qtTranslator.load(QStringLiteral("qt_") + code,
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
    QCoreApplication::installTranslator(&translator);
    // Installing only posts the language change to the windows: deliver it now, so that a window
    // built in French is complete in French when it is first shown, not one event later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

void MainWindow::on_actionEnglish_triggered(bool state)
{
    if (!state) {
        // A click on the language in effect: keep it checked.
        ui->actionEnglish->setChecked(true);
        return;
    }
    ui->actionFrench->setChecked(false);
    setLanguage(QStringLiteral("en"));
}

void MainWindow::on_actionFrench_triggered(bool state)
{
    if (!state) {
        ui->actionFrench->setChecked(true);
        return;
    }
    ui->actionEnglish->setChecked(false);
    setLanguage(QStringLiteral("fr"));
}
