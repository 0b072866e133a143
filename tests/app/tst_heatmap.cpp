// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic-table window's heat map: colours in the order of the values,
// the kind of scale each property gets, the "no value" look, the ordinary
// look given back exactly, and a chooser that leaves the charts' choice
// alone.
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/startup.h"
#include "charts/PropertySelector.h"
#include "explore/ElementButton.h"
#include "explore/HeatMap.h"
#include "platform/SysUtils.h"
#include "sheet/PropertySheet.h"
#include "ui/Fonts.h"
#include "ui/PropertyCatalogue.h"
#include "widgets/AnsiText.h"
#include "widgets/DBEdit.h"

#include <QButtonGroup>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kMeltingPoint = 3;      // "T fus (K)": 14,06 to 3820,00
constexpr int kConductivity = 8;      // "Cond. élec. (MS/m)": 0,00 and 0,07 to 63,05
constexpr int kElectronAffinity = 18; // "A.E.(kJ/mol)": negative values too

ElementButton* ButtonOf(int z)
{
    return static_cast<ElementButton*>(Child<QButtonGroup>(Windows().mainWindow(), "ElementButtons")->button(z));
}

ElementButton* Button(const QString& symbol)
{
    return Windows().mainWindow()->centralWidget()->findChild<ElementButton*>(symbol + "_b");
}

THeatMap* Legend()
{
    return Windows().mainWindow()->findChild<THeatMap*>("HeatLegend");
}

// The cells of `field` for elements 1 to 103, read through the window's
// record set (a read of its own, apart from the window's), the cursor put
// back where it was.
std::vector<std::string> Cells(const char* field)
{
    TTextTable& table = Windows().mainWindow()->Table();
    const int saved = table.RecNo();
    std::vector<std::string> cells;
    table.First();
    for (int z = 1; z <= 103; ++z, table.Next()) cells.push_back(table.FieldByName(field).AsString());
    table.SetRecNo(saved);
    return cells;
}

// The data file gives the density of a gas (by its state column) in g/L,
// that of the other elements in g/cm3: the heat map compares them in g/cm3
// and writes a gas's value with its unit.
bool GasDensity(std::string_view field, std::string_view state)
{
    return field == "_M__VOL" && state == "Gaz";
}

// What the scale of a property must be, read from the data file on its
// own (not through the table engine): the span of its positive values in
// decades (log10 of the largest over the smallest) and whether a value is
// negative. More than three decades and nothing negative: logarithmic.
struct Span {
    double decades = 0;
    bool anyNegative = false;
    bool Logarithmic() const { return !anyNegative && decades > 3; }
};

