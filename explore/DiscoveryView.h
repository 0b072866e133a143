// SPDX-License-Identifier: GPL-3.0-or-later
// The discoveries year by year: how a discovery year of the data file is
// read, the classes of centuries and their colours, and the window with its
// year slider, play button and legend, which colours the element buttons.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <array>
#include <string_view>
#include <vector>

class QButtonGroup;
class QLabel;
class QPushButton;
class QSlider;
class QVariantAnimation;
class TElementModel;

/// A discovery year as the data file gives it (`_7DECOUVER`, as stored).
/// A whole number is a year, negative before the Common Era ("-2500").
/// "Préhistoire" (or "Antiquité", in any case) stands for an element known
/// before the earliest dated year: it is known at every year of the
/// timeline. An empty cell, or one that reads as neither, has no date: the
/// element is counted apart, never as known nor as not yet discovered.
struct TDiscovery {
    enum class TKind { Dated, Prehistoric, Undated };
    TKind kind = TKind::Undated;
    int year = 0; // for Dated

    /// Reads a cell as decoded (blanks around it allowed).
    static TDiscovery Read(const QString& cell);
    /// Reads a cell as stored (Windows-1252).
    static TDiscovery Read(std::string_view cell);
};

/// The classes of the legend: up to 1500 (antiquity included), then one per
/// century, counted as centuries are (the 19th runs from 1801 to 1900).
enum class TEra { UpTo1500, C16, C17, C18, C19, C20, C21 };
inline constexpr std::array<TEra, 7> kEras{TEra::UpTo1500, TEra::C16, TEra::C17, TEra::C18,
                                           TEra::C19,      TEra::C20, TEra::C21};

/// The class of a discovery that has a date (a prehistoric one is UpTo1500).
TEra EraOf(const TDiscovery& discovery);
/// The fill of a class: from dark brown (the oldest) to pale yellow (the
/// newest), lightness rising with the century, so that the order reads in
/// grey too; the symbol is written in black or white, whichever reads best.
QColor EraFill(TEra era);
/// "Jusqu'en 1500", "XVIe siècle", ... "XXIe siècle".
QString EraName(TEra era);
/// "1774", "2500 av. J.-C.".
QString YearText(int year);
/// "aucun élément connu", "1 élément connu", "73 éléments connus".
QString KnownCountText(int count);

/// The window "Chronologie des découvertes" (not modal, owned by `parent`):
/// a slider from the earliest to the latest year of the data (arrows: a
/// year, Page Up/Down: ten years, Home/End: the ends), the year and the
/// number of elements known that year in large type, "Lecture"/"Pause", and
/// the legend with the count of known elements in each class, of those not
/// yet discovered and of those without a date. Year 0, which the calendar
/// does not have, is skipped. The years up to 1500, where little changes,
/// take the first fifth of the slider, the years after 1500 the rest.
/// "Lecture" walks from the year shown (from the start when at the latest)
/// to the latest year, the handle moving evenly: the whole span takes about
/// 10 s, 2 s up to 1500 and 8 s after. Any move of the slider by the user,
/// and closing, stop it. Only "Fermer", Escape or the close box close the
/// window. It reports every change of year and its closing.
class TDiscoveryDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPlayMilliseconds = 10000;

    explicit TDiscoveryDialog(QWidget* parent = nullptr);

    /// The discovery years as stored (cell z - 1 is element z's). The
    /// slider spans the dated years; the year shown is kept within them,
    /// the latest at first.
    void SetDiscoveries(const std::vector<std::string>& cells);
    /// The same, read from the discovery column of `model`.
    void SetDiscoveries(const TElementModel& model);
    int FirstYear() const { return first_; }
    int LastYear() const { return last_; }
    int Year() const { return year_; }
    /// Shows the discoveries up to `year` (kept within the span; 0 is
    /// shown as 1).
    void SetYear(int year);

    /// How element `z`'s discovery reads, and whether it is known in the
    /// year shown (an element without a date never is).
    const TDiscovery& Discovery(int z) const;
    bool Known(int z) const;
    /// Elements known in the year shown, in each class, and elements
    /// without a date.
    int KnownCount() const;
    int KnownCount(TEra era) const;
    int UndatedCount() const;
    int NotYetCount() const;

    /// Fills every known element's button (ids: atomic numbers) with the
    /// colour of its class, an element without a date with the hatched "no
    /// value" look, and gives the others their ordinary look (the window
    /// dims them, as it dims those outside a selection).
    void ColourButtons(const QButtonGroup& buttons) const;

    bool Playing() const;
    void Play();
    void Pause();

signals:
    void yearChanged(int year);
    void closed();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowDiscoveries(std::vector<TDiscovery> discoveries);
    // The slider's positions: its place from 0 to 1 (Progress) in steps.
    static constexpr int kSliderSteps = 1000;

    void ShowYear(int year);
    void UpdateTexts();
    void PlayFrame(double progress);
    // The year's place on the slider and on the walk of "Lecture", from 0
    // (the first year) to 1 (the last), and back.
    double Progress(int year) const;
    int YearAt(double progress) const;

    std::vector<TDiscovery> discoveries_;
    int first_ = 0;
    int last_ = 0;
    int year_ = 0;
    QSlider* slider_ = nullptr;
    QLabel* yearText_ = nullptr;
    QLabel* knownText_ = nullptr;
    QLabel* firstText_ = nullptr;
    QLabel* lastText_ = nullptr;
    QPushButton* play_ = nullptr;
    QVariantAnimation* player_ = nullptr;
    std::array<QLabel*, kEras.size()> eraCounts_{};
    QLabel* notYetCount_ = nullptr;
    QLabel* undatedCount_ = nullptr;
};

/// The fill of a button not yet discovered as the table shows it: the
/// ordinary face under the veil of the dimmed buttons.
QColor NotYetDiscoveredFill(const QColor& face);
