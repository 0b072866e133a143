// SPDX-License-Identifier: GPL-3.0-or-later
#include "explore/DiscoveryView.h"

#include "elementdata/ElementModel.h"
#include "explore/ElementButton.h"
#include "explore/HeatMap.h"
#include "ui/ElementTable.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/Selection.h"
#include "widgets/AnsiText.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// The walk of "Lecture": the years up to kWalkSplit take kEarlyShare of it.
constexpr int kWalkSplit = 1500;
// Progress and YearAt both use this share and are inverses of each other, so a change here keeps
// them in step only while both go on reading it.
constexpr double kEarlyShare = 0.2;
// Years beyond these are not years of a discovery: such a cell is undated.
constexpr int kYearLimit = 100000;

// The result is a view into the caller's bytes, valid only as long as they live. Only spaces and
// tabs are stripped, and a cell made of nothing else comes back empty.
std::string_view Trimmed(std::string_view cell)
{
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
    return cell;
}

// Draws one colour sample of the legend. The hatch goes over the fill and the frame comes last, so
// that neither covers it.
QPixmap Swatch(const QColor& fill, bool hatched)
{
    QPixmap pixmap(22, 13);
    QPainter p(&pixmap);
    p.fillRect(pixmap.rect(), fill);
    if (hatched) p.fillRect(pixmap.rect(), QBrush(NoValueHatch(), Qt::BDiagPattern));
    p.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, hence the
    // reduction by one to keep the frame inside the pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

} // namespace

TDiscovery TDiscovery::Read(const QString& cell)
{
    // This string owns the bytes that the views below point into, so it has to stay alive until
    // the function returns.
    const std::string text = cell.toStdString();
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty()) return {};
    // A whole number, with a sign or not; nothing may follow it.
    std::string_view digits = trimmed;
    // std::from_chars accepts a leading minus but not a plus. A lone "+" leaves no digits, fails
    // to parse and ends up undated.
    if (digits.front() == '+') digits.remove_prefix(1);
    int year = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), year);
    // The test on `end` rejects trailing text: "1774 ?" stops after the 4 and is not a year. The
    // limit also keeps differences between two years, and steps from one, far from int overflow.
    if (error == std::errc() && end == digits.data() + digits.size() && std::abs(year) <= kYearLimit)
        return {TKind::Dated, year};
    const QString word = QString::fromStdString(std::string(trimmed));
    if (word.compare(QStringLiteral("Préhistoire"), Qt::CaseInsensitive) == 0 ||
        word.compare(QStringLiteral("Antiquité"), Qt::CaseInsensitive) == 0)
        return {TKind::Prehistoric, 0};
    return {};
}

TDiscovery TDiscovery::Read(std::string_view cell)
{
    // Only the decoding differs from the other overload; the rules for what counts as a date stay
    // in one place.
    return Read(AnsiToQString(cell));
}

TEra EraOf(const TDiscovery& discovery)
{
    // An undated discovery also lands in UpTo1500, so a caller has to rule that kind out before it
    // trusts the class.
    if (discovery.kind != TDiscovery::TKind::Dated || discovery.year <= 1500) return TEra::UpTo1500;
    // The 16th century runs from 1501 to 1600.
    const int century = (discovery.year - 1) / 100 + 1;
    // Subtracting 15 turns the century into the enum's index: 1800 gives century 18 and index 3
    // (C18), 1801 gives century 19 and index 4 (C19). Years after 2100 are held in C21 by the
    // clamp.
    return static_cast<TEra>(std::clamp(century - 15, 1, static_cast<int>(TEra::C21)));
}

QColor EraFill(TEra era)
{
    // A sequential scale from brown to yellow (ColorBrewer's YlOrBr, seven
    // classes, darkest first).
    static constexpr std::array<QRgb, kEras.size()> fills{0x8C2D04, 0xCC4C02, 0xEC7014, 0xFE9929,
                                                          0xFEC44F, 0xFEE391, 0xFFFFD4};
    // The enum value is the index, so the colours have to stay in the order of TEra.
    return QColor::fromRgb(fills[static_cast<std::size_t>(era)]);
}

