// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the files the program proposes in its save and print
// dialogs. They are made from texts the user did not type (a property's
// caption with its unit, a view's title), so they are made fit to be one
// file name in the folder shown, on any Linux file system.
#pragma once

#include <QString>

/// The name proposed for a file made of `text` with the extension
/// `extension` (without its dot; none when empty): one name, never a path.
/// A slash (which would name a folder) becomes a dash; control characters
/// and the direction marks that would reverse how the name reads become
/// spaces; runs of spaces become one; dots, dashes and spaces at the start
/// go (a leading dot hides the file, a leading dash reads as an option),
/// and so do spaces and dots at the end. Cut, on a whole character, so that
/// the name with its extension takes at most 255 bytes in UTF-8 (the limit
/// of a name on Linux file systems). `fallback` stands in for a text that
/// leaves nothing.
QString ProposedFileName(const QString& text, const QString& extension,
                         const QString& fallback = QStringLiteral("vantrel"));
