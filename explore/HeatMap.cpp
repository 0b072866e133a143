// SPDX-License-Identifier: GPL-3.0-or-later
#include "explore/HeatMap.h"

#include "explore/ElementButton.h"
#include "ui/Fonts.h"
#include "ui/PropertyCatalogue.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// The viridis colour map sampled at 17 evenly spaced places (0, 1/16, ...,
// 1). Interpolated in RGB without rounding, its luminance still rises
// strictly from one end to the other, so the order of the colours is the
// order of the values to any eye, and in grey print too.
constexpr std::array<QRgb, 17> kViridis = {
    0x440154, 0x48186a, 0x472d7b, 0x424086, 0x3b528b, 0x33638d, 0x2c728e, 0x26828e, 0x21918c,
    0x1fa088, 0x28ae80, 0x3fbc73, 0x5ec962, 0x84d44b, 0xaddc30, 0xd8e219, 0xfde725,
};
// The heat map uses viridis from this place up: its darker violet and blue
// start is hardly told from the window's navy (1,05:1 at the bottom); from
// the blue-green here on, every colour stands out from the navy by more
// than 3:1, and black or white text on it by more than 4,5:1.
constexpr double kViridisStart = 0.42;

// The legend's places, in its own coordinates.
constexpr int kLegendWidth = 166;
constexpr int kLegendHeight = 90;
constexpr int kLineHeight = 13;

double Channel(QRgb from, QRgb to, int shift, double f)
{
    const double a = (from >> shift) & 0xFF;
    const double b = (to >> shift) & 0xFF;
    return (a + (b - a) * f) / 255.0;
}

double Linearised(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// A scale is logarithmic above this many decades (powers of ten) between
// the smallest and the largest positive value.
constexpr double kLogDecades = 3;
// Exactly three decades (0,12 to 120,00) stays linear however the quotient
// rounds: the logarithms are off by some 1e-15, while values stored with
// two decimals that span more than three decades do so by far more (0,12
// to 120,01: 3,00004 decades).
constexpr double kDecadeTolerance = 1e-9;

// Gives `target` the keyboard focus each time the window it watches is
// shown, whatever had the focus when that window last closed.
class TFocusOnShow : public QObject {
public:
    TFocusOnShow(QWidget* target, QObject* parent) : QObject(parent), target_(target) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) target_->setFocus();
        return false;
    }

private:
    QWidget* target_;
};

// `value` written with a decimal comma and `decimals` decimals ("0", not
// "-0", for a value that rounds to nothing).
QString TickText(double value, int decimals)
{
    decimals = std::max(0, decimals);
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The five of `candidates` spread most evenly, the first and the last kept
// (all of them when there are not five).
template <typename T>
std::vector<T> FiveOf(const std::vector<T>& candidates)
{
    if (candidates.size() <= 5) return candidates;
    std::vector<T> chosen;
    for (std::size_t k = 0; k < 5; ++k)
        chosen.push_back(candidates[static_cast<std::size_t>(
            std::lround(static_cast<double>(k) * static_cast<double>(candidates.size() - 1) / 4))]);
    return chosen;
}

} // namespace

QColor HeatColour(double t)
{
    if (!(t > 0)) t = 0; // also a NaN
    if (t > 1) t = 1;
    const double x = (kViridisStart + (1 - kViridisStart) * t) * (kViridis.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(x), kViridis.size() - 2);
    const double f = x - static_cast<double>(i);
    return QColor::fromRgbF(static_cast<float>(Channel(kViridis[i], kViridis[i + 1], 16, f)),
                            static_cast<float>(Channel(kViridis[i], kViridis[i + 1], 8, f)),
                            static_cast<float>(Channel(kViridis[i], kViridis[i + 1], 0, f)));
}

double RelativeLuminance(const QColor& colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * Linearised(c.redF()) + 0.7152 * Linearised(c.greenF()) + 0.0722 * Linearised(c.blueF());
}

