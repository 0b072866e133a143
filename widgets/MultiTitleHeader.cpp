// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/MultiTitleHeader.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>
#include <vector>

namespace {

// Space between a title's text and the edges of its cell.
constexpr int kTextMargin = 3;
// Space above and below a line of title text.
constexpr int kLinePadding = 2;

} // namespace

TMultiTitleHeader::TMultiTitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Titles are labels: a click neither sorts nor selects nor highlights.
    setSectionsClickable(false);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setStretchLastSection(false);
    setMinimumSectionSize(4);
    // A shared upper cell depends on the neighbours' positions: after a move
    // or a resize every cell may have changed.
    connect(this, &QHeaderView::sectionMoved, this, [this] { viewport()->update(); });
    connect(this, &QHeaderView::sectionResized, this, [this] { viewport()->update(); });
}

TMultiTitleHeader::TitleParts TMultiTitleHeader::SplitTitle(const QString& title)
{
    const qsizetype bar = title.indexOf(QLatin1Char('|'));
    if (bar < 0) return {title, QString(), false};
    return {title.left(bar), title.mid(bar + 1), true};
}

QPair<int, int> TMultiTitleHeader::RunAt(int pos, int count, int breakAt, const TitleAt& titleAt)
{
    const TitleParts own = SplitTitle(titleAt(pos));
    if (!own.split) return {-1, -1};
    // A run stays on its side of the frozen boundary.
    const bool frozenSide = breakAt > 0 && pos < breakAt;
    const int lowest = frozenSide || breakAt <= 0 ? 0 : breakAt;
    const int highest = frozenSide ? breakAt - 1 : count - 1;
    auto joins = [&](int p) {
        const TitleParts other = SplitTitle(titleAt(p));
        return other.split && other.upper == own.upper;
    };
    int first = pos;
    while (first > lowest && joins(first - 1)) --first;
    int last = pos;
    while (last < highest && joins(last + 1)) ++last;
    return {first, last};
}

QList<QPair<int, int>> TMultiTitleHeader::TitleRuns(const QStringList& titles, int breakAt)
{
    QList<QPair<int, int>> runs;
    const int count = static_cast<int>(titles.size());
    const TitleAt titleAt = [&titles](int p) { return titles.at(p); };
    for (int pos = 0; pos < count; ++pos) runs.append(RunAt(pos, count, breakAt, titleAt));
    return runs;
}

void TMultiTitleHeader::SetFrozenCount(int count)
{
    count = qMax(0, count);
    if (count == frozenCount_) return;
    frozenCount_ = count;
    viewport()->update();
}

QString TMultiTitleHeader::TitleOf(int logicalIndex) const
{
    if (!model()) return {};
    return model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
}

QPair<int, int> TMultiTitleHeader::UpperRun(int logicalIndex) const
{
    if (logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex)) return {-1, -1};
    // The visible sections in visual order: hidden ones do not separate
    // their neighbours.
    std::vector<int> visible;
    visible.reserve(static_cast<std::size_t>(count()));
    int pos = -1;
    int breakAt = 0;
    for (int v = 0; v < count(); ++v) {
        const int logical = this->logicalIndex(v);
        if (isSectionHidden(logical)) continue;
        if (logical == logicalIndex) pos = static_cast<int>(visible.size());
        if (v < frozenCount_) ++breakAt;
        visible.push_back(logical);
    }
    if (pos < 0) return {-1, -1};
    const QPair<int, int> run = RunAt(pos, static_cast<int>(visible.size()), breakAt,
                                      [&](int p) { return TitleOf(visible[static_cast<std::size_t>(p)]); });
    if (run.first < 0) return run;
    return {visualIndex(visible[static_cast<std::size_t>(run.first)]),
            visualIndex(visible[static_cast<std::size_t>(run.second)])};
}

QRect TMultiTitleHeader::UpperCellRect(int logicalIndex) const
{
    const QPair<int, int> run = UpperRun(logicalIndex);
    if (run.first < 0) return {};
    const int first = this->logicalIndex(run.first);
    const int last = this->logicalIndex(run.second);
    const int left = sectionViewportPosition(first);
    const int right = sectionViewportPosition(last) + sectionSize(last);
    return QRect(left, 0, right - left, viewport()->height() / 2);
}

int TMultiTitleHeader::FrozenWidth() const
{
    int width = 0;
    for (int v = 0; v < qMin(frozenCount_, count()); ++v) {
        const int logical = logicalIndex(v);
        if (!isSectionHidden(logical)) width += sectionSize(logical);
    }
    return width;
}

