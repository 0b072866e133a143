// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TemperatureView.h"

#include "app/HeatMap.h"
#include "app/ElementButton.h"
#include "platform/SysUtils.h"
#include "ui/ElementTable.h"
#include "ui/Guard.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <string_view>

namespace {

// Narrows a view of the cell past spaces and tabs at both ends, leaving the caller's string
// untouched, then converts what remains. An empty or non-numeric cell gives nullopt, which PhaseAt
// takes as a point not given.
std::optional<double> ReadPoint(std::string_view cell)
{
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
    double v = 0;
    // The comma is the decimal separator. A NaN let through would fail the comparisons in PhaseAt
    // and could come out as Liquid instead of Unknown.
    if (!TryStrToFloat(cell, v, ',') || !std::isfinite(v)) return std::nullopt;
    return v;
}

QPixmap Swatch(TPhase phase)
{
    // A new QPixmap has undefined contents, so the first fill must cover it entirely.
    QPixmap pixmap(22, 13);
    QPainter p(&pixmap);
    p.fillRect(pixmap.rect(), PhaseFill(phase));
    if (phase == TPhase::Unknown) p.fillRect(pixmap.rect(), QBrush(NoValueHatch(), Qt::BDiagPattern));
    p.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height; without the
    // adjustment its right and bottom edges would fall outside the pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

// The order of the legend's samples. Each value also serves as an index into counts_ and the tally
// in UpdateTexts, so the enumerators must stay within 0 to 3.
constexpr TPhase kPhases[] = {TPhase::Solid, TPhase::Liquid, TPhase::Gas, TPhase::Unknown};

} // namespace

// The order of the tests carries the rules, each relying on those before it having failed.
TPhase PhaseAt(double kelvin, std::optional<double> melting, std::optional<double> boiling)
{
    // Tested first, so that it wins over the melting point: melting at 1090 and boiling at 887,
    // 900 K gives Gas here, though it is below the melting point. It needs no melting point.
    if (boiling && kelvin >= *boiling) return TPhase::Gas;
    // Sublimation: the data give a boiling figure at or below the melting
    // one, so the element goes from solid straight to gas.
    if (boiling && melting && *boiling <= *melting) return TPhase::Solid;
    if (melting && kelvin < *melting) return TPhase::Solid;
    // Here the temperature is at least the melting point and below the boiling point.
    if (melting && boiling) return TPhase::Liquid;
    // With melting 500 alone, 400 K is Solid but 600 K ends here; with boiling 500 alone, 600 K is
    // Gas but 400 K ends here.
    return TPhase::Unknown;
}

QColor PhaseFill(TPhase phase)
{
    switch (phase) {
    case TPhase::Solid: return QColor(0x3B, 0x5B, 0x92);    // dark blue
    case TPhase::Liquid: return QColor(0xE8, 0x74, 0x3B);   // orange
    case TPhase::Gas: return QColor(0xA6, 0xDC, 0xEF);      // light sky blue
    case TPhase::Unknown: break;
    }
    return NoValueFill();
}

QColor PhaseText(TPhase phase)
{
    return phase == TPhase::Solid ? QColor(Qt::white) : QColor(Qt::black);
}

QString PhaseName(TPhase phase)
{
    switch (phase) {
    case TPhase::Solid: return QStringLiteral("solide");
    case TPhase::Liquid: return QStringLiteral("liquide");
    case TPhase::Gas: return QStringLiteral("gaz");
    case TPhase::Unknown: break;
    }
    return QStringLiteral("inconnu");
}

TTemperatureDialog::TTemperatureDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TemperatureDialog"));
    setWindowTitle(QStringLiteral("État à une température"));
    setAccessibleName(windowTitle());
    setModal(false);

    auto* label = new QLabel(QStringLiteral("&Température :"), this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("TemperatureSlider"));
    slider_->setRange(0, kMaxKelvin);
    slider_->setSingleStep(1);
    slider_->setPageStep(100);
    slider_->setAccessibleName(QStringLiteral("Température en kelvins (curseur)"));
    slider_->setMinimumWidth(300);
    field_ = new QSpinBox(this);
    field_->setObjectName(QStringLiteral("TemperatureField"));
    field_->setRange(0, kMaxKelvin);
    field_->setSuffix(QStringLiteral(" K"));
    field_->setAccessibleName(QStringLiteral("Température en kelvins"));
    field_->setGroupSeparatorShown(false);
    label->setBuddy(field_);
    celsius_ = new QLabel(this);
    celsius_->setObjectName(QStringLiteral("TemperatureCelsius"));
    // Room for the longest text, so that the label keeps its width while the slider moves.
    celsius_->setMinimumWidth(celsius_->fontMetrics().horizontalAdvance(QStringLiteral("= -273,15 °C  ")));

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(field_);
    top->addWidget(celsius_);
    top->addStretch();

