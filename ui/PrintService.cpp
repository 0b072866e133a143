// SPDX-License-Identifier: GPL-3.0-or-later
// The system's print service through libcups. Every exchange goes through a
// connection of our own whose reads give up after the timeout: libcups'
// default connection waits far longer for a scheduler that accepted the
// connection and then stopped answering. The calls run on worker threads;
// libcups keeps its per-caller state (last error, server name) per thread.
//
// The program is not linked against libcups: the library and the ~20
// libraries it brings (TLS, Kerberos, service discovery) would be loaded at
// every start for a chart that is seldom printed. It is opened by its
// versioned name the first time the print service is asked something, its
// functions are looked up once, and it stays loaded. A library that is
// missing, or lacks one of the functions, is reported as a print service
// that cannot be reached; it never ends the program.
#include "ui/PrintService.h"

#include <QFile>
#include <QPromise>
#include <QSizeF>

#include <cups/cups.h>
#include <dlfcn.h>

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace {

// The functions of libcups the print service uses. Their types come from
// the library's own header, so a call through the table is checked as a
// direct call would be.
#define VANTREL_CUPS_FUNCTIONS(X)                                                                                      \
    X(cupsAddOption)                                                                                                   \
    X(cupsCopyDestInfo)                                                                                                \
    X(cupsDoRequest) X(cupsEncryption) X(cupsFreeDestInfo) X(cupsFreeDests) X(cupsFreeOptions)                         \
        X(cupsGetDestMediaDefault) X(cupsGetNamedDest) X(cupsLastError) X(cupsLastErrorString) X(cupsPrintFile2)       \
            X(cupsServer) X(cupsUser) X(httpAssembleURIf) X(httpClose) X(httpConnect2) X(httpSetTimeout)               \
                X(ippAddString) X(ippDelete) X(ippFindAttribute) X(ippGetCount) X(ippGetInteger) X(ippGetString)       \
                    X(ippGetValueTag) X(ippNewRequest) X(ippPort)

struct TCups {
#define VANTREL_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
    VANTREL_CUPS_FUNCTIONS(VANTREL_CUPS_MEMBER)
#undef VANTREL_CUPS_MEMBER
};

// A library as it was found: its functions, or why it cannot be used.
struct TCupsLoad {
    TCups cups;
    bool usable = false;
    QString problem; // French, names the library
};

// Opens `library` and looks its functions up. The library stays loaded for
// the rest of the session: the table points into it.
TCupsLoad Open(const std::string& library)
{
    TCupsLoad load;
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        load.problem = QStringLiteral("la bibliothèque d'impression « %1 » n'a pas pu être chargée (%2)")
                           .arg(QString::fromStdString(library), QString::fromLocal8Bit(why ? why : "introuvable"));
        return load;
    }
    const char* missing = nullptr;
    auto find = [&](auto& function, const char* name) {
        if (missing) return;
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        if (!function) missing = name;
    };
#define VANTREL_CUPS_FIND(name) find(load.cups.name, #name);
    VANTREL_CUPS_FUNCTIONS(VANTREL_CUPS_FIND)
#undef VANTREL_CUPS_FIND
    if (missing) {
        load.problem = QStringLiteral("la bibliothèque d'impression « %1 » n'a pas la fonction « %2 »")
                           .arg(QString::fromStdString(library), QString::fromLatin1(missing));
        // Nothing of it is used: let it go again.
        dlclose(handle);
        load.cups = {};
        return load;
    }
    load.usable = true;
    return load;
}

// The library named `library`, opened the first time it is asked for and
// then kept: each name is opened and looked up once in the session, by
// whichever thread asks first.
const TCupsLoad& Library(const std::string& library)
{
    static std::mutex mutex;
    static std::map<std::string, TCupsLoad> loaded; // nodes never move
    std::lock_guard lock(mutex);
    auto it = loaded.find(library);
    if (it == loaded.end()) it = loaded.emplace(library, Open(library)).first;
    return it->second;
}

// How long a queued job is watched for an early failure, and how often.
constexpr std::chrono::milliseconds kJobWatch{2000};
constexpr std::chrono::milliseconds kJobPoll{200};

