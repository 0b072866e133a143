// SPDX-License-Identifier: GPL-3.0-or-later
// One answer of the print service awaited at a time, for a bounded time:
// whoever prints (a chart, the table) hands over the future of the question
// it asked on a worker thread and what to do with the answer. When the time
// is up first, the answer given is "no answer"; an answer that comes after
// that, or after the wait was dropped, is thrown away with its watcher.
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>

class TPrintWait : public QObject {
    Q_OBJECT
public:
    explicit TPrintWait(QObject* parent) : QObject(parent), timer_(new QTimer(this))
    {
        timer_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, [this] {
            std::function<void()> silent = std::move(silent_);
            Drop();
            if (silent) silent();
        });
    }

    /// Waits at most `timeout` for `future`, then calls `answered` once with
    /// its result, or with `noAnswer` when the future gave none in time.
    /// A wait still running is dropped first.
    template <class TAnswer>
    void Wait(QFuture<TAnswer> future, std::chrono::milliseconds timeout, TAnswer noAnswer,
              std::function<void(const TAnswer&)> answered)
    {
        Drop();
        auto* watcher = new QFutureWatcher<TAnswer>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, noAnswer, answered] {
            TAnswer answer = noAnswer;
            if (watcher->future().resultCount() > 0) answer = watcher->result();
            Drop();
            answered(answer);
        });
        silent_ = [noAnswer, answered] { answered(noAnswer); };
        watcher->setFuture(std::move(future));
        watcher_ = watcher;
        timer_->start(timeout);
    }

    /// Stops waiting: a late answer goes nowhere.
    void Drop()
    {
        timer_->stop();
        silent_ = nullptr;
        if (watcher_) {
            watcher_->disconnect(this);
            watcher_->deleteLater();
        }
        watcher_ = nullptr;
    }

private:
    QTimer* timer_;
    QPointer<QObject> watcher_;
    std::function<void()> silent_;
};
