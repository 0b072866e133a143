// SPDX-License-Identifier: GPL-3.0-or-later
// Printing and exporting the periodic table: read back with independent
// tools. The PDF (printed through the print dialog, or exported) is read by
// pdftotext and pdfinfo: every symbol of the data file, the title and the
// date are text on one landscape page. The SVG is parsed as XML: one text
// per symbol. The PNG is twice the picture's size, and its boxes carry the
// colours the buttons show. Each view of the table (ordinary colours, heat
// map, states at a temperature, a selection by criteria over any of them) is
// exported and printed as the window shows it, and the name the print
// dialog proposes for a file is one that can be created, for every property.
#include "smalldisk.h"
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/TableOutput.h"
#include "app/TablePicture.h"
#include "app/startup.h"
#include "explore/CriteriaDialog.h"
#include "explore/ElementButton.h"
#include "explore/HeatMap.h"
#include "explore/TemperatureView.h"
#include "ui/PrintService.h"
#include "ui/PropertyCatalogue.h"
#include "ui/Selection.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

constexpr int kMeltingPoint = 3; // "T fus (K)", a linear scale

// The 103 symbols, read from the data file itself (Windows-1252, ';').
QStringList DataSymbols()
{
    QFile file(QStringLiteral(VANTREL_DATA_FILE));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QStringList lines =
        QString::fromLatin1(file.readAll()).split(QRegularExpression("\r\n|\r|\n"), Qt::SkipEmptyParts);
    const int column = lines.value(0).split(';').indexOf(QStringLiteral("_SYMBOLE"));
    QStringList symbols;
    for (int i = 1; i < lines.size(); ++i) symbols << lines[i].split(';').value(column).remove('"').trimmed();
    return symbols;
}

// A print service that answers at once: a default printer, and any job
// taken.
class TReadyService : public TPrintService {
public:
    TPrinterAnswer DefaultPrinter() override { return {TPrinterAnswer::TState::Found, QStringLiteral("Bureau"), {}}; }
    TJobAnswer PrintPdf(const QString&, const QString&, const QString&) override
    {
        return {TJobAnswer::TState::Accepted, 1, {}};
    }
};

// The file name Qt's print dialog proposes for a document named `docName`:
// the name up to its last dot followed by a word, else the whole name, and
// ".pdf".
QString DialogFileName(const QString& docName)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(.*)\\.\\S+")).match(docName);
    return (m.hasMatch() ? m.captured(1) : docName) + QStringLiteral(".pdf");
}

// Prints or exports into files of the test's choosing. Printing to a file
// takes the folder of `path` and, when `proposedName`, the name the print
// dialog proposes.
class FileDialogs : public TTableDialogs {
public:
    explicit FileDialogs(QString path) : path_(std::move(path)) { }
    std::optional<TTablePrintChoice> ChoosePrinter(const QString& docName, QWidget*) override
    {
        ++asked;
        proposed = docName;
        if (cancel) return std::nullopt;
        TTablePrintChoice choice;
        choice.fileName = proposedName ? QFileInfo(path_).dir().filePath(DialogFileName(docName)) : path_;
        return choice;
    }
    TTableExportChoice ChooseExport(QWidget*) override
    {
        ++asked;
        return {cancel ? QString() : path_, TTableForm::Picture};
    }
    int asked = 0;
    bool cancel = false;
    bool proposedName = false;
    QString proposed;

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

TTableOutput* Output()
{
    return Windows().mainWindow()->findChild<TTableOutput*>(QStringLiteral("TableOutput"));
}

FileDialogs* UseFile(const QString& path)
{
    auto dialogs = std::make_unique<FileDialogs>(path);
    FileDialogs* raw = dialogs.get();
    Output()->SetDialogs(std::move(dialogs));
    return raw;
}

// "Imprimer le tableau...", waited for to its end; true when printed.
bool PrintAndWait()
{
    QSignalSpy finished(Output(), &TTableOutput::printFinished);
    Output()->PrintTable();
    if (!finished.count() && !finished.wait(20000)) return false;
    return finished.first().first().toBool();
}

ElementButton* ButtonOf(int z)
{
    return static_cast<ElementButton*>(Child<QButtonGroup>(Windows().mainWindow(), "ElementButtons")->button(z));
}

// The texts of an SVG file, parsed as XML.
QStringList SvgTexts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    QStringList texts;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    if (xml.hasError()) return {QStringLiteral("XML error: ") + xml.errorString()};
    return texts;
}

// The views of the table the tests put on screen, as a user does: the heat
// map of the melting points, the states at 500 K (over the heat map when
// both), the liquids selected through the criteria dialog.
enum View { Heat = 1, States = 2, Selected = 4 };

