// SPDX-License-Identifier: GPL-3.0-or-later
// What the program does with the signals a desktop sends it.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// A write beyond the file-size limit (ulimit -f) must fail with EFBIG, so that
// the save reports it, instead of ending the program by SIGXFSZ.
void IgnoreFileSizeSignal();

// SIGTERM, SIGHUP and SIGINT no longer end the program at once: each one
// calls onSignal (the main window's close, with its save question) from the
// event loop.  Signals that arrive while onSignal runs are dropped; the
// question is already open.
class SignalClose : public QObject {
    Q_OBJECT
public:
    explicit SignalClose(std::function<void()> onSignal, QObject *parent = nullptr);
    ~SignalClose() override;

private:
    void readSignals();

    std::function<void()> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
    bool m_running = false;
};
