// SPDX-License-Identifier: GPL-3.0-or-later
// The print service as the chart toolbar needs it: name the default printer,
// and hand a finished PDF page to a printer as one job, saying truthfully
// what became of it. Both talk to the print scheduler, which may be slow or
// hung, so they run on a worker thread of their own (LookUpDefaultPrinter,
// SubmitPrintJob) and the window never waits for them: it watches the
// future and gives up after a timeout of its own.
#pragma once

#include <QFuture>
#include <QPageSize>
#include <QString>

#include <chrono>
#include <memory>

/// How long printing waits for each answer of the print service.
inline constexpr std::chrono::milliseconds kPrintServiceTimeout{5000};

/// The default printer, as the print service names it.
struct TPrinterAnswer {
    enum class TState {
        Found,   ///< `name` is the default printer
        None,    ///< no default printer is set, or no print service runs
        NoAnswer ///< the service did not answer in time
    };
    TState state = TState::None;
    QString name;
    /// The printer's default paper; invalid when the printer does not say.
    QPageSize paper;
};

/// What became of a job handed to a printer.
struct TJobAnswer {
    enum class TState {
        Accepted, ///< the printer holds the job: it prints or waits its turn
        Waiting,  ///< the job is queued but does not move: the printer is
                  ///< stopped, or the job is held
        Refused,  ///< the printer did not take the job
        Failed,   ///< the job was taken, then cancelled or aborted
        NoAnswer  ///< the service did not answer in time
    };
    TState state = TState::Failed;
    int jobId = 0;
    /// Why the job was refused, failed or waits, in French, ready to be shown.
    QString reason;
};

/// The print service. Its functions run on worker threads: they touch no
/// widget and no state of the window that asked.
class TPrintService {
public:
    virtual ~TPrintService() = default;
    /// The default printer, or why there is none.
    virtual TPrinterAnswer DefaultPrinter() = 0;
    /// Sends the PDF file `pdf` to `printer` as one job named `title`, and
    /// checks the job once it is queued.
    virtual TJobAnswer PrintPdf(const QString& printer, const QString& pdf, const QString& title) = 0;
};

/// The CUPS library, by the versioned name the system's loader knows it by.
inline constexpr char kCupsLibrary[] = "libcups.so.2";

/// The system's print service (CUPS). Each exchange with the scheduler gives
/// up after `timeout` without an answer, so a hung scheduler does not keep
/// a worker thread forever. The CUPS library `library` is loaded the first
/// time the service is asked something, not before; when it cannot be
/// loaded, every answer is "no answer" (the job's reason names the library).
std::shared_ptr<TPrintService> SystemPrintService(std::chrono::milliseconds timeout = kPrintServiceTimeout,
                                                  const QString& library = QString::fromLatin1(kCupsLibrary));

/// Why the CUPS library `library` cannot be used (it is missing, or lacks a
/// function the print service calls), in French; empty when it can. Loads
/// the library if it was not loaded yet.
QString PrintLibraryProblem(const QString& library = QString::fromLatin1(kCupsLibrary));

/// What is printed, as the messages about a print name it.
enum class TPrinted { Chart, Table };

// The messages of a print that did not go through, the same for a chart and
// for the table, in French, ready to be shown. `title` is the job's name.
/// The print service kept silent for the whole wait.
QString PrintNoAnswerText(TPrinted what, const QString& title);
/// The page could not be written into the temporary file `path`.
QString PrintPageNotWrittenText(TPrinted what, const QString& printer, const QString& path);
/// The job waits in the queue of `printer` (stopped, or the job held).
QString PrintWaitingText(TPrinted what, const QString& title, const QString& printer, const QString& reason);
/// The printer did not take the job.
QString PrintRefusedText(TPrinted what, const QString& title, const QString& printer, const QString& reason);
/// The job was taken, then cancelled or aborted.
QString PrintFailedText(const QString& title, const QString& printer, const QString& reason);

/// Asks `service` for the default printer on a thread of its own.
QFuture<TPrinterAnswer> LookUpDefaultPrinter(std::shared_ptr<TPrintService> service);
/// Hands the PDF file `pdf` to `printer` on a thread of its own, and removes
/// the file once the service is done with it (also when nobody waits for the
/// answer any more).
QFuture<TJobAnswer> SubmitPrintJob(std::shared_ptr<TPrintService> service, const QString& printer, const QString& pdf,
                                   const QString& title);
