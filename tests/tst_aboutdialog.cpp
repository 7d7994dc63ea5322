// The about box: the launcher's title in bold, the copyright, the licence and the icon credit with
// a link, composed again on every change of language, in a fixed-size box that blocks the main
// window while it is shown.

#include "aboutdialog.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

class tst_AboutDialog : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void initTestCase();
    void composedText_data();
    void composedText();
    void cannotBeResized();
    void blocksTheMainWindowWhileShown();
    void linkTakesTheKeyboard();

public slots:
    // Stands for the web browser: records the addresses that the box opens.
    void openUrl(const QUrl &url) { openedUrls.append(url); }

private:
    QList<QUrl> openedUrls;
    QTranslator french;
};

void tst_AboutDialog::initTestCase()
{
    QVERIFY(french.load(QStringLiteral(":translate_fr")));
}

void tst_AboutDialog::composedText_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("creditLabel");

    QTest::newRow("after construction") << QStringList() << "About"
                                        << "Tallowick - Official Launcher"
                                        << "Icons from : ";
    QTest::newRow("after switching to French") << QStringList{"fr"} << "À propos"
                                               << "Tallowick - Lanceur Officiel"
                                               << "Icones de : ";
    QTest::newRow("after switching back to English") << QStringList{"fr", "en"} << "About"
                                                     << "Tallowick - Official Launcher"
                                                     << "Icons from : ";
}

// The form's placeholder "About" never shows: the label carries the composed rich text, read here
// as the label renders it.
void tst_AboutDialog::composedText()
{
    QFETCH(QStringList, switches);
    QFETCH(QString, windowTitle);
    QFETCH(QString, title);
    QFETCH(QString, creditLabel);

    AboutDialog box(nullptr);
    for (const QString &language : std::as_const(switches)) {
        if (language == QLatin1String("fr"))
            QCoreApplication::installTranslator(&french);
        else
            QCoreApplication::removeTranslator(&french);
        QTRY_COMPARE(box.windowTitle(), language == QLatin1String("fr") ? QStringLiteral("À propos")
                                                                        : QStringLiteral("About"));
    }
    QCOMPARE(box.windowTitle(), windowTitle);

    const auto *label = box.findChild<QLabel *>(QStringLiteral("label"));
    QVERIFY(label);
    QVERIFY(label->text() != QLatin1String("About"));
    QVERIFY(label->text() != QStringLiteral("À propos"));
    QVERIFY(label->textFormat() != Qt::PlainText);
    QVERIFY(Qt::mightBeRichText(label->text()));
    QVERIFY(label->openExternalLinks());

    QTextDocument document;
    document.setHtml(label->text());
    const QStringList lines = document.toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), title);
    QCOMPARE(lines.at(1), QString());
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("Copyright ©")), qPrintable(lines.at(2)));
    QVERIFY2(lines.at(3).contains(QLatin1String("MIT")), qPrintable(lines.at(3)));
    QVERIFY2(lines.at(4).startsWith(creditLabel), qPrintable(lines.at(4)));

    // The title alone is bold; the credit's name is a link to a web address.
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    cursor.setPosition(document.toPlainText().indexOf(lines.at(2)) + 1);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Normal));

    QStringList links;
    for (auto fragment = document.begin().begin(); !fragment.atEnd(); ++fragment) {
        const QTextCharFormat format = fragment.fragment().charFormat();
        if (format.isAnchor())
            links << fragment.fragment().text() + QLatin1Char('=') + format.anchorHref();
    }
    QCOMPARE(links.size(), 1);
    const QString link = links.constFirst();
    const QString linkText = link.section(QLatin1Char('='), 0, 0);
    const QUrl address(link.section(QLatin1Char('='), 1), QUrl::StrictMode);
    QVERIFY2(lines.at(4).endsWith(linkText) && linkText.size() > 0, qPrintable(link));
    QVERIFY2(address.isValid() && address.scheme() == QLatin1String("https")
                 && !address.host().isEmpty(),
             qPrintable(link));

    // Every line shows whole in the fixed box, wrapped where it must be: nothing is cut off at the
    // side or at the bottom.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect room = label->contentsRect();
    QCOMPARE_LE(label->minimumSizeHint().width(), room.width());
    QCOMPARE_LE(label->heightForWidth(room.width()), room.height());
}

