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

#include <sstream>
#include <string>

static bool g_dataFileNoticeShown = false;

void ResetDataFileNotice()
{
    g_dataFileNoticeShown = false;
}

static void TellDataFileUnusable(const std::string& fileName, const QString& problem)
{
    if (g_dataFileNoticeShown) return;
    g_dataFileNoticeShown = true;
    const QString text =
        QStringLiteral("Le fichier de données « %1 » ne peut pas être lu dans le dossier « %2 ».\n\n"
                       "Vantrel affiche les données de la copie enregistrée avec le programme.\n\n"
                       "Détail : %3")
            .arg(QString::fromStdString(fileName), QDir::toNativeSeparators(QDir::currentPath()), problem);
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
    QString problem;
    std::istringstream in = StoredCopy(storedCopy);
    try {
        ReadComponent(in, table);
        problem = ElementTableProblem(table, fields);
    } catch (const EFilerError&) {
        throw;  // the program itself is damaged
    } catch (const std::exception& e) {
        // The file is missing, unreadable or cannot be opened as a table.
        problem = MessageToQString(e.what());
    }
    if (problem.isEmpty()) return;

    // Run on the stored copy, without reading the file. The table keeps no
    // file name: whatever happens to it, it never writes over the file.
    const std::string fileName = table.FileName().empty() ? std::string("prop.yop") : table.FileName();
    table.Close();
    TellDataFileUnusable(fileName, problem);
    std::istringstream again = StoredCopy(storedCopy);
    ReadComponent(again, table, false);
    table.SetFileName({});
    table.SetKeepData(true);
    table.Open();
    const QString stored = ElementTableProblem(table, fields);
    if (!stored.isEmpty())
        throw EFilerError(Format("The stored element table %s is damaged: %s", {storedCopy, stored.toStdString()}));
}
