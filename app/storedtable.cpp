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

static void TellDataFileMissing(const std::string& fileName)
{
    if (g_dataFileNoticeShown) return;
    g_dataFileNoticeShown = true;
    const QString text =
        QStringLiteral("Le fichier de données « %1 » ne peut pas être lu dans le dossier « %2 ».\n\n"
                       "Vantrel affiche les données de la copie enregistrée avec le programme.")
            .arg(QString::fromStdString(fileName), QDir::toNativeSeparators(QDir::currentPath()));
    ShowAppMessage(QApplication::activeWindow(), QMessageBox::Warning, text);
}

void RestoreElementTable(TTextTable& table)
{
    QFile resource(QStringLiteral(":/stored/prop_table.vts"));
    if (!resource.open(QIODevice::ReadOnly))
        throw EFilerError("The stored element table is missing from the program");
    const QByteArray bytes = resource.readAll();
    std::istringstream in(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    try {
        ReadComponent(in, table);
    } catch (const EInOutError&) {
        // The file could not be read: the open left the table closed with its
        // stored copy, which it now opens without reading the file.
        TellDataFileMissing(table.FileName());
        table.SetKeepData(true);
        table.Open();
    } catch (const EFilerError&) {
        throw;
    } catch (...) {
        ApplicationHandleException();
    }
}
