/*
 * Reads the local paths from drag enter, move and drop events on the widget, lets `accepts` judge
 * them at each stage, and hands them to `drop` only at the last.
 */
#include "filedropfilter.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// The dragged items as local paths (cleaned: no trailing "/", "/" as separator), or nothing when
// one of them is not a local file.
QStringList localPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            return QStringList();
        paths.append(QDir::cleanPath(url.toLocalFile()));
    }
    return paths;
}

} // namespace

// The widget is also the parent, so the filter is deleted with it.
FileDropFilter::FileDropFilter(QWidget *widget, Accepts acceptsPaths, Drop dropPaths,
                               Others otherDrags)
    : QObject(widget)
    , accepts(std::move(acceptsPaths))
    , drop(std::move(dropPaths))
    , others(otherDrags)
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);

    // Drag enter and move events derive from QDropEvent, so one cast serves all three.
    auto *dropEvent = static_cast<QDropEvent *>(event);
    const QStringList paths = localPaths(dropEvent->mimeData());
    // The order of the tests keeps an empty list from reaching `accepts`.
    const bool wanted =
        !paths.isEmpty() && (dropEvent->possibleActions() & Qt::CopyAction) && accepts(paths);
    if (!wanted) {
        // False lets the widget handle the event; true after ignore() keeps it from the widget.
        if (others == Others::Pass)
            return false;
        dropEvent->ignore();
        return true;
    }
    dropEvent->setDropAction(Qt::CopyAction);
    dropEvent->accept();
    if (type == QEvent::Drop)
        drop(paths);
    return true;
}
