// SPDX-License-Identifier: GPL-3.0-or-later
#include "explore/ClassView.h"

#include "explore/ElementButton.h"
#include "explore/HeatMap.h"
#include "ui/Fonts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPainter>

#include <array>

namespace {

// ColorBrewer "Set3" (Cynthia A. Brewer, colorbrewer2.org): pastel colours
// made to be told apart, dark text reading well on each.
constexpr std::array<QRgb, kFamilyCount> kFamilyColours = {
    0xfb8072, // métaux alcalins: salmon
    0xfdb462, // métaux alcalino-terreux: orange
    0x80b1d3, // métaux de transition: blue
    0xbc80bd, // lanthanides: purple
    0xfccde5, // actinides: pink
    0xd9d9d9, // métaux pauvres: grey
    0xb3de69, // métalloïdes: green
    0xffed6f, // non-métaux: yellow
    0x8dd3c7, // halogènes: teal
    0xbebada, // gaz nobles: lavender
};
// Indexed by the numeric value of TBlock, so the order here must follow the enumerators. The four
// values also appear in kFamilyColours, which causes no clash because the legend and the buttons
// show one kind of class at a time.
constexpr std::array<QRgb, kBlockCount> kBlockColours = {0xfb8072, 0xffed6f, 0x80b1d3, 0xb3de69};

// The legend's places, in its own coordinates.
// The first column holds the longer names ("métaux alcalino-terreux").
constexpr int kLegendWidth = 295;
// Leaves 295 - 170 = 125 px for the second column; SampleRect, ColumnLeft and paintEvent all rely
// on this split.
constexpr int kFirstColumnWidth = 170;
constexpr int kLineHeight = 15;
// Two text lines of 15 px, the title and the note, and 1 px more.
constexpr int kSamplesTop = 31;

// Rounds up, so that an odd last sample still gets a row: 10 samples give (10 + 1) / 2 = 5 rows, 4
// give 2, none give 0.
int Rows(std::size_t samples)
{
    return static_cast<int>((samples + TClassLegend::kColumns - 1) / TClassLegend::kColumns);
}

// Samples run down the first column, then down the second. Sample 7 of 10 has 5 rows to a column,
// so it lands in column 1, row 2, at x = 170 and y = 31 + 30 + 1 = 62. The minimum of one row
// keeps the divisions below from dividing by zero.
QRect SampleRect(std::size_t i, std::size_t count)
{
    const int rows = std::max(1, Rows(count));
    const int column = static_cast<int>(i) / rows;
    const int row = static_cast<int>(i) % rows;
    return {column * kFirstColumnWidth, kSamplesTop + row * kLineHeight + 1, 22, 11};
}

} // namespace

// The index is not checked: `family` must be one of the kFamilyCount enumerators. fromRgb ignores
// the alpha byte, so the table's plain 0xRRGGBB values come out opaque.
QColor FamilyColour(TFamily family)
{
    return QColor::fromRgb(kFamilyColours[static_cast<std::size_t>(family)]);
}

QColor BlockColour(TBlock block)
{
    return QColor::fromRgb(kBlockColours[static_cast<std::size_t>(block)]);
}

// Reads the buttons' geometry as it is at the time of the call, so it has to run after they are
// laid out and again whenever they move. An element without a button is skipped.
std::vector<QLineF> StaircaseLines(const QButtonGroup& buttons, const std::vector<TElementClass>& classes)
{
    std::vector<QLineF> lines;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        if (!IsStaircaseCell(classes[i].row, classes[i].column)) continue;
        const QAbstractButton* button = buttons.button(static_cast<int>(i) + 1);
        if (!button) continue;
        // The buttons stand 2 px apart: the line runs in the middle of the
        // gap, from one corner of the step to the next.
        const QRectF r = QRectF(button->geometry()).adjusted(-1, -1, 1, 1);
        // A button at (10, 20) of 40 by 40 gives the rectangle from (9, 19) to (51, 61): a left
        // edge at x = 9 and a bottom edge at y = 61, meeting at the corner.
        lines.emplace_back(r.topLeft(), r.bottomLeft());
        lines.emplace_back(r.bottomLeft(), r.bottomRight());
    }
    return lines;
}

