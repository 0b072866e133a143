// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's summary panel: the element under the mouse, its number,
// symbol, name, mass and configuration on the left, six properties with
// their units on the right, white on the table's navy.
#include "app/MainWindow.h"

#include "explore/HeatMap.h"

#include "ui/Density.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/PropertyCatalogue.h"
#include "widgets/DBEdit.h"

#include <QApplication>
#include <QLabel>

#include <string_view>

namespace {

// Controls inside Panel1 are placed relative to its client area, which
// starts inside its 1-px border.
constexpr int kPanelBorder = 1;
// The panel's size, and the height of the line it grows by while a heat map
// is shown.
constexpr int kPanelWidth = 289;
constexpr int kPanelHeight = 149;
constexpr int kLineHeight = 15;

void PlaceInPanel(QWidget* w, int left, int top, int width = -1, int height = -1)
{
    if (width < 0) {
        w->adjustSize();
        width = w->width();
        height = w->height();
    }
    w->setGeometry(left + kPanelBorder, top + kPanelBorder, width, height);
}

// `pal` with the table's navy `navy` behind white text.
QPalette WhiteOnNavy(QPalette pal, const QColor& navy)
{
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(role, navy);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, Qt::white);
    return pal;
}

// The unit label of the density edit, which follows the record the table
// stands on: the catalogue's unit, or g/L for a gas, whose density the data
// file gives in g/L ("0,08 (g/L)" for hydrogen). The edit's name for screen
// readers follows it.
class TDensityUnit : public QObject {
public:
    TDensityUnit(QLabel* unit, TDBEdit* edit, QString name, TDataSource* source)
        : QObject(unit), unit_(unit), edit_(edit), name_(std::move(name)), usual_(unit->text()), link_([this] {
              Update();
          })
    {
        link_.SetFieldName(kDensityField);
        link_.SetDataSource(source);
        Update();
    }
    ~TDensityUnit() override
    {
        // Destroyed with the label: nothing is updated any more.
        unit_ = nullptr;
        link_.SetDataSource(nullptr);
    }

private:
    void Update()
    {
        if (!unit_) return;
        const TField* density = link_.Field();
        const TField* state = density ? density->DataSet().FindField(kStateField) : nullptr;
        const QString text = state && IsGasState(state->AsString())
                                 ? QStringLiteral("(%1)").arg(QString::fromLatin1(kGasDensityUnit))
                                 : usual_;
        if (text != unit_->text()) {
            unit_->setText(text);
            unit_->adjustSize();
        }
        edit_->setAccessibleName(name_ + QLatin1Char(' ') + text);
    }

    QLabel* unit_;
    TDBEdit* edit_;
    QString name_;  // the edit's name without its unit
    QString usual_; // the catalogue's unit
    TFieldDataLink link_;
};

} // namespace

void MainWindow::BuildSummaryPanel()
{
    if (Panel1) return;
    CreateSummaryPanel();
    // Beneath the table's other controls, as if made first, and its edits
    // on the window's table.
    Panel1->lower();
    for (TDBEdit* edit : Panel1->findChildren<TDBEdit*>()) edit->SetDataSource(&DataSource1);
}

