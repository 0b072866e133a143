// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FirstPaint.h"

#include "ui/Guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

// Watches every event of the application for the first paint of a widget of
// its window (the window itself may be fully covered by its children, and
// then gets no paint event of its own). A child of the window: destroyed
// with it, and its pending action with it.
class TFirstPaintWatch : public QObject {
public:
    TFirstPaintWatch(QWidget* window, std::function<void()> action)
        : QObject(window), window_(window), action_(std::move(action))
    {
        QCoreApplication::instance()->installEventFilter(this);
        // A window that is not drawn (started minimised, on a hidden
        // desktop) does not hold the work back for ever.
        QTimer::singleShot(kLatestMs, this, [this] { Seen(); });
    }
    ~TFirstPaintWatch() override
    {
        if (!seen_) QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_)
            Seen();
        return false;
    }

private:
    static constexpr int kLatestMs = 2000;

    void Seen()
    {
        if (seen_) return;
        seen_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // The paint being delivered is one of a whole pass, which is then
        // flushed: the action waits for the next turn of the loop.
        QTimer::singleShot(0, this, [this] {
            Guarded(action_);
            deleteLater();
        });
    }

    QWidget* window_;
    std::function<void()> action_;
    bool seen_ = false;
};

void NextIdleStep(QObject* context, std::function<bool()> step, std::function<void()> then)
{
    QTimer::singleShot(0, context, [context, step = std::move(step), then = std::move(then)]() mutable {
        bool more = false;
        Guarded([&] { more = step(); });
        if (more)
            NextIdleStep(context, std::move(step), std::move(then));
        else if (then)
            Guarded(then);
    });
}

} // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> action)
{
    new TFirstPaintWatch(window, std::move(action));
}

void RunWhenIdle(QWidget* owner, std::function<bool()> step, std::function<void()> then)
{
    NextIdleStep(owner, std::move(step), std::move(then));
}

void PrepareFirstShow(QWidget* window)
{
    if (!window || window->isVisible()) return;
    QPixmap image(window->size() * window->devicePixelRatio());
    image.setDevicePixelRatio(window->devicePixelRatio());
    window->render(&image);
}
