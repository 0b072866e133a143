// SPDX-License-Identifier: GPL-3.0-or-later
// A horizontal header with two-line titles. A title "upper|lower" shows its
// upper line above its lower line; neighbouring titles with the same upper
// line share one upper cell spanning them. Titles are labels unless the view
// sorts by them.
#pragma once

#include <QHeaderView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

/// Horizontal header whose titles may hold two lines separated by "|".
///
/// The upper line of a title is its text up to the first "|", the lower line
/// the rest (further "|" belong to the lower line). Neighbouring visible
/// sections, in visual order, whose titles both hold a "|" and whose upper
/// lines are equal (exact comparison) share one upper cell. A title without
/// "|" fills the whole height. The shared cells are worked out when painting,
/// from the current visual order and sizes, so moving or resizing sections
/// keeps them right. Clicking a title does nothing (no sorting, no
/// selection) unless the view makes the sections clickable to sort by them;
/// a sort indicator, when shown, is drawn in the sorted column's own cell:
/// its lower line, or its whole height for a one-line title.
class TMultiTitleHeader : public QHeaderView {
    Q_OBJECT
public:
    /// The two lines of a title.
    struct TitleParts {
        QString upper;      ///< text up to the first "|" (the whole title without "|")
        QString lower;      ///< text after the first "|"
        bool split = false; ///< the title holds a "|"
    };

    explicit TMultiTitleHeader(QWidget* parent = nullptr);

    /// Splits a title at its first "|".
    static TitleParts SplitTitle(const QString& title);

    /// The shared upper cells of titles laid side by side: for each position,
    /// the first and last position of the upper cell it belongs to, or
    /// {-1, -1} for a full-height title. No cell crosses the boundary before
    /// position `breakAt` (0: no boundary).
    static QList<QPair<int, int>> TitleRuns(const QStringList& titles, int breakAt = 0);

    /// Sections at visual positions below `count` are frozen at the left edge
    /// by the view: no shared upper cell crosses that boundary, and an upper
    /// text to the right of it is kept clear of the frozen part.
    void SetFrozenCount(int count);
    int FrozenCount() const { return frozenCount_; }

    /// The visual positions of the first and last section of the upper cell
    /// that `logicalIndex` belongs to, or {-1, -1} when its title has no "|"
    /// or the section is hidden.
    QPair<int, int> UpperRun(int logicalIndex) const;
    /// The whole upper cell of `logicalIndex` in viewport coordinates (empty
    /// for a full-height title).
    QRect UpperCellRect(int logicalIndex) const;
    /// The part of the upper cell where its text is drawn: the cell less what
    /// lies outside the viewport or under the frozen sections.
    QRect UpperTextRect(int logicalIndex) const;

    /// Height of one title line: the font's line height plus padding.
    int LineHeight() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    using TitleAt = std::function<QString(int)>;
    static QPair<int, int> RunAt(int pos, int count, int breakAt, const TitleAt& titleAt);
    QString TitleOf(int logicalIndex) const;
    int FrozenWidth() const;
    void DrawCell(QPainter* painter, int logicalIndex, const QRect& cell, const QRect& clip, const QRect& textArea,
                  const QString& text, Qt::Alignment alignment, bool sortArrow = false) const;

    int frozenCount_ = 0;
    mutable int paintedOffset_ = 0;
};
