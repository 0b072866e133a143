// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpeningMarks.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class TKind {
    Trigger, // a menu action or a button of the main window, by name
    Await,   // the window named drawn and settled (or one widget of it)
    Choose,  // a row of the list named, then the button named (or accept)
    Close,   // the window named is closed
};

struct TStep {
    TKind kind;
    const char* name;
    const char* label = nullptr;  // Await: mark written (none: waits only)
    int row = 0;                  // Choose
    const char* button = nullptr; // Choose: the button that confirms
    const char* widget = nullptr; // Await: times this widget's paints only
};

struct TScript {
    const char* what;
    std::vector<TStep> steps;
};

// The openings, with the object names the windows have in both programs.
// The XY chart: abscissa "Masse Atomique", ordinate "Point de fusion"; the
// L/C chart: "Masse Atomique"; the heat map: thermal conductivity (its
// logarithmic scale), then back to the ordinary colours.
const TScript kScripts[] = {
    {"sheet", {{TKind::Trigger, "Fe_b"}, {TKind::Await, "Form2", "sheet"}, {TKind::Close, "Form2"}}},
    {"xy",
     {{TKind::Trigger, "GraphXY1"},
      {TKind::Await, "Formgr", "selector"},
      {TKind::Choose, "ListBox2", nullptr, 1, "Button2"},
      {TKind::Await, "Formgr", "selector-y"},
      {TKind::Choose, "ListBox2", nullptr, 3, "Button2"},
      {TKind::Await, "Form5", "chart-xy"},
      {TKind::Close, "Form5"}}},
    {"lc",
     {{TKind::Trigger, "GraphLC1"},
      {TKind::Await, "Formgr", "selector"},
      {TKind::Choose, "ListBox2", nullptr, 1, "Button2"},
      {TKind::Await, "Form6", "chart-lc"},
      {TKind::Close, "Form6"}}},
    {"sets", {{TKind::Trigger, "Ensemble1"}, {TKind::Await, "Form3", "sets"}, {TKind::Close, "Form3"}}},
    {"heat",
     {{TKind::Trigger, "CouleursPropriete1"},
      {TKind::Await, "HeatChooser", "heat-chooser"},
      {TKind::Choose, "HeatChooserList", nullptr, 9},
      // The last element button drawn: the colours are on the screen.
      {TKind::Await, "Form1", "heat-map", 0, nullptr, "Lr_b"},
      {TKind::Trigger, "CouleursNormales1"},
      {TKind::Await, "Form1"}}},
};

constexpr int kRounds = 2;
constexpr int kQuietMs = 250;
constexpr int kLatestMs = 10000;

QWidget* VisibleWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

class TOpeningMarks : public QObject {
public:
    TOpeningMarks(QWidget* main, const TScript& script, const char* program)
        : QObject(main), main_(main), script_(script), program_(program)
    {
        // The pointer out of every window: where it rests would otherwise
        // decide which program's buttons get hover repaints as the dialogs
        // come and go, since the two place their windows differently.
        if (QScreen* screen = main->screen()) QCursor::setPos(screen, screen->geometry().bottomRight());
        clock_.start();
        quiet_.setSingleShot(true);
        connect(&quiet_, &QTimer::timeout, this, [this] { Settled(); });
        QApplication::instance()->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { Run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (awaiting_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            if (window->isVisible() && window->objectName() == QLatin1String(awaiting_->name) &&
                (!awaiting_->widget || watched->objectName() == QLatin1String(awaiting_->widget))) {
                // Timed as each widget of the window starts to paint: the
                // last one of a pass is drawn and flushed right after (a
                // pass may come from a repaint() inside a handler, so no
                // later turn of the loop is waited for).
                last_ = Elapsed();
                if (first_ < 0) first_ = last_;
                quiet_.start(kQuietMs);
            }
        }
        return false;
    }

private:
    double Elapsed() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6 - start_; }

    void Fail(const char* what, const char* name)
    {
        std::fprintf(stderr, "%s: %s %s not found (step %zu, round %d)\n", program_, what, name, index_, round_);
        std::_Exit(1);
    }

    // Runs the steps from index_ until one waits for a window.
    void Run()
    {
        if (index_ == script_.steps.size()) {
            index_ = 0;
            if (++round_ > kRounds) {
                std::printf("%s: open\n", program_);
                std::fflush(stdout);
                std::_Exit(0);
            }
        }
        const TStep& step = script_.steps[index_++];
        if (step.kind == TKind::Await) {
            awaiting_ = &step;
            first_ = last_ = -1;
            quiet_.start(kLatestMs);
            return;
        }
        // An action may open a modal window, whose own loop runs the rest:
        // the wait that follows it is armed first.
        QTimer::singleShot(0, this, [this, &step] {
            start_ = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
            const bool waits = index_ < script_.steps.size() && script_.steps[index_].kind == TKind::Await;
            if (waits) Run();
            Act(step);
            if (!waits) Run();
        });
    }

    void Act(const TStep& step)
    {
        if (step.kind == TKind::Trigger) {
            if (auto* action = main_->findChild<QAction*>(QLatin1String(step.name)))
                action->trigger();
            else if (auto* button = main_->findChild<QAbstractButton*>(QLatin1String(step.name)))
                button->click();
            else
                Fail("command", step.name);
        } else if (step.kind == TKind::Choose) {
            QListWidget* list = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && (list = w->findChild<QListWidget*>(QLatin1String(step.name)))) break;
            if (!list) Fail("list", step.name);
            list->setCurrentRow(step.row);
            if (step.button) {
                auto* button = list->window()->findChild<QAbstractButton*>(QLatin1String(step.button));
                if (!button) Fail("button", step.button);
                button->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(list->window())) {
                dialog->accept();
            }
        } else if (step.kind == TKind::Close) {
            QWidget* window = VisibleWindow(step.name);
            if (!window) Fail("window", step.name);
            window->close();
        }
    }

    void Settled()
    {
        if (!awaiting_) return;
        const TStep* step = awaiting_;
        awaiting_ = nullptr;
        if (first_ < 0) Fail("drawing of", step->name);
        if (step->label) {
            std::printf("mark %s %d %.2f %.2f\n", step->label, round_, first_, last_);
            std::fflush(stdout);
        }
        QTimer::singleShot(0, this, [this] { Run(); });
    }

    QWidget* main_;
    const TScript& script_;
    const char* program_;
    QElapsedTimer clock_;
    QTimer quiet_;
    std::size_t index_ = 0;
    int round_ = 1;
    double start_ = 0;
    const TStep* awaiting_ = nullptr;
    double first_ = -1, last_ = -1;
};

} // namespace

bool StartOpeningMarks(QWidget* mainWindow, const char* program)
{
    static const char* const wanted = std::getenv("VANTREL_EXIT_AFTER");
    if (!wanted || std::strncmp(wanted, "open:", 5) != 0) return false;
    for (const TScript& script : kScripts)
        if (std::strcmp(wanted + 5, script.what) == 0) {
            new TOpeningMarks(mainWindow, script, program);
            return true;
        }
    std::fprintf(stderr, "%s: VANTREL_EXIT_AFTER=%s: no such opening\n", program, wanted);
    std::_Exit(2);
}
