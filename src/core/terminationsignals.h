#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the signals that end a program from outside (SIGTERM from a kill or a shutdown without a
// session manager, SIGINT from Ctrl+C, SIGHUP from a closed terminal) into the Qt signal
// `received`, emitted by the event loop, so that the program can end as its own Quit does. The
// handler does nothing but write the signal's number into one end of a socket pair; a notifier on
// the other end reads it. A signal that the process was started with ignored (SIGHUP under nohup)
// stays ignored. One instance at a time; destroying it puts the previous handlers back. On
// systems without these signals it does nothing.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

signals:
    void received(int signalNumber);

private:
    void readSignals();

    QSocketNotifier *notifier = nullptr;
};
