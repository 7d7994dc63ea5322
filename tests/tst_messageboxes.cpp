// Every message box of the launcher shows its whole text, however long the paths in it: they wrap
// after a path separator, a name too long for a line inside it, and nothing is cut at the box's
// edge. A copy of the box's text carries none of the marks that let it break.

#include "editmodsdialog.h"
#include "linebreaks.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>

enum class Box { SettingsNotSaved, FailedStart };
Q_DECLARE_METATYPE(Box)

class tst_MessageBoxes : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void wholeTextAtAnyLength_data();
    void wholeTextAtAnyLength();
    void breaksOnlyWordsTooWide_data();
    void breaksOnlyWordsTooWide();
};

namespace {

// What a label shows, laid out at its width as the label lays it out: one document.
struct Shown
{
    QString text;         // without the marks
    qreal widest = 0;     // the widest line
    qreal height = 0;     // of all lines
    QStringList lineEnds; // the last two characters of each line that a wrap ended
};

Shown layOut(const QLabel *label)
{
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setDocumentMargin(0);
    // As a word-wrapping label lays out: a word wider than the line overflows it.
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    const bool rich =
        label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich)
        document.setHtml(label->text());
    else
        document.setPlainText(label->text());
    document.setTextWidth(label->contentsRect().width());
    Shown shown;
    shown.text = withoutLineBreaks(document.toPlainText());
    shown.height = document.documentLayout()->documentSize().height();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            shown.widest = std::max(shown.widest, line.naturalTextWidth());
            if (i + 1 < layout->lineCount()) {
                const QString text = block.text().mid(line.textStart(), line.textLength());
                shown.lineEnds.append(withoutLineBreaks(text).right(2));
            }
        }
    }
    return shown;
}

// A folder path below `base` of `levels` folders whose names are `nameLength` characters long.
QString deepFolder(const QString &base, int levels, int nameLength)
{
    QString path = base;
    for (int i = 0; i < levels; ++i)
        path += QLatin1Char('/') + QString(nameLength, QLatin1Char('a' + i));
    return path;
}

} // namespace

void tst_MessageBoxes::wholeTextAtAnyLength_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("nameLength");

    for (const auto &[box, name] : {std::pair(Box::SettingsNotSaved, "failed save"),
                                    std::pair(Box::FailedStart, "failed start")}) {
        QTest::addRow("%s, a short path", name) << box << 1 << 8;
        QTest::addRow("%s, a path of 500 characters", name) << box << 24 << 20;
        QTest::addRow("%s, a folder name of 250 characters", name) << box << 1 << 250;
    }
}

void tst_MessageBoxes::wholeTextAtAnyLength()
{
    QFETCH(Box, box);
    QFETCH(int, levels);
    QFETCH(int, nameLength);
    TestSupport::ScopedWorkingDirectory cwd;
    const QString folder = deepFolder(cwd.path(), levels, nameLength);
    QVERIFY(QDir().mkpath(folder));
    QString expected;
    if (box == Box::SettingsNotSaved) {
        QVERIFY(QDir::setCurrent(folder));
        QVERIFY(QDir().mkdir(QStringLiteral("settings.ini")));
        expected = QStringLiteral("The choices of this run could not be saved to %1.")
                       .arg(QDir::toNativeSeparators(folder + QLatin1String("/settings.ini")));
    } else {
        TestSupport::writeFile(folder + QLatin1String("/data/1.txt"));
        cwd.writeSettings({{"gameMainFolder", folder}});
        expected = QStringLiteral("Failed to launch the game, please check the game location\n"
                                  "Cannot found : %1")
                       .arg(QDir::toNativeSeparators(folder + QLatin1String("/Tallowick.exe")));
    }

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Shown shown;
    QRect labelRect;
    QRect boxRect;
    QString copied;
    const TestSupport::NextModal<QMessageBox> handled([&](QMessageBox *messageBox) {
        const auto *label = messageBox->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            shown = layOut(label);
            labelRect = QRect(label->mapTo(messageBox, label->contentsRect().topLeft()),
                              label->contentsRect().size());
        }
        boxRect = messageBox->geometry();
        // As a copy of the label's selected text puts it there.
        if (label)
            QGuiApplication::clipboard()->setText(label->text());
        copied = QGuiApplication::clipboard()->text();
        messageBox->button(QMessageBox::Ok)->click();
    });
    if (box == Box::SettingsNotSaved)
        QVERIFY(window.close());
    else
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("gameButton")),
                          Qt::LeftButton);
    QVERIFY(handled.handled());
    QDir::setCurrent(cwd.path());

    QCOMPARE(shown.text, expected);
    // Every line within the label, the label within the box, the box within the screen.
    QVERIFY2(shown.widest <= labelRect.width(),
             qPrintable(QStringLiteral("a line of %1 px in a label of %2 px")
                            .arg(shown.widest)
                            .arg(labelRect.width())));
    QVERIFY2(shown.height <= labelRect.height() + 1,
             qPrintable(QStringLiteral("%1 px of lines in a label of %2 px")
                            .arg(shown.height)
                            .arg(labelRect.height())));
    QVERIFY(QRect(QPoint(), boxRect.size()).contains(labelRect));
    QVERIFY(boxRect.width() <= window.screen()->availableGeometry().width());
    // A path breaks after its separators; only a name too long for a line breaks inside.
    for (const QString &end : std::as_const(shown.lineEnds)) {
        // The temporary folder's name holds a hyphen, after which a line may break as well.
        const QChar last = end.back();
        const bool atBlankOrSeparator = last.isSpace() || last == QLatin1Char('/')
                                        || last == QLatin1Char('\\') || last == QLatin1Char('-');
        QVERIFY2(atBlankOrSeparator || nameLength > 100, qPrintable(end));
    }
    QVERIFY2(!copied.contains(lineBreakMark), qPrintable(copied));
    QVERIFY2(copied.contains(QDir::toNativeSeparators(folder)), qPrintable(copied));
}

void tst_MessageBoxes::breaksOnlyWordsTooWide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rich");
    QTest::addColumn<QString>("expected"); // "|" for a mark

    // One unit of width per character, a room of 10.
    QTest::newRow("short words stay") << "to /a/b/c.ini now" << false << "to /a/b/c.ini now";
    QTest::newRow("a long path breaks after each separator")
        << "to /usr/share/games/x.ini." << false << "to /|usr/|share/|games/|x.ini.";
    QTest::newRow("Windows separators too")
        << "C:\\Program Files\\Games\\x.ini" << false << "C:\\Program Files\\|Games\\|x.ini";
    QTest::newRow("a part too long breaks where the room ends")
        << "/abcdefghijklmnopqrstuvwxyz/x" << false << "/|abcdefghij|klmnopqrst|uvwxyz/|x";
    QTest::newRow("rich text keeps tags and references whole")
        << "at<br />/a/b&amp;c/d/e/f" << true << "at<br />/|a/|b&amp;c/|d/|e/|f";
}

void tst_MessageBoxes::breaksOnlyWordsTooWide()
{
    QFETCH(QString, text);
    QFETCH(bool, rich);
    QFETCH(QString, expected);
    const auto width = [](const QString &part) { return int(part.size()); };
    QString broken = withLineBreaks(text, rich, 10, width);
    QCOMPARE(withoutLineBreaks(broken), text);
    QCOMPARE(broken.replace(lineBreakMark, QLatin1Char('|')), expected);
}

QTEST_MAIN(tst_MessageBoxes)
#include "tst_messageboxes.moc"
