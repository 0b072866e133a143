// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TableHandout.h"
#include "ui/ElementFamily.h"

#include "app/MainWindow.h"
#include "explore/DiscoveryView.h"
#include "explore/ElementButton.h"
#include "explore/HeatMap.h"
#include "explore/TemperatureView.h"
#include "metafile/SaveFile.h"
#include "ui/Fonts.h"
#include "ui/Selection.h"
#include "widgets/AnsiText.h"

#include <QButtonGroup>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The handout is laid out on a canvas of quarter points: a landscape A4
// page less its 10 mm margins (277 x 190 mm), so that every font has a whole
// pixel size and scales with the page.
constexpr double kUnit = 4; // canvas units per point
constexpr double Pt(double points)
{
    return points * kUnit;
}
constexpr double kCanvasWidth = Pt(277 / 25.4 * 72);
constexpr double kCanvasHeight = Pt(190 / 25.4 * 72);

// The bands above and left of the tiles: the title line, the group numbers,
// the period numbers.
constexpr double kTitleBand = Pt(30);
constexpr double kLabelBand = Pt(10);
constexpr double kPeriodBand = Pt(12);
// The gap between two tiles, and the gap (in rows) above the two rows of
// the lanthanides and the actinides.
constexpr double kTileGap = Pt(2);
constexpr double kRowsGap = 0.4;
constexpr int kColumns = 18;

const QColor kText(Qt::black);
const QColor kDimmedText(0x8C, 0x8C, 0x8C); // still legible, clearly behind
const QColor kDimmedEdge(0xB4, 0xB4, 0xB4);
const QColor kEdge(0x40, 0x40, 0x40);
const QColor kHatch(0x9A, 0x9A, 0x9A); // light, so that the texts over it read
const QColor kClassHatch(0x50, 0x50, 0x50);

struct TPlace {
    const char* symbol;
    int z, row, col;
};
constexpr TPlace kPlaces[] = {
#define ELEMENT(sym, z, row, col) {#sym, z, row, col},
#include "app/elements.def"
};

double ColumnPitch()
{
    return (kCanvasWidth - kPeriodBand) / kColumns;
}
double RowPitch()
{
    return (kCanvasHeight - kTitleBand - kLabelBand) / (9 + kRowsGap);
}

// The tile at table row `row` and column `col`, on the canvas.
QRectF TileRect(int row, int col)
{
    const double rows = row <= 7 ? row - 1 : row - 1 + kRowsGap;
    return {kPeriodBand + (col - 1) * ColumnPitch(), kTitleBand + kLabelBand + rows * RowPitch(),
            ColumnPitch() - kTileGap, RowPitch() - kTileGap};
}

// The sRGB colour of CIE lightness `lightness` (L*, 0 to 100), hue angle
// `hue` (degrees) and chroma `chroma` (CIE LCh, D65 white): the lightness
// decides the grey it becomes, the hue and chroma only tint it.
QColor ColourOfLightness(double lightness, double hue = 0, double chroma = 0)
{
    const double radians = hue * 3.14159265358979 / 180;
    const double fy = (lightness + 16) / 116;
    const double fx = fy + chroma * std::cos(radians) / 500;
    const double fz = fy - chroma * std::sin(radians) / 200;
    auto inverse = [](double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
    const double x = 0.95047 * inverse(fx);
    const double y = inverse(fy);
    const double z = 1.08883 * inverse(fz);
    auto encode = [](double v) {
        v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        return std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255);
    };
    return {encode(3.2406 * x - 1.5372 * y - 0.4986 * z), encode(-0.9689 * x + 1.8758 * y + 0.0415 * z),
            encode(0.0557 * x - 0.2040 * y + 1.0570 * z)};
}

// The fills of the states, tinted as the window's (blue, orange, white) but
// told apart by their lightness: solid the darkest (L* 66), liquid between
// (L* 83), gas white, each about 48 grey levels from the next; an unknown
// state is white and hatched. Black text reads on all of them (contrast
// above 7:1).
QColor PhaseTint(TPhase phase)
{
    switch (phase) {
    case TPhase::Solid: return ColourOfLightness(66, 250, 20);
    case TPhase::Liquid: return ColourOfLightness(83, 60, 30);
    case TPhase::Gas:
    case TPhase::Unknown: break;
    }
    return Qt::white;
}