// One connection to the scheduler. `timedOut` tells a read that gave up
// from a plain "no" of the scheduler.
class TCupsConnection {
public:
    TCupsConnection(const TCups& cups, std::chrono::milliseconds timeout) : cups_(cups)
    {
        const auto start = std::chrono::steady_clock::now();
        http_ = cups_.httpConnect2(cups_.cupsServer(), cups_.ippPort(), nullptr, AF_UNSPEC, cups_.cupsEncryption(), 1,
                                   static_cast<int>(timeout.count()), nullptr);
        if (http_) cups_.httpSetTimeout(http_, static_cast<double>(timeout.count()) / 1000.0, &GiveUp, this);
        // A server that let the whole wait pass (a remote one that is down)
        // does not answer; one that turns the connection away at once is
        // not there.
        else
            timedOut_ = std::chrono::steady_clock::now() - start >= timeout;
    }
    ~TCupsConnection()
    {
        if (http_) cups_.httpClose(http_);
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

    const TCups& cups_;
    http_t* http_ = nullptr;
    bool timedOut_ = false;
};

QString Utf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// One string attribute of a printer or a job, asked for with `operation`
// on `uri`; empty when there is none.
QString AskAttribute(const TCups& cups, http_t* http, ipp_op_t operation, const char* uriAttribute,
                     const QByteArray& uri, const char* name, int* number = nullptr)
{
    ipp_t* request = cups.ippNewRequest(operation);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriAttribute, nullptr, uri.constData());
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);
    ipp_t* response = cups.cupsDoRequest(http, request, "/");
    QString value;
    if (response) {
        if (ipp_attribute_t* attr = cups.ippFindAttribute(response, name, IPP_TAG_ZERO)) {
            if (cups.ippGetValueTag(attr) == IPP_TAG_ENUM || cups.ippGetValueTag(attr) == IPP_TAG_INTEGER) {
                if (number) *number = cups.ippGetInteger(attr, 0);
            } else {
                QStringList all;
                for (int i = 0; i < cups.ippGetCount(attr); ++i) all << Utf8(cups.ippGetString(attr, i, nullptr));
                value = all.join(QStringLiteral(", "));
            }
        }
        cups.ippDelete(response);
    }
    return value;
}

QByteArray PrinterUri(const TCups& cups, const QString& printer)
{
    char uri[HTTP_MAX_URI];
    cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                          printer.toUtf8().constData());
    return uri;
}

// Why the scheduler did not take a job, in French, with the printer's own
// message when it has one (the reason given to "cupsreject -r").
QString RefusalReason(const TCups& cups, http_t* http, const QString& printer, ipp_status_t status,
                      const QString& cupsText)
{
    QString reason;
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: reason = QStringLiteral("elle n'accepte pas de travaux"); break;
    case IPP_STATUS_ERROR_NOT_FOUND: reason = QStringLiteral("elle n'existe pas"); break;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED: reason = QStringLiteral("vous n'êtes pas autorisé à y imprimer"); break;
    default:
        reason = cupsText.isEmpty() ? QStringLiteral("erreur %1 du service d'impression").arg(int(status)) : cupsText;
        break;
    }
    const QString message = AskAttribute(cups, http, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri",
                                         PrinterUri(cups, printer), "printer-state-message");
    if (!message.isEmpty() && status != IPP_STATUS_ERROR_NOT_FOUND) reason += QStringLiteral(" (« %1 »)").arg(message);
    return reason;
}

class TCupsPrintService : public TPrintService {
public:
    TCupsPrintService(std::chrono::milliseconds timeout, std::string library)
        : timeout_(timeout), library_(std::move(library))
    {
    }