void tst_AboutDialog::cannotBeResized()
{
    AboutDialog box(nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.size(), QSize(280, 150));
    QCOMPARE(box.minimumSize(), QSize(280, 150));
    QCOMPARE(box.maximumSize(), QSize(280, 150));
    QVERIFY(!box.isSizeGripEnabled());

    box.resize(600, 400);
    QCOMPARE(box.size(), QSize(280, 150));
    // The longer French text does not make room for itself either.
    QCoreApplication::installTranslator(&french);
    QTRY_COMPARE(box.windowTitle(), QStringLiteral("À propos"));
    box.adjustSize();
    QCOMPARE(box.size(), QSize(280, 150));
    QCoreApplication::removeTranslator(&french);
}

// The About item only shows the box and returns; the box, being modal, keeps input from the main
// window until it is closed.
void tst_AboutDialog::blocksTheMainWindowWhileShown()
{
    TestSupport::ScopedWorkingDirectory dir;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *box = window.aboutBox();
    auto *catsBox = window.findChild<QCheckBox *>(QStringLiteral("defineCatsNumberBox"));
    QVERIFY(box && catsBox);
    QVERIFY(!box->isVisible());

    // Should the item run the box's own event loop, this closes it and the checks below fail.
    QTimer closeIfBlocking;
    closeIfBlocking.setSingleShot(true);
    connect(&closeIfBlocking, &QTimer::timeout, box, &QDialog::reject);
    closeIfBlocking.start(3000);
    window.findChild<QAction *>(QStringLiteral("actionAbout"))->trigger();
    QVERIFY(box->isVisible());
    closeIfBlocking.stop();
    QVERIFY(box->isModal());
    QCOMPARE(QApplication::activeModalWidget(), box);

    // A click as the window system delivers it, which is where modality applies.
    const auto clickCatsBox = [&] {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          catsBox->mapTo(&window, catsBox->rect().center()));
    };
    clickCatsBox();
    QVERIFY(!catsBox->isChecked());

    box->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QVERIFY(!box->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    clickCatsBox();
    QVERIFY(catsBox->isChecked());
}

// The credit's link: reached by Tab from OK (where the box opens with the focus), told to a screen
// reader as a link with its text and address, opened by Enter and by its accessible action, while
// the box stays open. Enter on OK still closes the box.
void tst_AboutDialog::linkTakesTheKeyboard()
{
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    const auto unset =
        qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
    openedUrls.clear();
    AboutDialog box(nullptr);
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    auto *ok = box.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    auto *label = box.findChild<QLabel *>(QStringLiteral("label"));
    QTRY_COMPARE(QApplication::focusWidget(), ok);

    QAccessibleInterface *text = QAccessible::queryAccessibleInterface(label);
    QVERIFY(text);
    QCOMPARE(text->role(), QAccessible::StaticText);
    QVERIFY(
        text->text(QAccessible::Name).startsWith(QStringLiteral("Tallowick - Official Launcher")));
    QCOMPARE(text->childCount(), 1);
    QAccessibleInterface *link = text->child(0);
    QVERIFY(link);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), QStringLiteral("the Tallowick developers"));
    QCOMPARE(link->text(QAccessible::Value), QStringLiteral("https://tallowick.org/"));
    QCOMPARE(link->parent()->object(), label);
    QVERIFY(!link->state().focused);

    QTest::keyClick(ok, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), label);
    QVERIFY(link->state().focused);
    QCOMPARE(text->focusChild(), link);
    QTest::keyClick(label, Qt::Key_Return);
    QCOMPARE(openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://tallowick.org/"))});
    QVERIFY(box.isVisible());
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(openedUrls.size(), 2);

    QTest::keyClick(label, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Return);
    QVERIFY(!box.isVisible());
}

QTEST_MAIN(tst_AboutDialog)
#include "tst_aboutdialog.moc"
