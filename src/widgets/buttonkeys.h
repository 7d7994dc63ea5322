#pragma once

class QWidget;

// Lets Enter and keypad Enter press the focused push button or tool button of `window`, as Space
// does. Outside a dialog a push button takes no Enter at all, and a tool button takes none
// anywhere, so that in a dialog Enter on it reached the default button instead of doing the
// button's own job. Only the buttons that `window` holds when this is called, its dialogs'
// excepted; a message box or a file dialog keeps its own keys.
void pressButtonsOnEnter(QWidget *window);
