#include "aboutdialog.h"

#include "textfitting.h"

#include <QEvent>

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    setFixedSize(280, 150);
    updateText();
    refitTexts(this);
}

void AboutDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi(this);
        updateText();
    }
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange)
        refitTexts(this);
}

void AboutDialog::updateText()
{
    aboutText =
        QStringLiteral("<strong>") + tr("Tallowick - Official Launcher")
        + QStringLiteral("</strong><br /><br />")
        + tr("Copyright &copy; 2026 The Tallowick developers") + QStringLiteral("<br />")
        + tr("Free software under the MIT License") + QStringLiteral("<br />")
        + tr("Icons from : <a href=\"https://tallowick.org/\">the Tallowick developers</a>");
    label->setText(aboutText);
}