QColor ReadableTextOn(const QColor& fill)
{
    // Contrast ratios (L1 + 0.05) / (L2 + 0.05) against white and black.
    const double l = RelativeLuminance(fill);
    return 1.05 / (l + 0.05) >= (l + 0.05) / 0.05 ? QColor(Qt::white) : QColor(Qt::black);
}

QColor NoValueFill()
{
    return QColor(0xC8, 0xC8, 0xC8);
}

QColor NoValueHatch()
{
    return QColor(0x80, 0x80, 0x80);
}

std::vector<double> PlaceTickTexts(const std::vector<double>& centres, const std::vector<double>& widths, double left,
                                   double right, double gap)
{
    const std::size_t n = std::min(centres.size(), widths.size());
    std::vector<double> lefts(n);
    // From the right end back, each text pushed left of the next one; then
    // from the left end on, each pushed right of the one before.
    double limit = right;
    for (std::size_t i = n; i-- > 0;) {
        lefts[i] = std::min(centres[i] - widths[i] / 2, limit - widths[i]);
        limit = lefts[i] - gap;
    }
    double start = left;
    for (std::size_t i = 0; i < n; ++i) {
        lefts[i] = std::max(lefts[i], start);
        start = lefts[i] + widths[i] + gap;
    }
    return lefts;
}

QRectF TileSymbolRect(const QRectF& tile)
{
    return {tile.left(), tile.top() + 1, tile.width(), tile.height() * 0.58 - 1};
}

QRectF TileValueRect(const QRectF& tile)
{
    const double top = tile.top() + tile.height() * 0.58;
    return {tile.left() + 1.5, top, tile.width() - 3, tile.bottom() - 1.5 - top};
}

QFont TileValueFont(const QString& text, const QRectF& room)
{
    // Measured with the metrics of the font as drawn: the advance of the
    // whole text and the font's full height (ascent and descent). The
    // first size tried is the one the width at 9 px points to, since the
    // advance shrinks about in proportion; smaller ones follow until the
    // text fits.
    constexpr int kLargest = 9;
    QFont font = SansFont(kLargest);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    int size = kLargest;
    if (width > room.width() && width > 0)
        size = std::clamp(static_cast<int>(kLargest * room.width() / width), 1, kLargest);
    for (; size > 1; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height() + 0.01) break;
    }
    font.setPixelSize(size);
    return font;
}

void PaintHeatButton(QPainter& painter, const ElementButton& button)
{
    const QRect r = button.rect();
    painter.fillRect(r, button.Fill());
    if (button.Hatched()) painter.fillRect(r, QBrush(NoValueHatch(), Qt::BDiagPattern));
    // A thin edge, light while the button is held down.
    painter.setPen(button.isDown() ? QColor(Qt::white) : QColor(0, 0, 0, 140));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(button.FillText());
    painter.setFont(button.font());
    const QRect at = button.isDown() ? r.translated(1, 1) : r;
    if (button.ValueText().isEmpty()) {
        painter.drawText(at, Qt::AlignCenter, button.text());
        return;
    }
    painter.drawText(TileSymbolRect(at), Qt::AlignCenter, button.text());
    painter.setFont(button.ValueFont());
    painter.drawText(TileValueRect(at), Qt::AlignCenter, button.ValueText());
}

