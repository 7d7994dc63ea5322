#pragma once

#include <QLabel>

// A label whose rich text holds one link (promoted from QLabel in a form): the link takes Tab and
// opens on Enter, as it opens on a click, and screen readers are shown it as a link of its own, a
// child of the label with the link's role, text and address, focused while the label has the
// keyboard, and with the press action that opens it. The label itself reads as any label does.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
};
