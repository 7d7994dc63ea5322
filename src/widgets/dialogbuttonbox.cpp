#include "dialogbuttonbox.h"

#include "applicationstyle.h"

DialogButtonBox::DialogButtonBox(QWidget *parent)
    : QDialogButtonBox(parent)
{
    // The application's style gives the buttons it creates their icons.
    useApplicationStyle();
}
