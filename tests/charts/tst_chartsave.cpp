// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a chart as a picture file from the toolbar of the chart windows:
// the name and format written, what the save dialog proposes and where it
// opens, and what the user is told when the file cannot be written.
#include "chartsupport.h"
#include "smalldisk.h"

#include "charts/ChartToolbar.h"
#include "charts/PeriodGroupChartWindow.h"
#include "charts/XyChartWindow.h"
#include "ui/Settings.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtEndian>

namespace {

using T = TChartSaveType;

// The format of a picture file, by its first bytes.
QString FormatOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("missing");
    const QByteArray b = f.read(44);
    if (b.startsWith("BM")) return QStringLiteral("bmp");
    if (b.size() >= 4 && qFromLittleEndian<quint32>(b.constData()) == 0x9AC6CDD7u) return QStringLiteral("wmf");
    if (b.size() >= 44 && qFromLittleEndian<quint32>(b.constData()) == 1 &&
        qFromLittleEndian<quint32>(b.constData() + 40) == 0x464D4520u)
        return QStringLiteral("emf");
    if (b.startsWith("\x89PNG")) return QStringLiteral("png");
    if (b.startsWith("%PDF")) return QStringLiteral("pdf");
    if (b.startsWith("<?xml")) return QStringLiteral("svg");
    return QStringLiteral("unknown");
}

