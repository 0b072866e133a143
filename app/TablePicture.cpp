// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TablePicture.h"

#include "app/MainWindow.h"
#include "explore/ClassView.h"
#include "explore/DiscoveryView.h"
#include "explore/ElementButton.h"
#include "explore/HeatMap.h"
#include "explore/TemperatureView.h"
#include "metafile/SaveFile.h"
#include "ui/Fonts.h"
#include "ui/PropertyCatalogue.h"
#include "ui/Selection.h"
#include "widgets/AnsiText.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

// The title line above the table, in the picture's own pixels.
constexpr double kTitleHeight = 30;
// The free border kept around the table's boxes and labels.
constexpr double kTableBorder = 10;
// The legend's places inside its rectangle, as the window draws it.
constexpr double kLegendLine = 14;
const QMarginsF kPageMargins(10, 10, 10, 10); // millimetres

QPageLayout LandscapeA4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, kPageMargins, QPageLayout::Millimeter);
}

} // namespace

void PaintTableLegend(QPainter& p, const TTableLegend& legend)
{
    const QRectF r = legend.rect;
    p.setPen(Qt::white);
    p.setFont(SansFont(11, true));
    p.drawText(QRectF(r.left(), r.top(), r.width(), kLegendLine), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(legend.caption, Qt::ElideRight, static_cast<int>(r.width())));
    p.setFont(SansFont(11));
    p.drawText(QRectF(r.left(), r.top() + 15, r.width(), kLegendLine), Qt::AlignLeft | Qt::AlignVCenter, legend.scale);
    double top = r.top() + 31;
    if (!legend.bottom.isEmpty()) {
        const QRectF bar(r.left(), top, r.width(), 12);
        QLinearGradient gradient(bar.topLeft(), bar.topRight());
        for (int i = 0; i <= 16; ++i) gradient.setColorAt(i / 16.0, HeatColour(i / 16.0));
        p.fillRect(bar, gradient);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(bar);
        const QRectF ends(r.left(), bar.bottom() + 3, r.width(), kLegendLine);
        if (legend.ticks.empty()) {
            p.drawText(ends, Qt::AlignLeft | Qt::AlignVCenter, legend.bottom);
            p.drawText(ends, Qt::AlignRight | Qt::AlignVCenter, legend.top);
        }
        // Each tick: a short mark under the bar and its value centred under
        // it, kept inside the legend.
        const QFontMetricsF metrics(p.font());
        std::vector<double> centres, widths;
        for (const auto& [position, text] : legend.ticks) {
            const double x = bar.left() + position * bar.width();
            p.drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + 3));
            centres.push_back(x);
            widths.push_back(metrics.horizontalAdvance(text) + 1);
        }
        const std::vector<double> lefts = PlaceTickTexts(centres, widths, r.left(), r.right(), 4);
        for (std::size_t i = 0; i < legend.ticks.size(); ++i)
            p.drawText(QRectF(lefts[i], ends.top(), widths[i], kLegendLine), Qt::AlignCenter, legend.ticks[i].second);
        top += 30;
    }
    // The samples fill the columns one after the other. A legend that
    // places its columns itself gives their left edges; otherwise a column
    // is as wide as its longest text and the last one takes what is left.
    const int columns =
        legend.columnLefts.empty() ? std::max(1, legend.columns) : static_cast<int>(legend.columnLefts.size());
    const int rows = std::max(1, (static_cast<int>(legend.samples.size()) + columns - 1) / columns);
    std::vector<double> lefts(static_cast<std::size_t>(columns) + 1, r.left());
    if (!legend.columnLefts.empty()) {
        for (std::size_t c = 0; c < legend.columnLefts.size(); ++c) lefts[c] = r.left() + legend.columnLefts[c];
        lefts.back() = r.right();
    } else {
        for (std::size_t i = 0; i < legend.samples.size(); ++i) {
            const auto c = static_cast<std::size_t>(static_cast<int>(i) / rows);
            const double width = 27 + p.fontMetrics().horizontalAdvance(legend.samples[i].text) + 10;
            lefts[c + 1] = std::max(lefts[c + 1], lefts[c] + width);
        }
    }
    for (std::size_t i = 0; i < legend.samples.size(); ++i) {
        const TLegendSample& s = legend.samples[i];
        const auto c = static_cast<std::size_t>(static_cast<int>(i) / rows);
        const double right = c + 1 == static_cast<std::size_t>(columns) ? r.right() : lefts[c + 1];
        const QRectF sample(lefts[c], top + 1 + (static_cast<int>(i) % rows) * 15, 22, 11);
        p.fillRect(sample, s.fill);
        if (s.hatched) p.fillRect(sample, QBrush(NoValueHatch(), Qt::BDiagPattern));
        p.setPen(Qt::white);
        p.drawRect(sample);
        const double textWidth = std::max(0.0, right - sample.right() - 5);
        p.drawText(QRectF(sample.right() + 5, sample.top() - 2, textWidth, kLegendLine),
                   Qt::AlignLeft | Qt::AlignVCenter, s.text);
    }
}

