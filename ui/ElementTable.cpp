// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ElementTable.h"

#include "engine/TxtTable.h"
#include "widgets/AnsiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <string>

// The data folder installed with the program: a path relative to the
// program's bin folder (or an absolute one), generated from the install
// rules' data folder.
#ifndef VANTREL_INSTALLED_DATA_FOLDER
#error "VANTREL_INSTALLED_DATA_FOLDER is set by cmake/Install.cmake"
#endif
static const char* const kInstalledDataFolder = VANTREL_INSTALLED_DATA_FOLDER;
// The data folder's name under each XDG data folder.
static const char* const kXdgDataFolder = "vantrel";

// XDG_DATA_HOME, or its default ~/.local/share when it is unset, empty or
// relative.
static QString XdgDataHome()
{
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home)) return home;
    return QDir(QDir::homePath()).filePath(QStringLiteral(".local/share"));
}

// The absolute folders of XDG_DATA_DIRS, or its default when it is unset or
// empty.
static QStringList XdgDataDirs()
{
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share/:/usr/share/");
    QStringList result;
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir)) result << dir;
    return result;
}

QStringList DataFileFolders()
{
    QStringList folders{QDir::currentPath(), QDir(XdgDataHome()).filePath(QLatin1String(kXdgDataFolder))};
    if (QCoreApplication::instance())
        folders << QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kInstalledDataFolder));
    for (const QString& base : XdgDataDirs()) folders << QDir(base).filePath(QLatin1String(kXdgDataFolder));
    QStringList result;
    for (const QString& folder : folders) {
        const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
        if (!result.contains(clean)) result << clean;
    }
    return result;
}

static bool EntryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink(); // a dangling link is reported too
}

QString FindDataFile(const QString& fileName, QStringList* tried)
{
    for (const QString& folder : DataFileFolders()) {
        if (tried) *tried << folder;
        const QString path = QDir(folder).filePath(fileName);
        if (EntryExists(path)) return path;
    }
    return {};
}

QString ElementTableProblem(TTextTable& table, const std::vector<std::string_view>& fieldsRead)
{
    // The columns first: without them the rows cannot be told apart.
    QStringList missing;
    auto need = [&](std::string_view name) {
        if (!table.FindField(name) && !missing.contains(AnsiToQString(name))) missing << AnsiToQString(name);
    };
    need("_NO_AT");
    for (std::string_view name : fieldsRead) need(name);
    if (missing.size() == 1) return QStringLiteral("colonne %1 absente").arg(missing.first());
    if (missing.size() > 1)
        return QStringLiteral("colonnes %1 absentes")
            .arg(missing.size() <= 4 ? missing.join(QStringLiteral(", "))
                                     : missing.mid(0, 3).join(QStringLiteral(", ")) +
                                           QStringLiteral(" et %1 autres").arg(missing.size() - 3));

    const int rows = table.RecordCount();
    if (rows < kElementCount)
        return QStringLiteral("%1 %2 au lieu de %3")
            .arg(rows)
            .arg(rows <= 1 ? QStringLiteral("ligne") : QStringLiteral("lignes"))
            .arg(kElementCount);

    // Row n must be element n: a window reaches an element by its row.
    const TField& number = table.FieldByName("_NO_AT");
    table.First();
    for (int n = 1; n <= kElementCount; ++n, table.Next()) {
        const std::string cell = number.AsString();
        if (cell != std::to_string(n))
            return QStringLiteral("ligne %1 : numéro atomique %2 au lieu de %1")
                .arg(n)
                .arg(cell.empty() ? QStringLiteral("vide") : AnsiToQString(cell));
    }
    table.First();
    return {};
}
