// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic-table window's find-as-you-type and keyboard use: the
// element a typed text selects; the arrows following the table, and ending
// the typed search; Enter and Space opening a sheet; the focus shown; the
// names a screen reader reads.
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/startup.h"
#include "explore/ElementButton.h"
#include "explore/ElementSearch.h"
#include "sheet/PropertySheet.h"
#include "widgets/AnsiText.h"
#include "widgets/DBEdit.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QPushButton>

namespace {

constexpr int kMeltingPoint = 3; // "T fus (K)", for a heat map behind the focus ring

// The summary panel, its symbol and the group of the element buttons.
TMoveArea* Panel()
{
    // The helpers look the widget up again on every call. init() builds a new window for each test
    // and cleanup() destroys it, so a pointer kept between tests would dangle.
    return Child<TMoveArea>(Windows().mainWindow(), "Panel1");
}
TDBEdit* Symbol()
{
    return Child<TDBEdit>(Windows().mainWindow(), "Edit_SYMBOLE");
}
QButtonGroup* Buttons()
{
    return Child<QButtonGroup>(Windows().mainWindow(), "ElementButtons");
}

// The group's ids are the atomic numbers, so button 26 is iron, and id() on a button gives the
// number back. The cast is unchecked, as the group is taken to hold only element buttons; an id
// that is not in the group gives null.
ElementButton* ButtonOf(int z)
{
    return static_cast<ElementButton*>(Buttons()->button(z));
}

// An element button's object name is its symbol followed by "_b", as in "Fe_b", with the symbol's
// own capitals. A name that is not found gives null.
ElementButton* Button(const QString& symbol)
{
    return Windows().mainWindow()->centralWidget()->findChild<ElementButton*>(symbol + "_b");
}

TElementSearch* Search()
{
    return Windows().mainWindow()->findChild<TElementSearch*>("ElementSearch");
}

// The cells of `field` for elements 1 to 103, read through the window's
// record set (a read of its own, apart from the window's), the cursor put
// back where it was.
std::vector<std::string> Cells(const char* field)
{
    TTextTable& table = Windows().mainWindow()->Table();
    // The window shares this cursor, so the row is saved before First() moves it and restored once
    // the last cell is read.
    const int saved = table.RecNo();
    std::vector<std::string> cells;
    table.First();
    // Rows are taken in table order, with row 1 as element 1, so the cell of element z lands at
    // index z - 1.
    for (int z = 1; z <= 103; ++z, table.Next()) cells.push_back(table.FieldByName(field).AsString());
    table.SetRecNo(saved);
    return cells;
}

// Types `text` into `w` key by key, accented letters too (their key codes
// are those of their capitals, as a keyboard sends them).
void Type(QWidget* w, const QString& text)
{
    // Key code and text are passed separately: "é" goes out with the code of "É" (0xC9) and the
    // text "é". Digits have no capital and keep their own code. No Shift is sent, even for
    // capitals. All the keys go to `w`, even when an earlier one has moved the focus to a button.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

QWidget* FocusedElement()
{
    // Null means either that nothing has the focus or that a widget other than an element button
    // has it, since qobject_cast gives null in both cases. Qt also reports no focus widget while
    // none of the application's windows is active.
    QWidget* w = QApplication::focusWidget();
    return qobject_cast<ElementButton*>(w);
}
} // namespace

// Drives the real main window with key events and reads the result from the focus, the search
// field, the summary panel and the property sheet. Every test, and every data row of a test, gets
// a fresh window from init() and loses it in cleanup(), so each starts with H focused but not
// shown. Tests that open the sheet set up a DialogScript before the key is sent; its step checks
// the sheet and closes it.
class ExtrasTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Emptied here so that the check in cleanup() counts only the messages of this test.
        Messages().clear();
        // The hovered element is shared state that arrowsFollowTheTable() compares; 0 stands for
        // no element, so a value from an earlier test cannot satisfy it.
        Windows().sharedChoice().HoverElement = 0;
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        Windows().mainWindow()->activateWindow();
        // The focus checks need an active window, as QApplication::focusWidget() is null without
        // one.
        QVERIFY(QTest::qWaitForWindowActive(Windows().mainWindow()));
        QVERIFY(Search());
    }
    void cleanup()
    {
        // Destroy() comes first because a failing QVERIFY2 returns at once and would leave the
        // windows to the next test. This order also catches a message posted while they close.
        Windows().Destroy();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
    }

    // ---- find as you type

    void matchOrder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("z");
        QTest::newRow("number") << "3" << 3;
        QTest::newRow("number out of the table") << "5" << 0;
        // "ca" is the symbol of element 2 and also begins "Cabane", the name of element 1. The
        // exact symbol wins although its number is higher.
        QTest::newRow("exact symbol before a name") << "ca" << 2;
        QTest::newRow("exact symbol before a name, the other way") << "ab" << 1;
        QTest::newRow("name prefix") << "abr" << 2;
        // "a" is no whole symbol. It begins the name "Abricot" (2) and the symbol "Ab" (1), and
        // the name wins over the lower number.
        QTest::newRow("name prefix before symbol prefix") << "a" << 2;
        // Both "Cabane" (1) and "Cérise" (3) begin with "c", so the lower number decides.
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
        // Symbols and names are parallel lists, and a match is the position counted from 1, which
        // leaves 0 free for no match. The made-up elements set symbols against names in ways that
        // show the order of the rules.
        search.SetElements({"Ab", "Ca", "Ce", "Qz"}, {"Cabane", "Abricot", "Cérise", "Zeta"});
        QCOMPARE(search.Match(typed), z);
    }

    void typingSelectsAnElement_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("symbol"); // empty: no match
        QTest::newRow("symbol") << "fe"
                                << "Fe";
        QTest::newRow("symbol, capitals") << "FE"
                                          << "Fe";
        QTest::newRow("name") << "fer"
                              << "Fe";
        QTest::newRow("number") << "26"
                                << "Fe";
        QTest::newRow("name without accent") << "helium"
                                             << "He";
        QTest::newRow("name with accent") << "hélium"
                                          << "He";
        QTest::newRow("accent the data lacks") << "étain"
                                               << "Sn";
        QTest::newRow("one letter, a symbol") << "h"
                                              << "H";
        QTest::newRow("symbol Ra before the name Radon") << "ra"
                                                         << "Ra";
        // "rad" begins both Radon (86) and Radium (88), and the lower number is taken. One letter
        // fewer, "ra", is the exact symbol of element 88.
        QTest::newRow("name prefix, first by number") << "rad"
                                                      << "Rn";
        QTest::newRow("f-block name") << "lut"
                                      << "Lu";
        QTest::newRow("last number") << "103"
                                     << "Lr";
        QTest::newRow("no such letters") << "xyz"
                                         << "";
        // The keys pass through matches on the way: "1" is H and "10" is Ne. The row thus also
        // checks that a key which ends the match takes the focus and the panel away again.
        QTest::newRow("no such number") << "104"
                                        << "";
    }
    void typingSelectsAnElement()
    {
        QFETCH(QString, typed);
        QFETCH(QString, symbol);
        Type(Windows().mainWindow(), typed);
        QVERIFY(Search()->isVisible());
        QCOMPARE(Search()->text(), typed);
        if (symbol.isEmpty()) {
            QCOMPARE(Search()->CurrentMatch(), 0);
            QCOMPARE(FocusedElement(), nullptr);
            QVERIFY(!Panel()->isVisible());
        } else {
            QCOMPARE(FocusedElement(), Button(symbol));
            // The match is an atomic number, the same value as the button's id in the group.
            QCOMPARE(Search()->CurrentMatch(), Buttons()->id(Button(symbol)));
            QVERIFY(Panel()->isVisible());
            QCOMPARE(Symbol()->text(), symbol);
        }
        // Escape must undo everything the typing did, whether or not there was a match, so these
        // checks stand outside the branches.
        QTest::keyClick(Windows().mainWindow(), Qt::Key_Escape);
        QVERIFY(!Search()->isVisible());
        QVERIFY(Search()->text().isEmpty());
        QCOMPARE(FocusedElement(), nullptr);
        QVERIFY(!Panel()->isVisible());
    }

    void typingFollowsEachKeyAndBackspace()
    {
        Type(Windows().mainWindow(), "f");
        QCOMPARE(FocusedElement(), Button("F"));
        // The letters are added to the "f" already typed, passing through "fe" before they reach
        // "fex".
        Type(Windows().mainWindow(), "ex");
        QCOMPARE(FocusedElement(), nullptr); // "fex": nothing
        QTest::keyClick(Windows().mainWindow(), Qt::Key_Backspace);
        QCOMPARE(FocusedElement(), Button("Fe"));
        QCOMPARE(Symbol()->text(), QString("Fe"));
        // Two more Backspaces take "fe" to "f" and then to nothing; the empty text hides both the
        // search field and the panel.
        QTest::keyClick(Windows().mainWindow(), Qt::Key_Backspace);
        QTest::keyClick(Windows().mainWindow(), Qt::Key_Backspace);
        QVERIFY(!Search()->isVisible());
        QVERIFY(!Panel()->isVisible());
    }

    void enterOpensTheSheetOfTheMatch()
    {
        // Set up before any key is sent, so a sheet opened by mistake for "xyz" would count too.
        // The single title checked at the end then belongs to the sheet of "fer".
        DialogScript script(Windows().propertySheet());
        script.Then([](QDialog*) {
            QCOMPARE(Windows().propertySheet()->EditOf(0, "_SYMBOLE")->text(), QString("Fe"));
            QCOMPARE(Windows().propertySheet()->EditOf(1, "_NO_AT")->text(), QString("26"));
            Windows().propertySheet()->close();
        });
        Type(Windows().mainWindow(), "xyz");
        QTest::keyClick(Windows().mainWindow(), Qt::Key_Return); // no match: no sheet
        // Without this Escape the next letters would be added to the old text, giving "xyzfer",
        // which matches nothing.
        QTest::keyClick(Windows().mainWindow(), Qt::Key_Escape);
        Type(Windows().mainWindow(), "fer");
        QTest::keyClick(Windows().mainWindow(), Qt::Key_Return);
        QCOMPARE(Windows().propertySheet()->Element(), 26);
        QCOMPARE(script.titles.size(), 1);
        QVERIFY(!Search()->isVisible());
        // The focus comes back to iron with the window.
        QCOMPARE(Windows().mainWindow()->focusWidget(), Button("Fe"));
    }

    // ---- keyboard

    void arrowsFollowTheTable_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        // Plain ints, because the values streamed into a row must have the type of their column,
        // which is int for the key.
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
        // With no element in the arrow's direction the focus stays put; the row above boron holds
        // only H and He, at its two ends.
        QTest::newRow("B up: stays") << "B" << U << "B";
        QTest::newRow("Ca (29 wide) down: Sr") << "Ca" << D << "Sr";
        QTest::newRow("Sc down: Y") << "Sc" << D << "Y";
        QTest::newRow("Sc up: stays") << "Sc" << U << "Sc";
        QTest::newRow("La down: Ac") << "La" << D << "Ac";
        // The f-block rows lie below the main table and are reached by going down from it, here
        // from the last element of the Fr row.
        QTest::newRow("Ac down: Ce") << "Ac" << D << "Ce";
        QTest::newRow("Ce up: Ac") << "Ce" << U << "Ac";
        QTest::newRow("Ce down: Th") << "Ce" << D << "Th";
        QTest::newRow("Th up: Ce") << "Th" << U << "Ce";
        // The Fr row ends at Ac, so Down from tungsten passes over it into the f-block. The
        // columns line up: W to At is 11 elements and Nd to Lu is 11 as well, which is why Lu and
        // At lead to each other.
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
        // Setting the focus on a widget that already has it sends no focus event, so for H the Tab
        // reason below would be lost. The focus would then stay unshown, and the first arrow would
        // show it instead of moving.
        Button(from)->clearFocus(); // H has it at start
        Button(from)->setFocus(Qt::TabFocusReason);
        QCOMPARE(FocusedElement(), Button(from));
        QTest::keyClick(Button(from), Qt::Key(key));
        QCOMPARE(FocusedElement(), Button(to));
        // Rows where the arrow goes nowhere check the focus alone; the panel and the hovered
        // element are compared only after a move.
        if (from != to) {
            QCOMPARE(Windows().sharedChoice().HoverElement, Buttons()->id(Button(to)));
            QVERIFY(Panel()->isVisible());
            QCOMPARE(Symbol()->text(), to);
        }
    }

    // A focus that is not shown (H's at start, a clicked button's) is
    // first shown where it is; with no focus at all the arrows start at H.
    void firstArrowShowsTheFocus()
    {
        QCOMPARE(FocusedElement(), Button("H")); // the one tab stop, focused at start
        QTest::keyClick(Windows().mainWindow(), Qt::Key_Right);
        QCOMPARE(FocusedElement(), Button("H"));
        QCOMPARE(Symbol()->text(), QString("H"));
        QTest::keyClick(Button("H"), Qt::Key_Right);
        QCOMPARE(FocusedElement(), Button("He"));

        // The mouse reason leaves the focus unshown, so the first Down only shows it on Fe and the
        // second moves on to Ru.
        Button("Fe")->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(Button("Fe"), Qt::Key_Down);
        QCOMPARE(FocusedElement(), Button("Fe"));
        QTest::keyClick(Button("Fe"), Qt::Key_Down);
        QCOMPARE(FocusedElement(), Button("Ru"));

        Button("Ru")->clearFocus();
        QCOMPARE(FocusedElement(), nullptr);
        QTest::keyClick(Windows().mainWindow(), Qt::Key_Up);
        QCOMPARE(FocusedElement(), Button("H"));
    }

    void spaceAndEnterOpenTheFocusedSheet_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        // Key_Return is the Enter key of the main keyboard; the one on the number pad has its own
        // code, Key_Enter.
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void spaceAndEnterOpenTheFocusedSheet()
    {
        QFETCH(int, key);
        DialogScript script(Windows().propertySheet());
        script.Then([](QDialog*) {
            QCOMPARE(Windows().propertySheet()->EditOf(0, "_SYMBOLE")->text(), QString("Be"));
            Windows().propertySheet()->close();
        });
        QTest::keyClick(Windows().mainWindow(), Qt::Key_Down); // shows the focus on H
        // The path is H, Li, Be, so the sheet must show element 4.
        QTest::keyClick(Button("H"), Qt::Key_Down);
        QTest::keyClick(Button("Li"), Qt::Key_Right);
        QCOMPARE(FocusedElement(), Button("Be"));
        QTest::keyClick(Button("Be"), Qt::Key(key));
        QCOMPARE(Windows().propertySheet()->Element(), 4);
        QCOMPARE(script.titles.size(), 1);
    }

    // An arrow ends the typed search: the text goes, and Enter or Space
    // then opens the element the arrow reached, not the one typed.
    void arrowEndsTheTypedSearch_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void arrowEndsTheTypedSearch()
    {
        QFETCH(int, key);
        DialogScript script(Windows().propertySheet());
        script.Then([](QDialog*) {
            QCOMPARE(Windows().propertySheet()->EditOf(0, "_SYMBOLE")->text(), QString("Hg"));
            Windows().propertySheet()->close();
        });
        Type(Windows().mainWindow(), "79");
        QCOMPARE(FocusedElement(), Button("Au"));
        // The key goes to the focused button, not to the window as the typed text did, so the
        // search must end from there too.
        QTest::keyClick(FocusedElement(), Qt::Key_Right);
        QCOMPARE(FocusedElement(), Button("Hg"));
        QVERIFY(Button("Hg")->HasKeyboardFocus());
        QVERIFY(Search()->text().isEmpty());
        QVERIFY(!Search()->isVisible());
        QCOMPARE(Search()->CurrentMatch(), 0);
        QVERIFY(Panel()->isVisible());
        QCOMPARE(Symbol()->text(), QString("Hg"));
        QTest::keyClick(FocusedElement(), Qt::Key(key));
        // 80 is mercury, where the arrow led; 79 would mean that the typed match was still in
        // force.
        QCOMPARE(Windows().propertySheet()->Element(), 80);
        QCOMPARE(script.titles.size(), 1);
        // Typing again starts a new search.
        Type(Windows().mainWindow(), "fe");
        // "fe" rather than "79fe" shows that the arrow dropped the old text and did not merely
        // hide it.
        QCOMPARE(Search()->text(), QString("fe"));
        QCOMPARE(Search()->CurrentMatch(), 26);
        QCOMPARE(Windows().mainWindow()->focusWidget(), Button("Fe"));
    }

    void keyboardFocusIsVisible()
    {

        Button("Fe")->setFocus(Qt::MouseFocusReason); // as a click gives it
        // The reference picture is taken while Fe has a focus that is not shown, so the later
        // comparisons differ by the ring and not by the mere presence of focus.
        const QImage byMouse = Button("Fe")->grab().toImage();
        Button("Fe")->clearFocus();
        QVERIFY(Button("Fe")->grab().toImage() == byMouse); // a click shows no ring, as before
        Type(Windows().mainWindow(), "fe");
        QCOMPARE(FocusedElement(), Button("Fe"));
        QVERIFY(Button("Fe")->grab().toImage() != byMouse);
        // In the heat map too.
        Windows().mainWindow()->ShowHeatMap(kMeltingPoint);
        // The heat map recolours the buttons, so `byMouse` no longer serves as a reference. The
        // picture with the ring is compared with one taken in the same map after the focus is
        // cleared.
        const QImage ringed = Button("Fe")->grab().toImage();
        Button("Fe")->clearFocus();
        QVERIFY(Button("Fe")->grab().toImage() != ringed);

        // Tab: H takes the focus back (the only tab stop) and shows it.
        QTest::keyClick(Windows().mainWindow(), Qt::Key_Tab);
        QCOMPARE(FocusedElement(), Button("H"));
        QVERIFY(Button("H")->HasKeyboardFocus());
    }

    // H has the focus from the start, not shown; Tab brings it back to H
    // without a new focus event, and shows it.
    void tabAtStartShowsTheFocusOnHydrogen()
    {
        QCOMPARE(FocusedElement(), Button("H"));
        QVERIFY(!Button("H")->HasKeyboardFocus());
        // Taken while H has the focus unshown. The focus widget is the same before and after Tab,
        // so only HasKeyboardFocus() and the picture can tell the two states apart.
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
            // The expected name comes from the record set, whose text is converted from ANSI
            // bytes, and index z - 1 holds element z.
            QCOMPARE(a->text(QAccessible::Name), QString("%1, numéro %2").arg(AnsiToQString(names[z - 1])).arg(z));
        }
        // The loop takes its expected names from the program's own data and conversion; this
        // literal depends on neither.
        QCOMPARE(QAccessible::queryAccessibleInterface(Button("Fe"))->text(QAccessible::Name),
                 QString("Fer, numéro 26"));

        QStringList editNames;
        for (TDBEdit* e : Panel()->findChildren<TDBEdit*>()) {
            const QString name = QAccessible::queryAccessibleInterface(e)->text(QAccessible::Name);
            // Each field of the panel needs a name that is not empty and not used by another, or a
            // listener could not tell them apart. A failure prints the field's object name.
            QVERIFY2(!name.isEmpty() && !editNames.contains(name), qPrintable(e->objectName()));
            editNames << name;
        }
        QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_TF")->accessibleName(), QString("Tfus (K)"));
        QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_EN")->accessibleName(), QString("E.N."));
        // The density's unit follows the element shown: g/L for a gas.
        MoveMouse(Button("Fe"));
        // Read after the mouse has moved to iron, because the name changes with the element; iron
        // is a solid, hence g/cm3.
        QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_M__VOL")->accessibleName(), QString("m vol (g/cm3)"));

        // The additions take no tab stop: H stays the only one in the table.
        QList<QWidget*> stops;
        // The test is on the Tab bit, which StrongFocus and WheelFocus contain as well, so widgets
        // with those policies count as stops. Comparing the whole list fails both when a stop is
        // added and when H loses its own.
        for (QWidget* w : Windows().mainWindow()->centralWidget()->findChildren<QWidget*>())
            if (w->focusPolicy() & Qt::TabFocus) stops << w;
        QCOMPARE(stops, QList<QWidget*>{Button("H")});
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so moc's output has
// to be included below, after the class is complete.
VANTREL_TEST_MAIN(ExtrasTest)
#include "tst_extras.moc"
