// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DisplaySize.h"

#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/Settings.h"

#include <QActionGroup>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QMenu>

#include <optional>

namespace {

int sizeInEffect = 100;
// The environment's own scale factor, while ours stands in for it.
std::optional<QByteArray> savedScaleFactor;
bool scaleFactorReplaced = false;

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

void ApplyDisplaySize(int percent)
{
    if (!settings::IsDisplaySize(percent)) percent = 100;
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

void AddDisplaySizeMenu(QMenu* menu, QWidget* parent)
{
    QMenu* sizes = menu->addMenu(QStringLiteral("Taille d'affichage"));
    sizes->setObjectName(QStringLiteral("TailleAffichage1"));
    auto* group = new QActionGroup(sizes);
    const int saved = settings::DisplaySize();
    for (int percent : settings::kDisplaySizes) {
        QAction* action = sizes->addAction(QStringLiteral("%1 %").arg(percent));
        action->setObjectName(QStringLiteral("Taille%1").arg(percent));
        action->setCheckable(true);
        action->setChecked(percent == saved);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, parent, GuardedSlot([parent, percent] {
            if (!settings::SetDisplaySize(percent))
                ShowAppMessage(parent, QMessageBox::Warning,
                               QStringLiteral("La taille d'affichage n'a pas pu être enregistrée dans « %1 ».")
                                   .arg(settings::FilePath()));
            else if (percent != DisplaySizeInEffect())
                ShowAppMessage(parent, QMessageBox::Information,
                               QStringLiteral("La taille d'affichage %1 % s'appliquera au prochain démarrage de "
                                              "Vantrel.").arg(percent));
        }));
    }
}
