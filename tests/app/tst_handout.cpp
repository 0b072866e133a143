// SPDX-License-Identifier: GPL-3.0-or-later
// The handout ("Polycopié") of "Exporter le tableau..." and "Imprimer le
// tableau...", read back with independent tools: pdftotext finds every
// symbol, name and atomic mass of the data file (read here by the test
// itself) on one landscape A4 page; pdftoppm renders the page in greys, where
// the classes of the view shown stay apart, the text reads on its fill, and
// the page is light enough to photocopy. The handout is written by the
// export (its own type in the real save dialog) and by both roads of the
// print dialog (a printer, a file).
#include "printsupport.h"
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/TableHandout.h"
#include "app/TableOutput.h"
#include "app/TablePicture.h"
#include "app/startup.h"
#include "explore/CriteriaDialog.h"
#include "explore/DiscoveryView.h"
#include "explore/ElementButton.h"
#include "explore/HeatMap.h"
#include "explore/TemperatureView.h"
#include "ui/Selection.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int kMeltingPoint = 3; // "T fus (K)" in the heat map's list

// The columns `fields` of the 103 rows of the data file, read here
// (Windows-1252, ';', quotes removed).
std::vector<QStringList> DataColumns(const QStringList& fields)
{
    QFile file(QStringLiteral(VANTREL_DATA_FILE));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QStringList lines =
        QString::fromLatin1(file.readAll()).split(QRegularExpression("\r\n|\r|\n"), Qt::SkipEmptyParts);
    const QStringList header = lines.value(0).split(';');
    std::vector<QStringList> columns(static_cast<std::size_t>(fields.size()));
    for (int i = 1; i < lines.size() && i <= 103; ++i) {
        const QStringList cells = lines[i].split(';');
        for (int f = 0; f < fields.size(); ++f)
            columns[static_cast<std::size_t>(f)] << cells.value(header.indexOf(fields[f])).remove('"').trimmed();
    }
    return columns;
}

// Writes the handout into a PDF of the test's choice, by export or by a
// print to a file or to a printer (the print service then keeps a copy).
class HandoutDialogs : public TTableDialogs {
public:
    HandoutDialogs(QString path, QString printer) : path_(std::move(path)), printer_(std::move(printer)) { }
    std::optional<TTablePrintChoice> ChoosePrinter(const QString&, QWidget*) override
    {
        TTablePrintChoice choice;
        if (printer_.isEmpty())
            choice.fileName = path_;
        else
            choice.printer = printer_;
        choice.form = TTableForm::Handout;
        return choice;
    }
    TTableExportChoice ChooseExport(QWidget*) override { return {path_, TTableForm::Handout}; }

private:
    QString path_;
    QString printer_;
};

TTableOutput* Output()
{
    return Windows().mainWindow()->findChild<TTableOutput*>(QStringLiteral("TableOutput"));
}

enum class TRoad { Export, PrintToFile, PrintToPrinter };

// The handout of the view shown, written to `path` by `road`.
bool WriteHandout(TRoad road, const QString& path)
{
    auto service = std::make_shared<TScriptedService>();
    service->keptPdf = path;
    Output()->SetPrintService(service);
    Output()->SetDialogs(
        std::make_unique<HandoutDialogs>(path, road == TRoad::PrintToPrinter ? QStringLiteral("Bureau") : QString()));
    if (road == TRoad::Export) {
        Output()->ExportTable();
    } else {
        QSignalSpy finished(Output(), &TTableOutput::printFinished);
        Output()->PrintTable();
        if (!finished.count() && !finished.wait(20000)) return false;
        if (!finished.first().first().toBool()) return false;
    }
    return Messages().isEmpty() && QFile::exists(path);
}

// The views the tests put on screen, as a user does.
enum View { Normal = 0, Heat = 1, States = 2, Selected = 4, Families = 8, Blocks = 16, Discoveries = 32 };
constexpr int kClassViews = Families | Blocks | Discoveries;