// The fill of class `index` of `count` in a view of classes, tinted with
// the window's hue `hue` but told apart by lightness alone: from L* 96 down
// to L* 58 in even steps (black text keeps a contrast above 5:1). Classes
// with no order (the families) past five share five lightness levels, the
// second half hatched and lighter (L* 96 to 74, where the lines still
// show), so that two classes alike in hatching differ by about ten grey
// levels or more; ordered classes (the centuries) keep one level each, the
// first the darkest as in the window.
struct TClassFill {
    QColor fill;
    bool hatched = false;
};
TClassFill ClassFill(int index, int count, bool ordered, double hue)
{
    const int levels = ordered || count <= 5 ? std::max(1, count) : (count + 1) / 2;
    const int level = ordered ? count - 1 - index : index % levels;
    const bool hatched = !ordered && index >= levels;
    // The hatched ones stay light (down to L* 74), where their lines show.
    const double darkest = hatched ? 74 : 58;
    const double lightness = levels == 1 ? 90 : 96 - (96 - darkest) * level / (levels - 1);
    return {ColourOfLightness(lightness, hue, 18), hatched};
}

// How one tile or legend sample is drawn.
struct TLook {
    QColor fill = Qt::white;
    bool hatched = false;
    // The hatching of a class is darker than that of "no value": it is
    // over a tint and must survive the copy as well as the tint.
    QColor hatch = kHatch;
    bool dimmed = false;
    bool selected = false; // inside a selection in force: a heavier edge
};

// The handout's fill of sample `index` of the picture's legend.
TClassFill ClassFillOf(const TTableHandout& handout, int index)
{
    const std::vector<TLegendSample>& samples = handout.picture.legend->samples;
    const double hue = samples[static_cast<std::size_t>(index)].fill.toHsv().hueF() * 360;
    const int count = handout.classCount > 0 ? handout.classCount : static_cast<int>(samples.size());
    return ClassFill(index, count, handout.colours == TTableHandout::TColours::OrderedClasses, std::max(0.0, hue));
}

TLook LookOf(const TTableHandout& handout, const THandoutTile& tile)
{
    TLook look;
    look.dimmed = tile.dimmed;
    look.selected = handout.selection && !tile.dimmed;
    if (tile.dimmed) return look; // white, its text grey
    switch (handout.colours) {
    case TTableHandout::TColours::HeatMap:
        if (tile.place)
            look.fill = HandoutScaleColour(*tile.place);
        else
            look.hatched = true;
        break;
    case TTableHandout::TColours::States:
        look.fill = PhaseTint(tile.phase.value_or(TPhase::Unknown));
        look.hatched = tile.phase.value_or(TPhase::Unknown) == TPhase::Unknown;
        break;
    case TTableHandout::TColours::Classes:
    case TTableHandout::TColours::OrderedClasses:
        if (tile.sample && handout.picture.legend) {
            const TClassFill f = ClassFillOf(handout, *tile.sample);
            look.fill = f.fill;
            look.hatched = f.hatched;
            look.hatch = kClassHatch;
        } else {
            look.hatched = true; // a class the legend does not name: no value
        }
        break;
    case TTableHandout::TColours::Normal: break;
    }
    return look;
}

// Diagonal lines across `r`, 4 pt apart: a hatching that survives a
// photocopier, drawn as lines rather than as a device-sized pattern.
void Hatch(QPainter& p, const QRectF& r, const QColor& colour = kHatch)
{
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(QPen(colour, Pt(0.5)));
    for (double k = -r.height(); k < r.width(); k += Pt(4))
        p.drawLine(QPointF(r.left() + k, r.bottom()), QPointF(r.left() + k + r.height(), r.top()));
    p.restore();
}

void PaintSwatch(QPainter& p, const QRectF& r, const TLook& look)
{
    p.fillRect(r, look.fill);
    if (look.hatched && look.hatch == kClassHatch) {
        // A class's dark hatching fills the top right corner only, clear of
        // the symbol, the name and the mass, which stay easy to read.
        p.save();
        QPainterPath corner;
        corner.moveTo(r.right() - 0.45 * r.width(), r.top());
        corner.lineTo(r.right(), r.top());
        corner.lineTo(r.right(), r.top() + 0.45 * r.height());
        corner.closeSubpath();
        p.setClipPath(corner, Qt::IntersectClip);
        Hatch(p, r, look.hatch);
        p.restore();
    } else if (look.hatched) {
        Hatch(p, r, look.hatch);
    }
    const double edge = look.selected ? Pt(1.6) : Pt(0.5);
    p.setPen(QPen(look.dimmed ? kDimmedEdge : kEdge, edge));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2));
}

