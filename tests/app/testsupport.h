// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the window tests: the application object and the
// windows it runs, a recorder in place of the message box, real mouse moves,
// and scripts for modal dialogs.
#pragma once

#include "app/ApplicationWindows.h"
#include "app/application.h"
#include "app/startup.h"
#include "ui/Messages.h"

#include <QDialog>
#include <QDir>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <functional>
#include <memory>

struct RecordedMessage {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
};

// Every message the application would have shown in a message box.
inline QList<RecordedMessage>& Messages()
{
    static QList<RecordedMessage> messages;
    return messages;
}

// The windows of a test program, as main() holds them in the program: made
// after the application object and destroyed before it. A test program makes
// one in its main(); its tests reach the windows through Windows().
class TestWindows {
public:
    TestWindows() { Current() = &windows_; }
    ~TestWindows()
    {
        windows_.Destroy();
        Current() = nullptr;
    }
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;

    static ApplicationWindows*& Current()
    {
        static ApplicationWindows* current = nullptr;
        return current;
    }

private:
    ApplicationWindows windows_;
};

// The windows of the running test program (its TestWindows).
inline ApplicationWindows& Windows()
{
    ApplicationWindows* windows = TestWindows::Current();
    if (!windows) qFatal("the test program made no TestWindows in its main()");
    return *windows;
}

// The one object of type T named `name` among the controls and actions of
// `window`, as a screen reader or the session probe finds it; the controls
// of a window of its own opened from it (a chart window, a chooser) are not
// counted. Stops the test program with a message when there is none or more
// than one: a window test must not go on with the wrong control.
template <typename T>
T* Child(const QWidget* window, const char* name)
{
    QList<T*> found;
    for (T* object : window->findChildren<T*>(QString::fromLatin1(name))) {
        // The widget the object is or sits in; a menu is a popup window of
        // its own but belongs to the window of the bar or menu it drops from.
        const QObject* owner = object;
        while (owner && (!owner->isWidgetType() || qobject_cast<const QMenu*>(owner))) owner = owner->parent();
        if (owner && static_cast<const QWidget*>(owner)->window() == window->window()) found << object;
    }
    if (found.size() != 1)
        qFatal("window %s: %d object(s) of the type asked named \"%s\", 1 expected", qPrintable(window->objectName()),
               static_cast<int>(found.size()), name);
    return found.front();
}

// A mouse move at `pos` of `w`, delivered to its window as the windowing
// system delivers it: the window finds the widget under the point.
// Qt drops a move to the point where the pointer already is, so the pointer
// first comes from a neighbouring point of the same widget.
inline void MoveMouse(QWidget* w, QPoint pos)
{
    QWidget* top = w->window();
    const QPoint aside = pos + QPoint(0, pos.y() + 1 < w->height() ? 1 : -1);
    QTest::mouseMove(top->windowHandle(), w->mapTo(top, aside));
    QTest::mouseMove(top->windowHandle(), w->mapTo(top, pos));
    QCoreApplication::processEvents();
}

inline void MoveMouse(QWidget* w)
{
    MoveMouse(w, w->rect().center());
}

// Acts on a modal dialog from inside its exec(): each time the dialog is
// shown, the next step runs on it; each step ends by closing the dialog. A
// showing without a step, or a step that leaves the dialog open, closes it
// without confirming (and is counted), so that a test never hangs.
class DialogScript : public QObject {
public:
    explicit DialogScript(QDialog* dialog) : dialog_(dialog), watched_(dialog)
    {
        dialog->installEventFilter(this);
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
        timer_.start();
    }
    ~DialogScript() override
    {
        if (watched_) watched_->removeEventFilter(this);
        if (unscripted || leftOpen)
            QTest::qFail(qPrintable(QStringLiteral("dialog shown without a step %1 time(s), left open by "
                                                   "a step %2 time(s)")
                                        .arg(unscripted)
                                        .arg(leftOpen)),
                         __FILE__, __LINE__);
    }

    DialogScript& Then(std::function<void(QDialog*)> step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }

    QStringList titles; // the dialog's caption at each showing
    int unscripted = 0; // showings that found no step
    int leftOpen = 0;   // steps that did not close the dialog

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compared as QObject: a dialog being destroyed still sends events
        // once it is no longer a QDialog.
        if (watched == watched_.data() && event->type() == QEvent::Show) {
            titles << dialog_->windowTitle();
            pending_ = true;
        }
        return false;
    }

private:
    void Tick()
    {
        if (!pending_ || !dialog_ || !dialog_->isVisible()) return;
        pending_ = false;
        if (steps_.empty()) {
            ++unscripted;
            dialog_->reject();
            return;
        }
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step(dialog_);
        // Every step ends by closing the dialog; one that failed or returned
        // early is closed here so that the test goes on to report it.
        if (dialog_ && dialog_->isVisible()) {
            ++leftOpen;
            dialog_->reject();
        }
    }

    QPointer<QDialog> dialog_;
    QPointer<QObject> watched_;
    QTimer timer_;
    std::deque<std::function<void(QDialog*)>> steps_;
    bool pending_ = false;
};

// Waits until the events posted so far have been handled: a call posted now
// runs after them. What they would change (a queued call, a late answer of
// a worker thread) has then happened, or never will.
inline bool WaitForPostedEvents()
{
    auto done = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        qApp, [done] { *done = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return *done; });
}

// Runs the test object under the application object of Vantrel, with the
// message box replaced by the recorder.
#define VANTREL_TEST_MAIN(TestObject)                                                                                  \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        TVantrelApplication app(argc, argv);                                                                           \
        TestWindows windows;                                                                                           \
        /* Each test program starts from the default settings. */                                                      \
        if (const QString config = qEnvironmentVariable("XDG_CONFIG_HOME"); !config.isEmpty())                         \
            QDir(config + QStringLiteral("/vantrel")).removeRecursively();                                             \
        SetMessageSink([](QWidget*, QMessageBox::Icon icon, const QString& caption, const QString& text) {             \
            Messages().append({icon, caption, text});                                                                  \
        });                                                                                                            \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
