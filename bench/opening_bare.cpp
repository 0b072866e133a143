// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the window-opening benchmark: a bare Qt program with the
// main window's menus and 103 buttons, and plain equivalents of the
// secondary windows under the same object names, so that the opening steps
// of bench/OpeningMarks.cpp run on it unchanged:
// - the sheet: a dialog with two pages of 29 and 27 edits with their labels;
// - the property selector: a dialog with a list of 27 rows and an OK button;
// - the XY chart: a dialog with five buttons and three QCustomPlot pages
//   (points, bars, line) of 98 points, the L/C chart two pages of 103;
// - "Ensembles": a window with two buttons, a box and a table view of
//   103 x 3 cells;
// - the heat map: a chooser with a list of 27 rows and two buttons; on OK
//   the 103 buttons take colours and a legend of six labels is shown.
// Like the program, it builds the sheet, "Ensembles", the selector and the
// heat map's chooser one per turn of the event loop after its first paint,
// and each chart window on its command. Run with VANTREL_EXIT_AFTER=open:<what>.
#include "OpeningMarks.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Entry i holds the symbol for button id i + 1, so index 0 is "H" and index 102 is "Lr". The
// button grid and the table of "Ensembles" both index it with loops of 103, so it must keep at
// least that many entries.
const char* const kSymbols[] = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar",
    "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr",
    "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe",
    "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf",
    "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr"};

// Shared by the selector and the heat map's chooser, which differ only in the object name. Row 0
// is made current, so a dialog accepted untouched still has a row chosen.
QListWidget* PropertyList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    for (int i = 0; i < 27; ++i) list->addItem(QStringLiteral("Propriété numéro %1 (unité)").arg(i + 1));
    list->setCurrentRow(0);
    return list;
}

// Builds the sheet without showing it; the parent owns it and later clicks run the same dialog
// again.
QDialog* Sheet(QWidget* parent)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("Form2"));
    dialog->setWindowTitle(QStringLiteral("Propriétés"));
    dialog->resize(513, 549);
    auto* pages = new QTabWidget(dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
    QFont bold = dialog->font();
    bold.setBold(true);
    for (int rows : {29, 27}) {
        auto* box = new QScrollArea;
        auto* content = new QWidget;
        // Rows are placed by hand at a pitch of 22 pixels, with edits 21 high. The last of 29
        // starts at 6 + 22 * 28 = 622 and ends at 643, inside the content height of 644, which is
        // more than the dialog's 549, so the page scrolls.
        for (int i = 0; i < rows; ++i) {
            auto* edit = new QLineEdit(QStringLiteral("valeur %1 de l'élément").arg(i + 1), content);
            edit->setGeometry(208, 6 + 22 * i, 265, 21);
            auto* label = new QLabel(QStringLiteral("Propriété numéro %1 (unité)").arg(i + 1), content);
            label->setFont(bold);
            // The label must take its final size, bold font included, before it is moved: its
            // width sets the left position that puts its right edge at 202, six pixels before the
            // edit.
            label->adjustSize();
            label->move(202 - label->width(), 10 + 22 * i);
        }
        // No layout sizes the content, and the scroll area keeps the size its widget has, so it is
        // given here. The width 473 is the right edge of the edits, 208 + 265.
        content->resize(473, 6 + 22 * rows);
        box->setWidget(content);
        // The row count also picks the title, which works only while the two counts differ.
        pages->addTab(box, rows == 29 ? QStringLiteral("Macro") : QStringLiteral("Micro"));
    }
    return dialog;
}

// OK is the only button; closing the dialog any other way gives Rejected. Accepting merely hides
// it, so one instance can be run twice in a row by GraphXY().
QDialog* Selector(QWidget* parent)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("Formgr"));
    dialog->resize(194, 256);
    QListWidget* list = PropertyList(dialog, "ListBox2");
    list->setGeometry(0, 0, 194, 215);
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("Button2"));
    ok->setGeometry(64, 223, 75, 25);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

