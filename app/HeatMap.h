// SPDX-License-Identifier: GPL-3.0-or-later
// The heat map of the periodic-table window: the element buttons coloured by
// one numeric property on a sequential colour scale, and the legend that
// names the property and shows the scale.
#pragma once

#include "ui/Density.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QDialog;
class QLabel;
class QPainter;
class ElementButton;

/// The colour at place `t` of the heat map's scale (0 = bottom, 1 = top; a
/// value outside is clamped): the viridis sequence, from dark violet through
/// blue and green to yellow, perceptually uniform, lightness rising with `t`.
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

/// Paints `button` in its heat map fill: the fill (hatched or not), a thin
/// edge, the symbol centred in the fill's text colour, pressed or not.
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
    /// tells screen readers the value in each button's description.
    void ColourButtons(const QButtonGroup& buttons) const;
    /// Gives the ordinary look back to every button of `buttons`.
    static void ClearButtons(const QButtonGroup& buttons);
    /// The texts of the bottom and the top of the scale, as shown.
    QString BottomText() const { return bottomText_; }
    QString TopText() const { return topText_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect BarRect() const;
    QRect NoValueRect() const;
    void UpdateTexts(const QString& caption, bool anyValue, bool anyNonPositive);

    std::vector<std::optional<double>> values_;
    std::vector<QString> texts_;   // the values as shown
    QString caption_;
    double low_ = 0;    // the bottom and the top of the scale (their
    double high_ = 0;   // base-10 logarithms on a logarithmic scale)
    bool logarithmic_ = false;
    QString bottomText_;
    QString topText_;

    QLabel* title_ = nullptr;
    QLabel* scale_ = nullptr;
    QLabel* bottom_ = nullptr;
    QLabel* top_ = nullptr;
    QLabel* noValue_ = nullptr;
    QLabel* nonPositive_ = nullptr;
};
