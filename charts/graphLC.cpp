// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/graphLC.h"

#include "charts/ChartToolbar.h"
#include "charts/ChartView.h"
#include "charts/ChartWindow.h"
#include "platform/qt/AnsiText.h"
#include "ui/ElementData.h"
#include "ui/ElementTable.h"
#include "ui/Guard.h"
#include "ui/SharedChoice.h"

#include <QEvent>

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

} // namespace

TForm6::TForm6(const TElementData& data, QWidget* parent) : QDialog(parent)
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

TForm6::~TForm6() = default;

TMemoryData& TForm6::PointSet()
{
    return T2;
}

TTextTable& TForm6::ElementTable()
{
    return T1;
}

void TForm6::AddCommittedPoint()
{
    const double y = T2propY->AsFloat();
    const QString label = AnsiToQString(T2lab->AsString());
    DBChart1->AddPoint(T2propligne->AsInteger(), y, label);
    // Every element has a column; a row without one has no place on
    // "Colonnes".
    if (!T2propcolonne->IsNull()) DBChart2->AddPoint(T2propcolonne->AsInteger(), y, label);
}

void TForm6::BuildPointSet()
{
    T1.Open();
    T2.Open();
    T1.First();
    T2.First();
    T2.Append();
    // A fixed count of rows, not a walk to the end of the table: rows past
    // the 103 elements are not read.
    for (int row = 0; row < kElementCount; ++row) {
        // An empty cell clears the field; any other is converted to the
        // field's type or refused. The row and column are looked up by
        // name without regard to letter case.
        T2lab->SetValue(T1.FieldByName("_SYMBOLE").Value());
        T2propY->SetValue(T1.FieldByName(XField).Value());
        T2propligne->SetValue(T1.FieldByName("Ligne").Value());
        T2propcolonne->SetValue(T1.FieldByName("colonne").Value());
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

    for (TChartView* chart : {DBChart1, DBChart2}) chart->SetLeftTitle(XCaption);
}

void TForm6::FormActivate()
{
    if (activated_) return;
    activated_ = true;
    BuildPointSet();
}

bool TForm6::event(QEvent* e)
{
    const bool result = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) Guarded([this] { FormActivate(); });
    return result;
}

void TForm6::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Showing the window makes it the active window; where the platform
    // does not report that activation (offscreen), the build runs here. It
    // runs once either way.
    Guarded([this] { FormActivate(); });
}