namespace {

// The title's font, and the room the date keeps on the right of the line.
QFont TitleFont()
{
    return SansFont(16, true);
}
constexpr double kDateRoom = 150;

// The height of the title line: one line, or more when the title (the view
// and the criteria of a selection) is longer than the line.
double TitleHeight(const TTablePicture& picture)
{
    const double width = std::max(1.0, picture.tableSize.width() - kDateRoom);
    const QRectF needed = QFontMetricsF(TitleFont())
                              .boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignLeft | Qt::TextWordWrap, picture.title);
    return std::max(kTitleHeight, std::ceil(needed.height()) + 8);
}

// The legend of the heat map shown by `heat`, for the property of the heat
// map list at `property`.
TTableLegend HeatLegend(const THeatMap& heat, int property)
{
    TTableLegend legend;
    legend.caption = QString::fromUtf8(PropertiesOf(TPropertyPlace::HeatMap)[static_cast<std::size_t>(property)]->axis);
    legend.bottom = heat.BottomText();
    legend.top = heat.TopText();
    legend.ticks = heat.Ticks();
    legend.scale = legend.bottom.isEmpty() ? QStringLiteral("aucune valeur")
                   : heat.Logarithmic()    ? QStringLiteral("échelle logarithmique")
                                           : QStringLiteral("échelle linéaire");
    legend.samples.push_back({NoValueFill(), true, QStringLiteral("sans valeur")});
    legend.rect = QRectF(heat.geometry());
    return legend;
}

// "226,85 °C": the temperature in degrees Celsius, as the states' window
// writes it.
QString CelsiusText(double kelvin)
{
    return QStringLiteral("%1 °C").arg(QString::number(kelvin - 273.15, 'f', 2).replace('.', ','));
}

// The legend of the states at the temperature of `states`: one sample per
// state, with the count of the elements in it.
TTableLegend StatesLegend(const TTemperatureDialog& states, const QButtonGroup& buttons)
{
    constexpr TPhase kPhases[] = {TPhase::Solid, TPhase::Liquid, TPhase::Gas, TPhase::Unknown};
    std::array<int, 4> counts{};
    for (QAbstractButton* b : buttons.buttons()) ++counts[static_cast<std::size_t>(states.Phase(buttons.id(b)))];
    TTableLegend legend;
    legend.caption = QStringLiteral("État à %1 K").arg(TTemperatureDialog::KelvinText(states.KelvinValue()));
    legend.scale = QStringLiteral("= ") + CelsiusText(states.KelvinValue());
    for (TPhase phase : kPhases) {
        QString name = PhaseName(phase);
        name[0] = name[0].toUpper();
        const int count = counts[static_cast<std::size_t>(phase)];
        legend.samples.push_back({PhaseFill(phase), phase == TPhase::Unknown,
                                  QStringLiteral("%1 : %2 élément%3")
                                      .arg(name)
                                      .arg(count)
                                      .arg(count > 1 ? QStringLiteral("s") : QString())});
    }
    return legend;
}