QString EraName(TEra era)
{
    // The empty first entry stands for UpTo1500, which returns before the table is read; it keeps
    // the other numerals aligned with their enum values.
    static const std::array<const char*, kEras.size()> roman{"", "XVI", "XVII", "XVIII", "XIX", "XX", "XXI"};
    if (era == TEra::UpTo1500) return QStringLiteral("Jusqu'en 1500");
    return QStringLiteral("%1e siècle").arg(QLatin1String(roman[static_cast<std::size_t>(era)]));
}

QString YearText(int year)
{
    // The value is widened before the sign changes, since negating the smallest int would
    // overflow.
    if (year < 0) return QStringLiteral("%1 av. J.-C.").arg(-static_cast<long long>(year));
    return QString::number(year);
}

QString KnownCountText(int count)
{
    // French uses the singular for zero as well as for one, so the plural starts at two.
    return ElementCountText(count) + (count > 1 ? QStringLiteral(" connus") : QStringLiteral(" connu"));
}

QColor NotYetDiscoveredFill(const QColor& face)
{
    // Blends the veil over the face channel by channel, weighted by the veil's opacity. A veil at
    // half opacity would turn a channel of 200 under 0 into 100.
    const QColor veil = DimmedVeil();
    const double a = veil.alphaF();
    const auto mix = [a](double under, double over) { return qRound(under * (1 - a) + over * a); };
    return QColor(mix(face.red(), veil.red()), mix(face.green(), veil.green()), mix(face.blue(), veil.blue()));
}