// Writes `text` in `r` with `font`, made smaller when it would not fit the
// width.
void DrawFitted(QPainter& p, const QRectF& r, int flags, const QString& text, QFont font)
{
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > r.width() && width > 0)
        font.setPixelSize(std::max(8, static_cast<int>(std::floor(font.pixelSize() * r.width() / width))));
    p.setFont(font);
    p.drawText(r, flags, text);
}

// A tile: the number top left, the symbol, the name and the mass below.
void PaintTile(QPainter& p, const QRectF& r, const TLook& look, const QString& number, const QString& symbol,
               const QString& name, const QString& mass, const QString& value = {})
{
    PaintSwatch(p, r, look);
    p.setPen(look.dimmed ? kDimmedText : kText);
    const double w = r.width();
    const double h = r.height();
    DrawFitted(p, QRectF(r.left() + Pt(2.5), r.top() + Pt(1.5), w * 0.5, h * 0.18), Qt::AlignLeft | Qt::AlignTop,
               number, SansFont(static_cast<int>(Pt(7))));
    // A heat map's value takes a fifth line, in bold, under the mass: the
    // symbol gives up the room it needs.
    const bool withValue = !value.isEmpty();
    const double symbolTop = withValue ? 0.17 : 0.2;
    const double symbolHeight = withValue ? 0.27 : 0.36;
    const double line = withValue ? 0.17 : 0.19;
    const double nameTop = symbolTop + symbolHeight + 0.01;
    DrawFitted(p, QRectF(r.left() + Pt(1.5), r.top() + h * symbolTop, w - Pt(3), h * symbolHeight), Qt::AlignCenter,
               symbol, SansFont(static_cast<int>(Pt(withValue ? 12 : 15)), true));
    DrawFitted(p, QRectF(r.left() + Pt(1.5), r.top() + h * nameTop, w - Pt(3), h * line), Qt::AlignCenter, name,
               SansFont(static_cast<int>(Pt(6.5))));
    DrawFitted(p, QRectF(r.left() + Pt(1.5), r.top() + h * (nameTop + line + 0.01), w - Pt(3), h * line),
               Qt::AlignCenter, mass, SansFont(static_cast<int>(Pt(6.5))));
    if (withValue)
        DrawFitted(p, QRectF(r.left() + Pt(1.5), r.top() + h * (nameTop + 2 * line + 0.02), w - Pt(3), h * line),
                   Qt::AlignCenter, value, SansFont(static_cast<int>(Pt(6.5)), true));
}

