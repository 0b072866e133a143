// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings, in one file: $XDG_CONFIG_HOME/vantrel/vantrel.conf
// (~/.config/vantrel/vantrel.conf). Vantrel keeps nothing else in the home
// folder. What is kept: the display size, the last heat-map property and
// whether its values are written on the tiles, and
// the last folder and file type of each chart window's save dialog.
//
// A file that cannot be read, or is damaged, is ignored: every value takes
// its default, and the program carries on. The file is checked for what it
// is before it is read: only a regular file of at most kMaxFileSize bytes
// is (a named pipe would hold the program, a huge file would cost time and
// memory); FileProblem() then says why it was not. A value that is not one
// the program can use (a size it does not offer, a property it does not
// know) takes its default too.
//
// Choices from a list are kept by name, never by their place in the list:
// the heat map by the field name of its property, a chart's file type by
// its extension. A list that is reordered or extended keeps them.
//
// Each setter returns whether the value was written: false when the file or
// its folder cannot be written (the value is then kept for this session
// only, by the caller).
#pragma once

#include <QString>

#include <array>
#include <functional>

namespace settings {

/// The largest settings file read; the file Vantrel writes holds a few
/// hundred bytes.
inline constexpr qint64 kMaxFileSize = 1024 * 1024;

/// Why the settings file was not read when a value was last read (French,
/// for the user, naming neither the file nor what follows), or empty: it
/// was read, or there is none.
QString FileProblem();

/// The display sizes offered, in per cent of the drawn size.
inline constexpr std::array<int, 5> kDisplaySizes = {100, 125, 150, 200, 250};
bool IsDisplaySize(int percent);

/// The settings file's path (its folder may not exist yet).
QString FilePath();

/// The display size in per cent; 100 by default.
int DisplaySize();
/// Writes `percent`; a size not offered is not written (false).
bool SetDisplaySize(int percent);

/// The heat-map property shown when the program last left it on, as its
/// place in the heat-map list of today's catalogue (PropertiesOf
/// TPropertyPlace::HeatMap), or -1: the ordinary colours, the default, and
/// for a field name the list does not hold.
int HeatProperty();
/// Keeps the field name of entry `property` of the heat-map list; -1 (or
/// any place outside the list): the ordinary colours.
bool SetHeatProperty(int property);

/// Whether the heat map writes each element's value on its tile; off by
/// default.
bool ValuesOnTiles();
bool SetValuesOnTiles(bool on);

/// The last folder and file type (its extension, "bmp", "pdf"...) of the
/// save dialog of the chart window named `window` ("Form5", "Form6"): an
/// empty folder and an empty type by default, and for a folder that no
/// longer exists; the type is empty too when what is kept is not a plain
/// extension (a number, as older versions wrote).
QString ChartFolder(const QString& window);
QString ChartType(const QString& window);
bool SetChartSave(const QString& window, const QString& folder, const QString& type);

/// Runs `set` (a call of the setters above) on the settings' own thread,
/// after the writes asked before it: a menu command hands its choice over
/// and carries on, since writing the file and syncing it to the disk can
/// take longer than drawing the window. Every read and every setter called
/// directly first waits for these writes, so it finds them done.
void SetLater(std::function<void()> set);
/// Waits for the writes handed to SetLater.
void WaitForLaterWrites();

} // namespace settings
