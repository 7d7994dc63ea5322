#include "linebreaks.h"

#include <QList>

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// One word's characters that have width, with where each lies in the word's text, so that rich
// text's tags and references are never split and never measured.
struct Glyphs
{
    QString shown;
    QList<qsizetype> ends; // in the word's text, the end of each character of `shown`
};

Glyphs glyphsOf(const QString &word, bool rich)
{
    Glyphs glyphs;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        if (rich && c == QLatin1Char('<')) {
            const qsizetype end = word.indexOf(QLatin1Char('>'), i);
            i = end < 0 ? word.size() - 1 : end;
            if (!glyphs.ends.isEmpty())
                glyphs.ends.last() = i + 1;
            continue;
        }
        if (rich && c == QLatin1Char('&')) {
            const qsizetype end = word.indexOf(QLatin1Char(';'), i);
            if (end > i) {
                glyphs.shown += QLatin1Char('x'); // a reference shows as one character
                i = end;
                glyphs.ends.append(i + 1);
                continue;
            }
        }
        glyphs.shown += c;
        glyphs.ends.append(i + 1);
    }
    return glyphs;
}

QString breakWord(const QString &word, bool rich, int room,
                  const std::function<int(const QString &)> &width)
{
    const Glyphs glyphs = glyphsOf(word, rich);
    if (width(glyphs.shown) <= room)
        return word;
    // Places to break, as counts of shown characters: after each separator, and inside a part
    // that is still too wide.
    QList<qsizetype> breaks;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < glyphs.shown.size(); ++i) {
        const bool last = i + 1 == glyphs.shown.size();
        if (!last && width(glyphs.shown.mid(lineStart, i + 1 - lineStart)) > room
            && i > lineStart) {
            breaks.append(i);
            lineStart = i;
        }
        if (!last && isSeparator(glyphs.shown.at(i))) {
            breaks.append(i + 1);
            lineStart = i + 1;
        }
    }
    QString broken;
    qsizetype from = 0;
    for (const qsizetype at : breaks) {
        const qsizetype to = glyphs.ends.at(at - 1);
        broken += word.mid(from, to - from) + lineBreakMark;
        from = to;
    }
    return broken + word.mid(from);
}

} // namespace

QString withLineBreaks(const QString &text, bool rich, int room,
                       const std::function<int(const QString &)> &width)
{
    QString result;
    QString word;
    bool inTag = false;
    for (const QChar c : text) {
        // A blank inside a tag ("<br />") does not end a word.
        if (rich && c == QLatin1Char('<'))
            inTag = true;
        else if (rich && c == QLatin1Char('>'))
            inTag = false;
        if (!inTag && c.isSpace()) {
            result += breakWord(word, rich, room, width) + c;
            word.clear();
        } else {
            word += c;
        }
    }
    return result + breakWord(word, rich, room, width);
}

QString withoutLineBreaks(QString text)
{
    return text.remove(lineBreakMark);
}
