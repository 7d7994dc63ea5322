#pragma once

#include <QIcon>

#include <functional>

class QWidget;

// Gives `window` its icon in two steps: `first` (the small sizes that title bars and task bars
// show) at once, and the icon that `whole` makes once the window's first frame is drawn, so that
// the first frame does not wait while the window system is handed the large sizes, each of which
// the toolkit copies pixel by pixel several times. The whole icon follows by itself as soon as the
// event loop is free after that frame; a window never shown keeps `first`.
void setWindowIconAfterFirstFrame(QWidget *window, const QIcon &first,
                                  std::function<QIcon()> whole);
