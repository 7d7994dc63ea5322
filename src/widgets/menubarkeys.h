#pragma once

class QMenuBar;

// Lets F10 open `menuBar` with its first menu selected, exactly as a lone Alt does: the menu bar
// takes the keyboard, arrows move between its menus and open them, and Escape gives the focus
// back. Only while the menu bar's window is the active one.
void openMenuBarOnF10(QMenuBar *menuBar);
