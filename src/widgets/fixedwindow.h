#pragma once

class QWidget;

// A window of fixed size offers no maximise button in its title bar (window managers would draw
// one that does nothing); it keeps its close button, and a main window its minimise button. Call
// before the window is first shown.
void leaveOutMaximizeButton(QWidget *window);
