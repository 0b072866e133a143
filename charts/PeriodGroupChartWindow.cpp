// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/PeriodGroupChartWindow.h"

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

// The window was drawn with an outer size of 602 x 482 px at (121, 56) on a
// desktop whose sizeable frame takes 4 px on each side and whose title bar
// takes 19 px: the client area is 594 x 455 px.
constexpr int kClientWidth = 594;
constexpr int kClientHeight = 455;
constexpr QPoint kPosition(121, 56);
constexpr int kLeftMinorTicks = 2;

using TKind = TChartView::TSeriesKind;
const std::vector<TChartPageDef> kPages = {
    {"TabSheet1", "Lignes", "DBChart1", "Series1", TKind::Point, 7},
    {"TabSheet2", "Colonnes", "DBChart2", "PointSeries1", TKind::Point, 7},
};

// Sets `field` from `cell` as the build does: an empty cell leaves it
// without a value, any other is converted to the field's type. A cell that
// cannot be converted (a user's own data file) also leaves it without a
// value, and false is returned so that the caller can say so.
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

} // namespace

PeriodGroupChartWindow::PeriodGroupChartWindow(const TElementData& data, const TAxisChoice& axes, QWidget* parent)
    : QDialog(parent), axes_(axes)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Graphique Ligne/Colonne"));
    setAttribute(Qt::WA_DeleteOnClose);
    const TChartWindowParts parts = LayOutChartWindow(*this, kPages, kClientWidth, kClientHeight);
    Panel1 = parts.toolbar;
    Panel2 = parts.panel;
    PageControl1 = parts.pages;
    DBChart1 = parts.charts[0];
    DBChart2 = parts.charts[1];
    for (TChartView* chart : {DBChart1, DBChart2}) {
        chart->SetWidenForMarkers(true);
        chart->SetMinorTicks(0, kLeftMinorTicks, true);
        chart->SetBorderVisible(true);
    }
    DBChart1->SetBottomTitle(QStringLiteral("Lignes"));
    DBChart2->SetBottomTitle(QStringLiteral("Colonnes"));
    move(kPosition);

    data.OpenTable(T1);

    T2lab = &T2.AddField("lab", TFieldType::ftString, 5);
    T2propY = &T2.AddField("propY", TFieldType::ftFloat);
    T2propligne = &T2.AddField("prop ligne", TFieldType::ftInteger);
    T2propcolonne = &T2.AddField("prop colonne", TFieldType::ftInteger);
    T2.AfterPost = [this](TDataSet&) { AddCommittedPoint(); };
    T2.Open();
}

PeriodGroupChartWindow::~PeriodGroupChartWindow() = default;

TMemoryData& PeriodGroupChartWindow::PointSet()
{
    return T2;
}

TTextTable& PeriodGroupChartWindow::ElementTable()
{
    return T1;
}

void PeriodGroupChartWindow::AddCommittedPoint()
{
    const double y = T2propY->AsFloat();
    const QString label = AnsiToQString(T2lab->AsString());
    DBChart1->AddPoint(T2propligne->AsInteger(), y, label);
    // Every element has a column; a row without one has no place on
    // "Colonnes".
    if (!T2propcolonne->IsNull()) DBChart2->AddPoint(T2propcolonne->AsInteger(), y, label);
}

void PeriodGroupChartWindow::BuildPointSet()
{
    T1.Open();
    T2.Open();
    // The columns are looked up once, before any point is made, without
    // regard to letter case: a column the table lacks stops the build with
    // the table's lookup error and an empty chart.
    TField& symbol = T1.FieldByName("_SYMBOLE");
    TField& cellY = T1.FieldByName(axes_.XField);
    TField& cellRow = T1.FieldByName("Ligne");
    TField& cellColumn = T1.FieldByName("colonne");
    // Each field, the column it is read from, and the name the user knows
    // that column by.
    const struct {
        TField* field;
        TField* cell;
        QString shownAs;
    } reads[] = {
        {T2propY, &cellY, axes_.XCaption.isEmpty() ? QString::fromStdString(axes_.XField) : axes_.XCaption},
        {T2propligne, &cellRow, QStringLiteral("Lignes")},
        {T2propcolonne, &cellColumn, QStringLiteral("Colonnes")},
    };
    QStringList ignored;
    T1.First();
    T2.First();
    T2.Append();
    // A fixed count of rows, not a walk to the end of the table: rows past
    // the 103 elements are not read.
    for (int row = 0; row < kElementCount; ++row) {
        // An empty cell clears the field; any other is converted to the
        // field's type. One that cannot be converted counts as no value
        // (an element without the property or the row is left out, one
        // without the column is missing from "Colonnes" only), and the
        // user is told which cell was ignored.
        T2lab->SetValue(symbol.Value());
        for (const auto& read : reads) {
            if (!SetFromCell(*read.field, read.cell->Value()))
                ignored << QStringLiteral("Valeur non numérique pour %1 dans « %2 » : ignorée")
                               .arg(AnsiToQString(symbol.AsString()), read.shownAs);
        }
        // The column is not tested: an element needs a value and a row.
        if (!T2propY->IsNull() && !T2propligne->IsNull()) {
            T2.Post();
            T2.Next();
            T2.Append();
        }
        T1.Next();
    }
    // The pending record lacks a value: it is discarded (a delete in the
    // insert state cancels the insertion).
    T2.Delete();

    for (TChartView* chart : {DBChart1, DBChart2}) chart->SetLeftTitle(axes_.XCaption);
    // One message for the whole build, once the chart is whole.
    if (!ignored.isEmpty()) ShowAppMessage(this, QMessageBox::Warning, ignored.join(QLatin1Char('\n')));
}

void PeriodGroupChartWindow::FormActivate()
{
    if (activated_) return;
    activated_ = true;
    BuildPointSet();
    ShowSelectionInCharts(T1, {DBChart1, DBChart2});
    LinkChartsToTable(T1, {DBChart1, DBChart2});
}

bool PeriodGroupChartWindow::event(QEvent* e)
{
    const bool result = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) Guarded([this] { FormActivate(); });
    return result;
}

void PeriodGroupChartWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Showing the window makes it the active window; where the platform
    // does not report that activation (offscreen), the build runs here. It
    // runs once either way.
    Guarded([this] { FormActivate(); });
}