// The legend of the discoveries up to the year of `discovery`: one sample
// per class of centuries with the count of the elements known in it, then
// those not yet discovered (the ordinary face of the buttons, dimmed, as
// `face`) and those without a date. It stands in the free area above the
// transition metals (between the labels of groups 2 and 13, above those of
// groups 3 to 12), in two columns.
TTableLegend DiscoveryLegend(const TDiscoveryDialog& discovery, const QColor& face)
{
    TTableLegend legend;
    legend.caption = QStringLiteral("Découvertes jusqu'en %1").arg(YearText(discovery.Year()));
    legend.scale = KnownCountText(discovery.KnownCount());
    for (TEra era : kEras)
        legend.samples.push_back(
            {EraFill(era), false, QStringLiteral("%1 : %2").arg(EraName(era)).arg(discovery.KnownCount(era))});
    legend.samples.push_back(
        {NotYetDiscoveredFill(face), false, QStringLiteral("Pas encore découvert : %1").arg(discovery.NotYetCount())});
    legend.samples.push_back({NoValueFill(), true, QStringLiteral("Sans date : %1").arg(discovery.UndatedCount())});
    legend.columns = 2;
    legend.rect = QRectF(100, 8, 308, 110);
    return legend;
}

// The legend of the families or the blocks shown by `classes`: one sample
// per family (or block), with its count.
TTableLegend ClassesLegend(const TClassLegend& classes)
{
    TTableLegend legend;
    legend.caption = classes.Caption();
    legend.scale = classes.Note();
    for (const TClassSample& s : classes.Samples()) legend.samples.push_back({s.fill, false, s.text});
    for (int column = 0; column < TClassLegend::kColumns; ++column)
        legend.columnLefts.push_back(TClassLegend::ColumnLeft(column));
    legend.rect = QRectF(classes.geometry());
    return legend;
}

// Paints into a device opened by `painter`, on `area` (device coordinates).
void PaintOn(QPainter& painter, const TTablePicture& picture, const QRectF& area)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintTablePicture(painter, picture, area);
}

} // namespace

QString PlainTableTitle()
{
    return QStringLiteral("Tableau périodique des éléments");
}

