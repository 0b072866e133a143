// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ElementTable.h"

#include "engine/TxtTable.h"
#include "platform/Classes.h"
#include "platform/SysUtils.h"
#include "platform/qt/AnsiText.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sstream>
#include <string>

static bool g_dataFileNoticeShown = false;

void ResetDataFileNotice()
{
    g_dataFileNoticeShown = false;
}

// The data folder beside the program, as the install rules lay it out: the
// program in <prefix>/bin, its data in <prefix>/share/vantrel.
static const char* const kInstalledDataFolder = "../share/vantrel";
// The data folder's name under each XDG data folder.
static const char* const kXdgDataFolder = "vantrel";

QStringList DataFileFolders()
{
    QStringList folders{QDir::currentPath()};
    if (QCoreApplication::instance())
        folders << QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kInstalledDataFolder));
    for (const QString& base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(base).filePath(QLatin1String(kXdgDataFolder));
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
    return info.exists() || info.isSymLink();   // a dangling link is reported too
}

// FindDataFile, also telling the folders looked in, up to the one that
// holds the file.
static QString LookUpDataFile(const QString& fileName, QStringList& tried)
{
    for (const QString& folder : DataFileFolders()) {
        tried << folder;
        const QString path = QDir(folder).filePath(fileName);
        if (EntryExists(path)) return path;
    }
    return {};
}

QString FindDataFile(const QString& fileName)
{
    QStringList tried;
    return LookUpDataFile(fileName, tried);
}

static QString FolderList(const QStringList& folders, const QString& workingFolder)
{
    QStringList lines;
    for (const QString& folder : folders)
        lines << QStringLiteral("« %1 »%2").arg(QDir::toNativeSeparators(folder),
                                               folder == workingFolder ? QStringLiteral(" (dossier de travail)")
                                                                       : QString());
    return lines.join(QLatin1Char('\n'));
}

// Tells the user, once per start-up, that the windows run on their stored
// copy. `found` is the file that was found and could not be used (empty when
// none was found); `tried` the folders looked in up to it.
static void TellDataFileUnusable(const QString& fileName, const QString& found, const QStringList& tried,
                                 const QString& problem)
{
    if (g_dataFileNoticeShown) return;
    g_dataFileNoticeShown = true;
    const QString workingFolder = QDir::cleanPath(QDir::currentPath());
    const QString fallback = QStringLiteral("Vantrel affiche les données de la copie enregistrée avec le programme.");
    QString text;
    if (found.isEmpty()) {
        text = QStringLiteral("Le fichier de données « %1 » est introuvable. Vantrel l'a cherché dans ces dossiers :\n"
                              "%2\n\n%3\n\n"
                              "Pour utiliser vos propres données, placez un fichier %1 dans le dossier de travail.")
                   .arg(fileName, FolderList(tried, workingFolder), fallback);
    } else {
        const QString folder = QFileInfo(found).absolutePath();
        text = QStringLiteral("Le fichier de données « %1 » ne peut pas être lu dans le dossier « %2 ».\n\n")
                   .arg(fileName, QDir::toNativeSeparators(folder));
        const QStringList before = tried.mid(0, tried.size() - 1);
        if (!before.isEmpty())
            text += QStringLiteral("Il n'était pas dans :\n%1\n\n").arg(FolderList(before, workingFolder));
        text += fallback + QStringLiteral("\n\nDétail : %1").arg(problem);
    }
    ShowAppMessage(QApplication::activeWindow(), QMessageBox::Warning, text);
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
        return QStringLiteral("colonnes %1 absentes").arg(missing.size() <= 4
                                                              ? missing.join(QStringLiteral(", "))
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

static std::istringstream StoredCopy(const char* resourcePath)
{
    QFile resource(QString::fromLatin1(resourcePath));
    if (!resource.open(QIODevice::ReadOnly))
        throw EFilerError(Format("The stored element table %s is missing from the program", {resourcePath}));
    const QByteArray bytes = resource.readAll();
    return std::istringstream(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void RestoreElementTable(TTextTable& table, const std::vector<std::string_view>& fieldsRead,
                         const char* storedCopy)
{
    const std::vector<std::string_view>& fields = fieldsRead;
    // The stored properties first, without opening: the file is looked for
    // before the table reads it.
    std::istringstream in = StoredCopy(storedCopy);
    ReadComponent(in, table, false);
    const QString fileName = QString::fromStdString(table.FileName().empty() ? std::string("prop.yop")
                                                                              : table.FileName());
    QStringList tried;
    const QString found = LookUpDataFile(fileName, tried);

    QString problem;
    if (!found.isEmpty()) {
        const bool installedCopy = tried.size() > 1;   // not the working folder's own file
        try {
            if (installedCopy) table.SetFileName(QFile::encodeName(found).toStdString());
            table.Open();
            problem = ElementTableProblem(table, fields);
            if (problem.isEmpty() && installedCopy) {
                // Keep the rows and drop the file: the installed copy is
                // only read, whatever happens to the table later.
                table.SetKeepData(true);
                table.Close();
                table.SetFileName({});
                table.Open();
            }
        } catch (const EFilerError&) {
            throw;  // the program itself is damaged
        } catch (const std::exception& e) {
            // The file is unreadable or cannot be opened as a table.
            problem = MessageToQString(e.what());
        }
        if (problem.isEmpty()) return;
    }

    // Run on the stored copy, without reading the file. The table keeps no
    // file name: whatever happens to it, it never writes over the file.
    table.Close();
    TellDataFileUnusable(fileName, found, tried, problem);
    std::istringstream again = StoredCopy(storedCopy);
    ReadComponent(again, table, false);
    table.SetFileName({});
    table.SetKeepData(true);
    table.Open();
    const QString stored = ElementTableProblem(table, fields);
    if (!stored.isEmpty())
        throw EFilerError(Format("The stored element table %s is damaged: %s", {storedCopy, stored.toStdString()}));
}
