// SPDX-License-Identifier: GPL-3.0-or-later
// "Imprimer le tableau..." as the user lives it, on the print service the
// charts use: the window keeps working while the service is asked, the print
// dialog (which asks the scheduler itself) opens only once the service has
// answered, a silent service is reported after the wait, and the fate of a
// job (refused, failed, waiting, taken) is told with the charts' words. A
// scripted service stands in for CUPS; the last cases use a real CUPS
// scheduler with queues of their own when one runs, and skip otherwise.
#include "printsupport.h"
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/TableOutput.h"
#include "app/startup.h"
#include "ui/PrintService.h"

#include <QAction>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>


#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// The print dialog's stand-in: the printer `printer` is chosen.
class PrinterDialogs : public TTableDialogs {
public:
    explicit PrinterDialogs(QString printer) : printer_(std::move(printer)) { }
    std::optional<TTablePrintChoice> ChoosePrinter(const QString&, QWidget*) override
    {
        ++asked;
        TTablePrintChoice choice;
        choice.printer = printer_;
        return choice;
    }
    TTableExportChoice ChooseExport(QWidget*) override { return {}; }
    int asked = 0;

private:
    QString printer_;
};

TTableOutput* Output()
{
    return Windows().mainWindow()->findChild<TTableOutput*>(QStringLiteral("TableOutput"));
}
QAction* PrintAction()
{
    return Windows().mainWindow()->findChild<QAction*>(QStringLiteral("ImprimerTableau1"));
}

PrinterDialogs* UsePrinter(const QString& printer)
{
    auto dialogs = std::make_unique<PrinterDialogs>(printer);
    PrinterDialogs* raw = dialogs.get();
    Output()->SetDialogs(std::move(dialogs));
    return raw;
}

const QString kTitle = QStringLiteral("Tableau périodique des éléments");

