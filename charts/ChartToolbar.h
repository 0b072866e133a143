// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar of the chart windows: switch the point labels on and off,
// back to the full view, print, save as a picture file, copy to the
// clipboard. Every button acts on the chart of the page shown.
#pragma once

#include "charts/ChartExport.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QPushButton;
class QTabWidget;
class TPrintWait;
class TChartView;
class TPrintService;
struct TJobAnswer;
struct TPrinterAnswer;

/// What the save dialog returned: the file name as typed or chosen, and the
/// file type shown.
struct TSaveChoice {
    QString fileName;
    TChartSaveType type = TChartSaveType::BMP;
};

/// The panel "Panel1" with the buttons Button1 to Button5 and the window's
/// save dialog "SaveDialog1".
class TChartToolbar : public QFrame {
    Q_OBJECT
public:
    /// Shows the save dialog, already set to propose `proposedName` with
    /// file type `proposedType`; gives the choice, or nothing when the user
    /// cancels. Tests put their own in place of the real dialog.
    using TSaveDialogRunner = std::function<std::optional<TSaveChoice>(QFileDialog& dialog, const QString& proposedName,
                                                                       TChartSaveType proposedType)>;

    /// The toolbar of a window whose pages are `pages`; `window` is its parent.
    TChartToolbar(QTabWidget* pages, QWidget* window);

    /// Replaces how this toolbar's save dialog is shown (tests put their own
    /// in place for the window they drive); an empty one restores the real
    /// dialog.
    void SetSaveDialogRunner(TSaveDialogRunner runner);
    /// Replaces the print service of this toolbar (tests put their own in
    /// place); null restores the system's.
    void SetPrintService(std::shared_ptr<TPrintService> service);
    /// How long printing waits for each answer of the print service before
    /// it says that the service does not answer (5 s unless changed).
    void SetPrintTimeout(std::chrono::milliseconds timeout);
    /// True from "Imprimer " until the print service answered or the wait
    /// ended: the window shows a busy cursor, and the button is disabled.
    bool IsPrinting() const;

    /// The name under which a chart of file type `type` is written when the
    /// dialog returned `fileName`: the name itself when its last component
    /// has an extension (a trailing dot counts as one), else the name with
    /// the type's extension appended.
    static QString FileNameForType(const QString& fileName, TChartSaveType type);
    /// The file type written when the dialog returned `fileName` with type
    /// `type` shown: the type of the name's extension when it is one of the
    /// six (.bmp .wmf .emf .png .svg .pdf, in any case), so that a file's
    /// bytes always match its name; else `type`.
    static TChartSaveType FormatForName(const QString& fileName, TChartSaveType type);

    /// The chart of the page shown, or null.
    TChartView* CurrentChart() const;
    /// The file type the save dialog proposes next: the one shown at the
    /// last save, at first the bitmap.
    TChartSaveType SaveType() const;

    /// "Labels On/Off" (Button4): hides the labels of the chart shown, or
    /// shows them.
    void ToggleLabels();
    /// "Echelle 100%" (Button1): the chart shown returns to its full view.
    void ResetView();
    /// "Imprimer " (Button2): prints the chart shown on the default printer, in
    /// landscape, without a dialog. The print service is asked on a worker
    /// thread and the window goes on; the outcome comes later: nothing when
    /// the printer took the job, else one message ("There is no default
    /// printer currently selected", the service does not answer, the
    /// printer refused the job), and printFinished() in every case.
    void PrintChart();
    /// "sauver ..." (Button3): asks for a file name and type and writes the chart
    /// shown, whole or not at all. Throws EInOutError "Cannot create file
    /// <name>", or the system's reason when writing fails.
    void SaveChart();
    /// "Copier dans le Presse Papier" (Button5): puts a bitmap of the chart shown, of
    /// its on-screen size, on the clipboard.
    void CopyChart();

    /// The window's save dialog, created when first needed.
    QFileDialog* SaveDialog();

signals:
    /// Printing started by "Imprimer " ended; `printed` when the printer
    /// took the job (any failure has been shown before).
    void printFinished(bool printed);

private:
    std::optional<TSaveChoice> AskFileName();
    bool PrinterFound(const TPrinterAnswer& answer);
    // Tells the user what became of the job; true when it was taken to be
    // printed. Raises for a job refused or failed.
    bool JobAnswered(const TJobAnswer& answer);
    void EndPrinting(bool printed);

    QTabWidget* pages_;
    QFileDialog* saveDialog_ = nullptr;
    TSaveDialogRunner runSaveDialog_;
    TChartSaveType saveType_ = TChartSaveType::BMP;

    // Printing: the service asked, the chart and job name being printed, the
    // watcher of the answer awaited (deleted when it comes or the wait ends,
    // so that a late answer is dropped) and the timer of that wait.
    std::shared_ptr<TPrintService> printService_;
    std::chrono::milliseconds printTimeout_;
    QPointer<TChartView> printChart_;
    QString printTitle_;
    QString printerName_;
    bool printing_ = false;
    TPrintWait* printWait_ = nullptr;
};
