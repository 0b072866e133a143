// SPDX-License-Identifier: GPL-3.0-or-later
// The system's print service through libcups. Every exchange goes through a
// connection of our own whose reads give up after the timeout: libcups'
// default connection waits far longer for a scheduler that accepted the
// connection and then stopped answering. The calls run on worker threads;
// libcups keeps its per-caller state (last error, server name) per thread.
#include "charts/PrintService.h"

#include <QFile>
#include <QPromise>
#include <QSizeF>

#include <cups/cups.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <type_traits>
#include <utility>

namespace {

// How long a queued job is watched for an early failure, and how often.
constexpr std::chrono::milliseconds kJobWatch{2000};
constexpr std::chrono::milliseconds kJobPoll{200};

// One connection to the scheduler. `timedOut` tells a read that gave up
// from a plain "no" of the scheduler.
class TCupsConnection {
public:
    explicit TCupsConnection(std::chrono::milliseconds timeout)
    {
        const auto start = std::chrono::steady_clock::now();
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             static_cast<int>(timeout.count()), nullptr);
        if (http_) httpSetTimeout(http_, static_cast<double>(timeout.count()) / 1000.0, &GiveUp, this);
        // A server that let the whole wait pass (a remote one that is down)
        // does not answer; one that turns the connection away at once is
        // not there.
        else timedOut_ = std::chrono::steady_clock::now() - start >= timeout;
    }
    ~TCupsConnection()
    {
        if (http_) httpClose(http_);
    }
    TCupsConnection(const TCupsConnection&) = delete;
    TCupsConnection& operator=(const TCupsConnection&) = delete;

    http_t* Http() const { return http_; }
    bool TimedOut() const { return timedOut_; }

private:
    // Called by libcups when a read waited the whole timeout: stop waiting.
    static int GiveUp(http_t* /*http*/, void* data)
    {
        static_cast<TCupsConnection*>(data)->timedOut_ = true;
        return 0;
    }

    http_t* http_ = nullptr;
    bool timedOut_ = false;
};

QString Utf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// One string attribute of a printer or a job, asked for with `operation`
// on `uri`; empty when there is none.
QString AskAttribute(http_t* http, ipp_op_t operation, const char* uriAttribute, const QByteArray& uri,
                     const char* name, int* number = nullptr)
{
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriAttribute, nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);
    ipp_t* response = cupsDoRequest(http, request, "/");
    QString value;
    if (response) {
        if (ipp_attribute_t* attr = ippFindAttribute(response, name, IPP_TAG_ZERO)) {
            if (ippGetValueTag(attr) == IPP_TAG_ENUM || ippGetValueTag(attr) == IPP_TAG_INTEGER) {
                if (number) *number = ippGetInteger(attr, 0);
            } else {
                QStringList all;
                for (int i = 0; i < ippGetCount(attr); ++i) all << Utf8(ippGetString(attr, i, nullptr));
                value = all.join(QStringLiteral(", "));
            }
        }
        ippDelete(response);
    }
    return value;
}

QByteArray PrinterUri(const QString& printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     printer.toUtf8().constData());
    return uri;
}

// Why the scheduler did not take a job, in French, with the printer's own
// message when it has one (the reason given to "cupsreject -r").
QString RefusalReason(http_t* http, const QString& printer, ipp_status_t status, const QString& cupsText)
{
    QString reason;
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: reason = QStringLiteral("elle n'accepte pas de travaux"); break;
    case IPP_STATUS_ERROR_NOT_FOUND: reason = QStringLiteral("elle n'existe pas"); break;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        reason = QStringLiteral("vous n'êtes pas autorisé à y imprimer");
        break;
    default:
        reason = cupsText.isEmpty() ? QStringLiteral("erreur %1 du service d'impression").arg(int(status)) : cupsText;
        break;
    }
    const QString message =
        AskAttribute(http, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", PrinterUri(printer), "printer-state-message");
    if (!message.isEmpty() && status != IPP_STATUS_ERROR_NOT_FOUND) reason += QStringLiteral(" (« %1 »)").arg(message);
    return reason;
}

class TCupsPrintService : public TPrintService {
public:
    explicit TCupsPrintService(std::chrono::milliseconds timeout) : timeout_(timeout) {}

