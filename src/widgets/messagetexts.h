#pragma once

#include <QString>

class QMessageBox;

// Gives a message box its text and informative text (in the box's text format) so that it shows
// them whole at any length: a word too wide for the box, such as a long path, may break into lines
// after each path separator (see linebreaks.h). The marks of those breaks never reach the
// clipboard: a copy made from the box while it lives is put back without them. Every message box
// of the launcher sets its texts here.
void setMessageTexts(QMessageBox *box, const QString &text,
                     const QString &informativeText = QString());
