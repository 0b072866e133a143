// SPDX-License-Identifier: GPL-3.0-or-later
// The display size, for projectors: every window scaled as a whole (fonts,
// geometry, pictures) by 100, 125, 150, 200 or 250 %. The size is taken
// from `--taille N` on the command line, else from the user's settings, and
// set before the application object is made (Qt's global scale factor); a
// desktop that scales already (device pixel ratio above 1) keeps its own
// factor, multiplied by this one. A size chosen from the menu is saved and
// applies from the next start.
//
// No window grows larger than the screen: the size used is the largest
// offered one, up to the size asked, at which Vantrel's largest window fits
// in the available area of the primary screen (100 % when none does). The
// menu says which size is used, and why, when it is not the one asked.
#pragma once

#include <QSize>
#include <QString>

#include <optional>

class QCommandLineOption;
class QCommandLineParser;
class QMenu;
class QWidget;

/// The option `--taille N`.
QCommandLineOption DisplaySizeOption();

/// The size asked by `--taille` in `parser` (parsed already): nothing when
/// the option is absent; `error` filled (French, naming the value) when its
/// value is not one of the sizes offered.
std::optional<int> DisplaySizeFromCommandLine(const QCommandLineParser& parser, QString& error);

/// Sets Qt's global scale factor for `percent`, or for the largest offered
/// size below it that fits on the screen, times any factor the environment
/// sets already. Must run before the application object is made: for a
/// size above 100 % it asks the windowing system for the screen's area
/// through an application object of its own (made with a copy of `argc`
/// and `argv`, which are left as they are, and gone when it returns).
/// Remembers the size asked, the size in effect and the screen's area.
void ApplyDisplaySize(int percent, int argc, char** argv);

/// Whether Vantrel's largest window, drawn at `percent`, fits in `area`
/// (a screen's available area in pixels at 100 %).
bool DisplaySizeFits(int percent, QSize area);

/// Gives the environment back the scale factor it had before
/// ApplyDisplaySize, once the application object has read it: the programs
/// Vantrel starts (the mail program of the about box's link) keep their own
/// size.
void RestoreScaleEnvironment();

/// The size in effect in this run (100 when none was applied).
int DisplaySizeInEffect();
/// The size asked for this run (by `--taille` or the settings).
int DisplaySizeAsked();

/// Adds "Taille d'affichage" and its sizes to `menu`; `parent` owns the
/// message that says a change applies from the next start.
void AddDisplaySizeMenu(QMenu* menu, QWidget* parent);
