// SPDX-License-Identifier: GPL-3.0-or-later
// Printing and exporting the periodic table: read back with independent
// tools. The PDF (printed through the print dialog, or exported) is read by
// pdftotext and pdfinfo: every symbol of the data file, the title and the
// date are text on one landscape page. The SVG is parsed as XML: one text
// per symbol. The PNG is twice the picture's size, and its boxes carry the
// colours the buttons show.
#include "testsupport.h"
#include "smalldisk.h"

#include "app/TableOutput.h"
#include "app/TablePicture.h"
#include "app/startup.h"
#include "app/ElementButton.h"
#include "app/MainWindow.h"

#include <QPushButton>
#include <QButtonGroup>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

constexpr int kMeltingPoint = 3;   // "T fus (K)", a linear scale

// The 103 symbols, read from the data file itself (Windows-1252, ';').
QStringList DataSymbols()
{
    QFile file(QStringLiteral(VANTREL_DATA_FILE));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QRegularExpression("\r\n|\r|\n"), Qt::SkipEmptyParts);
    const int column = lines.value(0).split(';').indexOf(QStringLiteral("_SYMBOLE"));
    QStringList symbols;
    for (int i = 1; i < lines.size(); ++i) symbols << lines[i].split(';').value(column).remove('"').trimmed();
    return symbols;
}

// Prints or exports into files of the test's choosing.
class FileDialogs : public TTableDialogs {
public:
    explicit FileDialogs(QString path) : path_(std::move(path)) {}
    bool ChoosePrinter(QPrinter& printer, QWidget*) override
    {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path_);
        return !cancel;
    }
    QString ChooseExportFile(QWidget*) override
    {
        ++asked;
        return cancel ? QString() : path_;
    }
    int asked = 0;
    bool cancel = false;

private:
    QString path_;
};

QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

TTableOutput* Output() { return Windows().mainWindow()->findChild<TTableOutput*>(QStringLiteral("TableOutput")); }

FileDialogs* UseFile(const QString& path)
{
    auto dialogs = std::make_unique<FileDialogs>(path);
    FileDialogs* raw = dialogs.get();
    Output()->SetDialogs(std::move(dialogs));
    return raw;
}

} // namespace

class TableOutputTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Messages().clear();
        CreateApplicationWindows(Windows());
        QVERIFY(Output());
    }
    void cleanup() { Windows().Destroy(); }

    void menuItemsInAffichage()
    {
        auto* print = Windows().mainWindow()->findChild<QAction*>(QStringLiteral("ImprimerTableau1"));
        auto* save = Windows().mainWindow()->findChild<QAction*>(QStringLiteral("ExporterTableau1"));
        QVERIFY(print && save);
        QCOMPARE(print->text(), QString("Imprimer le tableau..."));
        QCOMPARE(save->text(), QString("Exporter le tableau..."));
        auto* display = Windows().mainWindow()->findChild<QMenu*>(QStringLiteral("Affichage1"));
        QVERIFY(display->actions().contains(print) && display->actions().contains(save));
    }

    // pdftotext finds all 103 symbols and the title; pdfinfo one landscape page.
    void pdfHoldsTheTable_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::addColumn<int>("heat");
        QTest::addColumn<QString>("title");
        QTest::newRow("printed, ordinary colours") << true << -1 << "Tableau périodique des éléments";
        QTest::newRow("exported, ordinary colours") << false << -1 << "Tableau périodique des éléments";
        QTest::newRow("printed, heat map") << true << kMeltingPoint << "T fus (K) — échelle linéaire";
    }
    void pdfHoldsTheTable()
    {
        QFETCH(bool, printed);
        QFETCH(int, heat);
        QFETCH(QString, title);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (pdftotext.isEmpty() || pdfinfo.isEmpty()) QSKIP("pdftotext or pdfinfo missing (poppler-utils)");

        if (heat >= 0) Windows().mainWindow()->ShowHeatMap(heat);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tableau.pdf"));
        FileDialogs* dialogs = UseFile(path);
        if (printed)
            Output()->PrintTable();
        else
            Output()->ExportTable();
        QCOMPARE(dialogs->asked, 1);
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));

        const QString text = Run(pdftotext, {path, QStringLiteral("-")});
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        QVERIFY2(text.simplified().contains(title), qPrintable(text.left(300)));
        const QStringList wordList = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        const QSet<QString> words(wordList.begin(), wordList.end());
        const QStringList symbols = DataSymbols();
        QCOMPARE(symbols.size(), 103);
        QStringList missing;
        for (const QString& s : symbols)
            if (!words.contains(s)) missing << s;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
        // The date, in French.
        QVERIFY(text.contains(QString::number(QDate::currentDate().year())));

        const QString info = Run(pdfinfo, {path});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\b")), qPrintable(info));
        const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QVERIFY2(size.captured(1).toDouble() > size.captured(2).toDouble(), qPrintable(info));   // landscape
    }

    void svgHasOneTextPerSymbol()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tableau.svg"));
        UseFile(path);
        Output()->ExportTable();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList texts;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
                texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        const QStringList symbols = DataSymbols();
        // Iodine and vanadium share their texts with a row number.
        const QStringList rows = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
        for (const QString& s : symbols) QVERIFY2(texts.count(s) == 1 + rows.count(s), qPrintable(s));
        for (const QString& r : rows) QVERIFY2(texts.contains(r), qPrintable(r));
        QVERIFY(texts.contains(QStringLiteral("Tableau périodique des éléments")));
    }

    void pngAtTwiceTheSizeInTheShownColours()
    {
        Windows().mainWindow()->ShowHeatMap(kMeltingPoint);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tableau.png"));
        UseFile(path);
        Output()->ExportTable();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));

        QImage image(path);
        QVERIFY(!image.isNull());
        const TTablePicture picture = TablePictureOf(*Windows().mainWindow());
        const QSizeF size = TablePictureSize(picture);
        QCOMPARE(image.size(), (size * 2).toSize());
        QVERIFY(qAbs(image.dotsPerMeterX() - 7559) <= 2);   // 192 dots per inch
        // A point inside each box, away from its symbol, has the button's fill.
        const double titleHeight = size.height() - picture.tableSize.height();
        for (const TTableBox& box : picture.boxes) {
            const QPoint at = ((box.rect.topLeft() + QPointF(4, titleHeight + 4)) * 2).toPoint();
            const auto* button = static_cast<ElementButton*>(Child<QButtonGroup>(Windows().mainWindow(), "ElementButtons")->button(box.z));
            if (button->Hatched()) continue;
            const QColor got = image.pixelColor(at);
            const QColor want = button->Fill();
            QVERIFY2(qAbs(got.red() - want.red()) <= 3 && qAbs(got.green() - want.green()) <= 3 &&
                         qAbs(got.blue() - want.blue()) <= 3,
                     qPrintable(box.symbol + ": " + got.name() + " instead of " + want.name()));
        }
    }

    // A file that cannot be written, or of no known type: one message that
    // names it; a cancelled dialog: nothing.
    void failuresAreTold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such folder, pdf") << "absent/tableau.pdf";
        QTest::newRow("no such folder, svg") << "absent/tableau.svg";
        QTest::newRow("no such folder, png") << "absent/tableau.png";
        QTest::newRow("unknown type") << "tableau.bmp";
    }
    void failuresAreTold()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        UseFile(path);
        Output()->ExportTable();
        QCOMPARE(Messages().size(), 1);
        QVERIFY2(Messages()[0].text.contains(QFileInfo(path).fileName()), qPrintable(Messages()[0].text));
        QVERIFY(!QFile::exists(path));
    }
    // An export onto a full disk: one message naming the file, and the
    // old export byte for byte, with nothing left beside it.
    void exportOntoAFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("pdf") << "tableau.pdf";
        QTest::newRow("svg") << "tableau.svg";
        QTest::newRow("png") << "tableau.png";
    }
    void exportOntoAFullDiskKeepsTheOldFile()
    {
        QFETCH(QString, name);
        SmallDisk disk(64 * 1024);
        if (!disk.Mounted()) QSKIP(qPrintable(disk.SkipReason()));
        const QString path = disk.FilePath(name);
        const QByteArray old(1000, 'x');
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(old), old.size());
        }
        QVERIFY(disk.LeaveRoom(0));
        UseFile(path);
        Output()->ExportTable();
        QCOMPARE(Messages().size(), 1);
        QVERIFY2(Messages()[0].text.contains(name), qPrintable(Messages()[0].text));
        Messages().clear();
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), old);
        QCOMPARE(disk.Files(), QStringList{name});
    }
    void cancelledDialogsDoNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tableau.pdf"));
        UseFile(path)->cancel = true;
        Output()->ExportTable();
        Output()->PrintTable();
        QVERIFY(Messages().isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

VANTREL_TEST_MAIN(TableOutputTest)
#include "tst_tableoutput.moc"