    auto* legend = new QGridLayout;
    int row = 0;
    for (TPhase phase : kPhases) {
        auto* swatch = new QLabel(this);
        swatch->setPixmap(Swatch(phase));
        auto* count = new QLabel(this);
        count->setObjectName(QStringLiteral("TemperatureCount") + QString::number(static_cast<int>(phase)));
        counts_[static_cast<std::size_t>(phase)] = count;
        legend->addWidget(swatch, row / 2, (row % 2) * 2);
        legend->addWidget(count, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    auto* note = new QLabel(
        QStringLiteral("Solide sous le point de fusion, liquide jusqu'au point d'ébullition, gaz au-delà, "
                       "selon les points du fichier de données. Quand le point d'ébullition donné n'est "
                       "pas au-dessus du point de fusion (sublimation : arsenic), l'élément passe de "
                       "solide à gaz à ce point ; le carbone suit les deux points tels que le fichier les "
                       "donne. Inconnu : point manquant."),
        this);
    note->setObjectName(QStringLiteral("TemperatureNote"));
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* closeButton = buttons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
    closeButton->setAccessibleName(QStringLiteral("Fermer"));
    closeButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(slider_);
    layout->addLayout(legend);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setTabOrder(field_, slider_);
    setTabOrder(slider_, closeButton);

    connect(slider_, &QSlider::valueChanged, this, GuardedSlot([this](int v) { SetKelvin(v); }));
    connect(field_, &QSpinBox::valueChanged, this, GuardedSlot([this](int v) { SetKelvin(v); }));
    // kelvin_ already holds this value, so the SetKelvin calls set off here return early without
    // emitting temperatureChanged. That is why the texts are filled explicitly below, with counts
    // of 0 until SetPoints runs.
    slider_->setValue(kelvin_);
    field_->setValue(kelvin_);
    UpdateTexts();
    slider_->setFocus();
}

// Replaces the points and works out the states at the current temperature. It does not emit
// temperatureChanged, so buttons already coloured keep their fill until ColourButtons is called
// again.
void TTemperatureDialog::SetPoints(const std::vector<std::string>& melting, const std::vector<std::string>& boiling)
{
    melting_.clear();
    boiling_.clear();
    for (const std::string& cell : melting) melting_.push_back(ReadPoint(cell));
    for (const std::string& cell : boiling) boiling_.push_back(ReadPoint(cell));
    // Short lists are padded with missing points and long ones cut, so that both match phases_ in
    // length; SetKelvin indexes all three together.
    melting_.resize(kElementCount);
    boiling_.resize(kElementCount);
    phases_.assign(kElementCount, TPhase::Unknown);
    for (int z = 1; z <= kElementCount; ++z)
        phases_[static_cast<std::size_t>(z - 1)] = PhaseAt(kelvin_, melting_[static_cast<std::size_t>(z - 1)],
                                                           boiling_[static_cast<std::size_t>(z - 1)]);
    UpdateTexts();
}

void TTemperatureDialog::SetKelvin(int kelvin)
{
    kelvin = std::clamp(kelvin, 0, kMaxKelvin);
    // Compared before kelvin_ is overwritten. When the slider moves from 300 to 500, setting the
    // field calls back in here with 500, finds nothing changed and returns, so temperatureChanged
    // goes out once.
    const bool changed = kelvin != kelvin_;
    kelvin_ = kelvin;
    // The slider and the field follow each other; setting a value they
    // already hold emits nothing, so this does not loop.
    slider_->setValue(kelvin);
    field_->setValue(kelvin);
    if (!changed) return;
    for (std::size_t i = 0; i < phases_.size(); ++i) phases_[i] = PhaseAt(kelvin_, melting_[i], boiling_[i]);
    UpdateTexts();
    // Emitted last, so that a receiver calling Phase or ColourButtons gets the new states.
    emit temperatureChanged(kelvin_);
}

TPhase TTemperatureDialog::Phase(int z) const
{
    // Also covers the time before SetPoints, when phases_ is empty.
    if (z < 1 || z > static_cast<int>(phases_.size())) return TPhase::Unknown;
    return phases_[static_cast<std::size_t>(z - 1)];
}

void TTemperatureDialog::ColourButtons(const QButtonGroup& buttons) const
{
    for (QAbstractButton* b : buttons.buttons()) {
        // The cast is unchecked: the group must hold ElementButton objects only.
        auto* button = static_cast<ElementButton*>(b);
        const TPhase phase = Phase(buttons.id(b));
        button->SetFill(PhaseFill(phase), PhaseText(phase), phase == TPhase::Unknown);
        button->setAccessibleDescription(QStringLiteral("État à %1 K : %2").arg(kelvin_).arg(PhaseName(phase)));
    }
}

void TTemperatureDialog::UpdateTexts()
{
    // 300 K gives "= 26,85 °C": QString::number writes a point whatever the locale, hence the
    // replacement.
    celsius_->setText(QStringLiteral("= %1 °C").arg(QString::number(kelvin_ - 273.15, 'f', 2).replace('.', ',')));
    std::array<int, 4> n{};
    for (TPhase phase : phases_) ++n[static_cast<std::size_t>(phase)];
    for (TPhase phase : kPhases) {
        const int count = n[static_cast<std::size_t>(phase)];
        QString name = PhaseName(phase);
        name[0] = name[0].toUpper();
        // French keeps the singular for 0 as well as 1, so the "s" starts at 2.
        counts_[static_cast<std::size_t>(phase)]->setText(
            QStringLiteral("%1 : %2 élément%3").arg(name).arg(count).arg(count > 1 ? QStringLiteral("s") : QString()));
    }
}

// Accepting, rejecting and closing a visible dialog all come through here, so closed() is emitted
// for each, after the base class has hidden the window.
void TTemperatureDialog::done(int result)
{
    QDialog::done(result);
    emit closed();
}