TTablePicture TablePictureOf(const MainWindow& window, const QDate& date)
{
    TTablePicture picture;
    picture.date = date;
    picture.background = window.centralWidget()->palette().color(QPalette::Window);
    const QWidget* client = window.centralWidget();

    QRectF bounds;
    for (QAbstractButton* b : window.ElementButtonGroup().buttons()) {
        const auto* button = static_cast<const ElementButton*>(b);
        TTableBox box;
        box.z = window.ElementButtonGroup().id(b);
        box.symbol = button->text();
        box.rect = QRectF(button->geometry());
        if (button->HasFill()) {
            box.fill = button->Fill();
            box.text = button->FillText();
            box.hatched = button->Hatched();
        } else {
            box.fill = button->palette().color(QPalette::Button);
            box.text = button->palette().color(QPalette::ButtonText);
        }
        box.dimmed = button->Dimmed();
        bounds = bounds.united(box.rect);
        picture.boxes.push_back(box);
    }
    std::sort(picture.boxes.begin(), picture.boxes.end(),
              [](const TTableBox& a, const TTableBox& b) { return a.z < b.z; });
    // The period and group numbers: the labels that stand on the table
    // itself (the summary panel's and the legend's are their own children).
    for (const QLabel* l : client->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        picture.labels.push_back({l->text(), QRectF(l->geometry())});
        bounds = bounds.united(QRectF(l->geometry()));
    }

    // The title and the legend come from the view the window shows, as the
    // buttons' colours do: a heat map left under the states' view is not
    // shown, and is in neither.
    const TTableView view = window.ShownView();
    // The values on the tiles, as the window writes them.
    if (view.colours == TTableView::TColours::HeatMap && window.ValuesOnTiles())
        for (TTableBox& box : picture.boxes) box.value = view.heatMap->ValueText(box.z);
    switch (view.colours) {
    case TTableView::TColours::HeatMap:
        picture.legend = HeatLegend(*view.heatMap, window.HeatProperty());
        picture.title = picture.legend->caption + QStringLiteral(" — ") + picture.legend->scale;
        break;
    case TTableView::TColours::States:
        picture.legend = StatesLegend(*view.states, window.ElementButtonGroup());
        // The states' legend stands where the heat map's does.
        if (const auto* heat = client->findChild<const THeatMap*>(QStringLiteral("HeatLegend")))
            picture.legend->rect = QRectF(heat->geometry());
        picture.title = QStringLiteral("État de la matière à %1 K (%2)")
                            .arg(TTemperatureDialog::KelvinText(view.states->KelvinValue()),
                                 CelsiusText(view.states->KelvinValue()));
        break;
    case TTableView::TColours::Discovery: {
        const QAbstractButton* any = window.ElementButtonGroup().buttons().value(0);
        const QColor face = any ? any->palette().color(QPalette::Button) : QColor(Qt::gray);
        picture.legend = DiscoveryLegend(*view.discovery, face);
        picture.title = QStringLiteral("Découvertes : %1 en %2")
                            .arg(KnownCountText(view.discovery->KnownCount()), YearText(view.discovery->Year()));
        break;
    }
    case TTableView::TColours::Family:
    case TTableView::TColours::Block:
        picture.legend = ClassesLegend(*view.classes);
        picture.title = view.colours == TTableView::TColours::Family
                            ? QStringLiteral("Familles des éléments")
                            : QStringLiteral("Blocs des éléments (s, p, d, f)");
        picture.staircase = StaircaseLines(window.ElementButtonGroup(), view.classes->Classes());
        break;
    case TTableView::TColours::Normal: picture.title = PlainTableTitle(); break;
    }
    if (picture.legend) bounds = bounds.united(picture.legend->rect);
    // A selection by criteria: the others are dimmed, and the title says
    // which are kept and why.
    if (view.selection && view.selection->Active()) {
        const QString count = ElementCountText(static_cast<int>(view.selection->Elements().size()));
        picture.title += QStringLiteral(" — sélection de %1 : %2").arg(count, view.selection->Description());
    }

    // Everything is placed relative to the table's own corner.
    bounds.adjust(-kTableBorder, -kTableBorder, kTableBorder, kTableBorder);
    const QPointF origin = bounds.topLeft();
    for (TTableBox& box : picture.boxes) box.rect.translate(-origin);
    for (TTableLabel& label : picture.labels) label.rect.translate(-origin);
    if (picture.legend) picture.legend->rect.translate(-origin);
    for (QLineF& line : picture.staircase) line.translate(-origin);
    picture.tableSize = bounds.size();
    return picture;
}

QSizeF TablePictureSize(const TTablePicture& picture)
{
    return {picture.tableSize.width(), picture.tableSize.height() + TitleHeight(picture)};
}

void PaintTablePicture(QPainter& p, const TTablePicture& picture, const QRectF& target)
{
    const QSizeF size = TablePictureSize(picture);
    if (size.isEmpty() || target.isEmpty()) return;
    const double scale = std::min(target.width() / size.width(), target.height() / size.height());
    p.save();
    p.translate(target.left() + (target.width() - size.width() * scale) / 2,
                target.top() + (target.height() - size.height() * scale) / 2);
    p.scale(scale, scale);

    // The title line: the title on the left, wrapped when long, the date on
    // the right.
    const double titleHeight = TitleHeight(picture);
    p.setPen(Qt::black);
    p.setFont(TitleFont());
    p.drawText(QRectF(0, 0, size.width() - kDateRoom, titleHeight - 6),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, picture.title);
    p.setFont(SansFont(11));
    p.drawText(QRectF(0, 0, size.width(), kTitleHeight - 6), Qt::AlignRight | Qt::AlignVCenter,
               QLocale(QLocale::French, QLocale::France).toString(picture.date, QStringLiteral("d MMMM yyyy")));

    p.translate(0, titleHeight);
    p.fillRect(QRectF(QPointF(0, 0), picture.tableSize), picture.background);

    const QFont symbolFont = SansFont(11);
    for (const TTableBox& box : picture.boxes) {
        p.fillRect(box.rect, box.fill);
        if (box.hatched) p.fillRect(box.rect, QBrush(NoValueHatch(), Qt::BDiagPattern));
        if (box.dimmed) p.fillRect(box.rect, DimmedVeil());
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.rect.adjusted(0.4, 0.4, -0.4, -0.4));
        p.setPen(box.text);
        p.setFont(symbolFont);
        if (box.value.isEmpty()) {
            p.drawText(box.rect, Qt::AlignCenter, box.symbol);
            continue;
        }
        p.drawText(TileSymbolRect(box.rect), Qt::AlignCenter, box.symbol);
        const QRectF room = TileValueRect(box.rect);
        p.setFont(TileValueFont(box.value, room));
        p.drawText(room, Qt::AlignCenter, box.value);
    }
    PaintStaircase(p, picture.staircase);
    p.setPen(Qt::white);
    p.setFont(SansFont(13, true));
    for (const TTableLabel& label : picture.labels)
        p.drawText(label.rect.adjusted(0, 0, 8, 0), Qt::AlignLeft | Qt::AlignTop, label.text);
    if (picture.legend) PaintTableLegend(p, *picture.legend);
    p.restore();
}