// The group numbers over the top tile of each column, the period numbers
// left of the rows.
void PaintNumbers(QPainter& p)
{
    std::array<int, kColumns + 1> top{};
    top.fill(99);
    for (const TPlace& e : kPlaces)
        if (e.row <= 7) top[static_cast<std::size_t>(e.col)] = std::min(top[static_cast<std::size_t>(e.col)], e.row);
    p.setPen(kText);
    p.setFont(SansFont(static_cast<int>(Pt(7))));
    for (int col = 1; col <= kColumns; ++col) {
        const QRectF tile = TileRect(top[static_cast<std::size_t>(col)], col);
        p.drawText(QRectF(tile.left(), tile.top() - kLabelBand, tile.width(), kLabelBand),
                   Qt::AlignHCenter | Qt::AlignBottom, QString::number(col));
    }
    for (int row = 1; row <= 7; ++row) {
        const QRectF tile = TileRect(row, 1);
        p.drawText(QRectF(0, tile.top(), kPeriodBand - Pt(2), tile.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(row));
    }
}

// The fill the handout gives to a sample of the window's legend, found by
// the window's colour.
TLook SampleLook(const TTableHandout& handout, std::size_t index, const TLegendSample& sample)
{
    TLook look;
    if ((handout.colours == TTableHandout::TColours::Classes ||
         handout.colours == TTableHandout::TColours::OrderedClasses) &&
        !sample.hatched) {
        if (handout.classCount > 0 && static_cast<int>(index) >= handout.classCount) {
            // Past the classes: the elements the view dims ("pas encore
            // découvert"), white with grey text as on the tiles.
            look.dimmed = true;
            return look;
        }
        const TClassFill f = ClassFillOf(handout, static_cast<int>(index));
        look.fill = f.fill;
        look.hatched = f.hatched;
        look.hatch = kClassHatch;
        return look;
    }
    for (TPhase phase : {TPhase::Solid, TPhase::Liquid, TPhase::Gas})
        if (!sample.hatched && sample.fill == PhaseFill(phase)) look.fill = PhaseTint(phase);
    look.hatched = sample.hatched;
    return look;
}

// The legend, in the free space over the transition metals: a key tile that
// says what each line of a tile is, then the legend of the view.
void PaintLegend(QPainter& p, const TTableHandout& handout)
{
    const QRectF first = TileRect(1, 3);
    const QRectF last = TileRect(3, 12);
    const QRectF area(first.left(), first.top(), last.right() - first.left(),
                      TileRect(4, 3).top() - kLabelBand - Pt(4) - first.top());

    const QRectF key(area.left(), area.top(), first.width(), first.height());
    PaintTile(p, key, TLook{}, QStringLiteral("Z"), QStringLiteral("X"), QStringLiteral("Nom"), QStringLiteral("M"));
    const QFont small = SansFont(static_cast<int>(Pt(7)));
    p.setPen(kText);
    const double h = key.height();
    const QString keyTexts[] = {QStringLiteral("numéro atomique"), QStringLiteral("symbole"), QStringLiteral("nom"),
                                QStringLiteral("masse atomique (g/mol)")};
    const double keyLines[] = {0.09, 0.38, 0.66, 0.86};
    for (int i = 0; i < 4; ++i)
        DrawFitted(p, QRectF(key.right() + Pt(4), key.top() + h * keyLines[i] - Pt(5), Pt(88), Pt(10)),
                   Qt::AlignLeft | Qt::AlignVCenter, keyTexts[i], small);

    const double left = key.right() + Pt(100);
    const double width = area.right() - left;
    double y = area.top();
    const QFont text = SansFont(static_cast<int>(Pt(8)));
    auto line = [&](const QString& s, const QFont& font) {
        DrawFitted(p, QRectF(left, y, width, Pt(11)), Qt::AlignLeft | Qt::AlignVCenter, s, font);
        y += Pt(12);
    };
    // The samples run down the free area and, when they are more than it
    // holds (the ten families), on in a second column.
    double column = left;
    double columnWidth = width;
    double columnTop = y;
    auto sample = [&](const TLook& look, const QString& s, const QString& inside = {}) {
        if (y + Pt(15) > area.bottom() && column == left) {
            columnWidth = width / 2;
            column = left + columnWidth;
            y = columnTop;
        }
        const QRectF swatch(column, y + Pt(1), Pt(24), Pt(11));
        PaintSwatch(p, swatch, look);
        if (!inside.isEmpty()) {
            p.setPen(look.dimmed ? kDimmedText : kText);
            DrawFitted(p, swatch, Qt::AlignCenter, inside, text);
        }
        p.setPen(kText);
        DrawFitted(p, QRectF(swatch.right() + Pt(5), y, columnWidth - Pt(29), Pt(13)), Qt::AlignLeft | Qt::AlignVCenter,
                   s, text);
        y += Pt(15);
    };

    if (const auto& legend = handout.picture.legend) {
        line(legend->caption, SansFont(static_cast<int>(Pt(9.5)), true));
        line(legend->scale, text);
        if (!legend->bottom.isEmpty()) {
            const QRectF bar(left, y + Pt(2), std::min(width, Pt(240)), Pt(12));
            QLinearGradient ramp(bar.topLeft(), bar.topRight());
            for (int i = 0; i <= 16; ++i) ramp.setColorAt(i / 16.0, HandoutScaleColour(i / 16.0));
            p.fillRect(bar, ramp);
            p.setPen(QPen(kEdge, Pt(0.5)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(bar);
            p.setPen(kText);
            p.setFont(text);
            const QRectF ends(bar.left(), bar.bottom() + Pt(1), bar.width(), Pt(11));
            if (legend->ticks.empty()) {
                p.drawText(ends, Qt::AlignLeft | Qt::AlignVCenter, legend->bottom);
                p.drawText(ends, Qt::AlignRight | Qt::AlignVCenter, legend->top);
            } else {
                // The window's ticks at the same places on the handout's bar.
                const QFontMetricsF metrics(text);
                std::vector<double> centres, widths;
                p.setPen(QPen(kText, Pt(0.5)));
                for (const auto& [position, tick] : legend->ticks) {
                    const double x = bar.left() + position * bar.width();
                    p.drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + Pt(2)));
                    centres.push_back(x);
                    widths.push_back(metrics.horizontalAdvance(tick) + 1);
                }
                const std::vector<double> lefts = PlaceTickTexts(centres, widths, bar.left(), bar.right(), Pt(3));
                for (std::size_t i = 0; i < legend->ticks.size(); ++i)
                    p.drawText(QRectF(lefts[i], ends.top() + Pt(1), widths[i], ends.height()), Qt::AlignCenter,
                               legend->ticks[i].second);
            }
            y = ends.bottom() + Pt(3);
        }
        columnTop = y;
        for (std::size_t i = 0; i < legend->samples.size(); ++i)
            sample(SampleLook(handout, i, legend->samples[i]), legend->samples[i].text);
    }
    if (handout.selection) {
        TLook in;
        in.selected = true;
        TLook out;
        out.dimmed = true;
        sample(in, QStringLiteral("dans la sélection"), QStringLiteral("X"));
        sample(out, QStringLiteral("hors de la sélection"), QStringLiteral("X"));
    }
}

// The title line: the title on the left, over two lines and smaller when it
// is long, the date on the right.
void PaintTitle(QPainter& p, const TTablePicture& picture)
{
    const double dateRoom = Pt(110);
    const QRectF title(0, 0, kCanvasWidth - dateRoom, kTitleBand - Pt(4));
    QFont font = SansFont(static_cast<int>(Pt(13)), true);
    while (font.pixelSize() > Pt(7) &&
           QFontMetricsF(font).boundingRect(title, Qt::AlignLeft | Qt::TextWordWrap, picture.title).height() >
               title.height())
        font.setPixelSize(font.pixelSize() - 2);
    p.setPen(kText);
    p.setFont(font);
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, picture.title);
    p.setFont(SansFont(static_cast<int>(Pt(9))));
    p.drawText(QRectF(0, 0, kCanvasWidth, kTitleBand - Pt(4)), Qt::AlignRight | Qt::AlignVCenter,
               QLocale(QLocale::French, QLocale::France).toString(picture.date, QStringLiteral("d MMMM yyyy")));
}