QRect TMultiTitleHeader::UpperTextRect(int logicalIndex) const
{
    const QRect cell = UpperCellRect(logicalIndex);
    if (cell.isEmpty()) return {};
    const bool behindFrozen = UpperRun(logicalIndex).first >= frozenCount_;
    const int left = behindFrozen ? FrozenWidth() : 0;
    const QRect shown(left, cell.top(), qMax(0, viewport()->width() - left), cell.height());
    return cell.intersected(shown);
}

int TMultiTitleHeader::LineHeight() const
{
    return fontMetrics().height() + 2 * kLinePadding;
}

QSize TMultiTitleHeader::sizeHint() const
{
    // Always two lines, whatever the titles, so that the height does not
    // jump when the first title with a "|" comes. Nothing is measured: the
    // widths are the columns' own.
    return {length(), 2 * LineHeight()};
}

QSize TMultiTitleHeader::sectionSizeFromContents(int logicalIndex) const
{
    return {sectionSize(logicalIndex), 2 * LineHeight()};
}

void TMultiTitleHeader::paintEvent(QPaintEvent* event)
{
    // Scrolling shifts the painted pixels and repaints only the uncovered
    // strip; an upper text kept within the visible part must move too.
    if (offset() != paintedOffset_) {
        paintedOffset_ = offset();
        if (!event->rect().contains(viewport()->rect())) viewport()->update();
    }
    QHeaderView::paintEvent(event);
}

void TMultiTitleHeader::DrawCell(QPainter* painter, int logicalIndex, const QRect& cell, const QRect& clip,
                                 const QRect& textArea, const QString& text, Qt::Alignment alignment,
                                 bool sortArrow) const
{
    painter->save();
    painter->setClipRect(clip, Qt::IntersectClip);
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = cell;
    option.section = logicalIndex;
    option.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.position = QStyleOptionHeader::Middle;
    option.selectedPosition = QStyleOptionHeader::NotAdjacent;
    option.sortIndicator = QStyleOptionHeader::None;
    // Qt's convention, as its own headers draw it: ascending shows the
    // "down" indicator.
    if (sortArrow)
        option.sortIndicator =
            sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
    option.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    QRect textRoom = textArea;
    if (sortArrow) {
        // A small arrow at the right edge, half a title line high, so that
        // it stays clear of the text in the narrowest column; the text ends
        // before it.
        const int size = std::max(6, LineHeight() / 2);
        QStyleOptionHeader arrow = option;
        arrow.rect = QRect(cell.right() - kTextMargin - size + 1, cell.center().y() - size / 2, size, size);
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
        textRoom.setRight(std::min(textRoom.right(), arrow.rect.left() + kTextMargin - 1));
    }
    if (!text.isEmpty()) {
        const QRect area = textRoom.adjusted(kTextMargin, 0, -kTextMargin, 0);
        painter->setClipRect(area.intersected(clip), Qt::IntersectClip);
        style()->drawItemText(painter, area, int(alignment), option.palette, isEnabled(), text, QPalette::ButtonText);
    }
    painter->restore();
}

void TMultiTitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid()) return;
    const TitleParts parts = SplitTitle(TitleOf(logicalIndex));
    const bool sorted = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
    if (!parts.split) {
        DrawCell(painter, logicalIndex, rect, rect, rect, parts.upper, Qt::AlignLeft | Qt::AlignVCenter, sorted);
        return;
    }
    // The upper cell is drawn whole by each of its sections, each clipped to
    // its own width: together they show one cell, also when only some of
    // them are repainted.
    const int upperHeight = rect.height() / 2;
    QRect upper = UpperCellRect(logicalIndex);
    upper.setTop(rect.top());
    upper.setHeight(upperHeight);
    QRect text = UpperTextRect(logicalIndex);
    text.setTop(rect.top());
    text.setHeight(upperHeight);
    const QRect upperClip(rect.left(), rect.top(), rect.width(), upperHeight);
    DrawCell(painter, logicalIndex, upper, upperClip, text, parts.upper, Qt::AlignCenter);
    const QRect lower(rect.left(), rect.top() + upperHeight, rect.width(), rect.height() - upperHeight);
    DrawCell(painter, logicalIndex, lower, lower, lower, parts.lower, Qt::AlignLeft | Qt::AlignVCenter, sorted);
}
