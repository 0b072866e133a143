// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TableOutput.h"

#include "app/MainWindow.h"
#include "metafile/SaveFile.h"
#include "platform/SysUtils.h"
#include "ui/FileNames.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/PrintService.h"
#include "ui/PrintWait.h"
#include "ui/SaveDialog.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// The type of the export dialog's list that writes the handout.
const QString kHandoutFilter = QStringLiteral("Polycopié PDF (*.pdf)");

// Asks what is printed, before the print dialog: the picture of the window
// (the default, as Enter chooses) or the handout; nothing when cancelled.
std::optional<TTableForm> AskTableForm(QWidget* parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Imprimer le tableau"),
                    QStringLiteral("Imprimer l'image de la fenêtre, en couleurs, ou un polycopié : une page "
                                   "blanche à texte noir, avec le nom et la masse atomique de chaque élément, "
                                   "dont les teintes restent distinctes à la photocopie ?"),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("TableFormQuestion"));
    QPushButton* picture = box.addButton(QStringLiteral("I&mage de la fenêtre"), QMessageBox::AcceptRole);
    picture->setObjectName(QStringLiteral("TableFormPicture"));
    QPushButton* handout = box.addButton(QStringLiteral("&Polycopié"), QMessageBox::AcceptRole);
    handout->setObjectName(QStringLiteral("TableFormHandout"));
    QPushButton* cancel = box.addButton(QStringLiteral("&Annuler"), QMessageBox::RejectRole);
    box.setDefaultButton(picture);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == picture) return TTableForm::Picture;
    if (box.clickedButton() == handout) return TTableForm::Handout;
    return std::nullopt;
}

} // namespace

std::optional<TTablePrintChoice> TTableDialogs::ChoosePrinter(const QString& docName, QWidget* parent)
{
    const std::optional<TTableForm> form = AskTableForm(parent);
    if (!form) return std::nullopt;
    // Making the printer asks the scheduler for its printers, on this
    // thread: it is made only now that the print service has answered.
    QPrinter printer(QPrinter::HighResolution);
    // The printer's own paper, in landscape, within the table's margins.
    const QPageLayout table = TablePageLayout();
    printer.setPageOrientation(table.orientation());
    printer.setPageMargins(table.margins(), table.units());
    // The dialog proposes this name, less its extension, for a file.
    printer.setDocName(docName);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer le tableau"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    TTablePrintChoice choice;
    choice.form = *form;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.fileName = printer.outputFileName();
    else
        choice.printer = printer.printerName();
    choice.layout = printer.pageLayout();
    choice.copies = printer.copyCount();
    return choice;
}

TTableExportChoice TTableDialogs::ChooseExport(QWidget* parent)
{
    const QStringList filters = {QStringLiteral("PDF (*.pdf)"), QStringLiteral("SVG (*.svg)"),
                                 QStringLiteral("PNG (*.png)"), kHandoutFilter};
    // The program's save dialog: a typed name is taken as one name.
    TSaveFileDialog dialog(parent, QStringLiteral("Exporter le tableau"));
    dialog.setNameFilters(filters);
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(ProposedFileName(QStringLiteral("tableau"), QStringLiteral("pdf")));
    if (dialog.exec() != QDialog::Accepted) return {};
    TTableExportChoice choice;
    choice.path = dialog.selectedFiles().value(0);
    if (choice.path.isEmpty()) return choice;
    const QString filter = dialog.selectedNameFilter();
    if (filter == kHandoutFilter) choice.form = TTableForm::Handout;
    // A name typed without its extension takes the one of the chosen type.
    const QString extension = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter).captured(1);
    choice.path = WithDefaultExtension(choice.path, extension.isEmpty() ? QStringLiteral("pdf") : extension);
    return choice;
}

TTableOutput::TTableOutput(MainWindow* window, QMenu* menu)
    : QObject(window), window_(window), dialogs_(std::make_unique<TTableDialogs>()), printTimeout_(kPrintServiceTimeout)
{
    setObjectName(QStringLiteral("TableOutput"));
    menu->addSeparator();
    printAction_ = menu->addAction(QStringLiteral("&Imprimer le tableau..."));
    printAction_->setObjectName(QStringLiteral("ImprimerTableau1"));
    QAction* save = menu->addAction(QStringLiteral("&Exporter le tableau..."));
    save->setObjectName(QStringLiteral("ExporterTableau1"));
    connect(printAction_, &QAction::triggered, this, GuardedSlot([this] { PrintTable(); }));
    connect(save, &QAction::triggered, this, GuardedSlot([this] { ExportTable(); }));

    printWait_ = new TPrintWait(this);
}

TTableOutput::~TTableOutput() = default;

void TTableOutput::SetDialogs(std::unique_ptr<TTableDialogs> dialogs)
{
    dialogs_ = std::move(dialogs);
}

void TTableOutput::SetPrintService(std::shared_ptr<TPrintService> service)
{
    printService_ = std::move(service);
}

void TTableOutput::SetPrintTimeout(std::chrono::milliseconds timeout)
{
    printTimeout_ = timeout;
}

QString TTableOutput::PrintFileName(const TTablePicture& picture)
{
    return ProposedFileName(picture.title, QStringLiteral("pdf"), QStringLiteral("tableau"));
}