    TPrinterAnswer DefaultPrinter() override
    {
        const TCupsLoad& load = Library(library_);
        // Without its library the print service cannot be reached: the
        // window says so as for a scheduler that does not answer; the
        // library's own words go to the log.
        if (!load.usable) {
            qWarning("%s", qUtf8Printable(load.problem));
            return {TPrinterAnswer::TState::NoAnswer, {}, {}};
        }
        const TCups& api = load.cups;
        TCupsConnection cups(api, timeout_);
        // No scheduler to talk to (none installed or none running): there
        // is no printer, let alone a default one. One that is out of reach
        // does not answer.
        if (!cups.Http())
            return {cups.TimedOut() ? TPrinterAnswer::TState::NoAnswer : TPrinterAnswer::TState::None, {}, {}};
        // The default destination, as the user set it (lpoptions, LPDEST,
        // PRINTER) or else as the scheduler has it.
        cups_dest_t* dest = api.cupsGetNamedDest(cups.Http(), nullptr, nullptr);
        if (!dest) return {cups.TimedOut() ? TPrinterAnswer::TState::NoAnswer : TPrinterAnswer::TState::None, {}, {}};
        TPrinterAnswer answer{TPrinterAnswer::TState::Found, Utf8(dest->name), {}};
        if (cups_dinfo_t* info = api.cupsCopyDestInfo(cups.Http(), dest)) {
            cups_size_t size{};
            if (api.cupsGetDestMediaDefault(cups.Http(), dest, info, 0, &size) && size.width > 0 && size.length > 0)
                answer.paper = QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter,
                                         QString(), QPageSize::FuzzyMatch);
            api.cupsFreeDestInfo(info);
        }
        api.cupsFreeDests(1, dest);
        if (cups.TimedOut()) answer.state = TPrinterAnswer::TState::NoAnswer;
        return answer;
    }

    TJobAnswer PrintPdf(const QString& printer, const QString& pdf, const QString& title) override
    {
        const TCupsLoad& load = Library(library_);
        if (!load.usable) return {TJobAnswer::TState::NoAnswer, 0, load.problem};
        const TCups& api = load.cups;
        TCupsConnection cups(api, timeout_);
        if (!cups.Http())
            return {TJobAnswer::TState::NoAnswer, 0, QStringLiteral("le service d'impression est injoignable")};
        // The page was drawn on the printer's default paper, which the
        // scheduler uses when the job names none.
        cups_option_t* options = nullptr;
        int count = api.cupsAddOption("document-format", "application/pdf", 0, &options);
        const int job =
            api.cupsPrintFile2(cups.Http(), printer.toUtf8().constData(), QFile::encodeName(pdf).constData(),
                               title.toUtf8().constData(), count, options);
        api.cupsFreeOptions(count, options);
        if (cups.TimedOut()) return {TJobAnswer::TState::NoAnswer, job, {}};
        if (job <= 0) {
            const ipp_status_t status = api.cupsLastError();
            const QString text = Utf8(api.cupsLastErrorString());
            return {TJobAnswer::TState::Refused, 0, RefusalReason(api, cups.Http(), printer, status, text)};
        }
        // Qt's own print path does not look at the job at all. A job the
        // scheduler stops, cancels or aborts at once (a damaged document, a
        // filter that fails, a queue set to abort on errors) never prints:
        // watch it for a moment, while it waits or is being converted.
        char uri[HTTP_MAX_URI];
        api.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
        const auto until = std::chrono::steady_clock::now() + std::min(kJobWatch, timeout_ / 2);
        int state = 0;
        bool printerAsked = false;
        for (;;) {
            state = 0;
            AskAttribute(api, cups.Http(), IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, "job-state", &state);
            if (cups.TimedOut()) return {TJobAnswer::TState::NoAnswer, job, {}};
            // A held job, or one queued on a stopped printer, waits for
            // someone to act: it is not printing, and the user is told so.
            if (state == IPP_JSTATE_HELD) {
                const QString why =
                    AskAttribute(api, cups.Http(), IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, "job-state-reasons");
                return {TJobAnswer::TState::Waiting, job,
                        QStringLiteral("il est retenu par le service d'impression") +
                            (why.isEmpty() ? QString() : QStringLiteral(" (« %1 »)").arg(why))};
            }
            if (state == IPP_JSTATE_PENDING && !printerAsked) {
                printerAsked = true;
                const QByteArray printerUri = PrinterUri(api, printer);
                int printerState = 0;
                AskAttribute(api, cups.Http(), IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printerUri,
                             "printer-state", &printerState);
                if (cups.TimedOut()) return {TJobAnswer::TState::NoAnswer, job, {}};
                if (printerState == IPP_PSTATE_STOPPED) {
                    const QString why = AskAttribute(api, cups.Http(), IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri",
                                                     printerUri, "printer-state-message");
                    return {TJobAnswer::TState::Waiting, job,
                            QStringLiteral("l'imprimante est arrêtée") +
                                (why.isEmpty() ? QString() : QStringLiteral(" (« %1 »)").arg(why))};
                }
            }
            if (state != IPP_JSTATE_PENDING && state != IPP_JSTATE_PROCESSING) break;
            if (std::chrono::steady_clock::now() >= until) break;
            std::this_thread::sleep_for(kJobPoll);
        }
        if (state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED) {
            // The printer's own words when it has some, else the reason
            // keywords of the job.
            QString why =
                AskAttribute(api, cups.Http(), IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, "job-printer-state-message");
            if (why.isEmpty())
                why = AskAttribute(api, cups.Http(), IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, "job-state-reasons");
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
    std::string library_;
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

namespace {

// "Le graphique", "le tableau": what is printed, as a message names it.
QString Printed(TPrinted what, bool capital)
{
    const QString noun = what == TPrinted::Chart ? QStringLiteral("graphique") : QStringLiteral("tableau");
    return (capital ? QStringLiteral("Le ") : QStringLiteral("le ")) + noun;
}

} // namespace

QString PrintNoAnswerText(TPrinted what, const QString& title)
{
    return QStringLiteral("Le service d'impression ne répond pas. %1 « %2 » n'a pas été imprimé ; vérifiez que le "
                          "service d'impression (CUPS) fonctionne puis recommencez.")
        .arg(Printed(what, true), title);
}

QString PrintPageNotWrittenText(TPrinted what, const QString& printer, const QString& path)
{
    return QStringLiteral("Impossible d'imprimer %1 sur « %2 » : la page n'a pas pu être écrite dans le fichier "
                          "temporaire « %3 ». Libérez de la place dans ce dossier puis recommencez.")
        .arg(Printed(what, false), printer, path);
}

QString PrintWaitingText(TPrinted what, const QString& title, const QString& printer, const QString& reason)
{
    return QStringLiteral("Le travail « %1 » attend dans la file de l'imprimante « %2 » : %3. %4 sera imprimé quand "
                          "elle reprendra ; le gestionnaire d'impression du système permet de relancer ou d'annuler "
                          "le travail.")
        .arg(title, printer, reason, Printed(what, true));
}

QString PrintRefusedText(TPrinted what, const QString& title, const QString& printer, const QString& reason)
{
    // The chart goes to the default printer; the table to the one chosen in
    // the print dialog.
    return QStringLiteral("L'imprimante « %1 » a refusé le travail « %2 » : %3. %4 n'a pas été imprimé ; choisissez "
                          "une autre imprimante%5 ou réessayez plus tard.")
        .arg(printer, title, reason, Printed(what, true),
             what == TPrinted::Chart ? QStringLiteral(" par défaut") : QString());
}

QString PrintFailedText(const QString& title, const QString& printer, const QString& reason)
{
    return QStringLiteral("Le travail « %1 » n'a pas été imprimé sur « %2 » : %3.").arg(title, printer, reason);
}

std::shared_ptr<TPrintService> SystemPrintService(std::chrono::milliseconds timeout, const QString& library)
{
    return std::make_shared<TCupsPrintService>(timeout, QFile::encodeName(library).toStdString());
}

QString PrintLibraryProblem(const QString& library)
{
    return Library(QFile::encodeName(library).toStdString()).problem;
}

QFuture<TPrinterAnswer> LookUpDefaultPrinter(std::shared_ptr<TPrintService> service)
{
    return RunDetached<TPrinterAnswer>([service = std::move(service)] { return service->DefaultPrinter(); },
                                       TPrinterAnswer{TPrinterAnswer::TState::NoAnswer, {}, {}});
}

QFuture<TJobAnswer> SubmitPrintJob(std::shared_ptr<TPrintService> service, const QString& printer, const QString& pdf,
                                   const QString& title)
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
