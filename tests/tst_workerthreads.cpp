// The launcher starts no threads of its own, and its first frame does not make the toolkit start
// the worker threads of its pool either (the toolkit fills tall spans of pixels in parallel through
// them): until the first paint is over, the process holds only the threads the toolkit always
// starts.

#include "mainwindow.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

namespace {

// The names of the process's threads, as the system gives them.
QStringList threadNames()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}

// Notes the window's first paint.
class Painted : public QObject
{
public:
    explicit Painted(QWidget *window) { window->installEventFilter(this); }

    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

QFont withPointSize(QFont font, qreal size)
{
    font.setPointSizeF(size);
    return font;
}

} // namespace

class tst_WorkerThreads : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void initTestCase();
    void cleanup();
    void noPooledThreadUntilTheFirstFrameIsShown_data();
    void noPooledThreadUntilTheFirstFrameIsShown();

private:
    QFont startFont;
    QString startStyle;
};

void tst_WorkerThreads::initTestCase()
{
    if (!QDir(QStringLiteral("/proc/self/task")).exists())
        QSKIP("the system does not list a process's threads in /proc");
    startFont = QApplication::font();
    startStyle = QApplication::style()->name();
}

void tst_WorkerThreads::cleanup()
{
    QApplication::setFont(startFont);
    QApplication::setStyle(startStyle);
}

void tst_WorkerThreads::noPooledThreadUntilTheFirstFrameIsShown_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("french");
    QTest::addColumn<int>("pointSize");
    for (const QString &style : TestSupport::testedStyles()) {
        // The Adwaita styles start the pool themselves for their own drawing.
        if (style.startsWith(QLatin1String("Adwaita")))
            continue;
        for (const bool french : {false, true}) {
            for (const int size : {9, 14})
                QTest::addRow("%s style, %s, %d pt", qPrintable(style),
                              french ? "French" : "English", size)
                    << style << french << size;
        }
    }
}

// The toolkit names the threads of its pool "Thread (pooled)"; once started, they wait for more
// work for half a minute, so that one started by any earlier paint of this program is seen too.
void tst_WorkerThreads::noPooledThreadUntilTheFirstFrameIsShown()
{
    QFETCH(QString, style);
    QFETCH(bool, french);
    QFETCH(int, pointSize);

    QApplication::setStyle(QStyleFactory::create(style));
    QApplication::setFont(withPointSize(startFont, pointSize));
    TestSupport::ScopedWorkingDirectory dir;
    if (french)
        dir.writeSettings({{"language", "fr"}});
    MainWindow window;
    const Painted first(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(first.painted);
    const QStringList names = threadNames();
    QVERIFY2(!names.contains(QStringLiteral("Thread (pooled)")),
             qPrintable(names.join(QStringLiteral(", "))));
}

QTEST_MAIN(tst_WorkerThreads)
#include "tst_workerthreads.moc"
