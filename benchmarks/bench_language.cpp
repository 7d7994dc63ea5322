// Switching the interface to French and back, with the window and both of its dialogs built, as a
// user does from the Language menu: the catalogues are swapped and every window sets its texts
// again.

#include "mainwindow.h"
#include "testsupport.h"

#include <QAction>
#include <QTest>

class bench_Language : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void frenchAndBack();
};

namespace {

// A switch reaches the windows through posted events, some of which post more.
void deliverLanguageChange()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents();
}

} // namespace

void bench_Language::frenchAndBack()
{
    TestSupport::ScopedWorkingDirectory work;
    MainWindow window;
    // Both dialogs built, as once the user has opened them.
    window.modsDialog();
    window.aboutBox();
    auto *english = window.findChild<QAction *>(QStringLiteral("actionEnglish"));
    auto *french = window.findChild<QAction *>(QStringLiteral("actionFrench"));
    QVERIFY(english && french);
    const QString englishTitle = window.windowTitle();

    QBENCHMARK
    {
        french->trigger();
        deliverLanguageChange();
        english->trigger();
        deliverLanguageChange();
    }

    // Make sure that what was measured is a real switch.
    french->trigger();
    deliverLanguageChange();
    QVERIFY(window.windowTitle() != englishTitle);
    english->trigger();
    deliverLanguageChange();
    QCOMPARE(window.windowTitle(), englishTitle);
}

QTEST_MAIN(bench_Language)
#include "bench_language.moc"