// Builds the widgets first, then connects them, then fills in the texts, because UpdateTexts
// writes to every label of the legend. Until discoveries are given the span is 0 to 0, and Play
// does nothing.
TDiscoveryDialog::TDiscoveryDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DiscoveryDialog"));
    setWindowTitle(QStringLiteral("Chronologie des découvertes"));
    setAccessibleName(windowTitle());
    setModal(false);

    // The year and the count in large type, to be read from the back of a
    // classroom.
    yearText_ = new QLabel(this);
    yearText_->setObjectName(QStringLiteral("DiscoveryYear"));
    yearText_->setFont(SansFont(32, true));
    // Room is kept for a long text so that the layout does not shift as the year changes.
    yearText_->setMinimumWidth(QFontMetrics(yearText_->font()).horizontalAdvance(QStringLiteral("5000 av. J.-C.")));
    knownText_ = new QLabel(this);
    knownText_->setObjectName(QStringLiteral("DiscoveryKnown"));
    knownText_->setFont(SansFont(22, true));

    auto* label = new QLabel(QStringLiteral("&Année :"), this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("DiscoverySlider"));
    slider_->setRange(0, kSliderSteps);
    slider_->setSingleStep(1);
    slider_->setPageStep(kSliderSteps / 20);
    // Its keys step by years, not by positions (eventFilter).
    slider_->installEventFilter(this);
    slider_->setAccessibleName(QStringLiteral("Année"));
    slider_->setMinimumWidth(360);
    label->setBuddy(slider_);
    firstText_ = new QLabel(this);
    lastText_ = new QLabel(this);
    lastText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* ends = new QHBoxLayout;
    ends->addWidget(firstText_);
    ends->addStretch();
    ends->addWidget(lastText_);

    play_ = new QPushButton(QStringLiteral("&Lecture"), this);
    play_->setObjectName(QStringLiteral("DiscoveryPlay"));
    // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter could start
    // or stop the walk.
    play_->setAutoDefault(false);
    // No easing curve is set, so the animation keeps Qt's linear one and the progress advances
    // evenly.
    player_ = new QVariantAnimation(this);
    player_->setObjectName(QStringLiteral("DiscoveryPlayer"));
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(slider_, 1);
    top->addWidget(play_);

    auto* legend = new QGridLayout;
    // Five samples fill a pair of columns, swatch then text, before the next pair starts: row 7
    // goes to grid row 2, columns 2 and 3.
    const auto addSample = [&](int row, const QPixmap& swatch, const QString& name) {
        auto* sample = new QLabel(this);
        sample->setPixmap(swatch);
        auto* count = new QLabel(this);
        count->setObjectName(name);
        legend->addWidget(sample, row % 5, (row / 5) * 2);
        legend->addWidget(count, row % 5, (row / 5) * 2 + 1);
        return count;
    };
    int row = 0;
    for (TEra era : kEras) {
        eraCounts_[static_cast<std::size_t>(era)] =
            addSample(row++, Swatch(EraFill(era), false),
                      QStringLiteral("DiscoveryEraCount") + QString::number(static_cast<int>(era)));
    }
    notYetCount_ = addSample(row++, Swatch(NotYetDiscoveredFill(palette().color(QPalette::Button)), false),
                             QStringLiteral("DiscoveryNotYetCount"));
    undatedCount_ = addSample(row++, Swatch(NoValueFill(), true), QStringLiteral("DiscoveryUndatedCount"));
    legend->setColumnStretch(1, 1);
    legend->setColumnStretch(3, 1);

    auto* note =
        new QLabel(QStringLiteral("Chaque élément connu l'année choisie a la couleur du siècle de sa découverte "
                                  "(le XIXe siècle va de 1801 à 1900) ; les autres sont assombris. « Préhistoire » "
                                  "(carbone, soufre) : connu avant la première année datée du fichier. Sans date : "
                                  "année de découverte absente du fichier, comptée à part. Les années jusqu'en 1500 "
                                  "occupent le premier cinquième du curseur, les suivantes le reste."),
                   this);
    note->setObjectName(QStringLiteral("DiscoveryNote"));
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* closeButton = buttons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
    closeButton->setAccessibleName(QStringLiteral("Fermer"));
    closeButton->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    auto* big = new QHBoxLayout;
    big->addWidget(yearText_);
    big->addStretch();
    big->addWidget(knownText_);
    layout->addLayout(big);
    layout->addLayout(top);
    layout->addLayout(ends);
    layout->addLayout(legend);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setTabOrder(slider_, play_);
    setTabOrder(play_, closeButton);

    // A move by the mouse (the program places the handle with the signals
    // blocked).
    connect(slider_, &QSlider::valueChanged, this, GuardedSlot([this](int position) {
                // The year goes to ShowYear and not to SetYear, so the handle stays where the user
                // put it instead of snapping to the rounded place of the year.
                int year = YearAt(static_cast<double>(position) / kSliderSteps);
                // The calendar goes from 1 BC to AD 1: year 0 shows as its
                // neighbour on the side the handle comes from.
                if (year == 0 && first_ < last_) year = year_ < 0 ? std::min(1, last_) : std::max(-1, first_);
                ShowYear(year);
            }));
    // Any move by the user (keys, wheel, a click or a drag) stops the walk;
    // the walk's own steps are not actions.
    connect(slider_, &QAbstractSlider::actionTriggered, this, GuardedSlot([this](int) { Pause(); }));
    // Pressing the handle stops the walk at once, before any movement, so the animation does not
    // pull against the mouse.
    connect(slider_, &QAbstractSlider::sliderPressed, this, GuardedSlot([this] { Pause(); }));
    connect(play_, &QPushButton::clicked, this, GuardedSlot([this] {
                if (Playing())
                    Pause();
                else
                    Play();
            }));
    connect(player_, &QVariantAnimation::valueChanged, this,
            GuardedSlot([this](const QVariant& progress) { PlayFrame(progress.toDouble()); }));
    // Qt emits finished when the animation reaches its end, not when stop() cuts it short; Pause
    // therefore resets the button text itself.
    connect(player_, &QVariantAnimation::finished, this,
            GuardedSlot([this] { play_->setText(QStringLiteral("&Lecture")); }));
    UpdateTexts();
    slider_->setFocus();
}