// A print scheduler that has hung: it listens on a port of the loopback
// address, the system takes the connections, and nothing ever answers.
class THungScheduler {
public:
    THungScheduler()
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~THungScheduler()
    {
        if (fd_ >= 0) close(fd_);
    }
    THungScheduler(const THungScheduler&) = delete;
    THungScheduler& operator=(const THungScheduler&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace

class TablePrintTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Messages().clear();
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));
        QVERIFY(Output() && PrintAction());
    }
    void cleanup()
    {
        Windows().Destroy();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
    }

    // A service that keeps silent (while it is first asked, or while the
    // job is handed over) does not freeze the window: the event loop runs
    // on, the command is disabled meanwhile, the print dialog is not opened
    // before the service answered, and after the wait the user reads that
    // the service does not answer, once, also when it answers late.
    void silentServiceIsReportedWithoutFreezing_data()
    {
        QTest::addColumn<int>("hang");
        QTest::newRow("first question") << int(TScriptedService::THang::Lookup);
        QTest::newRow("job") << int(TScriptedService::THang::Job);
    }
    void silentServiceIsReportedWithoutFreezing()
    {
        QFETCH(int, hang);
        auto service = std::make_shared<TScriptedService>();
        service->hang = TScriptedService::THang(hang);
        Output()->SetPrintService(service);
        const long owners = service.use_count();
        Output()->SetPrintTimeout(300ms);
        PrinterDialogs* dialogs = UsePrinter(QStringLiteral("Bureau"));
        QSignalSpy finished(Output(), &TTableOutput::printFinished);

        int ticks = 0;
        int ticksAtEnd = -1;
        bool serviceReturnedAtEnd = true;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        connect(Output(), &TTableOutput::printFinished, [&] {
            ticksAtEnd = ticks;
            serviceReturnedAtEnd = service->Returned();
        });
        ticker.start(10);
        PrintAction()->trigger();
        QVERIFY(Output()->IsPrinting());
        QVERIFY(!PrintAction()->isEnabled());
        Output()->PrintTable(); // a second request while waiting starts nothing

        QVERIFY(finished.wait(15000));
        QVERIFY2(ticksAtEnd > 0, "the event loop stood still while the print service was asked");
        QVERIFY2(!serviceReturnedAtEnd, "the window waited for the print service");
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(dialogs->asked, hang == int(TScriptedService::THang::Lookup) ? 0 : 1);
        QCOMPARE(Messages().size(), 1);
        const QString text = Messages().first().text;
        QCOMPARE(text, PrintNoAnswerText(TPrinted::Table, kTitle));
        QVERIFY2(text.startsWith(QStringLiteral("Le service d'impression ne répond pas. Le tableau « ") + kTitle),
                 qPrintable(text));
        QVERIFY(PrintAction()->isEnabled());
        QCOMPARE(Windows().mainWindow()->cursor().shape(), Qt::ArrowCursor);

        service->Release();
        // The late answer changes nothing: no second end, no second message.
        QVERIFY(WaitForLateAnswer(service, owners));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(Messages().size(), 1);
        Messages().clear();
        if (hang == int(TScriptedService::THang::Job)) QTRY_VERIFY(!QFileInfo::exists(service->Job().value(2)));
    }

    // The system's print service, with a scheduler that takes the
    // connection and never answers: the window goes on, the user reads after
    // the wait that the service does not answer, and the print dialog, which
    // would ask the scheduler on the window's thread, is never opened.
    void hungSchedulerIsReportedWithoutOpeningTheDialog()
    {
        THungScheduler scheduler;
        QVERIFY(scheduler.Port() > 0);
        const QByteArray former = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", "127.0.0.1:" + QByteArray::number(scheduler.Port()));
        Output()->SetPrintTimeout(500ms);
        PrinterDialogs* dialogs = UsePrinter(QStringLiteral("Bureau"));
        QSignalSpy finished(Output(), &TTableOutput::printFinished);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);
        PrintAction()->trigger();
        const bool ended = finished.wait(15000);
        if (former.isNull())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", former);
        QVERIFY(ended);
        QVERIFY2(ticks > 0, "the event loop stood still while the print service was asked");
        QCOMPARE(dialogs->asked, 0);
        QCOMPARE(Messages().size(), 1);
        QCOMPARE(Messages().first().text, PrintNoAnswerText(TPrinted::Table, kTitle));
        Messages().clear();
        QVERIFY(PrintAction()->isEnabled());
    }

    // Every answer about the job ends in at most one message, with the
    // charts' words, naming the printer, the job and the reason; the job is
    // the table's one landscape page, named after its title.
    void answersOfTheService_data()
    {
        QTest::addColumn<int>("jobState");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message"); // empty: none
        using J = TJobAnswer::TState;
        const QString refused = QStringLiteral("elle n'accepte pas de travaux (« maintenance »)");
        const QString aborted =
            QStringLiteral("il a été abandonné par le service d'impression (« job-canceled-at-device »)");
        const QString stopped = QStringLiteral("l'imprimante est arrêtée (« bourrage papier »)");
        QTest::newRow("job refused") << int(J::Refused) << refused
                                     << PrintRefusedText(TPrinted::Table, kTitle, "Bureau", refused);
        QTest::newRow("job aborted") << int(J::Failed) << aborted << PrintFailedText(kTitle, "Bureau", aborted);
        QTest::newRow("job waiting") << int(J::Waiting) << stopped
                                     << PrintWaitingText(TPrinted::Table, kTitle, "Bureau", stopped);
        QTest::newRow("job taken") << int(J::Accepted) << QString() << QString();
    }
    void answersOfTheService()
    {
        QFETCH(int, jobState);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        QTemporaryDir dir;
        auto service = std::make_shared<TScriptedService>();
        service->job = {TJobAnswer::TState(jobState), 12, reason};
        service->keptPdf = dir.filePath(QStringLiteral("job.pdf"));
        Output()->SetPrintService(service);
        PrinterDialogs* dialogs = UsePrinter(QStringLiteral("Bureau"));
        QSignalSpy finished(Output(), &TTableOutput::printFinished);
        PrintAction()->trigger();
        QVERIFY(finished.wait(15000));
        QCOMPARE(dialogs->asked, 1);
        QCOMPARE(finished.first().first().toBool(), message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
        } else {
            QCOMPARE(Messages().size(), 1);
            QCOMPARE(Messages().first().text, message);
            QCOMPARE(Messages().first().icon,
                     jobState == int(TJobAnswer::TState::Waiting) ? QMessageBox::Warning : QMessageBox::Critical);
        }
        Messages().clear();
        // The job: the printer chosen, the table's title, a file removed
        // once handed over, one landscape page read back by pdfinfo.
        const QStringList job = service->Job();
        QCOMPARE(job.value(0), QStringLiteral("Bureau"));
        QCOMPARE(job.value(1), kTitle);
        QTRY_VERIFY(!QFileInfo::exists(job.value(2)));
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (!pdfinfo.isEmpty()) {
            QProcess p;
            p.start(pdfinfo, {service->keptPdf});
            QVERIFY(p.waitForFinished(20000));
            const QString info = QString::fromUtf8(p.readAllStandardOutput());
            QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\b")), qPrintable(info));
            const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
            QVERIFY2(size.hasMatch() && size.captured(1).toDouble() > size.captured(2).toDouble(), qPrintable(info));
        }
        QVERIFY(PrintAction()->isEnabled());
    }

    // No scheduler to talk to: the dialog still opens (to print to a file);
    // the service said so at once, without waiting.
    void noSchedulerStillOpensTheDialog()
    {
        auto service = std::make_shared<TScriptedService>();
        service->printer = {TPrinterAnswer::TState::None, {}, {}};
        Output()->SetPrintService(service);
        PrinterDialogs* dialogs = UsePrinter(QStringLiteral("Bureau"));
        QSignalSpy finished(Output(), &TTableOutput::printFinished);
        PrintAction()->trigger();
        QVERIFY(finished.wait(15000));
        QCOMPARE(dialogs->asked, 1);
    }

    // With a real CUPS scheduler: a queue that refuses jobs, a stopped queue
    // and one that holds its jobs, each a queue of the test's own, chosen in
    // the dialog. The refusing one is reported as refusing with its reason;
    // the other two take the job and the user is warned that it waits, with
    // the reason. Needs the right to add queues.
    void queueThatDoesNotPrintIsReported_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<bool>("jobWaits");
        QTest::addColumn<QStringList>("message");
        QTest::newRow("refusing") << QStringList{"cupsreject", "-r", "essai Vantrel", "{queue}"} << false
                                  << QStringList{"« {queue} » a refusé le travail « " + kTitle + " »",
                                                 "n'accepte pas de travaux", "essai Vantrel"};
        QTest::newRow("stopped") << QStringList{"cupsdisable", "-r", "bourrage papier", "{queue}"} << true
                                 << QStringList{"« " + kTitle + " » attend dans la file de l'imprimante « {queue} »",
                                                "l'imprimante est arrêtée (« bourrage papier »)"};
        QTest::newRow("holding") << QStringList{"lpadmin", "-p", "{queue}", "-o", "job-hold-until-default=indefinite"}
                                 << true
                                 << QStringList{"« " + kTitle + " » attend dans la file de l'imprimante « {queue} »",
                                                "il est retenu par le service d'impression"};
    }
    void queueThatDoesNotPrintIsReported()
    {
        QFETCH(QStringList, command);
        QFETCH(bool, jobWaits);
        QFETCH(QStringList, message);
        if (!Run("lpstat", {"-r"}).value_or(QString()).contains(QStringLiteral("is running")))
            QSKIP("no CUPS scheduler runs");
        const QString queue =
            QStringLiteral("VantrelTable%1%2").arg(QTest::currentDataTag()).arg(QCoreApplication::applicationPid());
        if (!Run("lpadmin", {"-p", queue, "-v", "ipp://127.0.0.1:9/ipp/print", "-E"}))
            QSKIP("cannot add a CUPS queue (lpadmin needs administrator rights)");
        struct TRemoveQueue {
            QString name;
            ~TRemoveQueue()
            {
                Run("cancel", {"-a", name});
                Run("lpadmin", {"-x", name});
            }
        } remove{queue};
        command.replaceInStrings(QStringLiteral("{queue}"), queue);
        QVERIFY(Run(command.first(), command.mid(1)));

        UsePrinter(queue);
        QSignalSpy finished(Output(), &TTableOutput::printFinished);
        PrintAction()->trigger();
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(Messages().size(), 1);
        QCOMPARE(Messages().first().icon, jobWaits ? QMessageBox::Warning : QMessageBox::Critical);
        const QString text = Messages().first().text;
        for (QString part : message)
            QVERIFY2(text.contains(part.replace(QStringLiteral("{queue}"), queue)), qPrintable(text));
        Messages().clear();
        QCOMPARE(Run("lpstat", {"-o", queue}).value_or(QString()).contains(queue + "-"), jobWaits);
    }
};

VANTREL_TEST_MAIN(TablePrintTest)
#include "tst_tableprint.moc"
