// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file whole or not at all. Every picture, table and export the
// program saves goes through here, so that a full disk, a quota or a lost
// network share never leaves a short or empty file behind a silent success.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;
class QSaveFile;

/// Writes `bytes` as the whole new content of `fileName`.
///
/// The bytes go to a temporary file beside the target; every write, the
/// flush and the sync to disk are checked, and only then is the temporary
/// file renamed over the target. On any failure the temporary file is
/// removed, the target stays as it was (byte for byte, or absent), and one
/// EInOutError is thrown:
/// - "Cannot create file <name>" when the file cannot be created there (a
///   missing or read-only folder, the name of a folder, an existing file
///   that may not be written);
/// - "Impossible d'écrire le fichier « <name> » : <the system's reason>. ..."
///   when writing it fails (a full disk, a file size limit, an I/O error).
void SaveWholeFile(const QString& fileName, const QByteArray& bytes);

/// The same, for content that `produce` writes into a device: it is made in
/// memory first, then written as above. `produce` returns false when it
/// could not make the content ("Cannot create file <name>").
void SaveWholeFile(const QString& fileName, const std::function<bool(QIODevice&)>& produce);

/// The same through `file`, a QSaveFile not yet open whose fileName() is
/// the target (tests pass one whose writes fail on purpose).
void SaveWholeFile(QSaveFile& file, const QByteArray& bytes);

/// `fileName` with "." and `extension` appended when the last component of
/// the name has no extension of its own: no dot in it (a name ending in a
/// dot has the extension ".").
QString WithDefaultExtension(const QString& fileName, const QString& extension);