// A chart window of `pages` QCustomPlot pages of `points` points each.
void ShowChart(QWidget* parent, const char* name, int points, const std::vector<int>& kinds)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QLatin1String(name));
    // A chart is built anew at each call and deleted once exec() returns, so the dialog must not
    // be touched after that call.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->resize(600, 462);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QFrame;
    toolbar->setFixedHeight(41);
    for (int i = 0; i < 5; ++i)
        (new QPushButton(QStringLiteral("Bouton %1").arg(i + 1), toolbar))->setGeometry(8 + 90 * i, 6, 81, 25);
    layout->addWidget(toolbar);
    auto* pages = new QTabWidget;
    layout->addWidget(pages, 1);
    QVector<double> x, y;
    // The points are computed, not read: x goes up by 2.5 from 1 (243.5 for the last of 98) and y
    // stays between 300 and 2300.
    for (int i = 0; i < points; ++i) {
        x << 1 + 2.5 * i;
        y << 300 + 2000 * std::fabs(std::sin(i * 0.37));
    }
    // Each entry makes one page: 1 gives bars, 0 gives circles without a line, and any other value
    // keeps the graph's default line.
    for (int kind : kinds) {
        auto* plot = new QCustomPlot;
        if (kind == 1) {
            // The bars register with the plot that owns the axes, and that plot deletes them.
            auto* bars = new QCPBars(plot->xAxis, plot->yAxis);
            bars->setData(x, y);
        } else {
            QCPGraph* graph = plot->addGraph();
            graph->setData(x, y);
            if (kind == 0) {
                graph->setLineStyle(QCPGraph::lsNone);
                graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 7));
            }
        }
        plot->xAxis->setLabel(QStringLiteral("Abscisse (unité)"));
        plot->yAxis->setLabel(QStringLiteral("Ordonnée (unité)"));
        // The ranges are worked out from the data already in the plot, so this has to follow
        // setData().
        plot->rescaleAxes();
        pages->addTab(plot, QStringLiteral("Page %1").arg(pages->count() + 1));
    }
    dialog->exec();
}

// The window has no parent, so it stands beside the main window rather than above it, and whoever
// calls this must delete it.
QWidget* Sets()
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("Form3"));
    window->resize(419, 482);
    auto* layout = new QVBoxLayout(window);
    auto* top = new QFrame;
    top->setFixedHeight(41);
    (new QPushButton(QStringLiteral("Ajouter une Colonne"), top))->setGeometry(24, 8, 129, 25);
    (new QPushButton(QStringLiteral("Exporter..."), top))->setGeometry(161, 8, 81, 25);
    (new QCheckBox(QStringLiteral("Sélection seulement"), top))->setGeometry(250, 8, 165, 25);
    layout->addWidget(top);
    // A view does not own its model; making the window its parent gets it deleted with the window.
    auto* model = new QStandardItemModel(103, 3, window);
    for (int r = 0; r < 103; ++r) {
        model->setItem(r, 0, new QStandardItem(QString::number(r + 1)));
        model->setItem(r, 1, new QStandardItem(QLatin1String(kSymbols[r])));
        model->setItem(r, 2, new QStandardItem(QStringLiteral("Nom %1").arg(kSymbols[r])));
    }
    auto* view = new QTableView;
    view->setModel(model);
    view->verticalHeader()->setDefaultSectionSize(18);
    layout->addWidget(view, 1);
    return window;
}

QDialog* HeatChooser(QWidget* parent)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("HeatChooser"));
    dialog->setModal(true);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(PropertyList(dialog, "HeatChooserList"));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    // A button box only emits signals by role; without these two connections the buttons would not
    // end exec().
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // The width comes from the filled layout, so the hint is asked for after the list and buttons
    // are in.
    dialog->resize(dialog->sizeHint().width(), 440);
    return dialog;
}

QWidget* Legend(QWidget* parent)
{
    auto* legend = new QWidget(parent);
    legend->setGeometry(408, 8, 180, 90);
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QStringLiteral("ligne %1 de la légende").arg(i + 1), legend);
        label->setGeometry(0, 15 * i, 180, 14);
    }
    // Hidden explicitly, because a child that is not would appear along with the main window.
    legend->hide();
    return legend;
}

// The constructor makes the menus, the buttons and the legend; CreateNext() makes the other
// lasting windows later. The commands use those pointers unchecked, so they may run only once
// CreateNext() has built the window they need.
class TBareWindow : public QMainWindow {
public:
    TBareWindow()
    {
        setObjectName(QStringLiteral("Form1"));
        setWindowTitle(QStringLiteral("bare"));
        QMenu* charts = menuBar()->addMenu(QStringLiteral("Graphiques"));
        Action(charts->addAction(QStringLiteral("Graph XY")), "GraphXY1", [this] { GraphXY(); });
        Action(charts->addAction(QStringLiteral("Graph L/C")), "GraphLC1", [this] { GraphLC(); });
        Action(menuBar()->addAction(QStringLiteral("Ensembles")), "Ensemble1", [this] {
            // Not modal: if the window is already open, it is brought to the front instead of
            // being opened twice.
            sets_->show();
            sets_->raise();
            sets_->activateWindow();
        });
        QMenu* display = menuBar()->addMenu(QStringLiteral("Affichage"));
        Action(display->addAction(QStringLiteral("Couleurs selon une propriété...")), "CouleursPropriete1",
               [this] { Heat(); });
        Action(display->addAction(QStringLiteral("Couleurs normales")), "CouleursNormales1", [this] {
            // An empty palette drops the button's own colours, so it inherits them again.
            for (QAbstractButton* b : buttons_->buttons()) b->setPalette(QPalette());
            legend_->hide();
        });
        menuBar()->addAction(QStringLiteral("About"));
        menuBar()->addAction(QStringLiteral("Exit"));

        auto* client = new QWidget(this);
        // A plain child widget does not fill its background from the palette unless told to.
        client->setAutoFillBackground(true);
        QPalette pal = client->palette();
        pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
        client->setPalette(pal);
        setCentralWidget(client);
        buttons_ = new QButtonGroup(this);
        for (int i = 0; i < 103; ++i) {
            auto* button = new QPushButton(QLatin1String(kSymbols[i]), client);
            button->setObjectName(QLatin1String(kSymbols[i]) + QStringLiteral("_b"));
            // A simple grid filled 18 to a row, not the shape of the periodic table: i = 102 falls
            // in column 12 of row 5, at (416, 256).
            button->setGeometry(32 + 32 * (i % 18), 96 + 32 * (i / 18), 30, 30);
            buttons_->addButton(button, i + 1);
        }
        // The lambda reads sheet_ at the click, so it may still be null here. Every button opens
        // the same sheet with the same texts.
        connect(buttons_, &QButtonGroup::idClicked, this, [this] { sheet_->exec(); });
        legend_ = Legend(client);
        resize(613, 400 + menuBar()->sizeHint().height());
    }
    // Only sets_ lacks a parent; the other windows go with this one. Deleting it while still null
    // does nothing.
    ~TBareWindow() override { delete sets_; }

