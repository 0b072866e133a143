// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ElementData.h"

#include "engine/TxtTable.h"
#include "platform/Classes.h"
#include "platform/SysUtils.h"
#include "ui/DataFile.h"
#include "ui/ElementTable.h"
#include "widgets/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sstream>
#include <vector>

namespace {

// The settings of every element table: ';' between cells, '"' around them,
// Windows-1252 text.
void ConfigureElementTable(TTextTable& table)
{
    // Load and OpenTable both call this before they open their table, so the file's text and the
    // kept rows are handled under the same settings.
    table.SetDivChar(';');
    table.SetSepChar('"');
    table.SetWinText(true);
}

std::vector<std::string_view> AllFields()
{
    // Load and StoredCopy both pass this list to ElementTableProblem, so the file and the stored
    // copy must hold the same columns.
    return {std::begin(kElementFields), std::end(kElementFields)};
}

QString FolderList(const QStringList& folders)
{
    // Cleaned in the same way as the folders from DataFileFolders, since the comparison below is
    // one of plain text. Native separators are applied only for display, not to the compared text.
    const QString workingFolder = QDir::cleanPath(QDir::currentPath());
    QStringList lines;
    for (const QString& folder : folders)
        lines << QStringLiteral("« %1 »%2")
                     .arg(QDir::toNativeSeparators(folder),
                          folder == workingFolder ? QStringLiteral(" (dossier de travail)") : QString());
    return lines.join(QLatin1Char('\n'));
}

// Why the stored copy is shown. `found` is the file that was found and could
// not be used (empty when none was found); `tried` the folders looked in up
// to it.
QString UnusableNotice(const QString& fileName, const QString& found, const QStringList& tried, const QString& problem)
{
    const QString fallback = QStringLiteral("Vantrel affiche les données de la copie enregistrée avec le programme.");
    // With no file found there is no problem to report, so `problem` is not used here and every
    // folder tried is listed.
    if (found.isEmpty())
        return QStringLiteral("Le fichier de données « %1 » est introuvable. Vantrel l'a cherché dans ces dossiers :\n"
                              "%2\n\n%3\n\n"
                              "Pour utiliser vos propres données, placez un fichier %1 dans le dossier de travail.")
            .arg(fileName, FolderList(tried), fallback);
    const QString folder = QFileInfo(found).absolutePath();
    QString text = QStringLiteral("Le fichier de données « %1 » ne peut pas être lu dans le dossier « %2 ».\n\n")
                       .arg(fileName, QDir::toNativeSeparators(folder));
    // FindDataFile adds a folder to the list before it looks there, so the last entry is the
    // folder that held the file. With three folders tried, the first two are listed; with one, the
    // sentence is left out.
    const QStringList before = tried.mid(0, tried.size() - 1);
    if (!before.isEmpty()) text += QStringLiteral("Il n'était pas dans :\n%1\n\n").arg(FolderList(before));
    return text + fallback + QStringLiteral("\n\nDétail : %1").arg(problem);
}

// Expects `ignored` above 0, as Load ensures. With 1 the text reads "1 ligne de plus" and "la
// suivante", with 2 "2 lignes de plus" and "les suivantes".
QString ExtraRowsNotice(const QString& fileName, const QString& found, int ignored)
{
    // One substitution for all: a folder name holding "%4" stays as it is.
    const QString count = ignored == 1
                              ? QStringLiteral("1 ligne de plus")
                              : QStringLiteral("%1 lignes de plus").arg(QLocale(QLocale::French).toString(ignored));
    return QStringLiteral("Le fichier de données « %1 » du dossier « %2 » a %3 après les %4 éléments, "
                          "de l'hydrogène au lawrencium.\n\nVantrel lit les %4 premières lignes et ignore %5.")
        .arg(fileName, QDir::toNativeSeparators(QFileInfo(found).absolutePath()), count, QString::number(kElementCount),
             ignored == 1 ? QStringLiteral("la suivante") : QStringLiteral("les suivantes"));
}

} // namespace

// Names and cells go together by position: fieldNames[c] names column c of `cells`.
struct TElementData::TRows {
    std::vector<std::string> fieldNames;
    TStrGrid cells; // the data rows, without the header
};

