// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic-table window's heat map, find-as-you-type and keyboard use:
// colours in the order of the values, the "no value" look, the ordinary
// look given back exactly; the element a typed text selects; the arrows
// following the table; the names a screen reader reads.
#include "testsupport.h"

#include "app/ElementSearch.h"
#include "app/HeatMap.h"
#include "app/startup.h"
#include "app/tabper.h"
#include "charts/listgraph.h"
#include "platform/SysUtils.h"
#include "platform/qt/AnsiText.h"
#include "platform/qt/DBEdit.h"
#include "sheet/propr.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QProxyStyle>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kMeltingPoint = 3;       // "T fus (K)": 14,06 to 3820,00
constexpr int kConductivity = 8;       // "Cond. elec. (MS/m)": 0,00 and 0,07 to 63,05
constexpr int kElectronAffinity = 18;  // "A.E.(KJ/mol)": negative values too

TElementButton* ButtonOf(int z)
{
    return static_cast<TElementButton*>(Form1->ElementButtons->button(z));
}

TElementButton* Button(const QString& symbol)
{
    return Form1->centralWidget()->findChild<TElementButton*>(symbol + "_b");
}

THeatMap* Legend() { return Form1->findChild<THeatMap*>("HeatLegend"); }
TElementSearch* Search() { return Form1->findChild<TElementSearch*>("ElementSearch"); }

