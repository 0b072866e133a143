// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TableOutput.h"

#include "app/TablePicture.h"
#include "app/MainWindow.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/SaveDialog.h"
#include "metafile/SaveFile.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

bool TTableDialogs::ChoosePrinter(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer le tableau"));
    return dialog.exec() == QDialog::Accepted;
}

QString TTableDialogs::ChooseExportFile(QWidget* parent)
{
    const QStringList filters = {QStringLiteral("PDF (*.pdf)"), QStringLiteral("SVG (*.svg)"),
                                 QStringLiteral("PNG (*.png)")};
    // The program's save dialog: a typed name is taken as one name.
    TSaveFileDialog dialog(parent, QStringLiteral("Exporter le tableau"));
    dialog.setNameFilters(filters);
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(QStringLiteral("tableau.pdf"));
    if (dialog.exec() != QDialog::Accepted) return {};
    const QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty()) return path;
    // A name typed without its extension takes the one of the chosen type.
    return WithDefaultExtension(path, dialog.selectedNameFilter().left(3).toLower());
}

TTableOutput::TTableOutput(MainWindow* window, QMenu* menu)
    : QObject(window), window_(window), dialogs_(std::make_unique<TTableDialogs>())
{
    setObjectName(QStringLiteral("TableOutput"));
    menu->addSeparator();
    QAction* print = menu->addAction(QStringLiteral("Imprimer le tableau..."));
    print->setObjectName(QStringLiteral("ImprimerTableau1"));
    QAction* save = menu->addAction(QStringLiteral("Exporter le tableau..."));
    save->setObjectName(QStringLiteral("ExporterTableau1"));
    connect(print, &QAction::triggered, this, GuardedSlot([this] { PrintTable(); }));
    connect(save, &QAction::triggered, this, GuardedSlot([this] { ExportTable(); }));
}

TTableOutput::~TTableOutput() = default;

void TTableOutput::SetDialogs(std::unique_ptr<TTableDialogs> dialogs)
{
    dialogs_ = std::move(dialogs);
}

void TTableOutput::PrintTable()
{
    // The picture is taken before the dialog: what is printed is what the
    // window showed when the command was chosen.
    const TTablePicture picture = TablePictureOf(*window_);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setDocName(picture.title);
    if (!dialogs_->ChoosePrinter(printer, window_)) return;
    if (!PrintTablePicture(picture, printer))
        ShowAppMessage(window_, QMessageBox::Warning,
                       QStringLiteral("Impossible d'imprimer le tableau sur « %1 ».")
                           .arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));
}

void TTableOutput::ExportTable()
{
    const TTablePicture picture = TablePictureOf(*window_);
    const QString path = dialogs_->ChooseExportFile(window_);
    if (path.isEmpty()) return;
    const QString error = ExportTablePicture(picture, path);
    if (!error.isEmpty()) ShowAppMessage(window_, QMessageBox::Warning, error);
}