// The list always gets kElementCount entries: missing cells stay undated and surplus ones are
// ignored.
void TDiscoveryDialog::SetDiscoveries(const std::vector<std::string>& cells)
{
    std::vector<TDiscovery> discoveries(kElementCount);
    for (std::size_t i = 0; i < cells.size() && i < discoveries.size(); ++i)
        discoveries[i] = TDiscovery::Read(cells[i]);
    ShowDiscoveries(std::move(discoveries));
}

void TDiscoveryDialog::SetDiscoveries(const TElementModel& model)
{
    std::vector<TDiscovery> discoveries(kElementCount);
    for (int z = 1; z <= kElementCount; ++z)
        discoveries[static_cast<std::size_t>(z - 1)] = TDiscovery::Read(model.Text(z, "_7DECOUVER"));
    ShowDiscoveries(std::move(discoveries));
}

// Both SetDiscoveries overloads end here. The walk is stopped before the span changes under it.
// The year is set directly, without yearChanged, so a listener that colours buttons on that signal
// is not told of new data.
void TDiscoveryDialog::ShowDiscoveries(std::vector<TDiscovery> discoveries)
{
    Pause();
    discoveries_ = std::move(discoveries);
    bool any = false;
    for (const TDiscovery& d : discoveries_) {
        if (d.kind != TDiscovery::TKind::Dated) continue;
        // The first dated entry overwrites the bounds left from the previous data; later ones only
        // widen them. Prehistoric and undated entries do not count towards the span.
        first_ = any ? std::min(first_, d.year) : d.year;
        last_ = any ? std::max(last_, d.year) : d.year;
        any = true;
    }
    if (!any) first_ = last_ = 0;
    // With no date, or a single year, there is nothing to move through.
    slider_->setEnabled(first_ < last_);
    play_->setEnabled(first_ < last_);
    year_ = last_;
    {
        const QSignalBlocker block(slider_);
        slider_->setValue(kSliderSteps);
    }
    firstText_->setText(YearText(first_));
    lastText_->setText(YearText(last_));
    UpdateTexts();
}

void TDiscoveryDialog::SetYear(int year)
{
    year = std::clamp(year, first_, last_);
    // Year 0 is crossed in the direction of travel: Page Up from -10 asks for 0 and shows 1, Page
    // Down from 10 shows -1. The min and max keep the result inside the span.
    if (year == 0 && first_ < last_) year = year_ < 0 ? std::min(1, last_) : std::max(-1, first_);
    {
        // Unblocked, valueChanged would turn the rounded position back into a year and replace the
        // exact one. On a span from -2500 to 2010, the year -2495 falls at 0.25, is placed at
        // position 0, and would read back as -2500.
        const QSignalBlocker block(slider_);
        slider_->setValue(static_cast<int>(std::lround(Progress(year) * kSliderSteps)));
    }
    ShowYear(year);
}

void TDiscoveryDialog::ShowYear(int year)
{
    // Neighbouring slider positions and animation frames often give the same year; stopping here
    // keeps yearChanged to real changes.
    if (year == year_) return;
    year_ = year;
    UpdateTexts();
    // Emitted last, so that a listener calling Known or ColourButtons already gets the new year.
    emit yearChanged(year_);
}

const TDiscovery& TDiscoveryDialog::Discovery(int z) const
{
    // A number outside the list reads as undated. The reference to a real entry holds only until
    // the next discoveries are loaded.
    static const TDiscovery none;
    if (z < 1 || z > static_cast<int>(discoveries_.size())) return none;
    return discoveries_[static_cast<std::size_t>(z - 1)];
}

bool TDiscoveryDialog::Known(int z) const
{
    const TDiscovery& d = Discovery(z);
    // Undated entries match neither test, so they are never known.
    return d.kind == TDiscovery::TKind::Prehistoric || (d.kind == TDiscovery::TKind::Dated && d.year <= year_);
}