QDialog* CreateHeatPropertyChooser(QWidget* parent)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("HeatChooser"));
    dialog->setWindowTitle(QStringLiteral("Couleurs selon une propriété"));
    dialog->setModal(true);

    auto* list = new QListWidget(dialog);
    list->setObjectName(QStringLiteral("HeatChooserList"));
    list->setAccessibleName(QStringLiteral("Propriétés"));
    for (const TProperty* p : PropertiesOf(TPropertyPlace::HeatMap)) {
        // The selector's entries carry stray double blanks; the axis
        // caption names the unit.
        const QString text =
            QString::fromUtf8(p->chartText).simplified() + QStringLiteral(" — ") + QString::fromUtf8(p->axis);
        new QListWidgetItem(text, list);
    }
    list->setCurrentRow(0);
    // Every row is one line in one font: the list may take the first row's
    // size for all. Otherwise each showing lays out all 27 texts again only
    // to measure them, which made the chooser slower to draw than a plain
    // list of shorter texts. The rows still span the whole list, which is
    // never narrower than the longest text (its minimum width, below).
    list->setUniformItemSizes(true);

    // Buttons of our own texts: the standard ones would look up their icons
    // in the icon theme, which costs more than the rest of the dialog.
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Annuler"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, dialog, &QDialog::accept);

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + 24);
    dialog->resize(dialog->sizeHint().width(), 440);
    // The keyboard starts in the list; Enter there confirms its current row.
    dialog->installEventFilter(new TFocusOnShow(list, dialog));
    return dialog;
}

int ChosenHeatProperty(const QDialog& chooser)
{
    const auto* list = chooser.findChild<QListWidget*>(QStringLiteral("HeatChooserList"));
    const int row = list ? list->currentRow() : -1;
    return row >= 0 && row < static_cast<int>(PropertiesOf(TPropertyPlace::HeatMap).size()) ? row : -1;
}

THeatMap::THeatMap(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kLegendWidth, kLegendHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto label = [this](int y, int x = 0, int width = kLegendWidth, bool bold = false) {
        auto* l = new QLabel(this);
        l->setFont(SansFont(11, bold));
        l->setGeometry(x, y, width, kLineHeight + 1);
        return l;
    };
    title_ = label(0, 0, kLegendWidth, true);
    scale_ = label(15);
    bottom_ = label(BarRect().bottom() + 3, 0, kLegendWidth / 2);
    top_ = label(BarRect().bottom() + 3, kLegendWidth / 2, kLegendWidth / 2);
    top_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    noValue_ = label(NoValueRect().top() - 1, NoValueRect().right() + 5, kLegendWidth - NoValueRect().right() - 5);
    noValue_->setText(QStringLiteral("sans valeur"));
    nonPositive_ = label(NoValueRect().bottom() + 3);
    nonPositive_->setText(QStringLiteral("0 et moins : bas de l'échelle"));
}

QRect THeatMap::BarRect() const
{
    return {0, 31, kLegendWidth, 12};
}

QRect THeatMap::NoValueRect() const
{
    return {0, 61, 22, 11};
}

void THeatMap::SetProperty(const QString& caption, const std::vector<std::string>& cells, const QString& note)
{
    SetValues(caption, ShownValues({}, cells, {}), note);
}

void THeatMap::SetValues(const QString& caption, const std::vector<TShownValue>& values, const QString& note)
{
    values_.assign(values.size(), std::nullopt);
    texts_.clear();
    for (const TShownValue& value : values) texts_.push_back(value.text);
    caption_ = caption;
    bool anyNegative = false;
    bool anyNonPositive = false;
    std::optional<std::size_t> lowest, highest, lowestPositive;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i].number) continue;
        const double v = *values[i].number;
        values_[i] = v;
        anyNegative = anyNegative || v < 0;
        anyNonPositive = anyNonPositive || v <= 0;
        if (!lowest || v < *values_[*lowest]) lowest = i;
        if (!highest || v > *values_[*highest]) highest = i;
        if (v > 0 && (!lowestPositive || v < *values_[*lowestPositive])) lowestPositive = i;
    }

    // A logarithmic scale when the largest value is more than a thousand
    // times the smallest positive one (more than three decades: log10 of
    // their ratio above 3), the same rule for every property: 0,07 to 63,05
    // (2,95 decades) is linear, 0,07 to 630,50 (3,95) logarithmic. A
    // quantity that can be negative (an electron affinity, an abundance
    // given as a logarithm already) keeps a linear scale, since a negative
    // value has no place on a logarithmic one.
    logarithmic_ =
        !anyNegative && lowestPositive &&
        std::log10(*values_[*highest]) - std::log10(*values_[*lowestPositive]) > kLogDecades + kDecadeTolerance;
    const std::optional<std::size_t> bottom = logarithmic_ ? lowestPositive : lowest;
    if (bottom) {
        low_ = logarithmic_ ? std::log10(*values_[*bottom]) : *values_[*bottom];
        high_ = logarithmic_ ? std::log10(*values_[*highest]) : *values_[*highest];
        bottomText_ = texts_[*bottom];
        topText_ = texts_[*highest];
    } else {
        low_ = high_ = 0;
        bottomText_.clear();
        topText_.clear();
    }
    UpdateTexts(caption, bottom.has_value(), logarithmic_ && anyNonPositive);
    UpdateTicks();
    if (!note.isEmpty()) title_->setToolTip(caption + QLatin1Char('\n') + note);
    update();
}