// The cells of `field` for elements 1 to 103, read through the window's
// record set (a read of its own, apart from the window's), the cursor put
// back where it was.
std::vector<std::string> Cells(const char* field)
{
    TTextTable& table = Form1->Table1;
    const int saved = table.RecNo();
    std::vector<std::string> cells;
    table.First();
    for (int z = 1; z <= 103; ++z, table.Next()) cells.push_back(table.FieldByName(field).AsString());
    table.SetRecNo(saved);
    return cells;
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

// Types `text` into `w` key by key, accented letters too (their key codes
// are those of their capitals, as a keyboard sends them).
void Type(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

QWidget* FocusedElement()
{
    QWidget* w = QApplication::focusWidget();
    return qobject_cast<TElementButton*>(w);
}

} // namespace

class ExtrasTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Messages().clear();
        HoverElement = 0;
        SheetElement = 0;
        CreateApplicationWindows();
        Form1->show();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QVERIFY(Legend() && Search());
    }
    void cleanup()
    {
        DestroyApplicationWindows();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
    }

    // ---- heat map

    void coloursFollowTheValues_data()
    {
        QTest::addColumn<int>("property");
        QTest::addColumn<bool>("logarithmic");
        QTest::newRow("melting point, linear") << kMeltingPoint << false;
        QTest::newRow("electrical conductivity, logarithmic") << kConductivity << true;
        QTest::newRow("electron affinity, negative values, linear") << kElectronAffinity << false;
    }
    void coloursFollowTheValues()
    {
        QFETCH(int, property);
        QFETCH(bool, logarithmic);
        const TChartProperty& p = kChartProperties[property];
        const std::vector<std::string> cells = Cells(p.field);
        Form1->ShowHeatMap(property);
        QVERIFY(Legend()->isVisible());
        QCOMPARE(Legend()->Logarithmic(), logarithmic);

        struct Entry {
            int z;
            double value;
        };
        std::vector<Entry> valued;
        for (int z = 1; z <= 103; ++z) {
            TElementButton* b = ButtonOf(z);
            const std::optional<double> v = Number(cells[z - 1]);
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
        std::stable_sort(valued.begin(), valued.end(), [](const Entry& a, const Entry& b) { return a.value < b.value; });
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
        // as stored (decimal comma).
        const QStringList texts = LegendTexts();
        QVERIFY2(texts.contains(QString::fromUtf8(p.caption)), qPrintable(texts.join('|')));
        QVERIFY(texts.contains(logarithmic ? "échelle logarithmique" : "échelle linéaire"));
        QVERIFY(texts.contains(AnsiToQString(cells[a.z - 1])));
        QVERIFY(texts.contains(AnsiToQString(cells[c.z - 1])));
        QVERIFY(AnsiToQString(cells[c.z - 1]).contains(','));
        QCOMPARE(texts.contains("0 et moins : bas de l'échelle"), logarithmic && valued.front().value <= 0);
    }

    // The scale built from small columns, where the rule shows.
    void scaleFromCells_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("logarithmic");
        QTest::addColumn<QList<double>>("positions");   // -1: no value
        QTest::newRow("four decades: logarithmic, 0 at the bottom")
            << QStringList{"0,07", "63,05", "0,00", "", "7,00"} << true
            << QList<double>{0, 1, 0, -1, (std::log10(7.0) - std::log10(0.07)) / (std::log10(63.05) - std::log10(0.07))};
        QTest::newRow("three decades: linear")
            << QStringList{"14,06", "3820,00", "1917,03"} << false << QList<double>{0, 1, 0.5};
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

    void colourScaleGetsLighterAllTheWay()
    {
        double previous = -1;
        for (int i = 0; i <= 1000; ++i) {
            const double l = RelativeLuminance(HeatColour(i / 1000.0));
            QVERIFY2(l > previous, qPrintable(QString::number(i)));
            previous = l;
        }
        QCOMPARE(HeatColour(-3), HeatColour(0));
        QCOMPARE(HeatColour(7), HeatColour(1));
        QVERIFY(RelativeLuminance(HeatColour(0)) < 0.05 && RelativeLuminance(HeatColour(1)) > 0.7);
    }

    void normalColoursGiveTheLookBackExactly()
    {
        QCoreApplication::processEvents();
        const QImage before = Form1->grab().toImage();
        Form1->ShowHeatMap(kConductivity);
        QCoreApplication::processEvents();
        QVERIFY(Form1->grab().toImage() != before);
        Form1->ShowHeatMap(kMeltingPoint);
        QAction* normal = Form1->findChild<QAction*>("CouleursNormales1");
        QVERIFY(normal);
        normal->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(Form1->HeatProperty(), -1);
        QVERIFY(!Legend()->isVisible());
        QVERIFY(Form1->grab().toImage() == before);
    }

    void chooserLeavesTheChartChoiceAlone()
    {
        XCaption = "T fus (K)";
        XField = "_TF";
        YCaption = "E.N.";
        YField = "_3EN";
        const QString pickCaption = PickCaption;
        const std::string pickField = PickField;
        QVERIFY(!Form1->findChild<QDialog*>("HeatChooser"));   // built on first use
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
        QDialog* chooser = Form1->HeatChooser();
        QApplication::setStyle(styleName);
        QCOMPARE(Form1->findChild<QDialog*>("HeatChooser"), chooser);
        QAction* heat = Form1->findChild<QAction*>("CouleursPropriete1");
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
                QCOMPARE(texts, QStringList({"OK", "Annuler"}));
                auto* list = d->findChild<QListWidget*>();
                QCOMPARE(list->count(), 27);
                for (int i = 0; i < 27; ++i)
                    QVERIFY(list->item(i)->text().contains(QString::fromUtf8(kChartProperties[i].caption)));
                list->setCurrentRow(kConductivity);
                QTest::keyClick(list, Qt::Key_Return);
            })
            .Then([](QDialog* d) {
                // Cancelled: the heat map shown stays as it is.
                d->findChild<QListWidget*>()->setCurrentRow(kMeltingPoint);
                QTest::keyClick(d, Qt::Key_Escape);
            });
        heat->trigger();
        QCOMPARE(Form1->HeatProperty(), kConductivity);
        QVERIFY(Legend()->isVisible());
        heat->trigger();
        QCOMPARE(Form1->HeatProperty(), kConductivity);
        QCOMPARE(script.titles.size(), 2);

        QCOMPARE(XCaption, QString("T fus (K)"));
        QCOMPARE(XField, std::string("_TF"));
        QCOMPARE(YCaption, QString("E.N."));
        QCOMPARE(YField, std::string("_3EN"));
        QCOMPARE(PickCaption, pickCaption);
        QCOMPARE(PickField, pickField);
    }

    void hoverAndClickWorkInTheHeatMap()
    {
        MoveMouse(Button("Fe"));
        Form1->ShowHeatMap(kConductivity);
        // Read apart from the cursor: the panel still shows iron.
        QCOMPARE(Form1->Table1.RecNo(), 26);
        QCOMPARE(Form1->Edit_SYMBOLE->text(), QString("Fe"));
        MoveMouse(Button("Ce"));
        QVERIFY(Form1->Panel1->isVisible());
        QCOMPARE(Form1->Edit_SYMBOLE->text(), QString("Ce"));
        DialogScript script(Form2);
        script.Then([](QDialog*) {
            QCOMPARE(Form2->EditOf(0, "_SYMBOLE")->text(), QString("Lr"));
            Form2->close();
        });
        QTest::mouseClick(Button("Lr"), Qt::LeftButton);
        QCOMPARE(SheetElement, 103);
        QCOMPARE(script.titles.size(), 1);
    }

    // ---- find as you type

    void matchOrder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("z");
        QTest::newRow("number") << "3" << 3;
        QTest::newRow("number out of the table") << "5" << 0;
        QTest::newRow("exact symbol before a name") << "ca" << 2;
        QTest::newRow("exact symbol before a name, the other way") << "ab" << 1;
        QTest::newRow("name prefix") << "abr" << 2;
        QTest::newRow("name prefix before symbol prefix") << "a" << 2;
        QTest::newRow("name prefix, first by number") << "c" << 1;
        QTest::newRow("exact symbol") << "ce" << 3;
        QTest::newRow("symbol prefix only") << "q" << 4;
        QTest::newRow("accents and case ignored") << "CÉRI" << 3;
        QTest::newRow("nothing") << "zz" << 0;
    }
    void matchOrder()
    {
        QFETCH(QString, typed);
        QFETCH(int, z);
        TElementSearch search;
        search.SetElements({"Ab", "Ca", "Ce", "Qz"}, {"Cabane", "Abricot", "Cérise", "Zeta"});
        QCOMPARE(search.Match(typed), z);
    }

    void typingSelectsAnElement_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("symbol");   // empty: no match
        QTest::newRow("symbol") << "fe" << "Fe";
        QTest::newRow("symbol, capitals") << "FE" << "Fe";
        QTest::newRow("name") << "fer" << "Fe";
        QTest::newRow("number") << "26" << "Fe";
        QTest::newRow("name without accent") << "helium" << "He";
        QTest::newRow("name with accent") << "hélium" << "He";
        QTest::newRow("accent the data lacks") << "étain" << "Sn";
        QTest::newRow("one letter, a symbol") << "h" << "H";
        QTest::newRow("symbol Ra before the name Radon") << "ra" << "Ra";
        QTest::newRow("name prefix, first by number") << "rad" << "Rn";
        QTest::newRow("f-block name") << "lut" << "Lu";
        QTest::newRow("last number") << "103" << "Lr";
        QTest::newRow("no such letters") << "xyz" << "";
        QTest::newRow("no such number") << "104" << "";
    }
    void typingSelectsAnElement()
    {
        QFETCH(QString, typed);
        QFETCH(QString, symbol);
        Type(Form1, typed);
        QVERIFY(Search()->isVisible());
        QCOMPARE(Search()->text(), typed);
        if (symbol.isEmpty()) {
            QCOMPARE(Search()->CurrentMatch(), 0);
            QCOMPARE(FocusedElement(), nullptr);
            QVERIFY(!Form1->Panel1->isVisible());
        } else {
            QCOMPARE(FocusedElement(), Button(symbol));
            QCOMPARE(Search()->CurrentMatch(), Form1->ElementButtons->id(Button(symbol)));
            QVERIFY(Form1->Panel1->isVisible());
            QCOMPARE(Form1->Edit_SYMBOLE->text(), symbol);
        }
        QTest::keyClick(Form1, Qt::Key_Escape);
        QVERIFY(!Search()->isVisible());
        QVERIFY(Search()->text().isEmpty());
        QCOMPARE(FocusedElement(), nullptr);
        QVERIFY(!Form1->Panel1->isVisible());
    }

    void typingFollowsEachKeyAndBackspace()
    {
        Type(Form1, "f");
        QCOMPARE(FocusedElement(), Button("F"));
        Type(Form1, "ex");
        QCOMPARE(FocusedElement(), nullptr);   // "fex": nothing
        QTest::keyClick(Form1, Qt::Key_Backspace);
        QCOMPARE(FocusedElement(), Button("Fe"));
        QCOMPARE(Form1->Edit_SYMBOLE->text(), QString("Fe"));
        QTest::keyClick(Form1, Qt::Key_Backspace);
        QTest::keyClick(Form1, Qt::Key_Backspace);
        QVERIFY(!Search()->isVisible());
        QVERIFY(!Form1->Panel1->isVisible());
    }

    void enterOpensTheSheetOfTheMatch()
    {
        DialogScript script(Form2);
        script.Then([](QDialog*) {
            QCOMPARE(Form2->EditOf(0, "_SYMBOLE")->text(), QString("Fe"));
            QCOMPARE(Form2->EditOf(1, "_NO_AT")->text(), QString("26"));
            Form2->close();
        });
        Type(Form1, "xyz");
        QTest::keyClick(Form1, Qt::Key_Return);   // no match: no sheet
        QTest::keyClick(Form1, Qt::Key_Escape);
        Type(Form1, "fer");
        QTest::keyClick(Form1, Qt::Key_Return);
        QCOMPARE(SheetElement, 26);
        QCOMPARE(script.titles.size(), 1);
        QVERIFY(!Search()->isVisible());
        // The focus comes back to iron with the window.
        QCOMPARE(Form1->focusWidget(), Button("Fe"));
    }

    // ---- keyboard

    void arrowsFollowTheTable_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        const int L = Qt::Key_Left, R = Qt::Key_Right, U = Qt::Key_Up, D = Qt::Key_Down;
        QTest::newRow("H right: He") << "H" << R << "He";
        QTest::newRow("He left: H") << "He" << L << "H";
        QTest::newRow("H down: Li") << "H" << D << "Li";
        QTest::newRow("He down: Ne") << "He" << D << "Ne";
        QTest::newRow("Ne down: Ar") << "Ne" << D << "Ar";
        QTest::newRow("Kr down: Xe") << "Kr" << D << "Xe";
        QTest::newRow("Xe down: Rn") << "Xe" << D << "Rn";
        QTest::newRow("Rn down: stays") << "Rn" << D << "Rn";
        QTest::newRow("Cs down: Fr") << "Cs" << D << "Fr";
        QTest::newRow("Be right: B, over the gap") << "Be" << R << "B";
        QTest::newRow("B left: Be") << "B" << L << "Be";
        QTest::newRow("B up: stays") << "B" << U << "B";
        QTest::newRow("Ca (29 wide) down: Sr") << "Ca" << D << "Sr";
        QTest::newRow("Sc down: Y") << "Sc" << D << "Y";
        QTest::newRow("Sc up: stays") << "Sc" << U << "Sc";
        QTest::newRow("La down: Ac") << "La" << D << "Ac";
        QTest::newRow("Ac down: Ce") << "Ac" << D << "Ce";
        QTest::newRow("Ce up: Ac") << "Ce" << U << "Ac";
        QTest::newRow("Ce down: Th") << "Ce" << D << "Th";
        QTest::newRow("Th up: Ce") << "Th" << U << "Ce";
        QTest::newRow("W down: Nd") << "W" << D << "Nd";
        QTest::newRow("Nd up: W") << "Nd" << U << "W";
        QTest::newRow("Lu up: At") << "Lu" << U << "At";
        QTest::newRow("At down: Lu") << "At" << D << "Lu";
        QTest::newRow("Ce left: stays") << "Ce" << L << "Ce";
        QTest::newRow("Lu right: stays") << "Lu" << R << "Lu";
        QTest::newRow("Lr down: stays") << "Lr" << D << "Lr";
        QTest::newRow("Ac right: stays") << "Ac" << R << "Ac";
    }
    void arrowsFollowTheTable()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        Button(from)->clearFocus();   // H has it at start
        Button(from)->setFocus(Qt::TabFocusReason);
        QCOMPARE(FocusedElement(), Button(from));
        QTest::keyClick(Button(from), Qt::Key(key));
        QCOMPARE(FocusedElement(), Button(to));
        if (from != to) {
            QCOMPARE(HoverElement, Form1->ElementButtons->id(Button(to)));
            QVERIFY(Form1->Panel1->isVisible());
            QCOMPARE(Form1->Edit_SYMBOLE->text(), to);
        }
    }

    // A focus that is not shown (H's at start, a clicked button's) is
    // first shown where it is; with no focus at all the arrows start at H.
    void firstArrowShowsTheFocus()
    {
        QCOMPARE(FocusedElement(), Button("H"));   // the one tab stop, focused at start
        QTest::keyClick(Form1, Qt::Key_Right);
        QCOMPARE(FocusedElement(), Button("H"));
        QCOMPARE(Form1->Edit_SYMBOLE->text(), QString("H"));
        QTest::keyClick(Button("H"), Qt::Key_Right);
        QCOMPARE(FocusedElement(), Button("He"));

        Button("Fe")->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(Button("Fe"), Qt::Key_Down);
        QCOMPARE(FocusedElement(), Button("Fe"));
        QTest::keyClick(Button("Fe"), Qt::Key_Down);
        QCOMPARE(FocusedElement(), Button("Ru"));

        Button("Ru")->clearFocus();
        QCOMPARE(FocusedElement(), nullptr);
        QTest::keyClick(Form1, Qt::Key_Up);
        QCOMPARE(FocusedElement(), Button("H"));
    }

    void spaceAndEnterOpenTheFocusedSheet_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void spaceAndEnterOpenTheFocusedSheet()
    {
        QFETCH(int, key);
        DialogScript script(Form2);
        script.Then([](QDialog*) {
            QCOMPARE(Form2->EditOf(0, "_SYMBOLE")->text(), QString("Be"));
            Form2->close();
        });
        QTest::keyClick(Form1, Qt::Key_Down);   // shows the focus on H
        QTest::keyClick(Button("H"), Qt::Key_Down);
        QTest::keyClick(Button("Li"), Qt::Key_Right);
        QCOMPARE(FocusedElement(), Button("Be"));
        QTest::keyClick(Button("Be"), Qt::Key(key));
        QCOMPARE(SheetElement, 4);
        QCOMPARE(script.titles.size(), 1);
    }

    void keyboardFocusIsVisible()
    {

        Button("Fe")->setFocus(Qt::MouseFocusReason);   // as a click gives it
        const QImage byMouse = Button("Fe")->grab().toImage();
        Button("Fe")->clearFocus();
        QVERIFY(Button("Fe")->grab().toImage() == byMouse);   // a click shows no ring, as before
        Type(Form1, "fe");
        QCOMPARE(FocusedElement(), Button("Fe"));
        QVERIFY(Button("Fe")->grab().toImage() != byMouse);
        // In the heat map too.
        Form1->ShowHeatMap(kMeltingPoint);
        const QImage ringed = Button("Fe")->grab().toImage();
        Button("Fe")->clearFocus();
        QVERIFY(Button("Fe")->grab().toImage() != ringed);

        // Tab: H takes the focus back (the only tab stop) and shows it.
        QTest::keyClick(Form1, Qt::Key_Tab);
        QCOMPARE(FocusedElement(), Button("H"));
        QVERIFY(Button("H")->HasKeyboardFocus());
    }

    // H has the focus from the start, not shown; Tab brings it back to H
    // without a new focus event, and shows it.
    void tabAtStartShowsTheFocusOnHydrogen()
    {
        QCOMPARE(FocusedElement(), Button("H"));
        QVERIFY(!Button("H")->HasKeyboardFocus());
        const QImage unshown = Button("H")->grab().toImage();
        QTest::keyClick(Button("H"), Qt::Key_Tab);
        QCOMPARE(FocusedElement(), Button("H"));
        QVERIFY(Button("H")->HasKeyboardFocus());
        QVERIFY(Button("H")->grab().toImage() != unshown);
    }

    void screenReadersReadNames()
    {
        const std::vector<std::string> names = Cells("_NOM");
        for (int z = 1; z <= 103; ++z) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(ButtonOf(z));
            QVERIFY(a);
            QCOMPARE(a->text(QAccessible::Name), QString("%1, numéro %2").arg(AnsiToQString(names[z - 1])).arg(z));
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(Button("Fe"))->text(QAccessible::Name), QString("Fer, numéro 26"));

        QStringList editNames;
        for (TDBEdit* e : Form1->Panel1->findChildren<TDBEdit*>()) {
            const QString name = QAccessible::queryAccessibleInterface(e)->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty() && !editNames.contains(name), qPrintable(e->objectName()));
            editNames << name;
        }
        QCOMPARE(Form1->Edit_TF->accessibleName(), QString("Tfus (K)"));
        QCOMPARE(Form1->Edit_EN->accessibleName(), QString("E.N."));
        QCOMPARE(Form1->Edit_M__VOL->accessibleName(), QString("m vol (g/cm3)"));

        // The additions take no tab stop: H stays the only one in the table.
        QList<QWidget*> stops;
        for (QWidget* w : Form1->centralWidget()->findChildren<QWidget*>())
            if (w->focusPolicy() & Qt::TabFocus) stops << w;
        QCOMPARE(stops, QList<QWidget*>{Button("H")});
    }
};

VANTREL_TEST_MAIN(ExtrasTest)
#include "tst_extras.moc"
