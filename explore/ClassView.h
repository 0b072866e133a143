// SPDX-License-Identifier: GPL-3.0-or-later
// The table coloured by family or by block: one colour per family (or
// block) with its legend and counts, and the staircase line between the
// metals and the non-metals drawn over the buttons.
#pragma once

#include "ui/ElementFamily.h"

#include <QColor>
#include <QLineF>
#include <QString>
#include <QWidget>

#include <vector>

class QButtonGroup;
class QLabel;

enum class TClassKind { Family, Block };

/// The fill of a family's and of a block's buttons: light colours of a
/// qualitative palette (ColorBrewer's "Set3"), each read with black text
/// and each apart from the others and from the navy background.
QColor FamilyColour(TFamily family);
QColor BlockColour(TBlock block);

/// The staircase between the metals and the non-metals, as lines in the
/// coordinates of the buttons' parent: the left and bottom edges of each
/// staircase cell (IsStaircaseCell), drawn in the gaps between buttons.
/// `classes` gives each element's place (entry z - 1 for button id z).
std::vector<QLineF> StaircaseLines(const QButtonGroup& buttons, const std::vector<TElementClass>& classes);

/// Draws `lines` as the staircase: thick and dark with a light border, seen
/// on the navy and on the light fills alike.
class QPainter;
void PaintStaircase(QPainter& painter, const std::vector<QLineF>& lines, double scale = 1);

/// One line of the legend: the fill, and the name with its count
/// ("halogènes : 5").
struct TClassSample {
    QColor fill;
    QString text;
    int count = 0;
};

/// The legend of the families or the blocks shown, and what colours the
/// buttons. A fixed-size widget that the mouse passes through: a title, a
/// line that explains the staircase, then the samples in two columns.
class TClassLegend : public QWidget {
    Q_OBJECT
public:
    explicit TClassLegend(QWidget* parent = nullptr);

    /// Takes the classes of the elements (entry z - 1 is element z's) and
    /// lists the families or the blocks with their counts.
    void SetClasses(TClassKind kind, std::vector<TElementClass> classes);
    TClassKind Kind() const { return kind_; }
    const std::vector<TElementClass>& Classes() const { return classes_; }
    /// "Familles" or "Blocs", and the line under it.
    QString Caption() const;
    QString Note() const;
    /// One sample per family (or block), in the legend's order.
    const std::vector<TClassSample>& Samples() const { return samples_; }
    /// The samples are laid out in this many columns.
    static constexpr int kColumns = 2;
    /// The left edge of each column after the first, in the legend's
    /// coordinates.
    static int ColumnLeft(int column);

    /// Fills every button with its element's colour (the ordinary look for
    /// an element the data does not place) and names its family or block
    /// in the button's description.
    void ColourButtons(const QButtonGroup& buttons) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TClassKind kind_ = TClassKind::Family;
    std::vector<TElementClass> classes_;
    std::vector<TClassSample> samples_;
};

/// A transparent layer over the whole table that draws the staircase line
/// over the buttons; the mouse passes through it.
class TStaircaseLayer : public QWidget {
    Q_OBJECT
public:
    explicit TStaircaseLayer(QWidget* parent = nullptr);
    void SetLines(std::vector<QLineF> lines);
    const std::vector<QLineF>& Lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QLineF> lines_;
};
