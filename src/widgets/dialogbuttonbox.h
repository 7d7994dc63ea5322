#pragma once

#include <QDialogButtonBox>

// The dialogs' button box (promoted from QDialogButtonBox in their forms). It shows the very
// buttons, texts and icons of the toolkit's box, but finds and decodes the standard buttons' icons
// only when a button is first painted, not when its dialog is built with the main window.
class DialogButtonBox : public QDialogButtonBox
{
    Q_OBJECT

public:
    explicit DialogButtonBox(QWidget *parent = nullptr);
};
