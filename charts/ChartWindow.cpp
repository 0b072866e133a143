// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartWindow.h"

#include "charts/ChartPointPicker.h"
#include "charts/ChartSelection.h"
#include "charts/ChartToolbar.h"
#include "charts/ChartView.h"
#include "ui/Density.h"
#include "ui/ElementData.h"
#include "ui/ElementTable.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "widgets/AnsiText.h"

#include <QEvent>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds the toolbar (Panel1), the panel below it (Panel2) and the pages
// (PageControl1) of `window`, whose client area is `clientWidth` x
// `clientHeight` pixels, shows the first page and gives the charts in page
// order.
std::vector<TChartView*> LayOut(QDialog& window, const std::vector<TChartPageDef>& pages, int clientWidth,
                                int clientHeight)
{
    window.setFont(SansFont(11));
    window.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint);
    window.setSizeGripEnabled(false);
    window.resize(clientWidth, clientHeight);

    auto* panel = new QWidget(&window);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto* tabs = new QTabWidget(panel);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    auto* toolbar = new TChartToolbar(tabs, &window);

    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(panel, 1);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(tabs);

    std::vector<TChartView*> charts;
    for (const TChartPageDef& def : pages) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(def.sheetName));
        auto* chart = new TChartView(def.kind, sheet);
        chart->setObjectName(QString::fromLatin1(def.chartName));
        chart->Series()->setObjectName(QString::fromLatin1(def.seriesName));
        chart->SetZoomSteps(def.zoomSteps);
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        sheetLayout->addWidget(chart);
        tabs->addTab(sheet, QString::fromUtf8(def.caption));
        charts.push_back(chart);
    }
    tabs->setCurrentIndex(0);
    return charts;
}

// Sets `field` from `cell` as the build does: an empty cell leaves it
// without a value, any other is converted to the field's type (decimal
// comma). A cell that cannot be converted (a user's own data file) also
// leaves it without a value, and false is returned so that the caller can
// say so.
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
// shown as `column` was not read.
QString IgnoredCellLine(const QString& symbol, const QString& column)
{
    return QStringLiteral("Valeur non numérique pour %1 dans « %2 » : ignorée").arg(symbol, column);
}

} // namespace

ChartWindow::ChartWindow(const TChartWindowDef& def, const TElementData& data, const TAxisChoice& axes,
                         TSharedChoice& choice, QWidget* parent)
    : QDialog(parent), axes_(axes), selection_(choice.Selection), requests_(choice.Requests)
{
    setObjectName(QString::fromLatin1(def.objectName));
    setWindowTitle(QString::fromUtf8(def.title));
    setAttribute(Qt::WA_DeleteOnClose);
    charts_ = LayOut(*this, def.pages, def.clientWidth, def.clientHeight);
    move(def.position);
    KeepOnScreen(this); // enlarged for a projector, it may not fit there

    data.OpenTable(T1);
    pointElements_ = PointElements(data.Model());

    T2lab = &T2.AddField("lab", TFieldType::ftString, 5);
    for (const TPointFieldDef& field : def.pointFields) T2.AddField(field.name, field.type);
    T2.AfterPost = [this](TDataSet&) { PlotRecord(AnsiToQString(T2lab->AsString())); };
    T2.Open();
}

ChartWindow::~ChartWindow() = default;

TMemoryData& ChartWindow::PointSet()
{
    return T2;
}

TTextTable& ChartWindow::ElementTable()
{
    return T1;
}

const TAxisChoice& ChartWindow::Axes() const
{
    return axes_;
}

const std::vector<TChartView*>& ChartWindow::Charts() const
{
    return charts_;
}

TField& ChartWindow::PointField(const char* name)
{
    return T2.FieldByName(name);
}

QString ChartWindow::ShownName(const QString& caption, const std::string& field)
{
    return caption.isEmpty() ? QString::fromStdString(field) : caption;
}

QString ChartWindow::ShownText(const TField* pointField) const
{
    for (const auto& [field, text] : shownTexts_)
        if (field == pointField) return text;
    return {};
}

void ChartWindow::BuildPointSet()
{
    T1.Open();
    T2.Open();
    // The columns are looked up once, before any point is made, without
    // regard to letter case: a column the table lacks stops the build with
    // the table's lookup error and an empty chart.
    TField& symbol = T1.FieldByName("_SYMBOLE");
    const std::vector<TPointRead> reads = PointReads(T1);
    // A density is plotted in g/cm3 whatever the state: a gas's, stored in
    // g/L, is divided by 1000 and its tooltip writes it as stored.
    const TField* state = T1.FindField(kStateField);
    QStringList ignored;
    T1.First();
    T2.First();
    T2.Append();
    // A fixed count of rows, not a walk to the end of the table: rows past
    // the 103 elements are not read.
    for (int row = 0; row < kElementCount; ++row) {
        // An empty cell clears the field; any other is converted to the
        // field's type. One that cannot be converted counts as no value,
        // and the user is told which cell was ignored: once, also when two
        // values of the point are read from that one cell.
        T2lab->SetValue(symbol.Value());
        const QString label = AnsiToQString(symbol.AsString());
        QStringList rowLines;
        bool complete = true;
        shownTexts_.clear();
        for (const TPointRead& read : reads) {
            if (!SetFromCell(*read.field, read.cell->Value())) {
                const QString line = IgnoredCellLine(label, read.shownAs);
                if (!rowLines.contains(line)) rowLines << line;
            }
            if (!read.field->IsNull() && IsDensityField(read.cell->FieldName()) && state &&
                IsGasState(state->AsString())) {
                read.field->SetAsFloat(DensityInGramsPerCm3(read.field->AsFloat(), state->AsString()));
                shownTexts_.emplace_back(read.field, DensityText(read.cell->AsString(), state->AsString()));
            }
            if (read.required && read.field->IsNull()) complete = false;
        }
        ignored << rowLines;
        if (complete) {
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

    TitleAxes();
    // One message for the whole build, once the chart is whole.
    if (!ignored.isEmpty()) ShowAppMessage(this, QMessageBox::Warning, ignored.join(QLatin1Char('\n')));
}

void ChartWindow::FormActivate()
{
    if (activated_) return;
    activated_ = true;
    BuildPointSet();
    ShowSelectionInCharts(selection_, T1, charts_);
    LinkCharts(pointElements_, charts_, requests_);
}

bool ChartWindow::event(QEvent* e)
{
    const bool result = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) Guarded([this] { FormActivate(); });
    return result;
}

void ChartWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Showing the window makes it the active window; where the platform
    // does not report that activation (offscreen), the build runs here. It
    // runs once either way.
    Guarded([this] { FormActivate(); });
}
