#include "aboutdialog.h"

#include "ui_aboutdialog.h"

#include "fixedwindow.h"
#include "formscaling.h"
#include "textfitting.h"

#include <QEvent>
#include <QPushButton>

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::AboutDialog>())
{
    ui->setupUi(this);
    // The credit's link takes Tab and Enter (linklabel.h); the box still opens with the focus on
    // OK, so that Enter closes it as before.
    QPushButton *ok = ui->buttonBox->button(QDialogButtonBox::Ok);
    setTabOrder(ok, ui->label);
    ok->setFocus();
    setFixedSize(280, 150);
    leaveOutMaximizeButton(this);
    scaleForm(this);
    updateText();
    refitTexts(this);
}

// Defined here because unique_ptr can delete the form only where Ui::AboutDialog is a complete
// type.
AboutDialog::~AboutDialog() = default;

void AboutDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The form's own retranslation cannot rebuild text composed in code.
        updateText();
    }
    followFormChange(this, event);
}

void AboutDialog::updateText()
{
    // Translations go in unescaped, so each must stay valid rich text.
    aboutText =
        QStringLiteral("<strong>") + tr("Tallowick - Official Launcher")
        + QStringLiteral("</strong><br /><br />")
        + tr("Copyright &copy; 2026 The Tallowick developers") + QStringLiteral("<br />")
        + tr("Free software under the MIT License") + QStringLiteral("<br />")
        + tr("Icons from : <a href=\"https://tallowick.org/\">the Tallowick developers</a>");
    ui->label->setText(aboutText);
}
