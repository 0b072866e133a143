// SPDX-License-Identifier: GPL-3.0-or-later
// The heat map of the periodic-table window: the element buttons coloured by
// one numeric property on a sequential colour scale, and the legend that
// names the property and shows the scale.
#pragma once

#include "ui/Density.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QDialog;
class QLabel;
class QPainter;
class ElementButton;

/// A tick of the legend's colour bar: its place on the bar (0 = bottom of
/// the scale, 1 = top) and the value written under it.
using THeatTick = std::pair<double, QString>;

/// The colour at place `t` of the heat map's scale (0 = bottom, 1 = top; a
/// value outside is clamped): the upper part of the viridis sequence, from
/// blue-green through green to yellow, perceptually uniform, lightness
/// rising with `t`; its darkest colour still stands out from the window's
/// navy (a contrast above 3:1).
QColor HeatColour(double t);

/// The relative luminance of `colour` (0 black, 1 white), as the contrast
/// ratios of text on a background are computed.
double RelativeLuminance(const QColor& colour);

/// Black or white, whichever contrasts more with `fill`.
QColor ReadableTextOn(const QColor& fill);

/// The fill of a button whose element has no value for the property shown:
/// light grey, hatched in a darker grey.
QColor NoValueFill();
QColor NoValueHatch();

/// Where a tile of `tile` writes its symbol and its value when it shows
/// both: the symbol in the upper part, the value in the strip under it.
QRectF TileSymbolRect(const QRectF& tile);
QRectF TileValueRect(const QRectF& tile);
/// The font a tile's value `text` is written in inside `room`
/// (TileValueRect): the sans-serif font at 9 px, or smaller as far as the
/// text needs to fit the room's width and height whole.
QFont TileValueFont(const QString& text, const QRectF& room);

/// The left edges of tick texts of widths `widths`, each centred on its
/// place in `centres` (in increasing order) as far as the texts stay `gap`
/// apart from each other and inside `left` to `right`; texts wider together
/// than that span keep their order and spread from `left`.
std::vector<double> PlaceTickTexts(const std::vector<double>& centres, const std::vector<double>& widths, double left,
                                   double right, double gap);

/// Paints `button` in its heat map fill: the fill (hatched or not), a thin
/// edge, the symbol centred in the fill's text colour, pressed or not; with
/// a value text (ElementButton::ValueText), the symbol above and the value
/// under it, in the same colour.
void PaintHeatButton(QPainter& painter, const ElementButton& button);

/// The chooser of the heat map's property: a modal dialog (hidden at first,
/// owned by `parent`) that lists the properties the catalogue offers to the
/// heat map (the 27 chart properties, in the selector's order) with their
/// axis captions. Its choice is its own: the charts' axis choice and the
/// property selector's pick are not touched.
QDialog* CreateHeatPropertyChooser(QWidget* parent);
/// The entry of the heat map's property list (PropertiesOf(TPropertyPlace::
/// HeatMap)) highlighted in `chooser` (0 to 26), or -1 when none is.
int ChosenHeatProperty(const QDialog& chooser);

/// The heat map's scale for one property, and its legend. The legend is a
/// fixed-size widget (166 x 90 px) that names the property (its axis caption,
/// with its unit), says whether the scale is linear or logarithmic, and shows
/// the colour bar between the smallest and the largest value, the "no value"
/// sample, and where values of 0 or less stand on a logarithmic scale.
class THeatMap : public QWidget {
    Q_OBJECT
public:
    explicit THeatMap(QWidget* parent = nullptr);

    /// Builds the scale from `values`, the property's values (value z - 1
    /// is element z's): the numbers place the elements, the texts are
    /// shown. A value without a number has no place. The scale is
    /// logarithmic when no value is negative and the positive values span
    /// more than three decades (log10 of the largest over the smallest
    /// positive value above 3); otherwise it is linear from the smallest to
    /// the largest value. `note`, when given, follows the caption in the
    /// title's tooltip.
    void SetValues(const QString& caption, const std::vector<TShownValue>& values, const QString& note = {});
    /// The same from cells as stored, read as numbers with a decimal comma
    /// and shown as they are (ShownValues of a column other than the
    /// density).
    void SetProperty(const QString& caption, const std::vector<std::string>& cells, const QString& note = {});

    bool Logarithmic() const { return logarithmic_; }
    /// The place of element `z` on the scale, from 0 to 1, or nothing when
    /// the element has no value (or `z` is out of range).
    std::optional<double> Position(int z) const;
    /// The fill of element `z`'s button, or nothing when it has no value.
    std::optional<QColor> Colour(int z) const;
    /// Fills every button of `buttons` (element buttons, ids: atomic
    /// numbers) with its element's colour, or the "no value" look, and
    /// tells screen readers the value in each button's description; with
    /// `values`, each button also writes its element's value (ValueText).
    void ColourButtons(const QButtonGroup& buttons, bool values = false) const;
    /// Gives the ordinary look back to every button of `buttons`.
    static void ClearButtons(const QButtonGroup& buttons);
    /// The texts of the bottom and the top of the scale, as shown.
    QString BottomText() const { return bottomText_; }
    QString TopText() const { return topText_; }
    /// The ticks written under the colour bar, bottom to top: five evenly
    /// spaced ones on a linear scale (the ends included); on a logarithmic
    /// one five powers of ten inside the range when it holds five, else
    /// five of its 1-2-5 steps, each placed by its logarithm. Empty when no
    /// value has a place.
    const std::vector<THeatTick>& Ticks() const { return ticks_; }
    /// The value of element `z` as shown (a gas's density with its unit,
    /// "0,08 g/L"), or an empty text when it has none.
    QString ValueText(int z) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect BarRect() const;
    QRect NoValueRect() const;
    void UpdateTexts(const QString& caption, bool anyValue, bool anyNonPositive);
    void UpdateTicks();

    std::vector<std::optional<double>> values_;
    std::vector<QString> texts_; // the values as shown
    QString caption_;
    double low_ = 0;  // the bottom and the top of the scale (their
    double high_ = 0; // base-10 logarithms on a logarithmic scale)
    bool logarithmic_ = false;
    QString bottomText_;
    QString topText_;
    std::vector<THeatTick> ticks_;

    QLabel* title_ = nullptr;
    QLabel* scale_ = nullptr;
    QLabel* bottom_ = nullptr;
    QLabel* top_ = nullptr;
    QLabel* noValue_ = nullptr;
    QLabel* nonPositive_ = nullptr;
};