    TPrinterAnswer DefaultPrinter() override
    {
        TCupsConnection cups(timeout_);
        // No scheduler to talk to (none installed or none running): there
        // is no printer, let alone a default one. One that is out of reach
        // does not answer.
        if (!cups.Http())
            return {cups.TimedOut() ? TPrinterAnswer::TState::NoAnswer : TPrinterAnswer::TState::None, {}, {}};
        // The default destination, as the user set it (lpoptions, LPDEST,
        // PRINTER) or else as the scheduler has it.
        cups_dest_t* dest = cupsGetNamedDest(cups.Http(), nullptr, nullptr);
        if (!dest) return {cups.TimedOut() ? TPrinterAnswer::TState::NoAnswer : TPrinterAnswer::TState::None, {}, {}};
        TPrinterAnswer answer{TPrinterAnswer::TState::Found, Utf8(dest->name), {}};
        if (cups_dinfo_t* info = cupsCopyDestInfo(cups.Http(), dest)) {
            cups_size_t size{};
            if (cupsGetDestMediaDefault(cups.Http(), dest, info, 0, &size) && size.width > 0 && size.length > 0)
                answer.paper = QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter,
                                         QString(), QPageSize::FuzzyMatch);
            cupsFreeDestInfo(info);
        }
        cupsFreeDests(1, dest);
        if (cups.TimedOut()) answer.state = TPrinterAnswer::TState::NoAnswer;
        return answer;
    }

    TJobAnswer PrintPdf(const QString& printer, const QString& pdf, const QString& title) override
    {
        TCupsConnection cups(timeout_);
        if (!cups.Http())
            return {TJobAnswer::TState::NoAnswer, 0, QStringLiteral("le service d'impression est injoignable")};
        // The page was drawn on the printer's default paper, which the
        // scheduler uses when the job names none.
        cups_option_t* options = nullptr;
        int count = cupsAddOption("document-format", "application/pdf", 0, &options);
        const int job = cupsPrintFile2(cups.Http(), printer.toUtf8().constData(), QFile::encodeName(pdf).constData(),
                                       title.toUtf8().constData(), count, options);
        cupsFreeOptions(count, options);
        if (cups.TimedOut()) return {TJobAnswer::TState::NoAnswer, job, {}};
        if (job <= 0) {
            const ipp_status_t status = cupsLastError();
            const QString text = Utf8(cupsLastErrorString());
            return {TJobAnswer::TState::Refused, 0, RefusalReason(cups.Http(), printer, status, text)};
        }
        // Qt's own print path does not look at the job at all. A job the
        // scheduler stops, cancels or aborts at once (a damaged document, a
        // filter that fails, a queue set to abort on errors) never prints:
        // watch it for a moment, while it waits or is being converted.
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
        const auto until = std::chrono::steady_clock::now() + std::min(kJobWatch, timeout_ / 2);
        int state = 0;
        for (;;) {
            state = 0;
            AskAttribute(cups.Http(), IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, "job-state", &state);
            if (cups.TimedOut()) return {TJobAnswer::TState::NoAnswer, job, {}};
            if (state != IPP_JSTATE_PENDING && state != IPP_JSTATE_PROCESSING) break;
            if (std::chrono::steady_clock::now() >= until) break;
            std::this_thread::sleep_for(kJobPoll);
        }
        if (state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED) {
            // The printer's own words when it has some, else the reason
            // keywords of the job.
            QString why =
                AskAttribute(cups.Http(), IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, "job-printer-state-message");
            if (why.isEmpty())
                why = AskAttribute(cups.Http(), IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, "job-state-reasons");
            const QString what = state == IPP_JSTATE_STOPPED    ? QStringLiteral("il a été arrêté")
                                 : state == IPP_JSTATE_CANCELED ? QStringLiteral("il a été annulé")
                                                                : QStringLiteral("il a été abandonné");
            why = what + QStringLiteral(" par le service d'impression") +
                  (why.isEmpty() ? QString() : QStringLiteral(" (« %1 »)").arg(why));
            return {TJobAnswer::TState::Failed, job, why};
        }
        return {TJobAnswer::TState::Accepted, job, {}};
    }

private:
    std::chrono::milliseconds timeout_;
};

// Runs `work` on a detached thread and gives its answer through a future;
// `fallback` is the answer when `work` throws. Detached: a service that
// hangs keeps only its own thread, never the window nor the program's end.
template <typename T, typename Work>
QFuture<T> RunDetached(Work work, T fallback)
{
    QPromise<T> promise;
    QFuture<T> future = promise.future();
    promise.start();
    std::thread([promise = std::move(promise), work = std::move(work), fallback = std::move(fallback)]() mutable {
        try {
            promise.addResult(work());
        } catch (const std::exception& e) {
            if constexpr (std::is_same_v<T, TJobAnswer>) fallback.reason = QString::fromUtf8(e.what());
            promise.addResult(std::move(fallback));
        } catch (...) {
            promise.addResult(std::move(fallback));
        }
        promise.finish();
    }).detach();
    return future;
}

} // namespace

std::shared_ptr<TPrintService> SystemPrintService(std::chrono::milliseconds timeout)
{
    return std::make_shared<TCupsPrintService>(timeout);
}

QFuture<TPrinterAnswer> LookUpDefaultPrinter(std::shared_ptr<TPrintService> service)
{
    return RunDetached<TPrinterAnswer>([service = std::move(service)] { return service->DefaultPrinter(); },
                                       TPrinterAnswer{TPrinterAnswer::TState::NoAnswer, {}, {}});
}

QFuture<TJobAnswer> SubmitPrintJob(std::shared_ptr<TPrintService> service, const QString& printer,
                                   const QString& pdf, const QString& title)
{
    return RunDetached<TJobAnswer>(
        [service = std::move(service), printer, pdf, title] {
            // The file is removed whatever the service did with it.
            struct TRemove {
                QString path;
                ~TRemove() { QFile::remove(path); }
            } remove{pdf};
            return service->PrintPdf(printer, pdf, title);
        },
        TJobAnswer{TJobAnswer::TState::Failed, 0, QStringLiteral("erreur inconnue")});
}
