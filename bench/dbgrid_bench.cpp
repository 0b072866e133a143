// SPDX-License-Identifier: GPL-3.0-or-later
// Data-aware grid timings, offscreen: the first frame of a grid over the
// element table with 56 columns and 103 rows (built, its cells read, shown
// and painted), the frame when the window is shown again, the repaint after
// one scroll step sideways and down, and a full repaint of the cells; each
// against a plain QTableView over a QStandardItemModel holding the same
// texts, widths and fonts (that model is filled before the timing starts).
//
// Usage: dbgrid_bench [prop.yop]   (default: the data file of the build)
// Prints the median and worst of each measure. Exit status 1 when a median
// misses its target: first frame 50 ms, scroll step 10 ms, and no measure
// more than 1.5 times the plain view's.
#include "engine/TxtTable.h"
#include "widgets/AnsiText.h"
#include "widgets/DBGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#ifndef VANTREL_DATA_FILE
#define VANTREL_DATA_FILE "data/prop.yop"
#endif

namespace {

constexpr int kRounds = 15;
constexpr int kSteps = 40;

struct Figures {
    double median = 0;
    double worst = 0;
};

Figures Summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// The columns of a fully loaded comparison window: the three opening ones
// and one per property field, with the kinds of titles and widths the column
// chooser gives (two-line titles in pairs, a few wide text columns).
std::vector<TDBGridColumn> Columns(TTextTable& table, const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    std::vector<TDBGridColumn> columns;
    auto add = [&](QString title, std::string field, int width) {
        TDBGridColumn c;
        c.title = std::move(title);
        c.fieldName = std::move(field);
        c.width = width;
        columns.push_back(std::move(c));
    };
    add(QStringLiteral("N\u00B0 At."), "_NO_AT", 36);
    add(QStringLiteral("Symb."), "_SYMBOLE", 33);
    add(QStringLiteral("Nom"), "_NOM", 74);
    for (TDBGridColumn* c : {&columns[0], &columns[1]}) {
        c->color = QColor(0xF0, 0xF0, 0xF0);
        c->font = bold;
    }
    columns[2].alignment = Qt::AlignHCenter;
    static const int widths[] = {45, 45, 50, 60, 150, 256, 45, 90, 45, 120};
    int n = 0;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const std::string name = table.Fields(i).FieldName();
        if (name == "LIGNE" || name == "COLONNE") continue;
        const QString title = n % 3 == 2 ? QString::fromStdString(name)
                                         : QStringLiteral("P%1|(%2)").arg(n / 3).arg(QString::fromStdString(name));
        add(title, name, widths[n % 10]);
        ++n;
    }
    return columns;
}

// The same cells in a plain model.
std::unique_ptr<QStandardItemModel> PlainModel(TTextTable& table, const std::vector<TDBGridColumn>& columns)
{
    auto model = std::make_unique<QStandardItemModel>(table.RecordCount(), static_cast<int>(columns.size()));
    int row = 0;
    for (table.First(); !table.Eof(); table.Next(), ++row) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const TDBGridColumn& column = columns[c];
            auto* item = new QStandardItem(AnsiToQString(table.FieldByName(column.fieldName).AsString()));
            item->setTextAlignment(column.alignment | Qt::AlignVCenter);
            if (column.color.isValid()) item->setBackground(column.color);
            if (column.font) item->setFont(*column.font);
            model->setItem(row, static_cast<int>(c), item);
        }
    }
    for (std::size_t c = 0; c < columns.size(); ++c)
        model->setHeaderData(static_cast<int>(c), Qt::Horizontal, columns[c].title);
    table.First();
    return model;
}

struct Measures {
    Figures firstFrame, shownAgain, sideways, down, repaint;
};

struct Samples {
    std::vector<double> first, again, sideways, down, repaint;
    Measures Summary() const
    {
        return {Summarise(first), Summarise(again), Summarise(sideways), Summarise(down), Summarise(repaint)};
    }
};

using Maker = std::function<QTableView*(QWidget&)>;

