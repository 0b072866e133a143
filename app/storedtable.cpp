#include "storedtable.h"

#include "messages.h"
#include "engine/TxtTable.h"
#include "platform/Classes.h"
#include "platform/SysUtils.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <sstream>

static bool g_dataFileNoticeShown = false;

void ResetDataFileNotice()
{
    g_dataFileNoticeShown = false;
}

static void TellDataFileUnreadable(const std::string& fileName, const char* reason)
{
    if (g_dataFileNoticeShown) return;
    g_dataFileNoticeShown = true;
    const QString text =
        QStringLiteral("Le fichier de données « %1 » ne peut pas être lu dans le dossier « %2 ».\n\n"
                       "Vantrel affiche les données de la copie enregistrée avec le programme.\n\n"
                       "Détail : %3")
            .arg(QString::fromStdString(fileName), QDir::toNativeSeparators(QDir::currentPath()),
                 QString::fromLocal8Bit(reason));
    ShowAppMessage(QApplication::activeWindow(), QMessageBox::Warning, text);
}

static std::istringstream StoredCopy()
{
    QFile resource(QStringLiteral(":/stored/prop_table.vts"));
    if (!resource.open(QIODevice::ReadOnly))
        throw EFilerError("The stored element table is missing from the program");
    const QByteArray bytes = resource.readAll();
    return std::istringstream(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void RestoreElementTable(TTextTable& table)
{
    std::istringstream in = StoredCopy();
    try {
        ReadComponent(in, table);
    } catch (const EFilerError&) {
        throw;  // the program itself is damaged
    } catch (const std::exception& e) {
        // The file is missing, unreadable or not a table of the expected
        // form. The open may have emptied the table: put the stored copy back
        // in place and run on it, without reading the file.
        TellDataFileUnreadable(table.FileName(), e.what());
        std::istringstream again = StoredCopy();
        ReadComponent(again, table, false);
        table.SetKeepData(true);
        table.Open();
    }
}
