// SPDX-License-Identifier: GPL-3.0-or-later
// "Imprimer le tableau..." and "Exporter le tableau..." of the main window's
// "Affichage" menu: the table as it is shown, on paper through the system's
// print dialog, or into a PDF, SVG or PNG file. Both offer the handout
// (TableHandout.h) beside that picture: a question before the print dialog,
// and a type of its own in the export dialog's list; the picture stays the
// default.
//
// Printing goes through the print service the charts use: the scheduler may
// be slow or hung, and everything that asks it runs on a worker thread with
// a bounded wait. The system's print dialog asks the scheduler itself, on
// the window's thread, as soon as it is made: it is opened only once the
// service has answered. The page is drawn into a PDF file here and handed
// to the printer chosen as one job, whose fate the user is told as for a
// chart (refused, waiting in a stopped or holding queue, no answer).
#pragma once

#include "app/TableHandout.h"
#include "app/TablePicture.h"

#include <QObject>
#include <QPageLayout>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class TPrintWait;
class QWidget;
class MainWindow;
class TPrintService;
struct TJobAnswer;
struct TPrinterAnswer;

/// What the user chose in the print dialog: a printer, or a PDF file.
struct TTablePrintChoice {
    QString printer;  ///< the printer's name; empty for a file
    QString fileName; ///< the PDF file, when printing to a file
    QPageLayout layout = TablePageLayout();
    int copies = 1;
    TTableForm form = TTableForm::Picture;
};

/// What the user chose in the export dialog: the file, with its extension,
/// and what goes into it.
struct TTableExportChoice {
    QString path; ///< empty when cancelled
    TTableForm form = TTableForm::Picture;
};

/// The two dialogs the commands ask: the system's print dialog and the
/// file-save dialog. Tests put their own in their place.
class TTableDialogs {
public:
    virtual ~TTableDialogs() = default;
    /// Asks whether the picture of the window (the default) or the handout
    /// is printed, then lets the user choose a printer or a file, proposing
    /// `docName` as the file's name; nothing when cancelled. Asked only once
    /// the print service has answered.
    virtual std::optional<TTablePrintChoice> ChoosePrinter(const QString& docName, QWidget* parent);
    /// The file to export to, with its extension, and its form: the types
    /// of the picture (PDF, SVG, PNG), then the handout ("Polycopié PDF").
    virtual TTableExportChoice ChooseExport(QWidget* parent);
};

class TTableOutput : public QObject {
    Q_OBJECT
public:
    /// Adds the two commands to `menu`, acting on `window`'s table.
    TTableOutput(MainWindow* window, QMenu* menu);
    ~TTableOutput() override;

    void SetDialogs(std::unique_ptr<TTableDialogs> dialogs);
    /// Replaces the print service (tests put their own in place); null
    /// restores the system's.
    void SetPrintService(std::shared_ptr<TPrintService> service);
    /// How long printing waits for each answer of the print service before
    /// it says that the service does not answer (5 s unless changed).
    void SetPrintTimeout(std::chrono::milliseconds timeout);
    /// True from "Imprimer le tableau..." until printing ended: the command
    /// is disabled meanwhile.
    bool IsPrinting() const { return printing_; }

    /// The file name the print dialog proposes for `picture` printed to a
    /// file: its title made fit to be a file name, with ".pdf".
    static QString PrintFileName(const TTablePicture& picture);

    /// Takes the picture of the table as shown, asks the print service on a
    /// worker thread, then opens the print dialog; the outcome comes later,
    /// with printFinished() in every case.
    void PrintTable();
    void ExportTable();

signals:
    /// Printing started by PrintTable() ended; `printed` when the file was
    /// written or the printer took the job (any failure has been shown).
    void printFinished(bool printed);

private:
    void PrinterAnswered(const TPrinterAnswer& answer);
    bool SubmitJob(const TTablePrintChoice& choice);
    bool JobAnswered(const TJobAnswer& answer);
    // Writes the form chosen of what was taken when printing began.
    QString WritePdf(TTableForm form, const QString& path, const QPageLayout& layout, int copies) const;
    void EndPrinting(bool printed);

    MainWindow* window_;
    QAction* printAction_ = nullptr;
    std::unique_ptr<TTableDialogs> dialogs_;

    // Printing: the service, the picture taken when the command was chosen,
    // the printer chosen and the wait for the service's answer.
    std::shared_ptr<TPrintService> printService_;
    std::chrono::milliseconds printTimeout_;
    TTablePicture picture_;
    TTableHandout handout_;
    QString printerName_;
    bool printing_ = false;
    TPrintWait* printWait_ = nullptr;
};
