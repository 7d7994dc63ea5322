/*
 * Passes a message box's two texts through withLineBreaks(), using a width estimated from screen,
 * icon and font, then watches the clipboard for the box's lifetime to take the break marks out of
 * copied text.
 */
#include "messagetexts.h"

#include "linebreaks.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

namespace {

// The width a message box gives its text before it grows wider for a word: the toolkit's box
// keeps to half the screen, at most 500 pixels, less its icon and margins.
int textRoom(const QMessageBox *box)
{
    const QScreen *screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 800;
    const int iconRoom = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    // With a 1920-pixel screen, a 32-pixel icon and 16-pixel lines: min(960, 500) - 32 - 64 = 404.
    // The floor of 100 keeps the room positive at very large fonts.
    return std::max(100,
                    std::min(screenWidth / 2, 500) - iconRoom - 4 * box->fontMetrics().height());
}

// Decided for each text separately: under Qt::AutoText one may be rich and the other plain.
bool isRich(const QMessageBox *box, const QString &text)
{
    return box->textFormat() == Qt::RichText
           || (box->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
}

} // namespace

void setMessageTexts(QMessageBox *box, const QString &text, const QString &informativeText)
{
    const int room = textRoom(box);
    const QFontMetrics metrics(box->font());
    const auto width = [&metrics](const QString &part) { return metrics.horizontalAdvance(part); };
    box->setText(withLineBreaks(text, isRich(box, text), room, width));
    // When empty, informative text already in the box stays.
    if (!informativeText.isEmpty())
        box->setInformativeText(
            withLineBreaks(informativeText, isRich(box, informativeText), room, width));

    QClipboard *clipboard = QGuiApplication::clipboard();
    // With the box as context, the connection ends when it is destroyed.
    QObject::connect(clipboard, &QClipboard::dataChanged, box, [clipboard] {
        const QString copied = clipboard->text();
        // Setting the text emits dataChanged again; this test ends that second round, as the marks
        // are gone.
        if (copied.contains(lineBreakMark))
            clipboard->setText(withoutLineBreaks(copied));
    });
}
