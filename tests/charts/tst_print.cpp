// SPDX-License-Identifier: GPL-3.0-or-later
// "Imprimer " as the user lives it: the window keeps working while the print
// service is asked, a silent service is reported as such after the wait, a
// refused or failed job is reported naming the printer and the reason, and a
// job the printer takes is one landscape page named after the chart. A
// scripted print service stands in for CUPS; the last cases use a real CUPS
// scheduler when one runs, and skip otherwise. The CUPS library itself is
// loaded only when printing first asks for it, and one that cannot be
// loaded is reported like a print service out of reach.
#include "chartsupport.h"
#include "printsupport.h"

#include "charts/ChartToolbar.h"
#include "charts/PeriodGroupChartWindow.h"
#include "charts/XyChartWindow.h"
#include "ui/PrintService.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>


#include <dlfcn.h>

using namespace std::chrono_literals;

namespace {

QPushButton* PrintButton(QWidget* w)
{
    return w->findChild<QPushButton*>(QStringLiteral("Button2"));
}

// pdfinfo's report on a PDF file, or an empty string without pdfinfo.
QString PdfInfo(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty()) return {};
    QProcess p;
    p.start(tool, {pdf});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class PrintTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Messages().clear(); }
    void cleanup() { QVERIFY2(Messages().isEmpty(), qPrintable(MessageTexts().join(" | "))); }

    // Starting and opening a chart window do not load the CUPS library (it
    // brings some twenty libraries of its own to every start); the first
    // print does, and finds every function it calls. Runs first: the cases
    // below load it.
    void cupsLibraryIsLoadedOnlyToPrint()
    {
        auto loaded = [] {
            void* handle = dlopen(kCupsLibrary, RTLD_NOW | RTLD_NOLOAD);
            if (handle) dlclose(handle);
            return handle != nullptr;
        };
        QVERIFY2(!loaded(), "the CUPS library is loaded before anything is printed");
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT");
        QPointer<PeriodGroupChartWindow> w = ShowChartWindow<PeriodGroupChartWindow>();
        QVERIFY(w);
        QVERIFY2(!loaded(), "opening a chart window loads the CUPS library");
        QVERIFY(CloseAndWait(w));
        QCOMPARE(PrintLibraryProblem(), QString());
        QVERIFY(loaded());
    }

    // A CUPS library that is missing, or lacks a function the print service
    // calls, ends neither the program nor the window: the printer lookup
    // has no answer, the job's reason names the library and what is wrong,
    // and the user reads once that the print service cannot be reached.
    void libraryThatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << QStringLiteral("libvantrel-absent.so.7")
                                 << QStringLiteral("n'a pas pu être chargée");
        QTest::newRow("without the functions") << QStringLiteral("libc.so.6") << QStringLiteral("n'a pas la fonction");
    }
    void libraryThatCannotBeUsed()
    {
        QFETCH(QString, library);
        QFETCH(QString, why);
        const QString problem = PrintLibraryProblem(library);
        QVERIFY2(problem.contains(QStringLiteral("« %1 »").arg(library)) && problem.contains(why), qPrintable(problem));

        std::shared_ptr<TPrintService> service = SystemPrintService(300ms, library);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(problem));
        QCOMPARE(service->DefaultPrinter().state, TPrinterAnswer::TState::NoAnswer);
        const TJobAnswer job =
            service->PrintPdf(QStringLiteral("Bureau"), QStringLiteral("absent.pdf"), QStringLiteral("DBChart1"));
        QCOMPARE(job.state, TJobAnswer::TState::NoAnswer);
        QCOMPARE(job.reason, problem);

        ChooseAxes(QStringLiteral("N° At"), "_NO_AT");
        QPointer<PeriodGroupChartWindow> w = ShowChartWindow<PeriodGroupChartWindow>();
        QVERIFY(w);
        TChartToolbar* toolbar = Toolbar(w);
        toolbar->SetPrintService(service);
        QSignalSpy finished(toolbar, &TChartToolbar::printFinished);
        QTest::mouseClick(PrintButton(w), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(Messages().size(), 1);
        const QString text = Messages().first().text;
        QVERIFY2(text.startsWith(QStringLiteral("Le service d'impression ne répond pas.")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("DBChart1")), qPrintable(text));
        Messages().clear();
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(PrintButton(w)->isEnabled());
        QVERIFY(CloseAndWait(w));
    }

    // A print service that keeps silent (while the printer is looked up, or
    // while the job is handed over) does not freeze the window: the event
    // loop runs on, the cursor shows the wait, and after the wait the user
    // reads that the service does not answer, once, also when the service
    // answers late.
    void silentServiceIsReportedWithoutFreezing_data()
    {
        QTest::addColumn<int>("hang");
        QTest::newRow("printer lookup") << int(TScriptedService::THang::Lookup);
        QTest::newRow("job") << int(TScriptedService::THang::Job);
    }
    void silentServiceIsReportedWithoutFreezing()
    {
        QFETCH(int, hang);
        auto service = std::make_shared<TScriptedService>();
        service->hang = TScriptedService::THang(hang);
        // The late answer, when it comes, is a success or "no printer":
        // neither may show or end anything any more.
        service->printer.state =
            hang == int(TScriptedService::THang::Lookup) ? TPrinterAnswer::TState::None : TPrinterAnswer::TState::Found;
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT");
        QPointer<PeriodGroupChartWindow> w = ShowChartWindow<PeriodGroupChartWindow>();
        QVERIFY(w);
        TChartToolbar* toolbar = Toolbar(w);
        toolbar->SetPrintService(service);
        const long owners = service.use_count();
        toolbar->SetPrintTimeout(300ms);
        QSignalSpy finished(toolbar, &TChartToolbar::printFinished);

        // When printing ends, the service must still be hanging, and the
        // event loop must have run meanwhile.
        int ticks = 0;
        int ticksAtEnd = -1;
        bool serviceReturnedAtEnd = true;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        connect(toolbar, &TChartToolbar::printFinished, [&] {
            ticksAtEnd = ticks;
            serviceReturnedAtEnd = service->Returned();
        });
        ticker.start(10);
        QTest::mouseClick(PrintButton(w), Qt::LeftButton);
        QVERIFY(toolbar->IsPrinting());
        QCOMPARE(w->cursor().shape(), Qt::BusyCursor);
        QVERIFY(!PrintButton(w)->isEnabled());
        // A second click while waiting starts nothing more.
        toolbar->PrintChart();

        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        QVERIFY2(ticksAtEnd > 0, "the event loop stood still while the print service was asked");
        QVERIFY2(!serviceReturnedAtEnd, "the window waited for the print service");
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(Messages().size(), 1);
        QVERIFY2(Messages().first().text.startsWith(QStringLiteral("Le service d'impression ne répond pas.")),
                 qPrintable(Messages().first().text));
        QVERIFY2(Messages().first().text.contains(QStringLiteral("DBChart1")), qPrintable(Messages().first().text));
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(PrintButton(w)->isEnabled());
        QVERIFY(!toolbar->IsPrinting());

        service->Release();
        QVERIFY(WaitForLateAnswer(service, owners));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(Messages().size(), 1);
        Messages().clear();
        // The PDF handed to the silent service is removed once it returns.
        if (hang == int(TScriptedService::THang::Job)) QTRY_VERIFY(!QFileInfo::exists(service->Job().value(2)));
        QVERIFY(w->isVisible());
        QVERIFY(CloseAndWait(w));
    }

    // Every answer of the service ends in at most one message, naming the
    // printer, the job and the reason; the described text stays for the
    // case of no default printer. The window stays open and usable.
    void answersOfTheService_data()
    {
        QTest::addColumn<int>("printerState");
        QTest::addColumn<int>("jobState");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("message"); // parts of the one message; empty: none
        using P = TPrinterAnswer::TState;
        using J = TJobAnswer::TState;
        QTest::newRow("no default printer") << int(P::None) << int(J::Accepted) << QString()
                                            << QStringList{"There is no default printer currently selected"};
        QTest::newRow("job refused") << int(P::Found) << int(J::Refused)
                                     << QStringLiteral("elle n'accepte pas de travaux (« maintenance »)")
                                     << QStringList{"L'imprimante « Bureau » a refusé le travail « DBChart2 »",
                                                    "elle n'accepte pas de travaux (« maintenance »)"};
        QTest::newRow("job aborted")
            << int(P::Found) << int(J::Failed)
            << QStringLiteral("il a été abandonné par le service d'impression (« job-canceled-at-device »)")
            << QStringList{"« DBChart2 » n'a pas été imprimé sur « Bureau »", "job-canceled-at-device"};
        QTest::newRow("job waiting") << int(P::Found) << int(J::Waiting)
                                     << QStringLiteral("l'imprimante est arrêtée (« bourrage papier »)")
                                     << QStringList{
                                            "Le travail « DBChart2 » attend dans la file de l'imprimante « Bureau »",
                                            "arrêtée (« bourrage papier »)"};
        QTest::newRow("job taken") << int(P::Found) << int(J::Accepted) << QString() << QStringList{};
    }
    void answersOfTheService()
    {
        QFETCH(int, printerState);
        QFETCH(int, jobState);
        QFETCH(QString, reason);
        QFETCH(QStringList, message);
        QTemporaryDir dir;
        auto service = std::make_shared<TScriptedService>();
        service->printer.state = TPrinterAnswer::TState(printerState);
        service->job = {TJobAnswer::TState(jobState), 12, reason};
        service->keptPdf = QDir(dir.path()).filePath(QStringLiteral("job.pdf"));

        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("T fus (K)"), "_TF");
        QPointer<XyChartWindow> w = ShowChartWindow<XyChartWindow>();
        QVERIFY(w);
        w->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        TChartToolbar* toolbar = Toolbar(w);
        toolbar->SetPrintService(service);
        QSignalSpy finished(toolbar, &TChartToolbar::printFinished);
        QTest::mouseClick(PrintButton(w), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        QCOMPARE(finished.first().first().toBool(), message.isEmpty());

        if (message.isEmpty()) {
            QVERIFY2(Messages().isEmpty(), qPrintable(MessageTexts().join(" | ")));
        } else {
            QCOMPARE(Messages().size(), 1);
            for (const QString& part : message)
                QVERIFY2(Messages().first().text.contains(part), qPrintable(Messages().first().text));
            // A job that waits is a warning: nothing went wrong, nothing printed.
            QCOMPARE(Messages().first().icon,
                     jobState == int(TJobAnswer::TState::Waiting) ? QMessageBox::Warning : QMessageBox::Critical);
        }
        Messages().clear();
        if (printerState == int(TPrinterAnswer::TState::Found)) {
            // The job: the printer looked up, named after the chart, one
            // landscape page within the margins; the file handed over is
            // gone afterwards.
            const QStringList job = service->Job();
            QCOMPARE(job.value(0), QStringLiteral("Bureau"));
            QCOMPARE(job.value(1), QStringLiteral("DBChart2"));
            QTRY_VERIFY(!QFileInfo::exists(job.value(2)));
            const QString info = PdfInfo(service->keptPdf);
            if (!info.isEmpty()) {
                QVERIFY2(info.contains(QRegularExpression("Title:\\s+DBChart2")), qPrintable(info));
                QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\b")), qPrintable(info));
            }
            if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
                const QString problem = LandscapeProblem(RenderPdfPage(service->keptPdf));
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
            }
        }
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(PrintButton(w)->isEnabled());
        QVERIFY(w->isVisible());
        QVERIFY(CloseAndWait(w));
    }

    // A page that cannot be written (the temporary folder is missing, or is
    // a file) is reported naming the printer and the folder, and nothing is
    // written elsewhere nor sent.
    void pageThatCannotBeWritten_data()
    {
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("missing folder") << false;
        QTest::newRow("file in place of the folder") << true;
    }
    void pageThatCannotBeWritten()
    {
        QFETCH(bool, folderIsAFile);
        QTemporaryDir dir;
        const QString missing = QDir(dir.path()).filePath(QStringLiteral("absent"));
        if (folderIsAFile) {
            QFile file(missing);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QStringList workingFolder = QDir().entryList(QDir::Files);
        const QByteArray former = qgetenv("TMPDIR");
        qputenv("TMPDIR", missing.toUtf8());
        auto service = std::make_shared<TScriptedService>();
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT");
        QPointer<PeriodGroupChartWindow> w = ShowChartWindow<PeriodGroupChartWindow>();
        QVERIFY(w);
        Toolbar(w)->SetPrintService(service);
        QSignalSpy finished(Toolbar(w), &TChartToolbar::printFinished);
        QTest::mouseClick(PrintButton(w), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        if (former.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", former);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(Messages().size(), 1);
        const QString text = Messages().first().text;
        QVERIFY2(text.startsWith(QStringLiteral("Impossible d'imprimer le graphique sur « Bureau »")),
                 qPrintable(text));
        QVERIFY2(text.contains(missing), qPrintable(text));
        Messages().clear();
        QCOMPARE(service->Job().value(2), QString());
        QCOMPARE(QFileInfo(missing).isFile(), folderIsAFile);
        QCOMPARE(QDir().entryList(QDir::Files), workingFolder);
        QVERIFY(CloseAndWait(w));
    }

    // Closing the window while the service is asked: nothing is shown later,
    // and nothing breaks when the answer comes.
    void closingWhileWaiting()
    {
        auto service = std::make_shared<TScriptedService>();
        service->hang = TScriptedService::THang::Lookup;
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT");
        QPointer<PeriodGroupChartWindow> w = ShowChartWindow<PeriodGroupChartWindow>();
        QVERIFY(w);
        Toolbar(w)->SetPrintService(service);
        QTest::mouseClick(PrintButton(w), Qt::LeftButton);
        QVERIFY(CloseAndWait(w));
        service->Release();
        QVERIFY(WaitForLateAnswer(service, 1)); // the window and its toolbar are gone
        QVERIFY2(Messages().isEmpty(), qPrintable(MessageTexts().join(" | ")));
    }

    // With a real CUPS scheduler: the default printer gets one landscape
    // page named after the chart. Needs a cups-pdf default queue.
    void printOnTheDefaultPrinter()
    {
        if (!Run("lpstat", {"-d"}).value_or(QString()).contains(':'))
            QSKIP("no CUPS default printer (a running CUPS with a default queue is needed)");
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
        QStringList folders = {QDir::homePath() + "/PDF", "/var/spool/cups-pdf/ANONYMOUS"};
        folders << "/var/spool/cups-pdf/" + qEnvironmentVariable("USER", "root");
        auto pdfs = [&] {
            QStringList out;
            for (const QString& f : folders)
                for (const QFileInfo& i : QDir(f).entryInfoList({"*.pdf"}, QDir::Files)) out << i.absoluteFilePath();
            return out;
        };
        const QStringList before = pdfs();

        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("T fus (K)"), "_TF");
        QPointer<XyChartWindow> w = ShowChartWindow<XyChartWindow>();
        QVERIFY(w);
        w->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
        QSignalSpy finished(Toolbar(w), &TChartToolbar::printFinished);
        QTest::mouseClick(PrintButton(w), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        QVERIFY2(finished.first().first().toBool(), qPrintable(MessageTexts().join(" | ")));
        QVERIFY(w->isVisible());
        QVERIFY(CloseAndWait(w));

        QString job;
        (void)QTest::qWaitFor(
            [&] {
            for (const QString& f : pdfs())
                if (!before.contains(f) && QFileInfo(f).fileName().contains("DBChart3")) job = f;
            return !job.isEmpty();
            },
            30000);
        if (job.isEmpty()) QSKIP("the default printer wrote no PDF named after the job (not a cups-pdf queue?)");
        // The file appears before the printing system has finished it.
        QImage page;
        (void)QTest::qWaitFor(
            [&] {
            page = RenderPdfPage(job);
            return !page.isNull();
            },
            30000);
        const QString problem = LandscapeProblem(page);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QFile::remove(job);
    }

    // With a real CUPS scheduler: a queue that refuses jobs ("cupsreject")
    // is reported as refusing, with its name and reason; a stopped queue
    // ("cupsdisable") or one that holds its jobs takes the job but does not
    // print it, and the user is warned that it waits, with the reason, the
    // job being left to the printing system. The test makes a queue of its
    // own, chosen as default for this program only (LPDEST), and removes it
    // with its jobs afterwards. Needs the right to add queues.
    void queueThatDoesNotPrintIsReported_data()
    {
        QTest::addColumn<QStringList>("command"); // what makes the queue so ({queue}: its name)
        QTest::addColumn<bool>("jobWaits");
        QTest::addColumn<QStringList>("message"); // parts of the one message
        QTest::newRow("refusing") << QStringList{"cupsreject", "-r", "essai Vantrel", "{queue}"} << false
                                  << QStringList{"« {queue} » a refusé le travail « DBChart1 »",
                                                 "n'accepte pas de travaux", "essai Vantrel"};
        QTest::newRow("stopped") << QStringList{"cupsdisable", "-r", "bourrage papier", "{queue}"} << true
                                 << QStringList{"« DBChart1 » attend dans la file de l'imprimante « {queue} »",
                                                "l'imprimante est arrêtée (« bourrage papier »)"};
        QTest::newRow("holding") << QStringList{"lpadmin", "-p", "{queue}", "-o", "job-hold-until-default=indefinite"}
                                 << true
                                 << QStringList{
                                        "« DBChart1 » attend dans la file de l'imprimante « {queue} »",
                                        "il est retenu par le service d'impression (« job-hold-until-specified »)"};
    }
    void queueThatDoesNotPrintIsReported()
    {
        QFETCH(QStringList, command);
        QFETCH(bool, jobWaits);
        QFETCH(QStringList, message);
        if (!Run("lpstat", {"-r"}).value_or(QString()).contains(QStringLiteral("is running")))
            QSKIP("no CUPS scheduler runs");
        const QString queue =
            QStringLiteral("Vantrel%1%2").arg(QTest::currentDataTag()).arg(QCoreApplication::applicationPid());
        if (!Run("lpadmin", {"-p", queue, "-v", "ipp://127.0.0.1:9/ipp/print", "-E"}))
            QSKIP("cannot add a CUPS queue (lpadmin needs administrator rights)");
        struct TRemoveQueue {
            QString name;
            QByteArray lpdest = qgetenv("LPDEST");
            ~TRemoveQueue()
            {
                Run("cancel", {"-a", name});
                Run("lpadmin", {"-x", name});
                if (lpdest.isNull())
                    qunsetenv("LPDEST");
                else
                    qputenv("LPDEST", lpdest);
            }
        } remove{queue};
        command.replaceInStrings(QStringLiteral("{queue}"), queue);
        QVERIFY(Run(command.first(), command.mid(1)));
        qputenv("LPDEST", queue.toUtf8());

        ChooseAxes(QStringLiteral("N° At"), "_NO_AT");
        QPointer<PeriodGroupChartWindow> w = ShowChartWindow<PeriodGroupChartWindow>();
        QVERIFY(w);
        QSignalSpy finished(Toolbar(w), &TChartToolbar::printFinished);
        QTest::mouseClick(PrintButton(w), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(Messages().size(), 1);
        // A waiting job is a warning: nothing went wrong, nothing printed yet.
        QCOMPARE(Messages().first().icon, jobWaits ? QMessageBox::Warning : QMessageBox::Critical);
        const QString text = Messages().first().text;
        for (QString part : message)
            QVERIFY2(text.contains(part.replace(QStringLiteral("{queue}"), queue)), qPrintable(text));
        Messages().clear();
        // The waiting job is still in the queue; a refused one never was.
        QCOMPARE(Run("lpstat", {"-o", queue}).value_or(QString()).contains(queue + "-"), jobWaits);
        QVERIFY(CloseAndWait(w));
    }
};

VANTREL_TEST_MAIN(PrintTest)
#include "tst_print.moc"