void ShowView(int view)
{
    MainWindow* w = Windows().mainWindow();
    if (view & Heat) w->ShowHeatMap(kMeltingPoint);
    if (view & States) {
        w->EtatTemperature1Click();
        w->TemperatureView()->SetKelvin(500);
    }
    if (view & Families) w->CouleursFamille1Click();
    if (view & Blocks) w->CouleursBloc1Click();
    if (view & Discoveries) {
        w->ChronologieDecouvertes1Click();
        w->DiscoveryView()->SetYear(1961);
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

QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The page rendered in greys by pdftoppm at `dpi`.
QImage GreyPage(const QString& pdf, int dpi)
{
    const QString out = pdf + QStringLiteral("-grey");
    if (!Run(QStringLiteral("pdftoppm"), {"-gray", "-r", QString::number(dpi), "-png", "-singlefile", pdf, out}))
        return {};
    return QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Where the tiles are on a page rendered at `dpi`: the handout's layout
// within the printable area of the table's page.
std::vector<QRect> TilesOnPage(int dpi)
{
    const QRectF paint = TablePageLayout().paintRect(QPageLayout::Point);
    std::vector<QRect> tiles;
    for (const QRectF& r : HandoutTileRects(QRectF(QPointF(0, 0), paint.size()))) {
        const QRectF page = r.translated(paint.topLeft());
        tiles.push_back(QRectF(page.topLeft() * dpi / 72.0, page.size() * dpi / 72.0).toRect());
    }
    return tiles;
}

struct TPatch {
    double mean = 0;
    double deviation = 0;
    int darkest = 255;
};

TPatch Measure(const QImage& image, const QRect& area)
{
    TPatch patch;
    double sum = 0;
    double squares = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int g = qGray(image.pixel(x, y));
            sum += g;
            squares += double(g) * g;
            patch.darkest = std::min(patch.darkest, g);
            ++n;
        }
    if (n == 0) return patch;
    patch.mean = sum / n;
    patch.deviation = std::sqrt(std::max(0.0, squares / n - patch.mean * patch.mean));
    return patch;
}

// A tile's fill, away from its texts (the free corner right of its number),
// and the band of its symbol.
QRect FillArea(const QRect& tile)
{
    return QRect(tile.left() + tile.width() * 58 / 100, tile.top() + tile.height() * 5 / 100, tile.width() * 34 / 100,
                 tile.height() * 12 / 100);
}
QRect SymbolArea(const QRect& tile)
{
    return QRect(tile.left() + tile.width() / 5, tile.top() + tile.height() * 22 / 100, tile.width() * 3 / 5,
                 tile.height() * 32 / 100);
}

// The contrast ratio of two greys, as for text on a background.
double Contrast(double a, double b)
{
    auto luminance = [](double g) {
        const double v = g / 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

ElementButton* ButtonOf(int z)
{
    return static_cast<ElementButton*>(Child<QButtonGroup>(Windows().mainWindow(), "ElementButtons")->button(z));
}

} // namespace

class HandoutTest : public QObject {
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
    }
    void cleanup()
    {
        Windows().sharedChoice().Selection.Clear();
        Windows().Destroy();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
    }

    // Every road and view: one landscape A4 page whose text holds the 103
    // symbols, names and atomic masses as the data file stores them, the
    // view's title and the date.
    void pageHoldsEveryElement_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("title");
        QTest::newRow("exported, ordinary colours") << int(TRoad::Export) << int(Normal) << "Tableau périodique";
        QTest::newRow("exported, heat map") << int(TRoad::Export) << int(Heat) << "T fus (K)";
        QTest::newRow("printed to a file, states") << int(TRoad::PrintToFile) << int(States) << "500 K";
        QTest::newRow("printed, selection") << int(TRoad::PrintToPrinter) << int(Selected) << "sélection de 2";
    }
    void pageHoldsEveryElement()
    {
        QFETCH(int, road);
        QFETCH(int, view);
        QFETCH(QString, title);
        if (Tool("pdftotext").isEmpty() || Tool("pdfinfo").isEmpty())
            QSKIP("pdftotext or pdfinfo missing (poppler-utils)");
        ShowView(view);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("polycopie.pdf"));
        QVERIFY2(WriteHandout(TRoad(road), path), qPrintable(Messages().value(0).text));

        const QString text = Run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).value_or(QString());
        const QStringList wordList = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        const QSet<QString> words(wordList.begin(), wordList.end());
        const std::vector<QStringList> data = DataColumns({"_SYMBOLE", "_NOM", "_M__AT"});
        QCOMPARE(data.size(), std::size_t{3});
        QStringList missing;
        for (const QStringList& column : data) {
            QCOMPARE(column.size(), 103);
            for (const QString& cell : column)
                if (cell.isEmpty() || !words.contains(cell)) missing << (cell.isEmpty() ? "(empty cell)" : cell);
        }
        QVERIFY2(missing.isEmpty(), qPrintable("missing: " + missing.join(' ') + "\n" + text.left(300)));
        QVERIFY2(text.simplified().contains(title), qPrintable(text.left(300)));
        QVERIFY(text.contains(QString::number(QDate::currentDate().year())));

        const QString info = Run(QStringLiteral("pdfinfo"), {path}).value_or(QString());
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\b")), qPrintable(info));
        const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        // A4 landscape: 842 x 595 points.
        QVERIFY2(qAbs(size.captured(1).toDouble() - 841.9) < 1 && qAbs(size.captured(2).toDouble() - 595.3) < 1,
                 qPrintable(info));
    }

    // Rendered in greys (pdftoppm -gray, 100 dpi), each view's classes keep
    // apart and every text reads:
    // - the page's mean grey is at least 200 of 255 (at most a fifth of the
    //   page inked): a white page with light fills, which a photocopier
    //   renders as it is (the window's picture, on its navy, is near 95);
    // - a tile's text (black) on its fill has a contrast of at least 4.5:1;
    //   outside a selection the tile is white and its text grey (no pixel
    //   darker than 100), inside it black (a pixel of 60 or darker);
    // - heat map: the grey falls as the place on the scale rises, by at
    //   least 6 levels between two tiles 0.1 of the scale apart, and the two
    //   ends of the scale differ by at least 90 levels;
    // - states: the solids, the liquids and the gases are each of one grey
    //   (within 6 levels) and differ from one another by at least 40 levels;
    //   the unknown states are hatched (a patch of uneven grey), the others
    //   are flat.
    void greysKeepTheClassesApart_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("ordinary colours") << int(Normal);
        QTest::newRow("heat map") << int(Heat);
        QTest::newRow("states at 500 K") << int(States);
        QTest::newRow("selection over a heat map") << (Heat | Selected);
        QTest::newRow("selection over the states") << (States | Selected);
        QTest::newRow("families") << int(Families);
        QTest::newRow("blocks") << int(Blocks);
        QTest::newRow("discoveries up to 1961") << int(Discoveries);
    }
    void greysKeepTheClassesApart()
    {
        QFETCH(int, view);
        if (Tool("pdftoppm").isEmpty()) QSKIP("pdftoppm missing (poppler-utils)");
        ShowView(view);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("polycopie.pdf"));
        QVERIFY2(WriteHandout(TRoad::Export, path), qPrintable(Messages().value(0).text));
        constexpr int kDpi = 100;
        const QImage page = GreyPage(path, kDpi);
        QVERIFY(!page.isNull());
        QVERIFY2(qAbs(page.width() - 297 / 25.4 * kDpi) <= 1, qPrintable(QString::number(page.width())));

        const TPatch whole = Measure(page, page.rect());
        QVERIFY2(whole.mean >= 200, qPrintable(QStringLiteral("mean grey %1").arg(whole.mean)));

        MainWindow* w = Windows().mainWindow();
        const std::vector<QRect> tiles = TilesOnPage(kDpi);
        QCOMPARE(tiles.size(), std::size_t{103});
        std::map<int, TPatch> fills; // by atomic number, flat fills only
        std::map<int, std::vector<double>> phases;
        std::vector<std::pair<double, double>> scale; // place, grey
        // Views of classes: the greys of each class, by the window's fill.
        std::map<QRgb, std::vector<double>> classes;
        std::map<QRgb, bool> classHatched;
        const TTablePicture picture = TablePictureOf(*w);
        auto windowFill = [&](int z) {
            for (const TTableBox& box : picture.boxes)
                if (box.z == z) return box.fill.rgb();
            return QRgb{};
        };
        for (int z = 1; z <= 103; ++z) {
            const QRect tile = tiles[std::size_t(z - 1)];
            const TPatch fill = Measure(page, FillArea(tile));
            const TPatch symbol = Measure(page, SymbolArea(tile));
            const QString name = ButtonOf(z)->text();
            if (ButtonOf(z)->Dimmed()) {
                QVERIFY2(fill.mean >= 250, qPrintable(name + QStringLiteral(" dimmed on %1").arg(fill.mean)));
                QVERIFY2(symbol.darkest >= 100,
                         qPrintable(name + QStringLiteral(" dimmed text %1").arg(symbol.darkest)));
                continue;
            }
            std::optional<TPhase> phase;
            if (view & States) phase = w->TemperatureView()->Phase(z);
            const bool hatched = phase ? *phase == TPhase::Unknown
                                       : (view & Heat) && !w->findChild<THeatMap*>("HeatLegend")->Position(z);
            if (view & kClassViews) {
                // Classes past five (the families) may be hatched: what
                // tells them apart is their grey and their hatching.
                const bool lined = fill.deviation > 8;
                QVERIFY2(lined || fill.deviation < 5,
                         qPrintable(name + QStringLiteral(" fill %1").arg(fill.deviation)));
                const QRgb key = windowFill(z);
                if (classHatched.count(key))
                    QVERIFY2(classHatched[key] == lined,
                             qPrintable(name + QStringLiteral(" hatched unlike its class (%1)").arg(fill.deviation)));
                classHatched[key] = lined;
                classes[key].push_back(fill.mean);
                if (!lined)
                    QVERIFY2(symbol.darkest <= 60 && Contrast(fill.mean, symbol.darkest) >= 4.5,
                             qPrintable(name + QStringLiteral(": text %1 on %2").arg(symbol.darkest).arg(fill.mean)));
                continue;
            }
            if (hatched) {
                QVERIFY2(fill.deviation > 15,
                         qPrintable(name + QStringLiteral(" not hatched: %1").arg(fill.deviation)));
            } else {
                QVERIFY2(fill.deviation < 5, qPrintable(name + QStringLiteral(" uneven fill: %1").arg(fill.deviation)));
                fills[z] = fill;
                const double contrast = Contrast(fill.mean, symbol.darkest);
                QVERIFY2(symbol.darkest <= 60 && contrast >= 4.5,
                         qPrintable(name + QStringLiteral(": text %1 on %2").arg(symbol.darkest).arg(fill.mean)));
                if (phase) phases[int(*phase)].push_back(fill.mean);
                if (view & Heat) scale.emplace_back(*w->findChild<THeatMap*>("HeatLegend")->Position(z), fill.mean);
            }
        }
        if (view == Normal)
            for (const auto& [z, fill] : fills) QVERIFY2(fill.mean >= 240, qPrintable(ButtonOf(z)->text()));
        if (view & Heat) {
            QVERIFY(scale.size() >= 2);
            std::sort(scale.begin(), scale.end());
            for (std::size_t i = 0; i < scale.size(); ++i)
                for (std::size_t j = i + 1; j < scale.size(); ++j)
                    if (scale[j].first - scale[i].first >= 0.1)
                        QVERIFY2(scale[i].second - scale[j].second >= 6, qPrintable(QStringLiteral("%1 at %2, %3 at %4")
                                                                                        .arg(scale[i].second)
                                                                                        .arg(scale[i].first)
                                                                                        .arg(scale[j].second)
                                                                                        .arg(scale[j].first)));
            if (!(view & Selected)) {
                QCOMPARE(scale.front().first, 0.0);
                QCOMPARE(scale.back().first, 1.0);
                QVERIFY2(scale.front().second - scale.back().second >= 90,
                         qPrintable(QStringLiteral("%1 to %2").arg(scale.front().second).arg(scale.back().second)));
            }
        }
        if (view & (Families | Blocks)) {
            // The staircase between metals and non-metals: a dark line in
            // the gap left of boron and under astatine.
            auto darkestIn = [&page](const QRect& r) {
                int darkest = 255;
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x) darkest = std::min(darkest, qGray(page.pixel(x, y)));
                return darkest;
            };
            const QRect boron = tiles[4];
            const QRect astatine = tiles[84];
            QVERIFY(darkestIn(QRect(boron.left() - 3, boron.center().y(), 3, 1)) < 80);
            QVERIFY(darkestIn(QRect(astatine.center().x(), astatine.bottom() + 1, 1, 3)) < 80);
        }
        if (view & kClassViews) {
            // Each class one grey; two classes with the same hatching at
            // least 9 grey levels apart (flat) or 6 (hatched: the lines
            // even out part of the difference).
            QVERIFY2(classes.size() >= (view & Families ? 10u : 4u), qPrintable(QString::number(classes.size())));
            std::vector<std::pair<double, bool>> greys;
            for (const auto& [key, values] : classes) {
                const auto [low, high] = std::minmax_element(values.begin(), values.end());
                QVERIFY2(*high - *low <= (classHatched[key] ? 8 : 4),
                         qPrintable(QStringLiteral("class %1: %2 to %3").arg(key, 0, 16).arg(*low).arg(*high)));
                greys.emplace_back((*low + *high) / 2, classHatched[key]);
            }
            for (std::size_t i = 0; i < greys.size(); ++i)
                for (std::size_t j = i + 1; j < greys.size(); ++j)
                    if (greys[i].second == greys[j].second)
                        QVERIFY2(qAbs(greys[i].first - greys[j].first) >= (greys[i].second ? 6 : 9),
                                 qPrintable(QStringLiteral("%1 and %2").arg(greys[i].first).arg(greys[j].first)));
        }
        if ((view & States) && !(view & Selected)) {
            const TPhase kinds[] = {TPhase::Solid, TPhase::Liquid, TPhase::Gas};
            std::vector<double> means;
            for (TPhase kind : kinds) {
                const std::vector<double>& greys = phases[int(kind)];
                QVERIFY2(!greys.empty(), qPrintable(PhaseName(kind)));
                const auto [low, high] = std::minmax_element(greys.begin(), greys.end());
                QVERIFY2(*high - *low <= 6, qPrintable(PhaseName(kind)));
                means.push_back((*low + *high) / 2);
            }
            for (std::size_t i = 0; i < means.size(); ++i)
                for (std::size_t j = i + 1; j < means.size(); ++j)
                    QVERIFY2(qAbs(means[i] - means[j]) >= 40,
                             qPrintable(QStringLiteral("%1 and %2: %3, %4")
                                            .arg(PhaseName(kinds[i]), PhaseName(kinds[j]))
                                            .arg(means[i])
                                            .arg(means[j])));
        }
    }

    // The handout is a PDF: a name of another type is refused with one
    // message that names it, and no file is written.
    void handoutOnlyAsPdf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("polycopie.png"));
        QVERIFY(!WriteHandout(TRoad::Export, path));
        QCOMPARE(Messages().size(), 1);
        QVERIFY2(Messages()[0].text.contains(QStringLiteral("polycopie.png")), qPrintable(Messages()[0].text));
        Messages().clear();
        QVERIFY(!QFile::exists(path));
    }

    // The real save dialog lists "Polycopié PDF (*.pdf)" after the types of
    // the picture, which stays the type proposed; chosen, it writes the
    // handout (the names are in the file), even for a name typed without
    // its extension.
    void exportDialogOffersTheHandout()
    {
        if (Tool("pdftotext").isEmpty()) QSKIP("pdftotext missing (poppler-utils)");
        QTemporaryDir dir;
        QStringList filters;
        QString proposedFilter;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            proposedFilter = dialog->selectedNameFilter();
            dialog->selectNameFilter(QStringLiteral("Polycopié PDF (*.pdf)"));
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(dir.filePath("polycopie"));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        Output()->ExportTable();
        QCOMPARE(filters, (QStringList{"PDF (*.pdf)", "SVG (*.svg)", "PNG (*.png)", "Polycopié PDF (*.pdf)"}));
        QCOMPARE(proposedFilter, QStringLiteral("PDF (*.pdf)"));
        const QString path = dir.filePath(QStringLiteral("polycopie.pdf"));
        QVERIFY(QFile::exists(path));
        const QString text = Run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).value_or(QString());
        QVERIFY2(text.contains(QStringLiteral("Hydrogène")) && text.contains(QStringLiteral("Lawrencium")),
                 qPrintable(text.left(300)));
    }

    // Before the real print dialog, a question offers the picture of the
    // window (the default button) and the handout; the handout chosen and
    // printed to a file in the dialog, the file is the handout. Escape
    // cancels the print.
    void printOffersTheHandoutFirst()
    {
        if (Tool("pdftotext").isEmpty()) QSKIP("pdftotext missing (poppler-utils)");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("polycopie.pdf"));
        // Where a scheduler runs, the dialog may propose a printer rather
        // than the file: the job's copy is then the page read.
        auto service = std::make_shared<TScriptedService>();
        service->keptPdf = path;
        Output()->SetPrintService(service);
        QString defaultButton;
        bool printDialogOpened = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* question = qobject_cast<QMessageBox*>(modal)) {
                if (question->objectName() != QStringLiteral("TableFormQuestion")) return;
                defaultButton = question->defaultButton() ? question->defaultButton()->text() : QString();
                if (auto* handout = question->findChild<QPushButton*>(QStringLiteral("TableFormHandout")))
                    handout->click();
                else
                    question->reject();
            } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                printDialogOpened = true;
                auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                if (!file) {
                    dialog->reject();
                    return;
                }
                file->setText(path);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        poll.start(10);
        QSignalSpy finished(Output(), &TTableOutput::printFinished);
        Output()->PrintTable();
        QVERIFY(finished.count() || finished.wait(20000));
        QCOMPARE(defaultButton, QStringLiteral("I&mage de la fenêtre"));
        QVERIFY(printDialogOpened);
        QVERIFY(finished.first().first().toBool());
        const QString text = Run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).value_or(QString());
        QVERIFY2(text.contains(QStringLiteral("Hydrogène")) && text.contains(QStringLiteral("Lawrencium")),
                 qPrintable(text.left(300)));

        // Escape on the question: nothing printed, no dialog, no message.
        poll.stop();
        printDialogOpened = false;
        QTimer escape;
        connect(&escape, &QTimer::timeout, [&] {
            if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QTest::keyClick(question, Qt::Key_Escape);
            else if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                printDialogOpened = true;
                dialog->reject();
            }
        });
        escape.start(10);
        finished.clear();
        Output()->PrintTable();
        QVERIFY(finished.count() || finished.wait(20000));
        QVERIFY(!finished.first().first().toBool());
        QVERIFY(!printDialogOpened);
    }
};

VANTREL_TEST_MAIN(HandoutTest)
#include "tst_handout.moc"