// Copies everything it needs, so `table` may be closed or destroyed afterwards. The rows are
// filled through a pointer to a non-const TRows and become read-only once stored in rows_.
void TElementData::Keep(const TTextTable& table)
{
    auto rows = std::make_shared<TRows>();
    for (const auto& field : table.FldNames()) rows->fieldNames.push_back(field.first);
    rows->cells.AssignCells(table.Grid());
    // The grid is addressed by column, then row, while the model takes one vector of cells per
    // row; this turns one into the other.
    std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(rows->cells.RowCount()));
    for (std::size_t row = 0; row < cells.size(); ++row)
        for (int c = 0; c < rows->cells.ColCount(); ++c)
            cells[row].emplace_back(rows->cells.Cell(c, static_cast<int>(row)));
    // The model is built before the move on the next line, which leaves `rows` null.
    model_ = std::make_shared<const TElementModel>(rows->fieldNames, cells);
    rows_ = std::move(rows);
}

// The last resort of Load, so a failure here has no further fallback and is thrown to the caller.
TElementData TElementData::StoredCopy()
{
    QFile resource(QString::fromLatin1(kStoredElementTable));
    if (!resource.open(QIODevice::ReadOnly))
        throw EFilerError(Format("The stored element table %s is missing from the program", {kStoredElementTable}));
    const QByteArray bytes = resource.readAll();
    std::istringstream in(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    TTextTable table("Table1");
    ReadComponent(in, table, false);
    // Set after ReadComponent, so that values read from the resource cannot replace these, and
    // before Open, which works with them.
    table.SetFileName({});
    table.SetKeepData(true);
    table.Open();
    const QString problem = ElementTableProblem(table, AllFields());
    if (!problem.isEmpty())
        throw EFilerError(
            Format("The stored element table %s is damaged: %s", {kStoredElementTable, problem.toStdString()}));
    TElementData data;
    data.Keep(table);
    return data;
}

TElementData TElementData::Empty()
{
    auto rows = std::make_shared<TRows>();
    rows->fieldNames.assign(std::begin(kElementFields), std::end(kElementFields));
    // With no row to tell the grid its width, the column count is set by hand to match the field
    // names.
    rows->cells.SetColCount(static_cast<int>(rows->fieldNames.size()));
    TElementData data;
    // Both pointers must be set even without elements: Model() and OpenTable dereference them
    // untested. The names are read here before `rows` is moved away.
    data.model_ = std::make_shared<const TElementModel>(rows->fieldNames, std::vector<std::vector<std::string>>());
    data.rows_ = std::move(rows);
    return data;
}

// Each step runs only while `problem` is empty, so the notice gives the first failure. Whatever
// fails up to the table check leads to the stored copy at the end.
TElementData TElementData::Load()
{
    const QString fileName = QString::fromLatin1(kDataFileName);
    QStringList tried;
    const QString found = FindDataFile(fileName, &tried);
    QString problem;
    if (!found.isEmpty()) {
        TDataText text = ReadDataFileBytes(found);
        // Replaces both members at once: from here on `bytes` is the converted text and `problem`
        // tells of the conversion.
        if (text.problem.isEmpty()) text = NormaliseDataText(text.bytes);
        problem = text.problem;
        if (problem.isEmpty()) {
            // Only the 103 element rows are read; the user hears of the rest.
            const int ignored = KeepFirstRows(text.bytes, kElementCount);
            TTextTable table("Table1");
            ConfigureElementTable(table);
            try {
                // Read from the bytes already checked: the file is never
                // opened a second time, so it cannot be swapped in between.
                std::istringstream in(std::string(text.bytes.constData(), static_cast<std::size_t>(text.bytes.size())));
                table.OpenFrom(in);
                problem = ElementTableProblem(table, AllFields());
            } catch (const std::exception& e) {
                // The engine cannot make a table of it (field names, sizes).
                problem = MessageToQString(e.what());
            }
            // Outside the try block, so an exception thrown while the data is kept goes to the
            // caller and is not reported as a problem of the file.
            if (problem.isEmpty()) {
                TElementData data;
                data.Keep(table);
                data.filePath_ = found;
                // A file of 105 data rows passes the check with its first 103, and `ignored` is 2.
                if (ignored > 0) data.notice_ = ExtraRowsNotice(fileName, found, ignored);
                return data;
            }
        }
    }
    // filePath_ stays empty, which is how FilePath() tells the stored copy from a file. An
    // EFilerError from StoredCopy leaves Load.
    TElementData data = StoredCopy();
    data.notice_ = UnusableNotice(fileName, found, tried, problem);
    return data;
}

void TElementData::OpenTable(TTextTable& table) const
{
    // The caller's table may already be open, with a file name, settings and rows of its own. It
    // is closed first, then all of these are replaced before it is opened again.
    table.Close();
    table.SetFileName({});
    ConfigureElementTable(table);
    table.SetRows(rows_->fieldNames, rows_->cells);
    table.SetKeepData(true);
    table.Open();
}
