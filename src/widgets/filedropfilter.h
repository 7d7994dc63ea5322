#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

// Lets a widget take files and folders dragged in from the file manager. Installed on the widget
// that receives the drag events (for a view, its viewport), it accepts a drag whose items are all
// local paths that `accepts` agrees to, and hands those paths to `drop` when they are dropped. The
// drop is always a copy, never a move: the file manager must not delete what the user dragged.
// Any other drag is refused, or with Others::Pass left to the widget's own handling (a line edit
// taking dragged text).
class FileDropFilter : public QObject
{
    Q_OBJECT

public:
    enum class Others { Refuse, Pass };
    using Accepts = std::function<bool(const QStringList &paths)>;
    using Drop = std::function<void(const QStringList &paths)>;

    FileDropFilter(QWidget *widget, Accepts accepts, Drop drop, Others others = Others::Refuse);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Accepts accepts;
    Drop drop;
    Others others;
};