void THeatMap::UpdateTicks()
{
    ticks_.clear();
    if (bottomText_.isEmpty()) return;
    if (high_ <= low_) {
        // One value for all, in the middle of the bar.
        ticks_.emplace_back(0.5, bottomText_);
        return;
    }
    if (!logarithmic_) {
        // The ends and three places between, with as many decimals as a
        // quarter of the range needs to tell them apart (two at most, as
        // the values are stored): none for a step of 951,49, one for 0,5.
        const double step = (high_ - low_) / 4;
        const int decimals = std::clamp(-static_cast<int>(std::floor(std::log10(step))), 0, kDecimalPlaces);
        for (int k = 0; k <= 4; ++k) ticks_.emplace_back(k / 4.0, TickText(low_ + k * step, decimals));
        return;
    }
    // The 1-2-5 steps of each decade inside the range (low_ and high_ are
    // logarithms here), and the powers of ten among them.
    struct TStep {
        double log;
        int mantissa, exponent;
    };
    std::vector<TStep> steps, powers;
    constexpr double kTolerance = 1e-9;
    for (int e = static_cast<int>(std::floor(low_)); e <= static_cast<int>(std::ceil(high_)); ++e) {
        for (int m : {1, 2, 5}) {
            const double l = e + std::log10(m);
            if (l < low_ - kTolerance || l > high_ + kTolerance) continue;
            steps.push_back({l, m, e});
            if (m == 1) powers.push_back(steps.back());
        }
    }
    for (const TStep& s : FiveOf(powers.size() >= 5 ? powers : steps)) {
        const double value = s.mantissa * std::pow(10.0, s.exponent);
        ticks_.emplace_back(std::clamp((s.log - low_) / (high_ - low_), 0.0, 1.0), TickText(value, -s.exponent));
    }
}

QString THeatMap::ValueText(int z) const
{
    if (z < 1 || z > static_cast<int>(values_.size()) || !values_[z - 1]) return {};
    return texts_[static_cast<std::size_t>(z - 1)];
}

std::optional<double> THeatMap::Position(int z) const
{
    if (z < 1 || z > static_cast<int>(values_.size()) || !values_[z - 1]) return std::nullopt;
    const double v = *values_[z - 1];
    // On a logarithmic scale a value of 0 or less takes the bottom colour:
    // the stored cells have two decimals, so a 0,00 (an insulator's
    // conductivity) is a quantity too small to be written, below the
    // smallest value that is.
    if (logarithmic_ && v <= 0) return 0.0;
    const double x = logarithmic_ ? std::log10(v) : v;
    if (high_ <= low_) return 0.5; // one value for all: the middle colour
    return std::clamp((x - low_) / (high_ - low_), 0.0, 1.0);
}

std::optional<QColor> THeatMap::Colour(int z) const
{
    const std::optional<double> t = Position(z);
    if (!t) return std::nullopt;
    return HeatColour(*t);
}