// The scale and offset that put the canvas into `target`, centred.
QTransform CanvasToTarget(const QRectF& target)
{
    const double scale = std::min(target.width() / kCanvasWidth, target.height() / kCanvasHeight);
    QTransform t;
    t.translate(target.left() + (target.width() - kCanvasWidth * scale) / 2,
                target.top() + (target.height() - kCanvasHeight * scale) / 2);
    t.scale(scale, scale);
    return t;
}

} // namespace

QColor HandoutScaleColour(double t)
{
    // Lightness falls evenly from L* 97 (near white) to L* 55 (on which
    // black text keeps a contrast above 5:1); the hue turns from a pale
    // yellow through green to blue at a constant, moderate chroma, which
    // tints the ramp on a colour printer and leaves a grey copy of it in
    // order.
    t = std::clamp(t, 0.0, 1.0);
    return ColourOfLightness(97 - 42 * t, 95 + 155 * t, 28);
}

// The index of the legend's sample whose fill is that of element z's box
// in `picture` (hatched samples stand for "no value" and count for none).
static std::optional<int> SampleOfBox(const TTablePicture& picture, int z)
{
    if (!picture.legend) return std::nullopt;
    for (const TTableBox& box : picture.boxes) {
        if (box.z != z || box.hatched) continue;
        const std::vector<TLegendSample>& samples = picture.legend->samples;
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (!samples[i].hatched && samples[i].fill == box.fill) return static_cast<int>(i);
    }
    return std::nullopt;
}

// The heat map's value written on element z's box in `picture`.
static QString ValueOfBox(const TTablePicture& picture, int z)
{
    for (const TTableBox& box : picture.boxes)
        if (box.z == z) return box.value;
    return {};
}