QStringList FilesIn(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// The save dialog stand-in: records what it was asked to propose and
// answers with the next scripted choice (none: cancel).
struct SaveScript {
    static inline QList<std::optional<TSaveChoice>> answers;
    static inline QStringList proposedNames;
    static inline QList<TChartSaveType> proposedTypes;
    static inline QStringList shownFilters;
    static inline QStringList folders;

    static std::optional<TSaveChoice> Run(QFileDialog& dialog, const QString& name, TChartSaveType type)
    {
        proposedNames << name;
        proposedTypes << type;
        shownFilters << dialog.selectedNameFilter();
        folders << dialog.directory().canonicalPath();
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
    static void Reset()
    {
        answers.clear();
        proposedNames.clear();
        proposedTypes.clear();
        shownFilters.clear();
        folders.clear();
    }
};

// A chart window opened as ShowChartWindow does, whose save dialog is the
// stand-in above.
template <typename Window>
QPointer<Window> ShowScriptedChartWindow()
{
    QPointer<Window> w = ShowChartWindow<Window>();
    if (w) Toolbar(w)->SetSaveDialogRunner(&SaveScript::Run);
    return w;
}

} // namespace

class ChartSaveTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Messages().clear();
        SaveScript::Reset();
    }
    void cleanup() { QVERIFY2(Messages().isEmpty(), qPrintable(MessageTexts().join(" | "))); }

    // The name the dialog returns decides the file: with an extension in
    // its last component it is used as it is; without, the type shown
    // gives the extension. A known extension (.bmp .wmf .emf .png .svg
    // .pdf, any case) gives the format, whatever the type shown, so that
    // the bytes always match the name; any other name is written in the
    // type shown.
    void saveWritesTheChosenFormatUnderTheRightName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TChartSaveType>("type");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("format");
        QTest::newRow("proposed name, bitmap") << "Graphique1" << T::BMP << "Graphique1.bmp"
                                               << "bmp";
        QTest::newRow("bare name, wmf") << "graph" << T::WMF << "graph.wmf"
                                        << "wmf";
        QTest::newRow("bare name, emf") << "graph" << T::EMF << "graph.emf"
                                        << "emf";
        QTest::newRow("other extension kept") << "graph.old" << T::EMF << "graph.old"
                                              << "emf";
        QTest::newRow("wmf name, bitmap type") << "courbe.wmf" << T::BMP << "courbe.wmf"
                                               << "wmf";
        QTest::newRow("bmp name, emf type") << "courbe.bmp" << T::EMF << "courbe.bmp"
                                            << "bmp";
        QTest::newRow("png name, bitmap type") << "courbe.png" << T::BMP << "courbe.png"
                                               << "png";
        QTest::newRow("upper-case name, wmf type") << "COURBE.PNG" << T::WMF << "COURBE.PNG"
                                                   << "png";
        QTest::newRow("emf name, svg type") << "courbe.Emf" << T::SVG << "courbe.Emf"
                                            << "emf";
        QTest::newRow("trailing dot") << "graph." << T::WMF << "graph."
                                      << "wmf";
        QTest::newRow("dotted folder, bare name") << "v1.2/graph" << T::BMP << "v1.2/graph.bmp"
                                                  << "bmp";
        QTest::newRow("dotted folder, name with dot") << "v1.2/graph.x" << T::WMF << "v1.2/graph.x"
                                                      << "wmf";
        QTest::newRow("dotted folder named like a type") << "v1.pdf/graph" << T::BMP << "v1.pdf/graph.bmp"
                                                         << "bmp";
        QTest::newRow("bare name, png") << "graph" << T::PNG << "graph.png"
                                        << "png";
        QTest::newRow("bare name, svg") << "graph" << T::SVG << "graph.svg"
                                        << "svg";
        QTest::newRow("bare name, pdf") << "graph" << T::PDF << "graph.pdf"
                                        << "pdf";
        QTest::newRow("svg name, pdf type") << "courbe.svg" << T::PDF << "courbe.svg"
                                            << "svg";
        QTest::newRow("pdf name, bitmap type") << "courbe.pdf" << T::BMP << "courbe.pdf"
                                               << "pdf";
    }
    void saveWritesTheChosenFormatUnderTheRightName()
    {
        QFETCH(QString, name);
        QFETCH(TChartSaveType, type);
        QFETCH(QString, written);
        QFETCH(QString, format);
        TempWorkingDir dir;
        const QString folder = name.section(QLatin1Char('/'), 0, -2);
        if (!folder.isEmpty()) QVERIFY(QDir(dir.Path()).mkdir(folder));
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("N° At"), "_NO_AT");
        QPointer<PeriodGroupChartWindow> w = ShowScriptedChartWindow<PeriodGroupChartWindow>();
        QVERIFY(w);
        Messages().clear(); // the data file is missing from this folder: the stored copy is used
        SaveScript::answers = {TSaveChoice{dir.FilePath(name), type}};
        Pages(w)->setCurrentIndex(1);
        QTest::mouseClick(Button(w, "Button3"), Qt::LeftButton);
        QCOMPARE(FilesIn(dir.Path()), QStringList{written});
        QCOMPARE(FormatOf(dir.FilePath(written)), format);
        QVERIFY(CloseAndWait(w));
    }

    // Each showing proposes "Graphique1" with the type of the last save;
    // cancelling writes nothing and changes nothing.
    void saveDialogProposesGraphique1WithTheLastType()
    {
        TempWorkingDir dir;
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("N° At"), "_NO_AT");
        QPointer<XyChartWindow> w = ShowScriptedChartWindow<XyChartWindow>();
        QVERIFY(w);
        Messages().clear();
        SaveScript::answers = {TSaveChoice{dir.FilePath("a"), T::EMF}, std::nullopt,
                               TSaveChoice{dir.FilePath("b"), T::WMF}, TSaveChoice{dir.FilePath("c"), T::BMP}};
        for (int i = 0; i < 4; ++i) QTest::mouseClick(Button(w, "Button3"), Qt::LeftButton);
        QCOMPARE(SaveScript::proposedNames, QStringList(4, "Graphique1"));
        QCOMPARE(SaveScript::proposedTypes, QList<TChartSaveType>({T::BMP, T::EMF, T::EMF, T::WMF}));
        QCOMPARE(SaveScript::shownFilters, QStringList({"Bitmap (*.bmp)", "Enhanced Metafile (*emf)",
                                                        "Enhanced Metafile (*emf)", "Windows Metafile (*.wmf)"}));
        QCOMPARE(FilesIn(dir.Path()), QStringList({"a.emf", "b.wmf", "c.bmp"}));

        // A new window starts again on the bitmap type.
        QVERIFY(CloseAndWait(w));
        QPointer<XyChartWindow> again = ShowScriptedChartWindow<XyChartWindow>();
        QVERIFY(again);
        Messages().clear();
        QTest::mouseClick(Button(again, "Button3"), Qt::LeftButton);
        QCOMPARE(SaveScript::proposedTypes.last(), T::BMP);
        QVERIFY(CloseAndWait(again));
    }

    // The save dialog of a new chart window opens in the folder of the last
    // save from that kind of window (kept in the user's settings), on the
    // bitmap type; the other kind of window keeps to the working folder.
    void saveDialogStartsInTheLastFolderOfItsKind()
    {
        TempWorkingDir dir;
        QVERIFY(QDir(dir.Path()).mkdir("images"));
        const QString images = QDir(dir.FilePath("images")).canonicalPath();
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("N° At"), "_NO_AT");
        QPointer<XyChartWindow> w = ShowScriptedChartWindow<XyChartWindow>();
        QVERIFY(w);
        Messages().clear();
        SaveScript::answers = {TSaveChoice{dir.FilePath("images/a"), T::WMF}};
        QTest::mouseClick(Button(w, "Button3"), Qt::LeftButton);
        QCOMPARE(FilesIn(dir.Path()), QStringList({"images/a.wmf"}));
        // The type is kept by its extension, not by its place in the list.
        QCOMPARE(settings::ChartType("Form5"), QStringLiteral("wmf"));
        QVERIFY(CloseAndWait(w));

        QPointer<XyChartWindow> again = ShowScriptedChartWindow<XyChartWindow>();
        QVERIFY(again);
        Messages().clear();
        QTest::mouseClick(Button(again, "Button3"), Qt::LeftButton);
        QCOMPARE(SaveScript::folders.last(), images);
        QCOMPARE(SaveScript::proposedTypes.last(), T::BMP);
        QVERIFY(CloseAndWait(again));

        QPointer<PeriodGroupChartWindow> other = ShowScriptedChartWindow<PeriodGroupChartWindow>();
        QVERIFY(other);
        Messages().clear();
        QTest::mouseClick(Button(other, "Button3"), Qt::LeftButton);
        QCOMPARE(SaveScript::folders.last(), QDir(dir.Path()).canonicalPath());
        QVERIFY(CloseAndWait(other));
    }

    // A file that cannot be created: one message naming it, the window
    // still open.
    void saveThatCannotCreateTheFileIsReported()
    {
        TempWorkingDir dir;
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT");
        QPointer<PeriodGroupChartWindow> w = ShowScriptedChartWindow<PeriodGroupChartWindow>();
        QVERIFY(w);
        Messages().clear();
        const QString target = dir.FilePath("missing/graph");
        SaveScript::answers = {TSaveChoice{target, T::WMF}};
        QTest::mouseClick(Button(w, "Button3"), Qt::LeftButton);
        QCOMPARE(MessageTexts(), QStringList{"Cannot create file " + target + ".wmf"});
        Messages().clear();
        QVERIFY(w->isVisible());
        QVERIFY(FilesIn(dir.Path()).isEmpty());
        QVERIFY(CloseAndWait(w));
    }

    // A save onto a disk one page short of room for the picture, for every
    // format, over an old file of the name or not: one message naming the
    // file and the reason, the old file byte for byte (or none), nothing
    // else left on the disk, and the window still open.
    void saveOntoAFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<TChartSaveType>("type");
        QTest::addColumn<bool>("oldFile");
        QTest::newRow("bitmap over an old one") << T::BMP << true;
        QTest::newRow("new bitmap") << T::BMP << false;
        QTest::newRow("wmf over an old one") << T::WMF << true;
        QTest::newRow("new wmf") << T::WMF << false;
        QTest::newRow("emf over an old one") << T::EMF << true;
        QTest::newRow("png over an old one") << T::PNG << true;
        QTest::newRow("svg over an old one") << T::SVG << true;
        QTest::newRow("pdf over an old one") << T::PDF << true;
    }
    void saveOntoAFullDiskKeepsTheOldFile()
    {
        QFETCH(TChartSaveType, type);
        QFETCH(bool, oldFile);
        SmallDisk disk(4 * 1024 * 1024);
        if (!disk.Mounted()) QSKIP(qPrintable(disk.SkipReason()));
        TempWorkingDir dir;
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("T fus (K)"), "_TF");
        QPointer<XyChartWindow> w = ShowScriptedChartWindow<XyChartWindow>();
        QVERIFY(w);
        Messages().clear();
        // The picture's size, from a save where there is room.
        SaveScript::answers = {TSaveChoice{dir.FilePath("Graphique1"), type}};
        QTest::mouseClick(Button(w, "Button3"), Qt::LeftButton);
        const QStringList measured = FilesIn(dir.Path());
        QCOMPARE(measured.size(), 1);
        const qint64 size = QFileInfo(dir.FilePath(measured.first())).size();

        const QString target = disk.FilePath(measured.first());
        const QByteArray old = QByteArray("an older picture, to be kept whole ").repeated(200);
        if (oldFile) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(old), old.size());
        }
        const qint64 pages = (size + SmallDisk::kPage - 1) / SmallDisk::kPage;
        QVERIFY(disk.LeaveRoom((pages - 1) * SmallDisk::kPage));
        const QStringList before = disk.Files();
        SaveScript::answers = {TSaveChoice{target, type}};
        QTest::mouseClick(Button(w, "Button3"), Qt::LeftButton);
        const QStringList told = MessageTexts();
        Messages().clear();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("Impossible d'écrire le fichier « %1 » : ").arg(target)) &&
                     told.first().contains(QCoreApplication::translate("QIODevice", "No space left on device")),
                 qPrintable(told.first()));
        QFile kept(target);
        QCOMPARE(kept.exists(), oldFile);
        if (oldFile) {
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), old);
        }
        QCOMPARE(disk.Files(), before);
        QVERIFY(w->isVisible());
        QVERIFY(CloseAndWait(w));
    }

    // A name typed with double quotes is refused with a message, and the
    // dialog stays open: Qt's dialog would read it as a list of names and
    // write another file than the one typed. Corrected, it is written.
    void saveDialogRefusesQuotedNames()
    {
        TempWorkingDir dir;
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("N° At"), "_NO_AT");
        QPointer<XyChartWindow> w = ShowChartWindow<XyChartWindow>();
        QVERIFY(w);
        Messages().clear();
        const QStringList quoted = {"mon \"graphe\"", "a\"b", "\"x\" \"y\"", "\"../hors\""};
        QList<bool> stayedOpen;
        QStringList told;
        DialogScript script(Toolbar(w)->SaveDialog());
        script.Then([&](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            // Typed as a user types, into the focused name field (the dialog
            // drops the list entries its completion picked only then).
            d->activateWindow();
            edit->setFocus();
            QTRY_VERIFY(edit->hasFocus());
            for (const QString& typed : quoted) {
                edit->clear();
                QTest::keyClicks(edit, typed);
                d->accept();
                stayedOpen << d->isVisible();
                if (!d->isVisible()) return;
            }
            told = MessageTexts();
            Messages().clear();
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("graph"));
            d->accept();
        });
        QTest::mouseClick(Button(w, "Button3"), Qt::LeftButton);
        QCOMPARE(stayedOpen, QList<bool>(quoted.size(), true));
        QCOMPARE(told.size(), quoted.size());
        for (int i = 0; i < quoted.size(); ++i)
            QVERIFY2(told[i].contains(QStringLiteral("« %1 »").arg(quoted[i])), qPrintable(told[i]));
        QCOMPARE(FilesIn(dir.Path()), QStringList{"graph.bmp"});
        QVERIFY(!QFile::exists(QDir(dir.Path()).filePath(QStringLiteral("../hors.bmp"))));
        QVERIFY(CloseAndWait(w));
    }

    // The real dialog: its file types as shown, the proposed name in the
    // working folder, the type remembered, a bare name completed with the
    // type's extension, and cancel.
    void realSaveDialog()
    {
        TempWorkingDir dir;
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("N° At"), "_NO_AT");
        QPointer<XyChartWindow> w = ShowChartWindow<XyChartWindow>();
        QVERIFY(w);
        Messages().clear();
        QFileDialog* dialog = Toolbar(w)->SaveDialog();
        QCOMPARE(dialog->objectName(), QString("SaveDialog1"));
        QCOMPARE(dialog->parentWidget(), static_cast<QWidget*>(w));
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));

        QStringList shownTypes;
        QString proposed;
        QString folder;
        QString typeAtShow;
        auto observe = [&](QDialog* d) {
            auto* combo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            shownTypes.clear();
            for (int i = 0; combo && i < combo->count(); ++i) shownTypes << combo->itemText(i);
            typeAtShow = combo ? combo->currentText() : QString();
            proposed = edit ? edit->text() : QString();
            folder = static_cast<QFileDialog*>(d)->directory().absolutePath();
        };
        DialogScript script(dialog);
        script
            .Then([&](QDialog* d) {
                observe(d);
                // The user picks the third type and types a bare name.
                auto* combo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(combo && edit);
                QTest::keyClick(combo, Qt::Key_Down);
                QTest::keyClick(combo, Qt::Key_Down);
                edit->clear();
                QTest::keyClicks(edit, QStringLiteral("graph"));
                d->accept(); // the file dialog's own accept, as the "Enregistrer" button
            })
            .Then([&](QDialog* d) {
                observe(d);
                d->reject();
            });
        QTest::mouseClick(Button(w, "Button3"), Qt::LeftButton);
        QCOMPARE(shownTypes, QStringList({"Bitmap (*.bmp)", "Windows Metafile (*.wmf)", "Enhanced Metafile (*emf)",
                                          "PNG (*.png)", "SVG (*.svg)", "PDF (*.pdf)"}));
        QCOMPARE(typeAtShow, QString("Bitmap (*.bmp)"));
        QCOMPARE(proposed, QString("Graphique1"));
        QCOMPARE(QFileInfo(folder).canonicalFilePath(), QFileInfo(dir.Path()).canonicalFilePath());
        QCOMPARE(FilesIn(dir.Path()), QStringList{"graph.emf"});
        QCOMPARE(FormatOf(dir.FilePath("graph.emf")), QString("emf"));

        QTest::mouseClick(Button(w, "Button3"), Qt::LeftButton);
        QCOMPARE(typeAtShow, QString("Enhanced Metafile (*emf)"));
        QCOMPARE(proposed, QString("Graphique1"));
        QCOMPARE(FilesIn(dir.Path()), QStringList{"graph.emf"});
        QVERIFY(CloseAndWait(w));
    }

    // SVG and PDF hold the chart as vectors, with the titles and the symbols
    // as text; PNG is twice the on-screen size.
    void todaysFormatsKeepTextAsText()
    {
        TempWorkingDir dir;
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("T fus (K)"), "_TF");
        QPointer<XyChartWindow> w = ShowScriptedChartWindow<XyChartWindow>();
        QVERIFY(w);
        Messages().clear();
        SaveScript::answers = {TSaveChoice{dir.FilePath("c"), T::SVG}, TSaveChoice{dir.FilePath("c"), T::PDF},
                               TSaveChoice{dir.FilePath("c"), T::PNG}};
        for (int i = 0; i < 3; ++i) QTest::mouseClick(Button(w, "Button3"), Qt::LeftButton);
        QVERIFY2(Messages().isEmpty(), qPrintable(MessageTexts().join('\n')));

        QFile svg(dir.FilePath("c.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&svg);
        QStringList texts;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text")
                texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        for (const char* expected : {"N° At", "T fus (K)", "H", "Fe", "Es"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);

        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
        QProcess pdftotext;
        pdftotext.start("pdftotext", {dir.FilePath("c.pdf"), "-"});
        QVERIFY(pdftotext.waitForFinished(20000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const char* expected : {"T fus (K)", "Fe", "Es"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text.left(400)));

        const QImage png(dir.FilePath("c.png"));
        TChartView* chart = Toolbar(w)->CurrentChart();
        QCOMPARE(png.size(), chart->size() * 2);
        QVERIFY(CloseAndWait(w));
    }
};

VANTREL_TEST_MAIN(ChartSaveTest)
#include "tst_chartsave.moc"