void THeatMap::ColourButtons(const QButtonGroup& buttons, bool values) const
{
    for (QAbstractButton* b : buttons.buttons()) {
        auto* button = static_cast<ElementButton*>(b);
        const int z = buttons.id(b);
        const std::optional<QColor> fill = Colour(z);
        if (fill)
            button->SetFill(*fill, ReadableTextOn(*fill), false);
        else
            button->SetFill(NoValueFill(), Qt::black, true);
        button->SetValueText(values ? ValueText(z) : QString());
        button->setAccessibleDescription(
            caption_ + QStringLiteral(" : ") +
            (fill ? texts_[static_cast<std::size_t>(z - 1)] : QStringLiteral("sans valeur")));
    }
}

void THeatMap::ClearButtons(const QButtonGroup& buttons)
{
    for (QAbstractButton* b : buttons.buttons()) {
        static_cast<ElementButton*>(b)->ClearFill();
        static_cast<ElementButton*>(b)->SetValueText(QString());
        b->setAccessibleDescription(QString());
    }
}

void THeatMap::UpdateTexts(const QString& caption, bool anyValue, bool anyNonPositive)
{
    title_->setText(title_->fontMetrics().elidedText(caption, Qt::ElideRight, title_->width()));
    title_->setToolTip(caption);
    scale_->setText(!anyValue      ? QStringLiteral("aucune valeur")
                    : logarithmic_ ? QStringLiteral("échelle logarithmique")
                                   : QStringLiteral("échelle linéaire"));
    bottom_->setText(bottomText_);
    top_->setText(topText_);
    // The ends are written by the ticks under the bar.
    bottom_->setVisible(false);
    top_->setVisible(false);
    nonPositive_->setVisible(anyNonPositive);
    setAccessibleName(QStringLiteral("Légende des couleurs"));
    QString description = caption + QStringLiteral(", ") + scale_->text();
    if (anyValue) description += QStringLiteral(", de %1 à %2").arg(bottomText_, topText_);
    if (anyNonPositive) description += QStringLiteral(", ") + nonPositive_->text();
    setAccessibleDescription(description);
    // The ends as stored, which the ticks round, for whoever points at it.
    setToolTip(description);
}

void THeatMap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!bottomText_.isEmpty()) {
        const QRect bar = BarRect();
        for (int x = bar.left(); x <= bar.right(); ++x)
            p.fillRect(QRect(x, bar.top(), 1, bar.height()),
                       HeatColour(static_cast<double>(x - bar.left()) / (bar.width() - 1)));
        p.setPen(Qt::white);
        p.drawRect(bar.adjusted(0, 0, -1, -1));
        // Each tick: a short mark under the bar, its value centred under
        // it and kept inside the legend.
        p.setFont(bottom_->font());
        const QFontMetricsF metrics(p.font());
        std::vector<double> centres, widths;
        for (const auto& [position, text] : ticks_) {
            const int x = bar.left() + static_cast<int>(std::lround(position * (bar.width() - 1)));
            p.drawLine(x, bar.bottom() + 1, x, bar.bottom() + 3);
            centres.push_back(x + 0.5);
            widths.push_back(std::ceil(metrics.horizontalAdvance(text)));
        }
        const std::vector<double> lefts = PlaceTickTexts(centres, widths, 0, width(), 4);
        for (std::size_t i = 0; i < ticks_.size(); ++i)
            p.drawText(QRectF(lefts[i], bar.bottom() + 3, widths[i], kLineHeight + 1), Qt::AlignCenter,
                       ticks_[i].second);
    }
    const QRect sample = NoValueRect();
    p.fillRect(sample, NoValueFill());
    p.fillRect(sample, QBrush(NoValueHatch(), Qt::BDiagPattern));
    p.setPen(Qt::white);
    p.drawRect(sample.adjusted(0, 0, -1, -1));
}
