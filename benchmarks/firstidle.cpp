// Preloaded into a Qt Widgets program (LD_PRELOAD), ends it at the first moment the event loop
// waits for new events after the first paint of a widget: the point where start-up is over.
// The start-up benchmark counts the instructions until then under valgrind.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdlib>

namespace {

class FirstIdle : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            // Ends without tearing down, so that only start-up is counted.
            connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                    [] { std::_Exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted = false;
};

void watchApplication()
{
    QCoreApplication::instance()->installEventFilter(new FirstIdle);
}

// Runs when the library is loaded, before main(): the routine is called by the application
// object's constructor.
const bool registered = (qAddPreRoutine(watchApplication), true);

} // namespace