int TDiscoveryDialog::KnownCount() const
{
    int n = 0;
    for (int z = 1; z <= static_cast<int>(discoveries_.size()); ++z) n += Known(z) ? 1 : 0;
    return n;
}

// Known is tested before the class because EraOf also puts undated entries in UpTo1500.
int TDiscoveryDialog::KnownCount(TEra era) const
{
    int n = 0;
    for (int z = 1; z <= static_cast<int>(discoveries_.size()); ++z)
        n += Known(z) && EraOf(Discovery(z)) == era ? 1 : 0;
    return n;
}

int TDiscoveryDialog::UndatedCount() const
{
    return static_cast<int>(std::count_if(discoveries_.begin(), discoveries_.end(),
                                          [](const TDiscovery& d) { return d.kind == TDiscovery::TKind::Undated; }));
}

int TDiscoveryDialog::NotYetCount() const
{
    // Known and undated entries never overlap, so what remains is the dated ones later than the
    // year shown.
    return static_cast<int>(discoveries_.size()) - KnownCount() - UndatedCount();
}

void TDiscoveryDialog::ColourButtons(const QButtonGroup& buttons) const
{
    for (QAbstractButton* b : buttons.buttons()) {
        // The cast is unchecked: the group must hold nothing but ElementButton objects.
        auto* button = static_cast<ElementButton*>(b);
        const int z = buttons.id(b);
        const TDiscovery& d = Discovery(z);
        if (d.kind == TDiscovery::TKind::Undated) {
            button->SetFill(NoValueFill(), Qt::black, true);
            button->setAccessibleDescription(QStringLiteral("Année de découverte inconnue"));
        } else if (Known(z)) {
            const TEra era = EraOf(d);
            // SetFill's text colour is chosen from the same fill, so symbols stay legible on both
            // the dark and the pale classes.
            button->SetFill(EraFill(era), ReadableTextOn(EraFill(era)), false);
            button->setAccessibleDescription(
                d.kind == TDiscovery::TKind::Prehistoric
                    ? QStringLiteral("Connu depuis la préhistoire")
                    : QStringLiteral("Découvert en %1 (%2)").arg(YearText(d.year), EraName(era).toLower()));
        } else {
            button->ClearFill();
            button->setAccessibleDescription(QStringLiteral("Pas encore découvert en %1").arg(YearText(year_)));
        }
    }
}

bool TDiscoveryDialog::Playing() const
{
    return player_->state() == QAbstractAnimation::Running;
}

void TDiscoveryDialog::Play()
{
    // Starting again while running would restart the timing, and an empty span has nowhere to go.
    if (first_ >= last_ || Playing()) return;
    // From the start again once the latest year is reached.
    if (year_ >= last_) SetYear(first_);
    const double from = Progress(year_);
    player_->setStartValue(from);
    player_->setEndValue(1.0);
    // The time is proportional to the way left, so the speed is the same from any year: from
    // progress 0.6 the walk takes 4000 ms. The minimum of 1 covers a start so near the end that
    // the time rounds to 0.
    player_->setDuration(std::max(1, static_cast<int>(std::lround((1.0 - from) * kPlayMilliseconds))));
    play_->setText(QStringLiteral("&Pause"));
    player_->start();
}

void TDiscoveryDialog::Pause()
{
    // Stopping an idle animation has no effect, so this can be called at any time, as loading and
    // closing do.
    player_->stop();
    play_->setText(QStringLiteral("&Lecture"));
}

void TDiscoveryDialog::PlayFrame(double progress)
{
    // The last frame takes the latest year itself rather than a value computed in floating point.
    SetYear(progress >= 1.0 ? last_ : YearAt(progress));
}