void MainWindow::CreateSummaryPanel()
{
    Panel1 = new TMoveArea(client_);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(112, 16, kPanelWidth, kPanelHeight);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(kPanelBorder);
    const QColor navy = client_->palette().color(QPalette::Window);
    Panel1->setPalette(WhiteOnNavy(Panel1->palette(), navy));
    QPalette border = Panel1->palette();
    border.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(border);
    Panel1->setAutoFillBackground(true);
    connect(Panel1, &TMoveArea::mouseMoved, this, GuardedSlot([this] { Panel1MouseMove(); }));
    Panel1->hide();

    const QPalette text = WhiteOnNavy(palette(), navy);
    auto edit = [&](const char* name, const char* field, int x, int y, int w, int h, const QFont& font) {
        auto* e = new TDBEdit(Panel1);
        e->setObjectName(QString::fromLatin1(name));
        e->SetDataField(field);
        e->setFont(font);
        e->setPalette(text);
        e->setFrame(false);
        e->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        e->setFocusPolicy(Qt::NoFocus);
        PlaceInPanel(e, x, y, w, h);
        return e;
    };
    auto label = [&](const QString& caption, int x, int y, bool bold, int w = -1, int h = -1) {
        auto* l = new QLabel(caption, Panel1);
        l->setFont(SansFont(11, bold));
        l->setPalette(text);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        PlaceInPanel(l, x, y, w, h);
        return l;
    };

    // The panel's controls for the catalogue's summary properties, in the
    // catalogue's order: the edit, its place and font, and where the
    // property's label and unit label stand (their texts are the
    // catalogue's, as is the name of an edit without a label).
    enum TSummaryFont { kPlain, kNumber, kSymbol };
    struct TSummaryPlace {
        TDBEdit* MainWindow::*member;
        const char* name;
        QRect edit;
        TSummaryFont font = kPlain;
        QPoint label = {};
        bool boldLabel = true;
        QSize drawnLabel = {}; // the label's drawn size, if it has one
        QPoint unit = {};
    };
    static const TSummaryPlace kPlaces[] = {
        {&MainWindow::Edit_NO_AT, "Edit_NO_AT", {22, 22, 43, 19}, kNumber},
        // Drawn 45 px wide; the stand-in font is wider, so the label grows
        // to keep its full text.
        {&MainWindow::Edit_M__AT, "Edit_M__AT", {70, 24, 51, 19}, kPlain, {72, 8}, false, {45, 13}},
        {&MainWindow::Edit_SYMBOLE, "Edit_SYMBOLE", {38, 40, 67, 49}, kSymbol},
        {&MainWindow::Edit_NOM, "Edit_NOM", {38, 90, 83, 19}},
        {&MainWindow::Edit_CONFIG__, "Edit_CONFIG__", {6, 118, 123, 21}},
        {&MainWindow::Edit_EN, "Edit_EN", {190, 9, 43, 19}, kPlain, {144, 9}},
        {&MainWindow::Edit_AE, "Edit_AE", {190, 32, 49, 19}, kPlain, {144, 32}, true, {}, {240, 32}},
        {&MainWindow::Edit_TF, "Edit_TF", {190, 56, 43, 19}, kPlain, {144, 56}, true, {}, {240, 56}},
        {&MainWindow::Edit_TEB, "Edit_TEB", {190, 80, 43, 19}, kPlain, {144, 80}, true, {}, {240, 80}},
        // Drawn 11 px high, the edit cut off the tail of the decimal comma,
        // so that "7,87" read as "7.87": it is made high enough for the
        // full text.
        {&MainWindow::Edit_M__VOL, "Edit_M__VOL", {190, 104, 43, 15}, kPlain, {144, 104}, true, {}, {240, 104}},
        {&MainWindow::Edit_VOL_AT, "Edit_VOL_AT", {190, 128, 43, 17}, kPlain, {144, 128}, true, {}, {240, 128}},
    };
    // The divider between the identity block and the values on its right.
    constexpr int kDividerX = 136;

    const std::vector<const TProperty*>& properties = PropertiesOf(TPropertyPlace::Summary);
    for (std::size_t i = 0; i < std::min(std::size(kPlaces), properties.size()); ++i) {
        const TProperty& p = *properties[i];
        const TSummaryPlace& place = kPlaces[i];
        if (!RxSplitter1 && place.edit.x() > kDividerX) {
            RxSplitter1 = new QFrame(Panel1);
            RxSplitter1->setObjectName(QStringLiteral("RxSplitter1"));
            QPalette face = palette();
            face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
            RxSplitter1->setPalette(face);
            RxSplitter1->setAutoFillBackground(true);
            PlaceInPanel(RxSplitter1, kDividerX, 0, 1, 147);
        }
        QLabel* caption = nullptr;
        if (p.summaryLabel) {
            // No drawn size (-1 x -1): the label takes its own.
            const QSize drawn = place.drawnLabel;
            caption = label(QString::fromUtf8(p.summaryLabel), place.label.x(), place.label.y(), place.boldLabel,
                            drawn.width(), drawn.height());
            if (drawn.isValid()) caption->resize(std::max(drawn.width(), caption->sizeHint().width()), drawn.height());
        }
        const QFont font = place.font == kNumber   ? SansFont(17, true)
                           : place.font == kSymbol ? SerifFont(37, true)
                                                   : SansFont(11);
        TDBEdit* e =
            edit(place.name, p.field, place.edit.x(), place.edit.y(), place.edit.width(), place.edit.height(), font);
        QLabel* unit =
            p.summaryUnit ? label(QString::fromUtf8(p.summaryUnit), place.unit.x(), place.unit.y(), false) : nullptr;
        if (caption)
            NameSummaryEdit(e, caption, unit);
        else
            e->setAccessibleName(QString::fromUtf8(p.summaryName));
        if (unit && caption && IsDensityField(p.field)) {
            NameSummaryEdit(e, caption);
            new TDensityUnit(unit, e, e->accessibleName(), &DataSource1);
        }
        this->*place.member = e;
    }
    if (Edit_CONFIG__) Edit_CONFIG__->SetSunkenBorder(true);

    // The heat map's value, on a line of its own under the others, across
    // the panel; shown with the heat map only (UpdateHeatValueLine).
    heatValueLine_ = label(QString(), 6, kPanelHeight - 2 * kPanelBorder, false, kPanelWidth - 12, kLineHeight);
    heatValueLine_->setObjectName(QStringLiteral("HeatValueLine"));
    heatValueLine_->hide();

    // Only the panel itself hides the panel: a move over one of its
    // controls must not reach it.
    for (QWidget* child : Panel1->findChildren<QWidget*>()) child->setAttribute(Qt::WA_NoMousePropagation);
}

