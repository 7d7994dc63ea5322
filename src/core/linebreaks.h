#pragma once

#include <QString>

#include <functional>

// Where a long text may break into lines. A line breaker breaks only at blanks and a few marks,
// so a long path is one word to it: wider than its room, it is cut. These give such a word places
// to break, marked with the zero-width space (U+200B), which shows as nothing.

// The mark of a place where a line may break.
inline constexpr QChar lineBreakMark = QChar(0x200B);

// `text` with the places to break added to each word (a run without blanks) that is wider than
// `room`, as `width` measures it: after every "/" and "\" of the word, and where a part between
// them is still wider than `room`, inside it as late as it fits. Narrower words stay as they are.
// In rich text (`rich`), tags and character references are kept whole and count as no width.
QString withLineBreaks(const QString &text, bool rich, int room,
                       const std::function<int(const QString &)> &width);

// `text` without the marks, as it was before withLineBreaks().
QString withoutLineBreaks(QString text);