Span SpanInDataFile(const char* field)
{
    QFile file(QStringLiteral("prop.yop"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    const QList<QByteArray> names = lines.value(0).trimmed().split(';');
    const qsizetype column = names.indexOf(QByteArray(field));
    const qsizetype state = names.indexOf(QByteArray("_ETAT_PHY"));
    Span span;
    double low = 0, high = 0;
    for (qsizetype r = 1; r < lines.size() && r <= 103 && column >= 0; ++r) {
        QByteArray cell = lines[r].trimmed().split(';').value(column);
        bool ok = false;
        double v = cell.replace(',', '.').toDouble(&ok);
        if (!ok || cell.isEmpty()) continue;
        if (GasDensity(field, lines[r].trimmed().split(';').value(state).toStdString())) v /= 1000;
        span.anyNegative = span.anyNegative || v < 0;
        if (v <= 0) continue;
        low = low > 0 ? std::min(low, v) : v;
        high = std::max(high, v);
    }
    span.decades = low > 0 ? std::log10(high / low) : 0;
    return span;
}

std::optional<double> Number(const std::string& cell)
{
    double v = 0;
    if (!TryStrToFloat(cell, v, ',')) return std::nullopt;
    return v;
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList LegendTexts()
{
    QStringList texts;
    for (QLabel* l : Legend()->findChildren<QLabel*>())
        if (l->isVisibleTo(Legend())) texts << l->text();
    return texts;
}

} // namespace

class HeatMapTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Messages().clear();
        Windows().sharedChoice().HoverElement = 0;
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        Windows().mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Windows().mainWindow()));
        QVERIFY(Legend());
    }
    void cleanup()
    {
        Windows().Destroy();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
    }

    // Colours, scale and legend for a few properties: the kind of scale
    // comes from the data file (a property may move across the three
    // decades when its values are corrected), and the widest property of
    // the file, whatever it is, puts the logarithmic scale to the test.
    void coloursFollowTheValues_data()
    {
        QTest::addColumn<int>("property");
        int widest = 0;
        for (int i = 0; i < 27; ++i)
            if (SpanInDataFile(PropertiesOf(TPropertyPlace::HeatMap)[i]->field).decades >
                SpanInDataFile(PropertiesOf(TPropertyPlace::HeatMap)[widest]->field).decades)
                widest = i;
        QTest::newRow("melting point") << kMeltingPoint;
        QTest::newRow("electrical conductivity, 0,00 among the values") << kConductivity;
        QTest::newRow("electron affinity, negative values") << kElectronAffinity;
        QTest::newRow(
            qPrintable(QStringLiteral("the widest span: %1").arg(PropertiesOf(TPropertyPlace::HeatMap)[widest]->field)))
            << widest;
    }
    void coloursFollowTheValues()
    {
        QFETCH(int, property);
        const TProperty& p = *PropertiesOf(TPropertyPlace::HeatMap)[property];
        const bool logarithmic = SpanInDataFile(p.field).Logarithmic();
        const std::vector<std::string> cells = Cells(p.field);
        const std::vector<std::string> states = Cells("_ETAT_PHY");
        // A value as compared, and as the legend writes it.
        auto value = [&](int z) {
            const std::optional<double> v = Number(cells[z - 1]);
            return v && GasDensity(p.field, states[z - 1]) ? std::optional<double>(*v / 1000) : v;
        };
        auto text = [&](int z) {
            return AnsiToQString(cells[z - 1]) + (GasDensity(p.field, states[z - 1]) ? " g/L" : "");
        };
        Windows().mainWindow()->ShowHeatMap(property);
        QVERIFY(Legend()->isVisible());
        QCOMPARE(Legend()->Logarithmic(), logarithmic);

        struct Entry {
            int z;
            double value;
        };
        std::vector<Entry> valued;
        for (int z = 1; z <= 103; ++z) {
            ElementButton* b = ButtonOf(z);
            const std::optional<double> v = value(z);
            QVERIFY2(b->HasFill(), qPrintable(b->text()));
            if (!v) {
                QVERIFY2(b->Hatched(), qPrintable(b->text()));
                QCOMPARE(b->Fill(), NoValueFill());
                continue;
            }
            QVERIFY2(!b->Hatched(), qPrintable(b->text()));
            QVERIFY2(ContrastRatio(b->Fill(), b->FillText()) >= 4.5, qPrintable(b->text()));
            valued.push_back({z, *v});
        }
        QVERIFY(valued.size() > 50);
        std::stable_sort(valued.begin(), valued.end(),
                         [](const Entry& a, const Entry& b) { return a.value < b.value; });
        for (std::size_t i = 1; i < valued.size(); ++i) {
            const Entry& lo = valued[i - 1];
            const Entry& hi = valued[i];
            const QByteArray where = ButtonOf(lo.z)->text().toLatin1() + " then " + ButtonOf(hi.z)->text().toLatin1();
            const double plo = *Legend()->Position(lo.z), phi = *Legend()->Position(hi.z);
            QVERIFY2(plo <= phi, where);
            QVERIFY2(RelativeLuminance(ButtonOf(lo.z)->Fill()) <= RelativeLuminance(ButtonOf(hi.z)->Fill()), where);
            // Distinct values above the bottom of the scale get distinct colours.
            if (hi.value > lo.value && (!logarithmic || lo.value > 0)) QVERIFY2(plo < phi, where);
        }

        // The scale's shape: equal differences (linear) or equal ratios
        // (logarithmic) take equal steps. Checked on the lowest (positive
        // on a log scale), a middle and the highest value.
        std::vector<Entry> onScale;
        for (const Entry& e : valued)
            if (!logarithmic || e.value > 0) onScale.push_back(e);
        const Entry a = onScale.front(), b = onScale[onScale.size() / 2], c = onScale.back();
        auto f = [&](double v) { return logarithmic ? std::log10(v) : v; };
        QCOMPARE(*Legend()->Position(a.z), 0.0);
        QCOMPARE(*Legend()->Position(c.z), 1.0);
        QVERIFY(std::abs(*Legend()->Position(b.z) - (f(b.value) - f(a.value)) / (f(c.value) - f(a.value))) < 1e-9);
        for (const Entry& e : valued)
            if (e.value <= 0 && logarithmic) QCOMPARE(*Legend()->Position(e.z), 0.0);

        // The legend: caption with its unit, kind of scale, bottom and top
        // as stored (decimal comma), told in its tooltip; the bar's ticks
        // written under it.
        const QStringList texts = LegendTexts();
        QVERIFY2(texts.contains(QString::fromUtf8(p.axis)), qPrintable(texts.join('|')));
        QVERIFY(texts.contains(logarithmic ? "échelle logarithmique" : "échelle linéaire"));
        QCOMPARE(Legend()->BottomText(), text(a.z));
        QCOMPARE(Legend()->TopText(), text(c.z));
        QVERIFY2(Legend()->toolTip().contains(QStringLiteral("de %1 à %2").arg(text(a.z), text(c.z))),
                 qPrintable(Legend()->toolTip()));
        QCOMPARE(Legend()->Ticks().size(), std::size_t(5));
        QVERIFY(AnsiToQString(cells[c.z - 1]).contains(','));
        QCOMPARE(texts.contains("0 et moins : bas de l'échelle"), logarithmic && valued.front().value <= 0);
    }

    // One rule for every property: logarithmic when its positive values
    // span more than three decades and none is negative, as the legend
    // says. The expected scale is worked out from the data file here.
    void everyPropertyFollowsTheDecadeRule_data()
    {
        QTest::addColumn<int>("property");
        QTest::addColumn<bool>("logarithmic");
        for (int i = 0; i < 27; ++i) {
            const Span span = SpanInDataFile(PropertiesOf(TPropertyPlace::HeatMap)[i]->field);
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 decades%3")
                                         .arg(PropertiesOf(TPropertyPlace::HeatMap)[i]->field)
                                         .arg(span.decades, 0, 'f', 3)
                                         .arg(span.anyNegative ? ", negative values" : "")))
                << i << span.Logarithmic();
        }
    }
    void everyPropertyFollowsTheDecadeRule()
    {
        QFETCH(int, property);
        QFETCH(bool, logarithmic);
        Windows().mainWindow()->ShowHeatMap(property);
        QCOMPARE(Legend()->Logarithmic(), logarithmic);
        const QStringList texts = LegendTexts();
        QVERIFY2(texts.contains(logarithmic ? "échelle logarithmique" : "échelle linéaire"),
                 qPrintable(texts.join('|')));
    }

    // The scale built from small columns, where the rule shows.
    void scaleFromCells_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("logarithmic");
        QTest::addColumn<QList<double>>("positions"); // -1: no value
        QTest::newRow("3,95 decades: logarithmic, 0 at the bottom")
            << QStringList{"0,07", "630,50", "0,00", "", "7,00"} << true
            << QList<double>{0, 1, 0, -1,
                             (std::log10(7.0) - std::log10(0.07)) / (std::log10(630.5) - std::log10(0.07))};
        QTest::newRow("2,95 decades over four powers of ten: linear")
            << QStringList{"0,07", "63,05", "0,00"} << false << QList<double>{0.07 / 63.05, 1, 0};
        QTest::newRow("2,43 decades: linear")
            << QStringList{"14,06", "3820,00", "1917,03"} << false << QList<double>{0, 1, 0.5};
        QTest::newRow("exactly three decades: linear") << QStringList{"0,12", "120,00"} << false << QList<double>{0, 1};
        QTest::newRow("just over three decades: logarithmic")
            << QStringList{"0,12", "120,01"} << true << QList<double>{0, 1};
        QTest::newRow("exactly three decades, whole numbers: linear")
            << QStringList{"1", "1000"} << false << QList<double>{0, 1};
        QTest::newRow("a negative value: linear")
            << QStringList{"-241,00", "0,01", "349,00"} << false << QList<double>{0, 241.01 / 590, 1};
        QTest::newRow("text and blanks are no value")
            << QStringList{"n/a", " 2,00 ", "", "4,00", "1,5,0"} << false << QList<double>{-1, 0, -1, 1, -1};
        QTest::newRow("one value for all: the middle")
            << QStringList{"5,00", "5,00"} << false << QList<double>{0.5, 0.5};
        QTest::newRow("no value at all") << QStringList{"", "-"} << false << QList<double>{-1, -1};
    }
    void scaleFromCells()
    {
        QFETCH(QStringList, cells);
        QFETCH(bool, logarithmic);
        QFETCH(QList<double>, positions);
        THeatMap map;
        std::vector<std::string> stored;
        for (const QString& c : cells) stored.push_back(c.toStdString());
        map.SetProperty("P", stored);
        QCOMPARE(map.Logarithmic(), logarithmic);
        for (int z = 1; z <= positions.size(); ++z) {
            const std::optional<double> p = map.Position(z);
            if (positions[z - 1] < 0) {
                QVERIFY2(!p && !map.Colour(z), qPrintable(cells[z - 1]));
            } else {
                QVERIFY2(p && std::abs(*p - positions[z - 1]) < 1e-9, qPrintable(cells[z - 1]));
                QCOMPARE(*map.Colour(z), HeatColour(*p));
            }
        }
        QVERIFY(!map.Position(0) && !map.Position(positions.size() + 1));
    }

    // Densities on one scale: radon (9,07 in the file, a gas: g/L) takes a
    // colour below lithium's (0,53 g/cm3) and copper's (8,96 g/cm3), among
    // the gases with hydrogen; its button and the legend write a gas's value
    // with its own unit.
    void gasDensityIsColouredOnTheOthersScale()
    {
        const auto& heat = PropertiesOf(TPropertyPlace::HeatMap);
        const auto it = std::find_if(heat.begin(), heat.end(),
                                     [](const TProperty* p) { return std::string_view(p->field) == "_M__VOL"; });
        QVERIFY(it != heat.end());
        Windows().mainWindow()->ShowHeatMap(static_cast<int>(it - heat.begin()));
        const double h = *Legend()->Position(1), li = *Legend()->Position(3), cu = *Legend()->Position(29),
                     rn = *Legend()->Position(86);
        QVERIFY2(h < rn && rn < li && li < cu,
                 qPrintable(QStringLiteral("H %1 Rn %2 Li %3 Cu %4").arg(h).arg(rn).arg(li).arg(cu)));
        QVERIFY(RelativeLuminance(ButtonOf(86)->Fill()) < RelativeLuminance(ButtonOf(29)->Fill()));
        QCOMPARE(Legend()->BottomText(), QStringLiteral("0,08 g/L"));
        QCOMPARE(Legend()->TopText(), QStringLiteral("22,65"));
        QCOMPARE(ButtonOf(86)->accessibleDescription(), QString::fromUtf8((*it)->axis) + QStringLiteral(" : 9,07 g/L"));
        QCOMPARE(ButtonOf(29)->accessibleDescription(), QString::fromUtf8((*it)->axis) + QStringLiteral(" : 8,96"));
    }

    // Lighter all the way, so that the order of the colours is the order
    // of the values; the darkest end stands out from the window's navy (at
    // least 3:1), and every colour takes black or white text at 4,5:1.
    void colourScaleGetsLighterAllTheWay()
    {
        const QColor navy = Windows().mainWindow()->centralWidget()->palette().color(QPalette::Window);
        QVERIFY(RelativeLuminance(navy) < 0.05);
        double previous = -1;
        for (int i = 0; i <= 1000; ++i) {
            const QColor c = HeatColour(i / 1000.0);
            const double l = RelativeLuminance(c);
            QVERIFY2(l > previous, qPrintable(QString::number(i)));
            QVERIFY2(ContrastRatio(c, navy) >= 3,
                     qPrintable(QStringLiteral("%1: %2").arg(i).arg(ContrastRatio(c, navy))));
            QVERIFY2(ContrastRatio(c, ReadableTextOn(c)) >= 4.5, qPrintable(QString::number(i)));
            previous = l;
        }
        QCOMPARE(HeatColour(-3), HeatColour(0));
        QCOMPARE(HeatColour(7), HeatColour(1));
        // Still a wide range of lightness from one end to the other.
        QVERIFY(RelativeLuminance(HeatColour(1)) - RelativeLuminance(HeatColour(0)) > 0.5);
    }

    // Five ticks under the legend's bar: evenly spaced from the bottom to
    // the top of a linear scale; powers of ten, or 1-2-5 steps when the
    // range holds fewer than five powers, placed by their logarithms on a
    // logarithmic one.
    void legendTicks_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<double>>("values"); // the ticks' values, placed on the scale
        QTest::newRow("linear, 14,06 to 3820,00")
            << QStringList{"14,06", "3820,00", "1917,03"} << QStringList{"14", "966", "1917", "2869", "3820"}
            << QList<double>{14.06, 965.545, 1917.03, 2868.515, 3820};
        QTest::newRow("linear, -1,20 to 0,80: decimals")
            << QStringList{"-1,20", "0,80"} << QStringList{"-1,2", "-0,7", "-0,2", "0,3", "0,8"}
            << QList<double>{-1.2, -0.7, -0.2, 0.3, 0.8};
        QTest::newRow("logarithmic, four powers of ten: 1-2-5 steps")
            << QStringList{"0,07", "630,50", "0,00", "7,00"} << QStringList{"0,1", "1", "10", "50", "500"}
            << QList<double>{0.1, 1, 10, 50, 500};
        QTest::newRow("logarithmic, six powers of ten")
            << QStringList{"0,01", "2000,00"} << QStringList{"0,01", "0,1", "10", "100", "1000"}
            << QList<double>{0.01, 0.1, 10, 100, 1000};
    }
    void legendTicks()
    {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, texts);
        QFETCH(QList<double>, values);
        THeatMap map;
        std::vector<std::string> stored;
        for (const QString& c : cells) stored.push_back(c.toStdString());
        map.SetProperty("P", stored);
        double low = 0, high = 0;
        for (const std::string& c : stored)
            if (const std::optional<double> v = Number(c); v && (!map.Logarithmic() || *v > 0)) {
                low = low == 0 && high == 0 ? *v : std::min(low, *v);
                high = std::max(high, *v);
            }
        auto place = [&](double v) {
            return map.Logarithmic() ? (std::log10(v) - std::log10(low)) / (std::log10(high) - std::log10(low))
                                     : (v - low) / (high - low);
        };
        QStringList shown;
        for (const THeatTick& tick : map.Ticks()) shown << tick.second;
        QCOMPARE(shown, texts);
        for (qsizetype i = 0; i < values.size(); ++i)
            QVERIFY2(std::abs(map.Ticks()[static_cast<std::size_t>(i)].first - place(values[i])) < 1e-9,
                     qPrintable(texts[i]));
    }

    // The widget writes its ticks under the bar, apart from each other: on
    // the densities' logarithmic scale the two smallest powers of ten stand
    // close together at the left end.
    void legendWritesItsTicks()
    {
        const auto& heat = PropertiesOf(TPropertyPlace::HeatMap);
        const auto density = std::find_if(heat.begin(), heat.end(),
                                          [](const TProperty* p) { return std::string_view(p->field) == "_M__VOL"; });
        Windows().mainWindow()->ShowHeatMap(static_cast<int>(density - heat.begin()));
        QVERIFY(Legend()->Logarithmic());
        QCOMPARE(Legend()->Ticks().size(), std::size_t(5));
        std::vector<double> centres, widths;
        const QFontMetricsF metrics(SansFont(11));
        for (const THeatTick& tick : Legend()->Ticks()) {
            centres.push_back(tick.first * Legend()->width());
            widths.push_back(metrics.horizontalAdvance(tick.second));
        }
        const std::vector<double> lefts = PlaceTickTexts(centres, widths, 0, Legend()->width(), 4);
        for (std::size_t i = 0; i < lefts.size(); ++i) {
            QVERIFY(lefts[i] >= 0 && lefts[i] + widths[i] <= Legend()->width());
            if (i > 0) QVERIFY2(lefts[i] >= lefts[i - 1] + widths[i - 1] + 4, qPrintable(Legend()->Ticks()[i].second));
        }
        // The ends as stored are still told: in the legend's tooltip.
        QVERIFY(Legend()->toolTip().contains(Legend()->BottomText()));
        QVERIFY(Legend()->toolTip().contains(Legend()->TopText()));
    }

    // While a heat map is on, the summary panel gives the hovered element's
    // value on a line of its own, with its unit (a gas's density in g/L, as
    // stored); without a heat map the panel is as it was.
    void summaryPanelShowsTheValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("line");
        QTest::newRow("melting point of iron") << "_TF"
                                               << "Fe"
                                               << "Point de fusion : 1810,00 K";
        QTest::newRow("no melting point for helium") << "_TF"
                                                     << "He"
                                                     << "Point de fusion : pas de valeur";
        QTest::newRow("density of hydrogen, a gas") << "_M__VOL"
                                                    << "H"
                                                    << "Masse Volumique : 0,08 g/L";
        QTest::newRow("density of iron") << "_M__VOL"
                                         << "Fe"
                                         << "Masse Volumique : 7,87 kg/L";
        QTest::newRow("no melting point for lawrencium") << "_TF"
                                                         << "Lr"
                                                         << "Point de fusion : pas de valeur";
    }
    void summaryPanelShowsTheValue()
    {
        QFETCH(QString, field);
        QFETCH(QString, symbol);
        QFETCH(QString, line);
        MainWindow* window = Windows().mainWindow();
        MoveMouse(Button(symbol));
        auto* panel = Child<TMoveArea>(window, "Panel1");
        const QSize plain = panel->size();
        auto* value = panel->findChild<QLabel*>("HeatValueLine");
        QVERIFY(value);
        QVERIFY(!value->isVisible());

        const auto& heat = PropertiesOf(TPropertyPlace::HeatMap);
        const auto it = std::find_if(heat.begin(), heat.end(), [&](const TProperty* p) { return field == p->field; });
        window->ShowHeatMap(static_cast<int>(it - heat.begin()));
        MoveMouse(Button("Ca"));
        MoveMouse(Button(symbol));
        QVERIFY(panel->isVisible());
        QVERIFY(value->isVisible());
        QCOMPARE(value->text(), line);
        // On a line of its own, inside the panel, below every other control.
        QVERIFY(panel->rect().contains(value->geometry()));
        for (QWidget* w : panel->findChildren<QWidget*>())
            if (w != value && w->isVisibleTo(panel) && w->parentWidget() == panel)
                QVERIFY2(w->geometry().bottom() < value->geometry().top(), qPrintable(w->objectName()));

        window->ShowNormalColours();
        MoveMouse(Button("Ca"));
        MoveMouse(Button(symbol));
        QVERIFY(!value->isVisible());
        QCOMPARE(panel->size(), plain);
    }

    // "Valeurs sur les cases": each tile of the heat map writes its value
    // under the symbol, whole, inside the tile, for every property; kept
    // in the settings; none with the option off or without a heat map.
    void valuesOnTheTiles()
    {
        MainWindow* window = Windows().mainWindow();
        auto* option = window->findChild<QAction*>("ValeursSurLesCases1");
        QVERIFY(option);
        QCOMPARE(option->text(), QString("&Valeurs sur les cases"));
        QVERIFY(option->isCheckable() && !option->isChecked());
        QVERIFY(window->findChild<QMenu*>("Affichage1")->actions().contains(option));

        window->ShowHeatMap(kMeltingPoint);
        QCoreApplication::processEvents();
        const QImage without = Button("Fe")->grab().toImage();
        QCOMPARE(Button("Fe")->ValueText(), QString());
        option->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(Button("Fe")->ValueText(), QStringLiteral("1810,00"));
        QCOMPARE(Button("He")->ValueText(), QString()); // no value
        QVERIFY(Button("Fe")->grab().toImage() != without);

        // Every tile of every property: the value whole inside its tile.
        const std::vector<std::string> states = Cells("_ETAT_PHY");
        int longest = 0;
        for (int property = 0; property < 27; ++property) {
            const TProperty& p = *PropertiesOf(TPropertyPlace::HeatMap)[property];
            const std::vector<std::string> cells = Cells(p.field);
            window->ShowHeatMap(property);
            for (int z = 1; z <= 103; ++z) {
                ElementButton* b = ButtonOf(z);
                const QString text = b->ValueText();
                const QString stored = AnsiToQString(cells[z - 1]).trimmed();
                const QString expected =
                    !Number(cells[z - 1]) ? QString() : stored + (GasDensity(p.field, states[z - 1]) ? " g/L" : "");
                QCOMPARE(text, expected);
                if (text.isEmpty()) continue;
                longest = std::max(longest, static_cast<int>(text.size()));
                const QRectF room = TileValueRect(QRectF(b->rect()));
                const QFontMetricsF metrics(b->ValueFont());
                const QByteArray where = (b->text() + ": " + text).toUtf8();
                QVERIFY2(QRectF(b->rect()).contains(room), where);
                QVERIFY2(metrics.horizontalAdvance(text) <= room.width(), where);
                QVERIFY2(metrics.height() <= room.height() + 0.01, where);
                QVERIFY2(b->ValueFont().pixelSize() >= 4, where);
            }
        }
        QVERIFY(longest >= 7);

        // Kept for the next start; off again, and with the ordinary colours,
        // no tile writes a value.
        window->ShowHeatMap(kMeltingPoint);
        Windows().Destroy();
        CreateApplicationWindows(Windows());
        window = Windows().mainWindow();
        option = window->findChild<QAction*>("ValeursSurLesCases1");
        QVERIFY(option->isChecked());
        window->ShowHeatMap(kMeltingPoint);
        QCOMPARE(Button("Fe")->ValueText(), QStringLiteral("1810,00"));
        window->ShowNormalColours();
        QCOMPARE(Button("Fe")->ValueText(), QString());
        window->ShowHeatMap(kMeltingPoint);
        option->trigger();
        QVERIFY(!option->isChecked());
        for (int z = 1; z <= 103; ++z) QVERIFY(ButtonOf(z)->ValueText().isEmpty());
    }

    void normalColoursGiveTheLookBackExactly()
    {
        QCoreApplication::processEvents();
        const QImage before = Windows().mainWindow()->grab().toImage();
        Windows().mainWindow()->ShowHeatMap(kConductivity);
        QCoreApplication::processEvents();
        QVERIFY(Windows().mainWindow()->grab().toImage() != before);
        Windows().mainWindow()->ShowHeatMap(kMeltingPoint);
        QAction* normal = Windows().mainWindow()->findChild<QAction*>("CouleursNormales1");
        QVERIFY(normal);
        normal->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(Windows().mainWindow()->HeatProperty(), -1);
        QVERIFY(!Legend()->isVisible());
        QVERIFY(Windows().mainWindow()->grab().toImage() == before);
    }

    void chooserLeavesTheChartChoiceAlone()
    {
        Windows().sharedChoice().Axes.XCaption = "T fus (K)";
        Windows().sharedChoice().Axes.XField = "_TF";
        Windows().sharedChoice().Axes.YCaption = "E.N.";
        Windows().sharedChoice().Axes.YField = "_3EN";
        const QString pickCaption = Windows().propertySelector()->Pick().caption;
        const std::string pickField = Windows().propertySelector()->Pick().field;
        QVERIFY(!Windows().mainWindow()->findChild<QDialog*>("HeatChooser")); // built on first use
        // Built under a style that puts icons on a dialog's standard buttons,
        // as desktop themes do: its own buttons take none.
        const QString styleName = QApplication::style()->name();
        struct IconStyle : QProxyStyle {
            using QProxyStyle::QProxyStyle;
            int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* data) const override
            {
                if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
                return QProxyStyle::styleHint(hint, option, widget, data);
            }
        };
        QApplication::setStyle(new IconStyle(styleName));
        QDialog* chooser = Windows().mainWindow()->HeatChooser();
        QApplication::setStyle(styleName);
        QCOMPARE(Windows().mainWindow()->findChild<QDialog*>("HeatChooser"), chooser);
        QAction* heat = Windows().mainWindow()->findChild<QAction*>("CouleursPropriete1");
        QVERIFY(heat);

        DialogScript script(chooser);
        script
            .Then([](QDialog* d) {
                // Plain buttons, without the icon theme's pictures.
                QStringList texts;
                for (const QPushButton* b : d->findChildren<QPushButton*>()) {
                    texts << b->text();
                    QVERIFY(b->icon().isNull());
                }
                QCOMPARE(texts, QStringList({"&OK", "&Annuler"}));
                auto* list = d->findChild<QListWidget*>();
                QCOMPARE(list->count(), 27);
                for (int i = 0; i < 27; ++i)
                    QVERIFY(list->item(i)->text().contains(
                        QString::fromUtf8(PropertiesOf(TPropertyPlace::HeatMap)[i]->axis)));
                list->setCurrentRow(kConductivity);
                QTest::keyClick(list, Qt::Key_Return);
            })
            .Then([](QDialog* d) {
                // Cancelled: the heat map shown stays as it is.
                d->findChild<QListWidget*>()->setCurrentRow(kMeltingPoint);
                QTest::keyClick(d, Qt::Key_Escape);
            });
        heat->trigger();
        QCOMPARE(Windows().mainWindow()->HeatProperty(), kConductivity);
        QVERIFY(Legend()->isVisible());
        heat->trigger();
        QCOMPARE(Windows().mainWindow()->HeatProperty(), kConductivity);
        QCOMPARE(script.titles.size(), 2);

        QCOMPARE(Windows().sharedChoice().Axes.XCaption, QString("T fus (K)"));
        QCOMPARE(Windows().sharedChoice().Axes.XField, std::string("_TF"));
        QCOMPARE(Windows().sharedChoice().Axes.YCaption, QString("E.N."));
        QCOMPARE(Windows().sharedChoice().Axes.YField, std::string("_3EN"));
        QCOMPARE(Windows().propertySelector()->Pick().caption, pickCaption);
        QCOMPARE(Windows().propertySelector()->Pick().field, pickField);
    }

    void hoverAndClickWorkInTheHeatMap()
    {
        MoveMouse(Button("Fe"));
        Windows().mainWindow()->ShowHeatMap(kConductivity);
        // Read apart from the cursor: the panel still shows iron.
        QCOMPARE(Windows().mainWindow()->Table().RecNo(), 26);
        QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_SYMBOLE")->text(), QString("Fe"));
        MoveMouse(Button("Ce"));
        QVERIFY(Child<TMoveArea>(Windows().mainWindow(), "Panel1")->isVisible());
        QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_SYMBOLE")->text(), QString("Ce"));
        DialogScript script(Windows().propertySheet());
        script.Then([](QDialog*) {
            QCOMPARE(Windows().propertySheet()->EditOf(0, "_SYMBOLE")->text(), QString("Lr"));
            Windows().propertySheet()->close();
        });
        QTest::mouseClick(Button("Lr"), Qt::LeftButton);
        QCOMPARE(Windows().propertySheet()->Element(), 103);
        QCOMPARE(script.titles.size(), 1);
    }
};

VANTREL_TEST_MAIN(HeatMapTest)
#include "tst_heatmap.moc"
