#include "windowicon.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace {

class WholeIconAfterFirstFrame : public QObject
{
public:
    WholeIconAfterFirstFrame(QWidget *window, std::function<QIcon()> makeWhole)
        : QObject(window)
        , whole(std::move(makeWhole))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            // After the frame is painted and flushed: queued behind it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    static_cast<QWidget *>(parent())->setWindowIcon(whole());
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<QIcon()> whole;
};

} // namespace

void setWindowIconAfterFirstFrame(QWidget *window, const QIcon &first,
                                  std::function<QIcon()> whole)
{
    window->setWindowIcon(first);
    new WholeIconAfterFirstFrame(window, std::move(whole));
}