QPageLayout TablePageLayout()
{
    return LandscapeA4();
}

bool PaintPdfPages(QIODevice& device, const QPageLayout& layout, int copies, const QString& title,
                   const std::function<void(QPainter&, const QRectF&)>& paint)
{
    QPdfWriter writer(&device);
    writer.setPageLayout(layout);
    writer.setResolution(600);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Vantrel"));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        if (copy > 0 && !writer.newPage()) return false;
        // The painter starts at the printable area's corner, inside the
        // margins.
        const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
        paint(painter, QRectF(0, 0, area.width(), area.height()));
    }
    return painter.end();
}

bool PaintTablePdf(const TTablePicture& picture, QIODevice& device, const QPageLayout& layout, int copies)
{
    return PaintPdfPages(device, layout, copies, picture.title,
                         [&](QPainter& painter, const QRectF& area) { PaintOn(painter, picture, area); });
}

QString WriteTablePdf(const TTablePicture& picture, const QString& path, const QPageLayout& layout, int copies)
{
    try {
        SaveWholeFile(path, [&](QIODevice& device) { return PaintTablePdf(picture, device, layout, copies); });
    } catch (const std::exception& e) {
        return ExceptionText(e);
    }
    return {};
}

QString ExportTablePicture(const TTablePicture& picture, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QSizeF size = TablePictureSize(picture);
    // Each kind is made in memory, then written whole by the one file
    // writer, so that a full disk never leaves a short file behind.
    std::function<bool(QIODevice&)> produce;
    if (suffix == QLatin1String("pdf")) {
        produce = [&](QIODevice& device) { return PaintTablePdf(picture, device, LandscapeA4(), 1); };
    } else if (suffix == QLatin1String("svg")) {
        produce = [&](QIODevice& device) {
            QSvgGenerator svg;
            svg.setOutputDevice(&device);
            svg.setSize(size.toSize());
            svg.setViewBox(QRectF(QPointF(0, 0), size));
            svg.setResolution(96);
            svg.setTitle(picture.title);
            svg.setDescription(QStringLiteral("Vantrel"));
            QPainter painter;
            if (!painter.begin(&svg)) return false;
            PaintOn(painter, picture, QRectF(QPointF(0, 0), size));
            return painter.end();
        };
    } else if (suffix == QLatin1String("png")) {
        produce = [&](QIODevice& device) {
            // Twice the picture's size, for print: 192 dots per inch.
            constexpr int kScale = 2;
            QImage image((size * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDotsPerMeterX(qRound(96.0 * kScale / 0.0254));
            image.setDotsPerMeterY(qRound(96.0 * kScale / 0.0254));
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                PaintOn(painter, picture, QRectF(QPointF(0, 0), size * kScale));
            }
            return image.save(&device, "PNG");
        };
    } else {
        return QStringLiteral("Le fichier « %1 » n'a pas un type connu : choisissez un nom en .pdf, .svg ou .png.")
            .arg(QFileInfo(path).fileName());
    }
    try {
        SaveWholeFile(path, produce);
    } catch (const std::exception& e) {
        return ExceptionText(e);
    }
    return {};
}