double TDiscoveryDialog::Progress(int year) const
{
    // Without a span the handle belongs at the right end, where ShowDiscoveries puts it.
    if (first_ >= last_) return 1.0;
    // Held as a double so that the divisions below are not integer divisions.
    const double y = std::clamp(year, first_, last_);
    // The two-part scale applies only when 1500 lies strictly inside the span, which also keeps
    // both divisors above zero. From -2500 to 2000, the year -500 gives 0.2 * 2000 / 4000 = 0.1,
    // and 1750 gives 0.2 + 0.8 * 250 / 500 = 0.6.
    if (first_ < kWalkSplit && kWalkSplit < last_) {
        if (y <= kWalkSplit) return kEarlyShare * (y - first_) / (kWalkSplit - first_);
        return kEarlyShare + (1.0 - kEarlyShare) * (y - kWalkSplit) / (last_ - kWalkSplit);
    }
    return (y - first_) / (last_ - first_);
}

int TDiscoveryDialog::YearAt(double progress) const
{
    if (first_ >= last_) return last_;
    progress = std::clamp(progress, 0.0, 1.0);
    // The plain linear scale, replaced below when the span straddles 1500.
    double year = first_ + progress * (last_ - first_);
    if (first_ < kWalkSplit && kWalkSplit < last_) {
        // Undoes Progress piece by piece: from -2500 to 2000, 0.6 gives 1500 + 0.4 / 0.8 * 500 =
        // 1750. The condition for splitting has to match the one there, or the handle and the year
        // would disagree.
        year = progress <= kEarlyShare
                   ? first_ + progress / kEarlyShare * (kWalkSplit - first_)
                   : kWalkSplit + (progress - kEarlyShare) / (1.0 - kEarlyShare) * (last_ - kWalkSplit);
    }
    return std::clamp(static_cast<int>(std::lround(year)), first_, last_);
}

void TDiscoveryDialog::UpdateTexts()
{
    yearText_->setText(YearText(year_));
    knownText_->setText(KnownCountText(KnownCount()));
    // A screen reader would otherwise have only the raw position from 0 to 1000 to announce.
    slider_->setAccessibleDescription(YearText(year_) + QStringLiteral(" : ") + KnownCountText(KnownCount()));
    for (TEra era : kEras)
        eraCounts_[static_cast<std::size_t>(era)]->setText(
            QStringLiteral("%1 : %2").arg(EraName(era)).arg(KnownCount(era)));
    notYetCount_->setText(QStringLiteral("Pas encore découvert : %1").arg(NotYetCount()));
    undatedCount_->setText(QStringLiteral("Sans date : %1").arg(UndatedCount()));
}

bool TDiscoveryDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Keys on a disabled slider, other events and other objects keep their ordinary handling.
    if (watched != slider_ || event->type() != QEvent::KeyPress || !slider_->isEnabled())
        return QDialog::eventFilter(watched, event);
    // A year for an arrow, ten for Page Up/Down, from the year shown (a
    // position of the slider may stand for many years).
    std::optional<int> to;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Right:
    // From -1 the step is 2, landing on 1 and skipping year 0; the way down does the same from 1.
    case Qt::Key_Up: to = year_ + (year_ == -1 ? 2 : 1); break;
    case Qt::Key_Left:
    case Qt::Key_Down: to = year_ - (year_ == 1 ? 2 : 1); break;
    case Qt::Key_PageUp: to = year_ + 10; break;
    case Qt::Key_PageDown: to = year_ - 10; break;
    case Qt::Key_Home: to = first_; break;
    case Qt::Key_End: to = last_; break;
    // Other keys, such as Tab and Escape, must still reach the slider and the dialog.
    default: return QDialog::eventFilter(watched, event);
    }
    Guarded([&] {
        Pause();
        // Steps past either end are allowed above because SetYear clamps them.
        SetYear(*to);
    });
    // The key is consumed; otherwise the slider would also move by its own step and replace the
    // year just set. Its actionTriggered is not reached either, hence the Pause above.
    return true;
}

// QDialog routes "Fermer", Escape and the close box through here. The walk stops first, so no
// further year is reported after closing, and closed is emitted once the base class has hidden the
// window.
void TDiscoveryDialog::done(int result)
{
    Pause();
    QDialog::done(result);
    emit closed();
}