TTableHandout TableHandoutOf(MainWindow& window, TTablePicture picture)
{
    TTableHandout handout;
    handout.picture = std::move(picture);
    const TTableView view = window.ShownView();
    handout.selection = view.selection && view.selection->Active();
    const TElementModel& model = window.ElementData().Model();
    for (const TPlace& e : kPlaces) {
        THandoutTile tile;
        tile.z = e.z;
        tile.row = e.row;
        tile.col = e.col;
        tile.symbol = QString::fromLatin1(e.symbol);
        tile.name = model.Text(e.z, "_NOM");
        tile.mass = model.Text(e.z, "_M__AT");
        switch (view.colours) {
        case TTableView::TColours::HeatMap:
            handout.colours = TTableHandout::TColours::HeatMap;
            tile.place = view.heatMap->Position(e.z);
            break;
        case TTableView::TColours::States:
            handout.colours = TTableHandout::TColours::States;
            tile.phase = view.states->Phase(e.z);
            break;
        case TTableView::TColours::Discovery:
        case TTableView::TColours::Family:
        case TTableView::TColours::Block:
            handout.colours = view.colours == TTableView::TColours::Discovery ? TTableHandout::TColours::OrderedClasses
                                                                              : TTableHandout::TColours::Classes;
            tile.sample = SampleOfBox(handout.picture, e.z);
            // The discoveries' legend lists the centuries first, then the
            // elements not yet discovered (dimmed) and those without a date.
            if (view.colours == TTableView::TColours::Discovery) handout.classCount = static_cast<int>(kEras.size());
            break;
        case TTableView::TColours::Normal: break;
        }
        tile.value = ValueOfBox(handout.picture, e.z);
        if (const auto* button = static_cast<const ElementButton*>(window.ElementButtonGroup().button(e.z)))
            tile.dimmed = button->Dimmed();
        handout.tiles.push_back(tile);
    }
    std::sort(handout.tiles.begin(), handout.tiles.end(),
              [](const THandoutTile& a, const THandoutTile& b) { return a.z < b.z; });
    return handout;
}

std::vector<QRectF> HandoutTileRects(const QRectF& target)
{
    const QTransform t = CanvasToTarget(target);
    std::vector<QRectF> rects(std::size(kPlaces));
    for (const TPlace& e : kPlaces) rects[static_cast<std::size_t>(e.z - 1)] = t.mapRect(TileRect(e.row, e.col));
    return rects;
}

void PaintTableHandout(QPainter& p, const TTableHandout& handout, const QRectF& target)
{
    if (target.isEmpty()) return;
    p.save();
    p.fillRect(target, Qt::white);
    p.setTransform(CanvasToTarget(target), true);
    PaintTitle(p, handout.picture);
    PaintNumbers(p);
    for (const THandoutTile& tile : handout.tiles)
        PaintTile(p, TileRect(tile.row, tile.col), LookOf(handout, tile), QString::number(tile.z), tile.symbol,
                  tile.name, tile.mass, tile.value);
    PaintLegend(p, handout);
    if (!handout.picture.staircase.empty()) {
        // The staircase between the metals and the non-metals, as the view
        // draws it: along the left and lower edges of its cells, in the
        // middle of the gaps, black and thick enough for any copy.
        std::vector<QLineF> lines;
        for (const THandoutTile& tile : handout.tiles) {
            if (!IsStaircaseCell(tile.row, tile.col)) continue;
            const QRectF r =
                TileRect(tile.row, tile.col).adjusted(-kTileGap / 2, -kTileGap / 2, kTileGap / 2, kTileGap / 2);
            lines.emplace_back(r.topLeft(), r.bottomLeft());
            lines.emplace_back(r.bottomLeft(), r.bottomRight());
        }
        p.setPen(QPen(kText, Pt(1.8), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    p.restore();
}

bool PaintHandoutPdf(const TTableHandout& handout, QIODevice& device, const QPageLayout& layout, int copies)
{
    return PaintPdfPages(device, layout, copies, handout.picture.title,
                         [&](QPainter& painter, const QRectF& area) { PaintTableHandout(painter, handout, area); });
}

QString WriteHandoutPdf(const TTableHandout& handout, const QString& path, const QPageLayout& layout, int copies)
{
    try {
        SaveWholeFile(path, [&](QIODevice& device) { return PaintHandoutPdf(handout, device, layout, copies); });
    } catch (const std::exception& e) {
        return ExceptionText(e);
    }
    return {};
}
