#pragma once

#include <QIcon>

#include <functional>

// An icon that stands for the one `make` gives until it is first drawn or measured, so that a
// window built long before it shows the icon, or that never shows it, does not pay for finding
// and decoding its images. It counts as an icon (not null) until then.
QIcon deferredIcon(std::function<QIcon()> make);
