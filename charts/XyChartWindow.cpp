// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/XyChartWindow.h"

#include "charts/ChartPointPicker.h"
#include "charts/ChartSelection.h"
#include "charts/ChartToolbar.h"
#include "charts/ChartView.h"
#include "charts/ChartWindow.h"
#include "widgets/AnsiText.h"
#include "ui/ElementData.h"
#include "ui/ElementTable.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/SharedChoice.h"

#include <QEvent>
#include <QStringList>

namespace {

// The window was drawn with an outer size of 608 x 489 px at (118, 53) on a
// desktop whose sizeable frame takes 4 px on each side and whose title bar
// takes 19 px: the client area is 600 x 462 px.
constexpr int kClientWidth = 600;
constexpr int kClientHeight = 462;
constexpr QPoint kPosition(118, 53);

using TKind = TChartView::TSeriesKind;
const std::vector<TChartPageDef> kPages = {
    {"TabSheet1", "Nuage de points", "DBChart1", "Series1", TKind::Point, 7},
    {"TabSheet2", "Histogramme", "DBChart2", "PointSeries1", TKind::Bar, 8},
    {"TabSheet3", "Courbe de tendance", "DBChart3", "PointSeries2", TKind::Line, 8},
};

// Sets `field` from `cell` as the build does: an empty cell leaves it
// without a value, any other is converted to the field's type. A cell that
// is not a number (a user's own data file) also leaves it without a value,
// and false is returned so that the caller can say so.
bool SetFromCell(TField& field, const TVariant& cell)
{
    try {
        field.SetValue(cell);
        return true;
    } catch (const EDatabaseError&) {
        field.Clear();
        return false;
    }
}

// The line that tells the user a cell of element `symbol` in the column
// shown as `column` was not a number.
QString IgnoredCellLine(const QString& symbol, const QString& column)
{
    return QStringLiteral("Valeur non numérique pour %1 dans « %2 » : ignorée").arg(symbol, column);
}

} // namespace

XyChartWindow::XyChartWindow(const TElementData& data, const TAxisChoice& axes, QWidget* parent)
    : QDialog(parent), axes_(axes)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("graphique"));
    setAttribute(Qt::WA_DeleteOnClose);
    const TChartWindowParts parts = LayOutChartWindow(*this, kPages, kClientWidth, kClientHeight);
    Panel1 = parts.toolbar;
    Panel2 = parts.panel;
    PageControl1 = parts.pages;
    DBChart1 = parts.charts[0];
    DBChart2 = parts.charts[1];
    DBChart3 = parts.charts[2];
    move(kPosition);

    data.OpenTable(T1);

    T2lab = &T2.AddField("lab", TFieldType::ftString, 5);
    T2propX = &T2.AddField("propX", TFieldType::ftFloat);
    T2propY = &T2.AddField("propY", TFieldType::ftFloat);
    T2.AfterPost = [this](TDataSet&) { AddCommittedPoint(); };
    T2.Open();
}

XyChartWindow::~XyChartWindow() = default;

TMemoryData& XyChartWindow::PointSet()
{
    return T2;
}

TTextTable& XyChartWindow::ElementTable()
{
    return T1;
}

void XyChartWindow::AddCommittedPoint()
{
    const double x = T2propX->AsFloat();
    const double y = T2propY->AsFloat();
    const QString label = AnsiToQString(T2lab->AsString());
    for (TChartView* chart : {DBChart1, DBChart2, DBChart3}) chart->AddPoint(x, y, label);
}

void XyChartWindow::BuildPointSet()
{
    T1.Open();
    T2.Open();
    // The columns are looked up once, before any point is made: a column
    // the table lacks stops the build with the table's lookup error and an
    // empty chart.
    TField& symbol = T1.FieldByName("_SYMBOLE");
    TField& cellX = T1.FieldByName(axes_.XField);
    TField& cellY = T1.FieldByName(axes_.YField);
    const QString columnX = axes_.XCaption.isEmpty() ? QString::fromStdString(axes_.XField) : axes_.XCaption;
    const QString columnY = axes_.YCaption.isEmpty() ? QString::fromStdString(axes_.YField) : axes_.YCaption;
    QStringList ignored;
    T1.First();
    T2.First();
    T2.Append();
    // A fixed count of rows, not a walk to the end of the table: rows past
    // the 103 elements are not read.
    for (int row = 0; row < kElementCount; ++row) {
        // An empty cell clears the field; any other is converted to the
        // field's type (decimal comma). One that is not a number counts as
        // no value: the element is left out, every other one is plotted,
        // and the user is told which cell was ignored.
        T2lab->SetValue(symbol.Value());
        const bool xRead = SetFromCell(*T2propX, cellX.Value());
        const bool yRead = SetFromCell(*T2propY, cellY.Value());
        const QString label = AnsiToQString(symbol.AsString());
        if (!xRead) ignored << IgnoredCellLine(label, columnX);
        if (!yRead && (xRead || columnY != columnX)) ignored << IgnoredCellLine(label, columnY);
        if (!T2propX->IsNull() && !T2propY->IsNull()) {
            T2.Post();
            T2.Next();
            T2.Append();
        }
        // Otherwise the pending record is kept, and the next row overwrites
        // all its fields.
        T1.Next();
    }
    // The pending record lacks a value: it is discarded (a delete in the
    // insert state cancels the insertion).
    T2.Delete();

    for (TChartView* chart : {DBChart1, DBChart2, DBChart3}) {
        chart->SetBottomTitle(axes_.XCaption);
        chart->SetLeftTitle(axes_.YCaption);
    }
    // One message for the whole build, once the chart is whole.
    if (!ignored.isEmpty()) ShowAppMessage(this, QMessageBox::Warning, ignored.join(QLatin1Char('\n')));
}

void XyChartWindow::FormActivate()
{
    if (activated_) return;
    activated_ = true;
    BuildPointSet();
    ShowSelectionInCharts(T1, {DBChart1, DBChart2, DBChart3});
    LinkChartsToTable(T1, {DBChart1, DBChart2, DBChart3});
}

bool XyChartWindow::event(QEvent* e)
{
    const bool result = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) Guarded([this] { FormActivate(); });
    return result;
}

void XyChartWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Showing the window makes it the active window; where the platform
    // does not report that activation (offscreen), the build runs here. It
    // runs once either way.
    Guarded([this] { FormActivate(); });
}