void TTableOutput::PrintTable()
{
    // One print at a time: the command stays disabled until the first ends.
    if (printing_) return;
    // The picture is taken now: what is printed is what the window showed
    // when the command was chosen.
    picture_ = TablePictureOf(*window_);
    handout_ = TableHandoutOf(*window_, picture_);
    if (!printService_) printService_ = SystemPrintService(printTimeout_);
    printing_ = true;
    printerName_.clear();
    printAction_->setEnabled(false);
    window_->setCursor(Qt::BusyCursor);

    // Whether the print service answers at all is asked on a worker thread;
    // the window goes on meanwhile.
    printWait_->Wait<TPrinterAnswer>(LookUpDefaultPrinter(printService_), printTimeout_,
                                     {TPrinterAnswer::TState::NoAnswer, {}, {}},
                                     [this](const TPrinterAnswer& answer) { PrinterAnswered(answer); });
}

void TTableOutput::PrinterAnswered(const TPrinterAnswer& answer)
{
    if (answer.state == TPrinterAnswer::TState::NoAnswer) {
        Guarded([this] { throw Exception(PrintNoAnswerText(TPrinted::Table, picture_.title).toStdString()); });
        EndPrinting(false);
        return;
    }
    // The service answered, with a default printer or without (no scheduler
    // runs: the dialog offers a file only). The dialog may ask it now.
    window_->unsetCursor();
    const std::optional<TTablePrintChoice> choice = dialogs_->ChoosePrinter(PrintFileName(picture_), window_);
    if (!choice) {
        EndPrinting(false);
        return;
    }
    if (choice->printer.isEmpty()) {
        const QString error = WritePdf(choice->form, choice->fileName, choice->layout, choice->copies);
        if (!error.isEmpty())
            ShowAppMessage(window_, QMessageBox::Warning,
                           QStringLiteral("Impossible d'imprimer le tableau sur « %1 ».").arg(choice->fileName) +
                               QLatin1Char(' ') + error);
        EndPrinting(error.isEmpty());
        return;
    }
    bool submitted = false;
    Guarded([&] { submitted = SubmitJob(*choice); });
    if (!submitted) EndPrinting(false);
}

bool TTableOutput::SubmitJob(const TTablePrintChoice& choice)
{
    printerName_ = choice.printer;
    // The page is drawn here into a PDF file, which needs no print service;
    // the worker that hands it over removes it. (Qt gives an empty
    // temporary folder when TMPDIR names a missing one.)
    const QString folder = QDir::tempPath();
    if (folder.isEmpty())
        throw Exception(
            PrintPageNotWrittenText(TPrinted::Table, printerName_, qEnvironmentVariable("TMPDIR")).toStdString());
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("vantrel-XXXXXX.pdf")));
    file.setAutoRemove(false);
    if (!file.open())
        throw Exception(PrintPageNotWrittenText(TPrinted::Table, printerName_, file.fileTemplate()).toStdString());
    const QString pdf = file.fileName();
    file.close();
    if (!WritePdf(choice.form, pdf, choice.layout, choice.copies).isEmpty()) {
        QFile::remove(pdf);
        throw Exception(PrintPageNotWrittenText(TPrinted::Table, printerName_, pdf).toStdString());
    }

    window_->setCursor(Qt::BusyCursor);
    printWait_->Wait<TJobAnswer>(SubmitPrintJob(printService_, printerName_, pdf, picture_.title), printTimeout_,
                                 {TJobAnswer::TState::NoAnswer, 0, {}}, [this](const TJobAnswer& answer) {
                                     bool printed = false;
                                     Guarded([&] { printed = JobAnswered(answer); });
                                     EndPrinting(printed);
                                 });
    return true;
}

bool TTableOutput::JobAnswered(const TJobAnswer& answer)
{
    switch (answer.state) {
    case TJobAnswer::TState::Accepted: return true;
    case TJobAnswer::TState::Waiting:
        // Not an error: the job prints once the printer is started again or
        // the job released.
        ShowAppMessage(window_, QMessageBox::Warning,
                       PrintWaitingText(TPrinted::Table, picture_.title, printerName_, answer.reason));
        return false;
    case TJobAnswer::TState::NoAnswer:
        throw Exception(PrintNoAnswerText(TPrinted::Table, picture_.title).toStdString());
    case TJobAnswer::TState::Refused:
        throw Exception(PrintRefusedText(TPrinted::Table, picture_.title, printerName_, answer.reason).toStdString());
    case TJobAnswer::TState::Failed: break;
    }
    throw Exception(PrintFailedText(picture_.title, printerName_, answer.reason).toStdString());
}

QString TTableOutput::WritePdf(TTableForm form, const QString& path, const QPageLayout& layout, int copies) const
{
    return form == TTableForm::Handout ? WriteHandoutPdf(handout_, path, layout, copies)
                                       : WriteTablePdf(picture_, path, layout, copies);
}

void TTableOutput::EndPrinting(bool printed)
{
    printing_ = false;
    window_->unsetCursor();
    printAction_->setEnabled(true);
    emit printFinished(printed);
}

void TTableOutput::ExportTable()
{
    const TTablePicture picture = TablePictureOf(*window_);
    const TTableExportChoice choice = dialogs_->ChooseExport(window_);
    if (choice.path.isEmpty()) return;
    QString error;
    if (choice.form == TTableForm::Handout) {
        // The handout is a page to print: one landscape A4 page, in PDF.
        if (QFileInfo(choice.path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
            error = QStringLiteral("Le polycopié « %1 » s'écrit en PDF : choisissez un nom en .pdf.")
                        .arg(QFileInfo(choice.path).fileName());
        else
            error = WriteHandoutPdf(TableHandoutOf(*window_, picture), choice.path, TablePageLayout(), 1);
    } else {
        error = ExportTablePicture(picture, choice.path);
    }
    if (!error.isEmpty()) ShowAppMessage(window_, QMessageBox::Warning, error);
}
