#pragma once

#include "ui_aboutdialog.h"

#include <QDialog>
#include <QString>

// The modal about box: the launcher's title, copyright, licence and icon credit, composed from
// translatable lines and composed again on every change of language.
class AboutDialog : public QDialog, private Ui::AboutDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateText();

    QString aboutText;
};
