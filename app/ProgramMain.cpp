// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramMain.h"

#include "app/ApplicationWindows.h"
#include "app/DisplaySize.h"
#include "app/application.h"
#include "app/startup.h"
#include "app/version.h"

#include "platform/SysUtils.h"
#include "ui/Settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDialog>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <optional>

namespace {

void SetIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("vantrel"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVantrelVersion));
}

// Reads the command line. Returns the exit code when the program is to stop
// there (--help, --version, a wrong option), nothing when it is to start;
// `size` is then the display size asked by `--taille`, if any. It runs
// before the windowing system is reached, so that --help and --version also
// work without a display.
std::optional<int> ReadCommandLine(int argc, char** argv, std::optional<int>& size)
{
    QCoreApplication core(argc, argv);
    SetIdentity();
    // Qt's own words in the help ("Usage", "Options") in French too.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tableau périodique des éléments, de l'hydrogène au lawrencium : propriétés des "
                       "corps simples, graphiques et comparaisons.\n\n"
                       "Vantrel lit le fichier de données prop.yop dans le dossier de travail, sinon la "
                       "copie installée avec le programme."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide et quitte."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Affiche la version de Vantrel et quitte."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(DisplaySizeOption());

    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "vantrel : %s\nEssayez « vantrel --help » pour la liste des options.\n",
                     qPrintable(parser.errorText()));
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr,
                     "vantrel : argument inattendu « %s ».\nEssayez « vantrel --help » pour la liste "
                     "des options.\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()), kVantrelVersion);
        return 0;
    }
    QString sizeError;
    size = DisplaySizeFromCommandLine(parser, sizeError);
    if (!sizeError.isEmpty()) {
        std::fprintf(stderr, "vantrel : %s\n", qPrintable(sizeError));
        return 2;
    }
    return std::nullopt;
}

// The program's icon, from the images rendered at build time: every window
// that sets none of its own shows it. The two sizes that title bars and task
// bars show: each size is decoded when the icon is handed to the windowing
// system, and the larger ones cost more than the rest of the icon.
QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {48, 64})
        icon.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(QLatin1String(kVantrelAppId)),
                     QSize(size, size));
    return icon;
}

// Sets the program's icon once: right after the main window's first paint
// (Set()), or earlier as soon as a dialog is shown (a message about the data
// file while the main window is being built), so that every window shows it.
class TIconSetter : public QObject {
public:
    TIconSetter() { QCoreApplication::instance()->installEventFilter(this); }
    void Set()
    {
        if (set_) return;
        set_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        QApplication::setWindowIcon(ApplicationIcon());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched)) Set();
        return false;
    }

private:
    bool set_ = false;
};

} // namespace

int RunVantrel(int argc, char** argv, const TStartHooks& hooks)
{
    // Without arguments there is nothing to read: the program starts
    // without a first application object for the command line.
    std::optional<int> size;
    if (argc > 1)
        if (const std::optional<int> code = ReadCommandLine(argc, argv, size)) return *code;
    // With or without arguments, and before the application object is made:
    // Qt reads its scale factor then. The size saved from the menu applies
    // whenever `--taille` does not say otherwise.
    ApplyDisplaySize(size ? *size : settings::DisplaySize(), argc, argv);

    TVantrelApplication app(argc, argv);
    RestoreScaleEnvironment();
    SetIdentity();
    // Ties the windows to the desktop entry, whose icon and name the
    // desktop shows for them.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kVantrelAppId));
    try {
        // The icon is not part of the first frame: it is set once the main
        // window is drawn, and the windows made after take it too.
        TIconSetter icon;
        // The owner of the session's windows and of the choices they share;
        // every window reaches the others through it. It goes before the
        // application object does.
        ApplicationWindows windows;
        TStartHooks withIcon = hooks;
        withIcon.afterFirstPaint = [&icon, &hooks] {
            if (hooks.afterFirstPaint) hooks.afterFirstPaint();
            icon.Set();
        };
        const int code = RunApplication(windows, withIcon);
        // The choices the menus handed to the settings' thread are written
        // before the program ends.
        settings::WaitForLaterWrites();
        return code;
    } catch (...) {
        // Only a damaged program gets here (a window that cannot be built).
        ApplicationHandleException();
        return 1;
    }
}