void MainWindow::UpdateHeatValueLine()
{
    if (!Panel1) return;
    const bool shown = ShownView().colours == TTableView::TColours::HeatMap;
    if (shown) {
        const TProperty& p = *PropertiesOf(TPropertyPlace::HeatMap)[static_cast<std::size_t>(heatProperty_)];
        QString value = heatLegend_->ValueText(choice_.HoverElement);
        if (value.isEmpty())
            value = QStringLiteral("pas de valeur");
        else if (std::string_view(p.unit) == "log")
            // A logarithm has no unit: it says what the number is.
            value += QStringLiteral(" (log)");
        else if (*p.unit && !(IsDensityField(p.field) && value.endsWith(QLatin1String(kGasDensityUnit))))
            // A gas's density carries its own unit already ("0,08 g/L").
            value += QLatin1Char(' ') + QString::fromUtf8(p.unit);
        const QString line = QString::fromUtf8(p.chartText).simplified() + QStringLiteral(" : ") + value;
        heatValueLine_->setText(
            heatValueLine_->fontMetrics().elidedText(line, Qt::ElideRight, heatValueLine_->width()));
        heatValueLine_->setToolTip(line);
        heatValueLine_->setAccessibleName(line);
    }
    heatValueLine_->setVisible(shown);
    // The panel grows by the line: the group numbers 3 to 12 it then
    // covers stay under it while it is shown.
    Panel1->resize(kPanelWidth, kPanelHeight + (shown ? kLineHeight : 0));
    if (shown)
        Panel1->raise();
    else
        Panel1->lower();
}

void MainWindow::NameSummaryEdit(TDBEdit* edit, const QLabel* label, const QLabel* unit)
{
    // "Tfus :" and "(K)" name the edit "Tfus (K)" for a screen reader.
    QString name = label->text();
    if (name.endsWith(QStringLiteral(" :"))) name.chop(2);
    if (unit) name += QLatin1Char(' ') + unit->text();
    edit->setAccessibleName(name);
}