    // The windows of the program built before their first use.
    bool CreateNext()
    {
        // The null pointers record the progress: each call builds the first window still absent.
        // Four calls return true and the fifth returns false.
        if (!sheet_)
            sheet_ = Sheet(this);
        else if (!sets_)
            sets_ = Sets();
        else if (!selector_)
            selector_ = Selector(this);
        else if (!chooser_)
            chooser_ = HeatChooser(this);
        else
            return false;
        return true;
    }

private:
    // Names the action so that it can be found by object name, and runs the given function when it
    // is triggered.
    void Action(QAction* action, const char* name, std::function<void()> run)
    {
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, std::move(run));
    }
    void GraphXY()
    {
        // The same selector is run twice, for two choices; cancelling the first skips the second.
        // The rows chosen do not affect the chart.
        if (selector_->exec() != QDialog::Accepted || selector_->exec() != QDialog::Accepted) return;
        ShowChart(this, "Form5", 98, {0, 1, 2});
    }
    void GraphLC()
    {
        if (selector_->exec() != QDialog::Accepted) return;
        ShowChart(this, "Form6", 103, {0, 0});
    }
    void Heat()
    {
        if (chooser_->exec() != QDialog::Accepted) return;
        for (QAbstractButton* b : buttons_->buttons()) {
            const int z = buttons_->id(b);
            QPalette pal = b->palette();
            // The hue stays between 0 and 239: z = 40 gives 280 % 240 = 40. The other palette
            // roles keep the button's own values.
            pal.setColor(QPalette::Button, QColor::fromHsv((z * 7) % 240, 200, 230));
            pal.setColor(QPalette::ButtonText, Qt::black);
            b->setPalette(pal);
        }
        legend_->show();
    }

    QButtonGroup* buttons_ = nullptr;
    QWidget* legend_ = nullptr;
    QDialog* sheet_ = nullptr;
    QWidget* sets_ = nullptr;
    QDialog* selector_ = nullptr;
    QDialog* chooser_ = nullptr;
};

// Runs `step` once per turn of the event loop until it returns false, then `then`.
void EachTurn(QObject* context, std::function<bool()> step, std::function<void()> then)
{
    // Each step schedules the next rather than looping, so waiting events are handled in between.
    // `then` runs in the same turn as the step that returned false, and if `context` is destroyed
    // the pending call is dropped.
    QTimer::singleShot(0, context, [context, step, then] {
        if (step())
            EachTurn(context, step, then);
        else
            then();
    });
}

// Filters the whole application's events until the first paint in the window, then starts the
// building of the other windows and, after it, the opening marks. The window owns it as its
// parent.
class TAfterFirstPaint : public QObject {
public:
    TAfterFirstPaint(TBareWindow* window) : QObject(window), window_(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter also sees objects that are not widgets, so the type is tested before the
        // cast. A paint of any child counts, since window() climbs to the top level.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            // Removed at the first match, so the sequence starts only once.
            qApp->removeEventFilter(this);
            TBareWindow* window = window_;
            // The filter runs before the paint is delivered; the zero timer puts the work off
            // until the event loop is back, after the painting.
            QTimer::singleShot(0, window, [window] {
                EachTurn(
                    window, [window] { return window->CreateNext(); }, [window] { StartOpeningMarks(window, "bare"); });
            });
        }
        return false;
    }

private:
    TBareWindow* window_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBareWindow window;
    // Installed before show(), so that the first paint cannot be missed.
    new TAfterFirstPaint(&window);
    window.show();
    return QApplication::exec();
}
