#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class AboutDialog;
}

// The modal about box: the launcher's title, copyright, licence and icon credit, composed from
// translatable lines and composed again on every change of language.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent);
    ~AboutDialog() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateText();

    // The form, built by setupUi; its widgets belong to the dialog.
    const std::unique_ptr<Ui::AboutDialog> ui;
    QString aboutText;
};