double Elapsed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Builds each view in a window, shows it and paints it, shows it again, then
// scrolls and repaints it. The two views take turns at every measure, so
// that a busy machine slows both alike.
void Measure(const Maker (&makers)[2], Samples (&samples)[2])
{
    for (int round = 0; round < kRounds; ++round) {
        std::unique_ptr<QWidget> windows[2];
        QTableView* views[2] = {};
        for (int turn = 0; turn < 2; ++turn) {
            const int side = (round + turn) % 2;
            samples[side].first.push_back(Elapsed([&] {
                windows[side] = std::make_unique<QWidget>();
                windows[side]->resize(403, 438);
                views[side] = makers[side](*windows[side]);
                views[side]->setGeometry(0, 0, 403, 438);
                windows[side]->show();
                windows[side]->repaint();
                QApplication::processEvents();
            }));
        }
        // Hidden and shown again: the columns are there, only painting.
        for (int turn = 0; turn < 2; ++turn) {
            const int side = (round + turn) % 2;
            windows[side]->hide();
            QApplication::processEvents();
            samples[side].again.push_back(Elapsed([&] {
                windows[side]->show();
                windows[side]->repaint();
                QApplication::processEvents();
            }));
        }
        if (round > 2) continue;
        for (int step = 0; step < kSteps; ++step) {
            for (int side = 0; side < 2; ++side) {
                QTableView* view = views[side];
                samples[side].sideways.push_back(Elapsed([&] {
                    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + 45);
                    QApplication::processEvents();
                }));
                samples[side].down.push_back(Elapsed([&] {
                    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + view->rowHeight(0));
                    QApplication::processEvents();
                }));
                samples[side].repaint.push_back(Elapsed([&] { view->viewport()->repaint(); }));
            }
        }
    }
}

bool Report(const char* what, Figures grid, Figures plain, double target)
{
    const double ratio = grid.median / std::max(plain.median, 1e-3);
    const bool ok = (target <= 0 || grid.median <= target) && ratio <= 1.5;
    std::printf("%-22s grid %7.2f ms (worst %7.2f)   plain %7.2f ms (worst %7.2f)   x%.2f", what, grid.median,
                grid.worst, plain.median, plain.worst, ratio);
    if (target > 0) std::printf("   target %.0f ms", target);
    std::printf("\n");
    if (!ok) std::printf("  ^ missed\n");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);

    TTextTable table("Table1");
    table.SetDivChar(';');
    table.SetSepChar('"');
    table.SetWinText(true);
    table.SetFileName(argc > 1 ? argv[1] : VANTREL_DATA_FILE);
    table.Open();
    if (table.RecordCount() == 0) {
        std::fprintf(stderr, "no rows read from %s\n", table.FileName().c_str());
        return 2;
    }
    TDataSource source(&table);
    const std::vector<TDBGridColumn> columns = Columns(table, font);
    std::unique_ptr<QStandardItemModel> plainModel = PlainModel(table, columns);
    std::printf("%d rows, %zu columns, %d rounds (%d scroll steps)\n", table.RecordCount(), columns.size(), kRounds,
                3 * kSteps);

    {
        // Fonts, style and paint engine load on the first paint of the
        // process: not part of either view's frame.
        QTableView warmUp;
        warmUp.setModel(plainModel.get());
        warmUp.show();
        warmUp.repaint();
        QApplication::processEvents();
    }
    const Maker makers[2] = {[&](QWidget& window) {
        auto* view = new TDBGrid(&window);
        view->SetDataSource(&source);
        for (const TDBGridColumn& c : columns) view->AppendColumn(c);
        view->SetFrozenCols(2);
        return static_cast<QTableView*>(view);
                             },
                             [&](QWidget& window) {
        auto* view = new QTableView(&window);
        view->setModel(plainModel.get());
        view->verticalHeader()->hide();
        view->verticalHeader()->setMinimumSectionSize(1);
        view->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        for (std::size_t c = 0; c < columns.size(); ++c) view->setColumnWidth(static_cast<int>(c), columns[c].width);
        return view;
    }};
    Samples samples[2];
    Measure(makers, samples);
    const Measures grid = samples[0].Summary();
    const Measures plain = samples[1].Summary();

    bool ok = Report("first frame", grid.firstFrame, plain.firstFrame, 50);
    // For reference: what the plain view's first frame leaves out, filling
    // its model from the table.
    std::vector<double> fills;
    for (int i = 0; i < 5; ++i) fills.push_back(Elapsed([&] { PlainModel(table, columns); }));
    std::printf("%-22s %7.2f ms (not counted in the plain first frame)\n", "filling the plain model",
                Summarise(fills).median);
    ok = Report("shown again", grid.shownAgain, plain.shownAgain, 50) && ok;
    ok = Report("scroll step sideways", grid.sideways, plain.sideways, 10) && ok;
    ok = Report("scroll step down", grid.down, plain.down, 10) && ok;
    ok = Report("full cell repaint", grid.repaint, plain.repaint, 0) && ok;
    return ok ? 0 : 1;
}
