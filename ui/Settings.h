// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings, in one file: $XDG_CONFIG_HOME/vantrel/vantrel.conf
// (~/.config/vantrel/vantrel.conf). Vantrel keeps nothing else in the home
// folder. What is kept: the display size, the last heat-map property, and
// the last folder and file type of each chart window's save dialog.
//
// A file that cannot be read, or is damaged, is ignored: every value takes
// its default, and the program carries on. A value that is not one the
// program can use (a size it does not offer, a property out of range) takes
// its default too.
//
// Each setter returns whether the value was written: false when the file or
// its folder cannot be written (the value is then kept for this session
// only, by the caller).
#pragma once

#include <QString>

#include <array>

namespace settings {

/// The display sizes offered, in per cent of the drawn size.
inline constexpr std::array<int, 5> kDisplaySizes = {100, 125, 150, 200, 250};
bool IsDisplaySize(int percent);

/// The settings file's path (its folder may not exist yet).
QString FilePath();

/// The display size in per cent; 100 by default.
int DisplaySize();
/// Writes `percent`; a size not offered is not written (false).
bool SetDisplaySize(int percent);

/// The heat-map property shown when the program last left it on (0 to
/// `propertyCount` - 1), or -1: the ordinary colours, the default.
int HeatProperty(int propertyCount);
bool SetHeatProperty(int property);

/// The last folder and file type (an index into the window's own list) of
/// the save dialog of the chart window named `window` ("Form5", "Form6"):
/// an empty folder and -1 by default, and for a folder that no longer exists.
QString ChartFolder(const QString& window);
int ChartType(const QString& window, int typeCount);
bool SetChartSave(const QString& window, const QString& folder, int type);

} // namespace settings
