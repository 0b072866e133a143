// SPDX-License-Identifier: GPL-3.0-or-later
#include "explore/TemperatureView.h"

#include "elementdata/ElementModel.h"
#include "explore/ElementButton.h"
#include "explore/HeatMap.h"
#include "explore/QuotedValue.h"
#include "ui/ElementTable.h"
#include "ui/Guard.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <string_view>

namespace {

QPixmap Swatch(TPhase phase)
{
    QPixmap pixmap(22, 13);
    QPainter p(&pixmap);
    p.fillRect(pixmap.rect(), PhaseFill(phase));
    if (phase == TPhase::Unknown) p.fillRect(pixmap.rect(), QBrush(NoValueHatch(), Qt::BDiagPattern));
    p.setPen(Qt::black);
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

// What the temperature field holds, read as kelvins, or why it is refused.
struct TTypedKelvin {
    std::optional<double> kelvin;
    QString error;
};

TTypedKelvin ReadTypedKelvin(const QString& typed)
{
    constexpr double maxKelvin = TTemperatureDialog::kMaxKelvin;
    static_assert(TTemperatureDialog::kMaxKelvin == 6000, "the message below names the range");
    const QString range = QStringLiteral("tapez une température de 0 à 6 000 K, par exemple 300 ou 300,5");
    QString t = typed.trimmed();
    // The unit may follow the number: "300,5 K".
    if (t.endsWith(QLatin1Char('K'), Qt::CaseInsensitive)) t.chop(1);
    // Blanks between thousands ("6 000"), the non-breaking ones too.
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    if (t.isEmpty()) return {std::nullopt, QStringLiteral("Température manquante : %1.").arg(range)};
    // Digits with at most one decimal comma or point, and a sign: a minus
    // sign is read, so that "-1" is refused as below 0 K, not taken as 1.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
    const QString quoted = QuotedValue(typed.trimmed());
    if (!number.match(t).hasMatch())
        return {std::nullopt, QStringLiteral("« %1 » n'est pas un nombre : %2.").arg(quoted, range)};
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double kelvin = t.toDouble(&ok);
    if (!ok || !std::isfinite(kelvin) || kelvin < 0 || kelvin > maxKelvin)
        return {std::nullopt, QStringLiteral("« %1 » est hors des limites : %2.").arg(quoted, range)};
    return {kelvin + 0.0, QString()}; // + 0.0: "-0" is 0 K
}

constexpr TPhase kPhases[] = {TPhase::Solid, TPhase::Liquid, TPhase::Gas, TPhase::Unknown};

} // namespace

TPhase PhaseAt(double kelvin, std::optional<double> melting, std::optional<double> boiling)
{
    if (boiling && kelvin >= *boiling) return TPhase::Gas;
    // Sublimation: the data give a boiling figure at or below the melting
    // one, so the element goes from solid straight to gas.
    if (boiling && melting && *boiling <= *melting) return TPhase::Solid;
    if (melting && kelvin < *melting) return TPhase::Solid;
    if (melting && boiling) return TPhase::Liquid;
    return TPhase::Unknown;
}

QColor PhaseFill(TPhase phase)
{
    switch (phase) {
    case TPhase::Solid: return QColor(0x3B, 0x5B, 0x92);  // dark blue
    case TPhase::Liquid: return QColor(0xE8, 0x74, 0x3B); // orange
    case TPhase::Gas: return QColor(0xA6, 0xDC, 0xEF);    // light sky blue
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
    // A plain field, read when the user presses Enter or leaves it: what
    // does not read as a temperature is refused with a message, never
    // trimmed or clamped into another number.
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("TemperatureField"));
    field_->setAccessibleName(QStringLiteral("Température en kelvins"));
    field_->setMaxLength(32);
    field_->setAlignment(Qt::AlignRight);
    field_->setFixedWidth(field_->fontMetrics().horizontalAdvance(QStringLiteral("6 000,000")) + 16);
    label->setBuddy(field_);
    auto* unit = new QLabel(QStringLiteral("K"), this);
    celsius_ = new QLabel(this);
    celsius_->setObjectName(QStringLiteral("TemperatureCelsius"));
    celsius_->setMinimumWidth(celsius_->fontMetrics().horizontalAdvance(QStringLiteral("= -273,15 °C  ")));

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(field_);
    top->addWidget(unit);
    top->addWidget(celsius_);
    top->addStretch();

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("TemperatureError"));
    QPalette red = error_->palette();
    red.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    error_->setPalette(red);
    error_->setWordWrap(true);
    // The message wraps within the window's width and never widens it. Its
    // two lines are kept while it is hidden, so that the window, placed
    // clear of the table when it opens, does not grow over it to show one.
    QSizePolicy wrapping = error_->sizePolicy();
    wrapping.setHorizontalPolicy(QSizePolicy::Ignored);
    wrapping.setRetainSizeWhenHidden(true);
    error_->setSizePolicy(wrapping);
    error_->setMinimumHeight(2 * error_->fontMetrics().lineSpacing());
    error_->hide();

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
    auto* note =
        new QLabel(QStringLiteral("Solide sous le point de fusion, liquide jusqu'au point d'ébullition, gaz au-delà, "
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
    // Not the default button: Enter in the field applies the temperature
    // and must not close the window (see keyPressEvent).
    closeButton->setDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(error_);
    layout->addWidget(slider_);
    layout->addLayout(legend);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setTabOrder(field_, slider_);
    setTabOrder(slider_, closeButton);

    connect(slider_, &QSlider::valueChanged, this, GuardedSlot([this](int v) { ShowKelvin(v, TSource::Slider); }));
    // Enter, or the focus leaving the field after an edit. A window that is
    // closing takes no value from its field.
    connect(field_, &QLineEdit::editingFinished, this, GuardedSlot([this] {
                if (isVisible()) ApplyField();
            }));
    slider_->setValue(static_cast<int>(kelvin_));
    field_->setText(KelvinText(kelvin_));
    UpdateTexts();
    slider_->setFocus();
}

void TTemperatureDialog::SetPoints(const TElementModel& model)
{
    melting_.assign(kElementCount, std::nullopt);
    boiling_.assign(kElementCount, std::nullopt);
    phases_.assign(kElementCount, TPhase::Unknown);
    for (int z = 1; z <= kElementCount; ++z) {
        const auto i = static_cast<std::size_t>(z - 1);
        melting_[i] = model.Number(z, "_TF");
        boiling_[i] = model.Number(z, "_TEB");
        phases_[i] = PhaseAt(kelvin_, melting_[i], boiling_[i]);
    }
    UpdateTexts();
}

void TTemperatureDialog::SetKelvin(double kelvin)
{
    ShowKelvin(kelvin, TSource::Program);
}

QString TTemperatureDialog::KelvinText(double kelvin)
{
    QString text = QString::number(kelvin, 'f', 6);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

void TTemperatureDialog::ApplyField()
{
    const TTypedKelvin typed = ReadTypedKelvin(field_->text());
    if (!typed.kelvin) {
        ShowError(typed.error + QStringLiteral(" Les couleurs restent celles de %1 K.").arg(KelvinText(kelvin_)));
        return;
    }
    ShowKelvin(*typed.kelvin, TSource::Field);
}

void TTemperatureDialog::ShowError(const QString& message)
{
    error_->setText(message);
    error_->show();
    field_->setAccessibleDescription(message);
    field_->setFocus();
    FitHeight();
}

void TTemperatureDialog::FitHeight()
{
    // The wrapped texts take the height they need at the window's width: a
    // message longer than its two lines pushes the rest down instead of
    // squeezing it.
    QLayout* box = layout();
    box->activate();
    const int needed = box->hasHeightForWidth() ? box->totalHeightForWidth(width()) : box->totalSizeHint().height();
    if (needed <= height()) return;
    const QRect before = frameGeometry();
    const int grown = needed - height();
    resize(width(), needed);
    // Still wholly on the screen: up by what runs past its bottom.
    const QScreen* shown = screen();
    if (!shown) return;
    const QRect area = shown->availableGeometry();
    const int past = before.bottom() + grown - area.bottom();
    if (past > 0) move(before.left(), std::max(area.top(), before.top() - past));
}

void TTemperatureDialog::ShowKelvin(double kelvin, TSource source)
{
    if (!std::isfinite(kelvin)) return;
    kelvin = std::clamp(kelvin, 0.0, static_cast<double>(kMaxKelvin));
    const bool changed = kelvin != kelvin_;
    kelvin_ = kelvin;
    error_->hide();
    field_->setAccessibleDescription(QString());
    // The slider shows the nearest whole kelvin; moved here, it reports
    // nothing back, so a typed 300,5 K stays 300,5 K.
    if (source != TSource::Slider) {
        const QSignalBlocker block(slider_);
        slider_->setValue(static_cast<int>(std::lround(kelvin)));
    }
    // The field keeps what the user typed in it, as typed.
    if (source != TSource::Field) field_->setText(KelvinText(kelvin));
    if (!changed) return;
    for (std::size_t i = 0; i < phases_.size(); ++i) phases_[i] = PhaseAt(kelvin_, melting_[i], boiling_[i]);
    UpdateTexts();
    emit temperatureChanged(kelvin_);
}

TPhase TTemperatureDialog::Phase(int z) const
{
    if (z < 1 || z > static_cast<int>(phases_.size())) return TPhase::Unknown;
    return phases_[static_cast<std::size_t>(z - 1)];
}

void TTemperatureDialog::ColourButtons(const QButtonGroup& buttons) const
{
    for (QAbstractButton* b : buttons.buttons()) {
        auto* button = static_cast<ElementButton*>(b);
        const TPhase phase = Phase(buttons.id(b));
        button->SetFill(PhaseFill(phase), PhaseText(phase), phase == TPhase::Unknown);
        button->setAccessibleDescription(QStringLiteral("État à %1 K : %2").arg(KelvinText(kelvin_), PhaseName(phase)));
    }
}

void TTemperatureDialog::UpdateTexts()
{
    celsius_->setText(QStringLiteral("= %1 °C").arg(QString::number(kelvin_ - 273.15, 'f', 2).replace('.', ',')));
    std::array<int, 4> n{};
    for (TPhase phase : phases_) ++n[static_cast<std::size_t>(phase)];
    for (TPhase phase : kPhases) {
        const int count = n[static_cast<std::size_t>(phase)];
        QString name = PhaseName(phase);
        name[0] = name[0].toUpper();
        counts_[static_cast<std::size_t>(phase)]->setText(
            QStringLiteral("%1 : %2 élément%3").arg(name).arg(count).arg(count > 1 ? QStringLiteral("s") : QString()));
    }
}

void TTemperatureDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter applies the field (done by the field itself) or presses the
    // button that has the focus; anywhere else it closes nothing.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTemperatureDialog::done(int result)
{
    QDialog::done(result);
    emit closed();
}