void ShowView(int view, int heatProperty = kMeltingPoint)
{
    MainWindow* w = Windows().mainWindow();
    if (view & Heat) w->ShowHeatMap(heatProperty);
    if (view & States) {
        w->EtatTemperature1Click();
        w->TemperatureView()->SetKelvin(500);
    }
    if (view & Selected) {
        QTimer::singleShot(0, [] {
            auto* dialog = Windows().mainWindow()->findChild<TCriteriaDialog*>("CriteriaDialog");
            QVERIFY(dialog);
            dialog->SetCondition(0, "_ETAT_PHY", TCriterionOp::Equal, "Liquide");
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        w->SelectionCriteres1Click();
    }
}

// The problem with `name` as a file name proposed in a folder, or nothing.
QString NameProblem(const QString& name)
{
    if (name.isEmpty()) return QStringLiteral("empty");
    if (name.contains('/')) return QStringLiteral("holds a slash");
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("holds a control or format character");
    if (name.startsWith('.') || name.startsWith('-')) return QStringLiteral("starts with a dot or a dash");
    if (name.toUtf8().size() > 255) return QStringLiteral("longer than 255 bytes");
    return {};
}

} // namespace

class TableOutputTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Messages().clear();
        Windows().sharedChoice().Selection.Clear();
        CreateApplicationWindows(Windows());
        QVERIFY(Output());
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));
        Output()->SetPrintService(std::make_shared<TReadyService>());
    }
    void cleanup()
    {
        Windows().sharedChoice().Selection.Clear();
        Windows().Destroy();
    }

    void menuItemsInAffichage()
    {
        auto* print = Windows().mainWindow()->findChild<QAction*>(QStringLiteral("ImprimerTableau1"));
        auto* save = Windows().mainWindow()->findChild<QAction*>(QStringLiteral("ExporterTableau1"));
        QVERIFY(print && save);
        QCOMPARE(print->text(), QString("&Imprimer le tableau..."));
        QCOMPARE(save->text(), QString("&Exporter le tableau..."));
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
            QVERIFY(PrintAndWait());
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
        QVERIFY2(size.captured(1).toDouble() > size.captured(2).toDouble(), qPrintable(info)); // landscape
    }

    // With "Valeurs sur les cases", the PDF of a heat map writes each
    // element's value (as the data file stores it) on its box, and the
    // legend's ticks; without it, none of the values.
    void pdfCarriesTheValuesOnTiles_data()
    {
        QTest::addColumn<bool>("values");
        QTest::newRow("values on the tiles") << true;
        QTest::newRow("no values") << false;
    }
    void pdfCarriesTheValuesOnTiles()
    {
        QFETCH(bool, values);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) QSKIP("pdftotext missing (poppler-utils)");
        MainWindow* window = Windows().mainWindow();
        window->SetValuesOnTiles(values);
        window->ShowHeatMap(kMeltingPoint);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("valeurs.pdf"));
        UseFile(path);
        Output()->ExportTable();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
        const QString text = Run(pdftotext, {path, QStringLiteral("-")});
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        const QStringList wordList = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        const QSet<QString> words(wordList.begin(), wordList.end());

        // The melting points as stored in the data file, read on their own.
        QFile file(QStringLiteral(VANTREL_DATA_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromLatin1(file.readAll()).split(QRegularExpression("\r\n|\r|\n"), Qt::SkipEmptyParts);
        const int column = lines.value(0).split(';').indexOf(QStringLiteral("_TF"));
        QStringList found, missing;
        for (int i = 1; i <= 103 && i < lines.size(); ++i) {
            const QString cell = lines[i].split(';').value(column).remove('"').trimmed();
            if (!cell.contains(QRegularExpression("^\\d+,\\d\\d$"))) continue;
            (words.contains(cell) ? found : missing) << cell;
        }
        if (values) {
            QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
            QVERIFY(found.size() > 90);
        } else {
            // The two ends of the scale are in the legend's tooltip only.
            QVERIFY2(found.isEmpty(), qPrintable(found.join(' ')));
        }
        // The ticks of the legend, either way.
        for (const THeatTick& tick : window->findChild<THeatMap*>(QStringLiteral("HeatLegend"))->Ticks())
            QVERIFY2(words.contains(tick.second), qPrintable(tick.second));
        window->SetValuesOnTiles(false);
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
        QVERIFY(qAbs(image.dotsPerMeterX() - 7559) <= 2); // 192 dots per inch
        // A point inside each box, away from its symbol, has the button's fill.
        const double titleHeight = size.height() - picture.tableSize.height();
        for (const TTableBox& box : picture.boxes) {
            const QPoint at = ((box.rect.topLeft() + QPointF(4, titleHeight + 4)) * 2).toPoint();
            const auto* button = static_cast<ElementButton*>(
                Child<QButtonGroup>(Windows().mainWindow(), "ElementButtons")->button(box.z));
            if (button->Hatched()) continue;
            const QColor got = image.pixelColor(at);
            const QColor want = button->Fill();
            QVERIFY2(qAbs(got.red() - want.red()) <= 3 && qAbs(got.green() - want.green()) <= 3 &&
                         qAbs(got.blue() - want.blue()) <= 3,
                     qPrintable(box.symbol + ": " + got.name() + " instead of " + want.name()));
        }
    }

    // Each view on screen, alone and combined, is what the PDF (exported,
    // and printed to a file), the SVG and the PNG show: the view's own title
    // with the criteria of a selection, its own legend (the heat map's
    // scale, or the states' counts as the states' window gives them), none
    // of a view that is not shown, and the buttons' colours as the window
    // paints them, dimmed or not.
    void viewsAreOutputAsShown_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("ordinary colours") << 0;
        QTest::newRow("heat map") << int(Heat);
        QTest::newRow("states at 500 K") << int(States);
        QTest::newRow("states over a heat map") << (Heat | States);
        QTest::newRow("selection") << int(Selected);
        QTest::newRow("selection over a heat map") << (Heat | Selected);
        QTest::newRow("selection over the states over a heat map") << (Heat | States | Selected);
    }
    void viewsAreOutputAsShown()
    {
        QFETCH(int, view);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) QSKIP("pdftotext missing (poppler-utils)");
        ShowView(view);
        MainWindow* w = Windows().mainWindow();

        // What the window shows, read from its own widgets.
        QStringList title;  // parts of the title line
        QStringList legend; // texts of the legend
        QStringList absent; // texts of views not shown
        const auto* heat = w->findChild<THeatMap*>(QStringLiteral("HeatLegend"));
        if (view & States) {
            TTemperatureDialog* states = w->TemperatureView();
            QVERIFY(states->isVisible() && !heat->isVisible());
            title << QStringLiteral("500 K") << QStringLiteral("226,85 °C");
            legend << QStringLiteral("État à 500 K");
            int total = 0;
            for (int i = 0; i < 4; ++i) {
                const QString count = states->findChild<QLabel*>(QStringLiteral("TemperatureCount%1").arg(i))->text();
                legend << count;
                total += QRegularExpression(QStringLiteral("(\\d+) élément")).match(count).captured(1).toInt();
            }
            QCOMPARE(total, 103);
            absent << QStringLiteral("T fus") << QStringLiteral("échelle") << QStringLiteral("sans valeur");
        } else if (view & Heat) {
            QVERIFY(heat->isVisible());
            title << QStringLiteral("T fus (K) — échelle linéaire");
            legend << QStringLiteral("T fus (K)") << QStringLiteral("échelle linéaire")
                   << QStringLiteral("sans valeur");
            // The values of the ticks under the bar, as the legend writes them.
            for (const THeatTick& tick : heat->Ticks()) legend << tick.second;
            absent << QStringLiteral("État à") << QStringLiteral("°C");
        } else {
            title << QStringLiteral("Tableau périodique des éléments");
            absent << QStringLiteral("État à") << QStringLiteral("échelle") << QStringLiteral("sans valeur");
        }
        const TElementSelection& selection = Windows().sharedChoice().Selection;
        if (view & Selected) {
            QVERIFY(selection.Active());
            QCOMPARE(selection.Elements(), (std::vector<int>{35, 80}));
            title << QStringLiteral("2 éléments") << selection.Description();
        } else {
            absent << QStringLiteral("sélection");
        }
        auto problems = [&](const QString& text) {
            QStringList out;
            const QString flat = text.simplified();
            for (const QString& t : title + legend)
                if (!flat.contains(t.simplified())) out << QStringLiteral("missing « %1 »").arg(t);
            for (const QString& t : absent)
                if (flat.contains(t)) out << QStringLiteral("has « %1 »").arg(t);
            return out.join(QStringLiteral("; "));
        };

        QTemporaryDir dir;
        for (const bool printed : {false, true}) {
            const QString path = dir.filePath(printed ? QStringLiteral("printed.pdf") : QStringLiteral("tableau.pdf"));
            UseFile(path);
            if (printed)
                QVERIFY(PrintAndWait());
            else
                Output()->ExportTable();
            QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
            const QString text = Run(pdftotext, {path, QStringLiteral("-")});
            const QString problem = problems(text);
            QVERIFY2(problem.isEmpty(),
                     qPrintable((printed ? "printed: " : "exported: ") + problem + "\n" + text.left(400)));
        }

        const QString svg = dir.filePath(QStringLiteral("tableau.svg"));
        UseFile(svg);
        Output()->ExportTable();
        const QStringList texts = SvgTexts(svg);
        for (const QString& t : legend) QVERIFY2(texts.contains(t), qPrintable("SVG without « " + t + " »"));
        const QString svgProblem = problems(texts.join(' '));
        QVERIFY2(svgProblem.isEmpty(), qPrintable("SVG: " + svgProblem));

        // The PNG: a point inside the boxes of iron, oxygen, bromine and
        // mercury has the colour the window paints there (a button in its
        // ordinary look is drawn flat, in its face colour; dimmed, darker).
        const QString png = dir.filePath(QStringLiteral("tableau.png"));
        UseFile(png);
        Output()->ExportTable();
        const QImage image(png);
        QVERIFY(!image.isNull());
        const TTablePicture picture = TablePictureOf(*w);
        const double titleHeight = TablePictureSize(picture).height() - picture.tableSize.height();
        for (const TTableBox& box : picture.boxes) {
            if (box.z != 26 && box.z != 8 && box.z != 35 && box.z != 80) continue;
            const QPoint inButton(4, 4);
            ElementButton* button = ButtonOf(box.z);
            const QColor got =
                image.pixelColor(((box.rect.topLeft() + QPointF(inButton) + QPointF(0, titleHeight)) * 2).toPoint());
            if (!button->HasFill()) {
                const QColor face = button->palette().color(QPalette::Button);
                if (button->Dimmed())
                    QVERIFY2(got.lightness() < face.lightness() / 2 && got.blue() > got.red(),
                             qPrintable(box.symbol + ": " + got.name() + " is not dimmed"));
                else
                    QCOMPARE(got.name(), face.name());
                continue;
            }
            const QColor want = button->grab().toImage().pixelColor(inButton);
            QVERIFY2(qAbs(got.red() - want.red()) <= 4 && qAbs(got.green() - want.green()) <= 4 &&
                         qAbs(got.blue() - want.blue()) <= 4,
                     qPrintable(box.symbol + ": " + got.name() + " instead of " + want.name()));
        }
    }

    // The name the print dialog proposes for a file, for the heat map of
    // every property, alone and under a selection, and for the other
    // views: a name that holds no slash or control character, does not
    // start with a dot or a dash, takes at most 255 bytes, and is created
    // as one file in the folder shown when the user accepts it.
    void proposedPrintNameIsAFileName_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("property");
        const std::vector<const TProperty*>& properties = PropertiesOf(TPropertyPlace::HeatMap);
        QCOMPARE(properties.size(), std::size_t{27});
        for (int i = 0; i < 27; ++i) {
            const QString caption = QString::fromUtf8(properties[std::size_t(i)]->axis);
            QTest::addRow("heat map %d: %s", i, qPrintable(caption)) << int(Heat) << i;
            QTest::addRow("heat map %d under a selection", i) << (Heat | Selected) << i;
        }
        QTest::newRow("ordinary colours") << 0 << -1;
        QTest::newRow("states") << int(States) << -1;
        QTest::newRow("selection") << int(Selected) << -1;
        QTest::newRow("long criteria with slashes and controls") << 8 << -1;
    }
    void proposedPrintNameIsAFileName()
    {
        QFETCH(int, view);
        QFETCH(int, property);
        ShowView(view, property);
        if (view == 8) {
            QString criteria = QStringLiteral("-.Masse (kg/L) > 5\t\u202Eet\u202C ");
            while (criteria.toUtf8().size() < 400) criteria += QStringLiteral("Énergie (kJ/mol) ≥ 1/2 ou ");
            Windows().sharedChoice().Selection.Set({26}, criteria, QString());
        }
        QTemporaryDir dir;
        FileDialogs* dialogs = UseFile(dir.filePath(QStringLiteral("unused.pdf")));
        dialogs->proposedName = true;
        QVERIFY2(PrintAndWait(), qPrintable(Messages().value(0).text));
        const QString name = DialogFileName(dialogs->proposed);
        QVERIFY2(NameProblem(name).isEmpty(), qPrintable(name + ": " + NameProblem(name)));
        const QFileInfo made(dir.filePath(name));
        QVERIFY2(made.isFile(), qPrintable(made.filePath()));
        QCOMPARE(made.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        QFile file(made.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{name});
    }

    // The export's save dialog, the real one, proposes a name that can be
    // created in its folder.
    void exportDialogProposesAFileName()
    {
        QString proposed;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            dialog->reject();
        });
        Output()->ExportTable();
        QVERIFY2(NameProblem(proposed).isEmpty(), qPrintable(proposed + ": " + NameProblem(proposed)));
        QTemporaryDir dir;
        QFile file(dir.filePath(proposed));
        QVERIFY(file.open(QIODevice::WriteOnly));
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
        QVERIFY(!PrintAndWait());
        QVERIFY(Messages().isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

VANTREL_TEST_MAIN(TableOutputTest)
#include "tst_tableoutput.moc"
