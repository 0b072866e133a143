// SPDX-License-Identifier: GPL-3.0-or-later
// The state of matter of every element at one temperature: the window with
// its slider, field and legend, and the colours it gives the element buttons.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

class TElementModel;

class QButtonGroup;
class QLabel;
class QSlider;
class QLineEdit;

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
/// slider from 0 to 6 000 K (step 1 K, Page Up/Down 100 K) and a field where
/// the user types a temperature in kelvins (decimal comma or point), the
/// temperature in °C beside them, and the legend with the count of elements
/// in each state. Enter in the field applies what it holds, or refuses it
/// with a message under it; the field keeps the text as typed either way.
/// Only "Fermer", Escape or the close box close the window. It reports
/// every change of temperature and its closing.
class TTemperatureDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxKelvin = 6000;

    explicit TTemperatureDialog(QWidget* parent = nullptr);

    /// The melting and boiling points of every element, read from `model`
    /// (a cell that holds no number: not given).
    void SetPoints(const TElementModel& model);
    /// The temperature shown, rounded to the nearest kelvin.
    int Kelvin() const { return static_cast<int>(std::lround(kelvin_)); }
    /// The temperature shown, with the decimals the user typed.
    double KelvinValue() const { return kelvin_; }
    /// Shows the states at `kelvin` (kept within 0 to 6 000 K); the field
    /// and the slider show it too.
    void SetKelvin(double kelvin);
    /// "300" or "300,5": a temperature as the window writes it.
    static QString KelvinText(double kelvin);
    /// The state of element `z` at the temperature shown.
    TPhase Phase(int z) const;
    /// Fills every button of `buttons` (ids: atomic numbers) with its
    /// element's state; unknown states are hatched.
    void ColourButtons(const QButtonGroup& buttons) const;

signals:
    void temperatureChanged(double kelvin);
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    enum class TSource { Program, Slider, Field };
    void ShowKelvin(double kelvin, TSource source);
    // Reads the field: applies the temperature it holds, or shows why not.
    void ApplyField();
    void ShowError(const QString& message);
    void FitHeight();
    void UpdateTexts();

    std::vector<std::optional<double>> melting_;
    std::vector<std::optional<double>> boiling_;
    std::vector<TPhase> phases_;
    double kelvin_ = 300;
    QSlider* slider_ = nullptr;
    QLineEdit* field_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* celsius_ = nullptr;
    std::array<QLabel*, 4> counts_{};
};