void PaintStaircase(QPainter& painter, const std::vector<QLineF>& lines, double scale)
{
    if (lines.empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole white pass comes before the black one; drawn line by line, a white border would
    // cut across its black neighbour. Widths 5 and 3 leave 1 px of white on each side. The edges
    // are separate lines, so it is the square caps, reaching half a width past each end, that fill
    // the corners.
    painter.setPen(QPen(Qt::white, 5 * scale, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    painter.setPen(QPen(Qt::black, 3 * scale, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    painter.restore();
}

TClassLegend::TClassLegend(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kLegendWidth, kSamplesTop);
    setAccessibleName(QStringLiteral("Légende des couleurs"));
}

int TClassLegend::ColumnLeft(int column)
{
    return column * kFirstColumnWidth;
}

QString TClassLegend::Caption() const
{
    return kind_ == TClassKind::Family ? QStringLiteral("Familles") : QStringLiteral("Blocs");
}

QString TClassLegend::Note() const
{
    return QStringLiteral("trait épais : limite métaux / non-métaux");
}

// Counts the elements of each class, then builds one sample per class in enumerator order, with
// zero counts kept. Elements that have no family (or block) are counted nowhere. The buttons are
// not touched: ColourButtons has to be called afterwards to bring them in line.
void TClassLegend::SetClasses(TClassKind kind, std::vector<TElementClass> classes)
{
    kind_ = kind;
    classes_ = std::move(classes);
    const int kinds = kind == TClassKind::Family ? kFamilyCount : kBlockCount;
    std::vector<int> counts(static_cast<std::size_t>(kinds), 0);
    for (const TElementClass& c : classes_) {
        if (kind == TClassKind::Family && c.family) ++counts[static_cast<std::size_t>(*c.family)];
        if (kind == TClassKind::Block && c.block) ++counts[static_cast<std::size_t>(*c.block)];
    }
    samples_.clear();
    QStringList spoken;
    for (int k = 0; k < kinds; ++k) {
        const int count = counts[static_cast<std::size_t>(k)];
        TClassSample s;
        s.count = count;
        if (kind == TClassKind::Family) {
            s.fill = FamilyColour(static_cast<TFamily>(k));
            s.text = QStringLiteral("%1 : %2").arg(FamilyName(static_cast<TFamily>(k))).arg(count);
        } else {
            s.fill = BlockColour(static_cast<TBlock>(k));
            s.text = QStringLiteral("bloc %1 : %2").arg(BlockName(static_cast<TBlock>(k))).arg(count);
        }
        spoken << s.text;
        samples_.push_back(s);
    }
    // The height follows the number of rows: 31 + 5 * 15 = 106 px for ten families, 31 + 2 * 15 =
    // 61 px for four blocks.
    setFixedSize(kLegendWidth, kSamplesTop + Rows(samples_.size()) * kLineHeight);
    setAccessibleDescription(Caption() + QStringLiteral(", ") + Note() + QStringLiteral(", ") +
                             spoken.join(QStringLiteral(", ")));
    update();
}

// Uses the kind and classes kept by the last SetClasses; before that call the list is empty and
// every button gets its ordinary look. Each button of the group must be an ElementButton, since
// the cast is not checked.
void TClassLegend::ColourButtons(const QButtonGroup& buttons) const
{
    for (QAbstractButton* b : buttons.buttons()) {
        auto* button = static_cast<ElementButton*>(b);
        // An id below 1 becomes a huge unsigned index here, so the bounds test on the next line
        // also catches it and yields an empty class.
        const std::size_t i = static_cast<std::size_t>(buttons.id(b) - 1);
        const TElementClass c = i < classes_.size() ? classes_[i] : TElementClass{};
        QColor fill;
        QString description;
        if (kind_ == TClassKind::Family && c.family) {
            fill = FamilyColour(*c.family);
            description = QStringLiteral("Famille : ") + FamilyName(*c.family);
        } else if (kind_ == TClassKind::Block && c.block) {
            fill = BlockColour(*c.block);
            description = QStringLiteral("Bloc ") + BlockName(*c.block);
        }
        // A default QColor is invalid, which marks an element without a class. Clearing matters
        // when the kind changes: the button may still carry the colour of the previous one.
        if (fill.isValid())
            button->SetFill(fill, ReadableTextOn(fill), false);
        else
            button->ClearFill();
        button->setAccessibleDescription(description);
    }
}

void TClassLegend::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::white);
    p.setFont(SansFont(11, true));
    p.drawText(QRect(0, 0, width(), kLineHeight - 1), Qt::AlignLeft | Qt::AlignVCenter, Caption());
    p.setFont(SansFont(11));
    p.drawText(QRect(0, 15, width(), kLineHeight - 1), Qt::AlignLeft | Qt::AlignVCenter, Note());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const QRect sample = SampleRect(i, samples_.size());
        p.fillRect(sample, samples_[i].fill);
        p.setPen(Qt::white);
        // A 1 px pen draws the right and bottom edges one pixel outside the rectangle, hence the
        // smaller one that keeps the frame on the filled area.
        p.drawRect(sample.adjusted(0, 0, -1, -1));
        const int columnWidth = sample.left() == 0 ? kFirstColumnWidth : width() - kFirstColumnWidth;
        // The text starts 26 px into the column (22 for the sample, then a gap) and takes
        // columnWidth - 27, so it stops just short of the column's end: 143 px in the first
        // column, 98 in the second.
        p.drawText(QRect(sample.right() + 5, sample.top() - 2, columnWidth - 27, kLineHeight - 1),
                   Qt::AlignLeft | Qt::AlignVCenter, samples_[i].text);
    }
}

TStaircaseLayer::TStaircaseLayer(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TStaircaseLayer::SetLines(std::vector<QLineF> lines)
{
    lines_ = std::move(lines);
    update();
}

// The lines are drawn without any shift, so this widget's origin must coincide with that of the
// buttons' parent.
void TStaircaseLayer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintStaircase(p, lines_);
}
