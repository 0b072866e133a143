// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DisplaySize.h"

#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/Settings.h"

#include <QActionGroup>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <optional>
#include <vector>

namespace {

// The largest window Vantrel draws, at 100 %, with room for the frame the
// desktop draws around it: the criteria dialog is the widest (640 px), the
// property sheet the tallest (549 px, 576 px with its frame).
constexpr QSize kLargestWindow(656, 584);

int sizeInEffect = 100;
int sizeAsked = 100;
// The primary screen's available area in pixels at 100 %, when it was asked.
QSize screenArea;
// The environment's own scale factor, while ours stands in for it.
std::optional<QByteArray> savedScaleFactor;
bool scaleFactorReplaced = false;

// The primary screen's available area, in pixels at the environment's own
// scale, from an application object made for the purpose.
QSize AvailableScreenArea(int argc, char** argv)
{
    // The application object takes the options it knows (-platform) out of
    // its arguments: it gets a copy of the list.
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    int count = argc;
    QGuiApplication probe(count, args.data());
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize();
}

QString SizesText()
{
    QStringList sizes;
    for (int percent : settings::kDisplaySizes) sizes << QString::number(percent);
    return sizes.join(QStringLiteral(", "));
}

} // namespace

QCommandLineOption DisplaySizeOption()
{
    return QCommandLineOption(QStringLiteral("taille"),
                              QStringLiteral("Taille d'affichage en pour cent (%1), pour un projecteur ; "
                                             "sans cette option, celle choisie dans le menu Affichage.")
                                  .arg(SizesText()),
                              QStringLiteral("N"));
}

std::optional<int> DisplaySizeFromCommandLine(const QCommandLineParser& parser, QString& error)
{
    if (!parser.isSet(QStringLiteral("taille"))) return std::nullopt;
    QString text = parser.value(QStringLiteral("taille")).trimmed();
    if (text.endsWith(QLatin1Char('%'))) text.chop(1);
    bool ok = false;
    const int percent = text.trimmed().toInt(&ok);
    if (!ok || !settings::IsDisplaySize(percent)) {
        error = QStringLiteral("taille d'affichage « %1 » inconnue : choisissez %2.")
                    .arg(parser.value(QStringLiteral("taille")), SizesText());
        return std::nullopt;
    }
    return percent;
}

bool DisplaySizeFits(int percent, QSize area)
{
    const QSize drawn = kLargestWindow * percent / 100;
    return drawn.width() <= area.width() && drawn.height() <= area.height();
}

namespace {

// The largest offered size up to `percent` that fits in `area`; 100 when
// none does.
int LargestFitting(int percent, QSize area)
{
    int fitting = 100;
    for (int offered : settings::kDisplaySizes)
        if (offered <= percent && DisplaySizeFits(offered, area)) fitting = offered;
    return fitting;
}

} // namespace

void ApplyDisplaySize(int percent, int argc, char** argv)
{
    if (!settings::IsDisplaySize(percent)) percent = 100;
    sizeAsked = percent;
    if (percent > 100) {
        screenArea = AvailableScreenArea(argc, argv);
        // A screen of no size (none known) keeps the size asked.
        if (!screenArea.isEmpty()) {
            percent = LargestFitting(percent, screenArea);
        }
    }
    sizeInEffect = percent;
    if (percent == 100) return;
    // A factor the user's environment sets already is kept and multiplied;
    // the screen's own device pixel ratio is applied by Qt on top of both.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) savedScaleFactor = qgetenv("QT_SCALE_FACTOR");
    bool ok = false;
    double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    if (!ok || factor <= 0) factor = 1;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor * percent / 100.0));
    scaleFactorReplaced = true;
}

void RestoreScaleEnvironment()
{
    if (!scaleFactorReplaced) return;
    if (savedScaleFactor)
        qputenv("QT_SCALE_FACTOR", *savedScaleFactor);
    else
        qunsetenv("QT_SCALE_FACTOR");
    scaleFactorReplaced = false;
}

int DisplaySizeInEffect()
{
    return sizeInEffect;
}

int DisplaySizeAsked()
{
    return sizeAsked;
}

void AddDisplaySizeMenu(QMenu* menu, QWidget* parent)
{
    QMenu* sizes = menu->addMenu(QStringLiteral("T&aille d'affichage"));
    sizes->setObjectName(QStringLiteral("TailleAffichage1"));
    // The screen as the sizes are judged: the area asked at start, else the
    // window's screen now, brought back to 100 %.
    QSize area = screenArea;
    if (area.isEmpty())
        if (const QScreen* screen = parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())
            area = screen->availableGeometry().size() * sizeInEffect / 100;
    const QString screenText = QStringLiteral("%1 × %2").arg(area.width()).arg(area.height());
    // Said once, at the top of the menu, when the size asked was too large.
    if (sizeInEffect != sizeAsked) {
        QAction* note =
            sizes->addAction(QStringLiteral("Taille utilisée : %1 % (%2 % ne tient pas sur l'écran de %3 pixels)")
                                 .arg(sizeInEffect)
                                 .arg(sizeAsked)
                                 .arg(screenText));
        note->setObjectName(QStringLiteral("TailleUtilisee"));
        note->setEnabled(false);
        sizes->addSeparator();
    }
    auto* group = new QActionGroup(sizes);
    const int saved = settings::DisplaySize();
    for (int percent : settings::kDisplaySizes) {
        QAction* action = sizes->addAction(QStringLiteral("%1 %").arg(percent));
        action->setObjectName(QStringLiteral("Taille%1").arg(percent));
        action->setCheckable(true);
        action->setChecked(percent == saved);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, parent,
                         GuardedSlot(
                             [parent, percent, area, screenText] {
            if (!settings::SetDisplaySize(percent))
                ShowAppMessage(parent, QMessageBox::Warning,
                               QStringLiteral("La taille d'affichage n'a pas pu être enregistrée dans « %1 ».")
                                   .arg(settings::FilePath()));
            else if (!area.isEmpty() && !DisplaySizeFits(percent, area)) {
                ShowAppMessage(parent, QMessageBox::Information,
                               QStringLiteral("La taille d'affichage %1 % est enregistrée, mais elle ne tient pas sur "
                                              "cet écran de %2 pixels : Vantrel y prendra %3 %.")
                                   .arg(percent)
                                   .arg(screenText)
                                   .arg(LargestFitting(percent, area)));
            } else if (percent != DisplaySizeInEffect())
                ShowAppMessage(parent, QMessageBox::Information,
                               QStringLiteral("La taille d'affichage %1 % s'appliquera au prochain démarrage de "
                                              "Vantrel.")
                                   .arg(percent));
                         }));
    }
}
