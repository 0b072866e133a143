// SPDX-License-Identifier: GPL-3.0-or-later
// The state of matter of every element at one temperature: the window with
// its slider, field and legend, and the colours it gives the element buttons.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QLabel;
class QSlider;
class QSpinBox;

enum class TPhase { Solid, Liquid, Gas, Unknown };

/// The state at `kelvin` of an element that melts at `melting` and boils at
/// `boiling` (nothing: not given). Solid below the melting point, liquid from
/// it up to the boiling point, gas from the boiling point up. An element
/// whose boiling figure is not above its melting figure sublimes (arsenic):
/// solid below the boiling figure, gas from it. Where the missing figure
/// decides the answer, the state is unknown.
TPhase PhaseAt(double kelvin, std::optional<double> melting, std::optional<double> boiling);

/// The fill and the text colour of a state, and its name in the legend.
QColor PhaseFill(TPhase phase);
QColor PhaseText(TPhase phase);
QString PhaseName(TPhase phase);

/// The window "État à une température" (not modal, owned by `parent`): a
/// slider and a field from 0 to 6 000 K (step 1 K, Page Up/Down 100 K), the
/// temperature in °C beside them, and the legend with the count of elements
/// in each state. It reports every change of temperature and its closing.
class TTemperatureDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxKelvin = 6000;

    explicit TTemperatureDialog(QWidget* parent = nullptr);

    /// The melting and boiling points as stored (cell z - 1 is element z's,
    /// decimal comma; empty or not a number: not given).
    void SetPoints(const std::vector<std::string>& melting, const std::vector<std::string>& boiling);
    int Kelvin() const { return kelvin_; }
    void SetKelvin(int kelvin);
    /// The state of element `z` at the temperature shown.
    TPhase Phase(int z) const;
    /// Fills every button of `buttons` (ids: atomic numbers) with its
    /// element's state; unknown states are hatched.
    void ColourButtons(const QButtonGroup& buttons) const;

signals:
    void temperatureChanged(int kelvin);
    void closed();

protected:
    void done(int result) override;

private:
    void UpdateTexts();

    std::vector<std::optional<double>> melting_;
    std::vector<std::optional<double>> boiling_;
    std::vector<TPhase> phases_;
    int kelvin_ = 300;
    QSlider* slider_ = nullptr;
    QSpinBox* field_ = nullptr;
    QLabel* celsius_ = nullptr;
    std::array<QLabel*, 4> counts_{};
};
