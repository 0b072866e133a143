// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic-table window: hover summary, leaving, labels, geometry, and
// the property sheet opened by a click.
#include "testsupport.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/startup.h"
#include "charts/PropertySelector.h"
#include "compare/ColumnChooser.h"
#include "compare/ComparisonWindow.h"
#include "explore/ElementButton.h"
#include "sheet/PropertySheet.h"
#include "widgets/DBEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

// Drives the application's real windows with simulated mouse moves and clicks and compares what
// they then show with literal texts, record numbers and rectangles. Each test, and each data row
// of it, runs between init, which builds and shows the windows, and cleanup, which destroys them
// and fails if a message was recorded meanwhile. The small lookup helpers search the live window
// on each call, so no pointer is kept from one set of windows to the next. Tests that open the
// property sheet queue their steps in a DialogScript first, then click; the steps check the sheet
// and close it.
class MainWindowTest : public QObject {
    Q_OBJECT

    QWidget* Client() const { return Windows().mainWindow()->centralWidget(); }
    // The summary panel and its symbol.
    TMoveArea* Panel() const { return Child<TMoveArea>(Windows().mainWindow(), "Panel1"); }
    TDBEdit* Symbol() const { return Child<TDBEdit>(Windows().mainWindow(), "Edit_SYMBOLE"); }
    // Relies on the naming rule that layoutAsAWhole checks: a button's object name is its text
    // plus "_b", so "Fe" finds "Fe_b". Gives null for a symbol without a button.
    QPushButton* Button(const char* symbol) const
    {
        return Client()->findChild<QPushButton*>(QString::fromLatin1(symbol) + "_b");
    }
    QLabel* TableLabel(const QString& text) const
    {
        // Direct children only: a label nested inside another widget, such as the summary panel,
        // is not taken for a table label with the same text.
        for (QLabel* l : Client()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->text() == text) return l;
        return nullptr;
    }
    // Finds a panel label by its present text, hidden ones included. Null therefore means that no
    // label carries the text, and a caller that needs it on screen must also ask isVisible.
    QWidget* PanelChild(const QString& text) const
    {
        for (QLabel* l : Panel()->findChildren<QLabel*>())
            if (l->text() == text) return l;
        return nullptr;
    }

private slots:
    void init()
    {
        Messages().clear();
        // The shared choice is reached through Windows(), which serves all the tests, so a hover
        // left by an earlier test has to be cleared. sheetDoesNotFollowHover depends on it: it
        // expects 0 before any hover has been accepted.
        Windows().sharedChoice().HoverElement = 0;
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));
    }
    void cleanup()
    {
        // Destroying comes before the check, so that a message recorded while the windows go down
        // fails the test too. value(0) gives a default entry for an empty list, which matters
        // because QVERIFY2 may evaluate its text even when the check passes.
        Windows().Destroy();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
    }

    // The row is both the atomic number and the table's record number, counted from 1: for "Fe"
    // the cursor must stand on record 26 and the edit must read "26".
    void hoverShowsTheElementsRow_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("row");
        QTest::newRow("Fe") << "Fe" << 26;
        QTest::newRow("La, main block") << "La" << 57;
        QTest::newRow("Ce, first f-block row") << "Ce" << 58;
        QTest::newRow("Lr, last row") << "Lr" << 103;
        QTest::newRow("H, first row") << "H" << 1;
    }
    void hoverShowsTheElementsRow()
    {
        QFETCH(QString, symbol);
        QFETCH(int, row);
        // A freshly built window shows no summary; without this check the test could not tell that
        // the hover is what brings the panel up.
        QVERIFY(!Panel()->isVisible());
        // Start from another row, so the hover has to move the cursor.
        MoveMouse(Button("Ne"));
        MoveMouse(Button(symbol.toLatin1().constData()));
        QVERIFY(Panel()->isVisible());
        // The same number is checked in three places the hover has to keep in step: the shared
        // choice, the main window's table cursor and the text of the edit bound to it.
        QCOMPARE(Windows().sharedChoice().HoverElement, row);
        QCOMPARE(Windows().mainWindow()->Table().RecNo(), row);
        QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_NO_AT")->text(), QString::number(row));
        QCOMPARE(Symbol()->text(), symbol);
    }

    void movingFromLiOntoBeShowsBe()
    {
        MoveMouse(Button("Li"), {15, 15});
        // In a button 30 pixels wide, x 29 is the last column, and x 0 in the next move is Be's
        // first. The pointer thus goes from edge to edge with no stop on the background, and
        // whatever leaving Li sets off must not hide the panel or keep Li in it.
        MoveMouse(Button("Li"), {29, 15});
        MoveMouse(Button("Be"), {0, 15});
        QVERIFY(Panel()->isVisible());
        QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_NO_AT")->text(), QString("4"));
        QCOMPARE(Symbol()->text(), QString("Be"));
    }

    void backgroundAndBarePanelHideThePanel_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("background corner") << "background";
        QTest::newRow("strip between H and Li") << "strip";
        QTest::newRow("the panel itself") << "panel";
    }
    void backgroundAndBarePanelHideThePanel()
    {
        QFETCH(QString, where);
        MoveMouse(Button("H"));
        QVERIFY(Panel()->isVisible());
        // H covers rows 96 to 125 and columns 32 to 61 of the client area, so the point (45, 127)
        // lies under H in the two bare rows, 126 and 127, above the next button. A gap that narrow
        // must count as background just as the corner does.
        if (where == "background")
            MoveMouse(Client(), {3, 3});
        else if (where == "strip")
            MoveMouse(Client(), {45, 127}); // H ends at y 126, Li starts at y 128
        else
            MoveMouse(Panel(), {3, 3});
        QVERIFY(!Panel()->isVisible());
    }

    void labelsLeaveThePanelAsItIs_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("inPanel");
        QTest::newRow("period I") << "I" << false;
        QTest::newRow("row VIII") << "VIII" << false;
        QTest::newRow("group 3") << "3" << false;
        QTest::newRow("group 18") << "18" << false;
        QTest::newRow("panel label E.N.") << "E.N. :" << true;
        QTest::newRow("panel label (kJ/mol)") << "(kJ/mol)" << true;
    }
    void labelsLeaveThePanelAsItIs()
    {
        QFETCH(QString, label);
        QFETCH(bool, inPanel);
        // Only a table label can be tried with the panel hidden; a label inside the panel is
        // hidden along with it. Table labels are therefore tested twice, once for not showing the
        // panel and once for not hiding it.
        if (!inPanel) {
            QWidget* l = TableLabel(label);
            QVERIFY(l);
            MoveMouse(l); // panel hidden: stays hidden
            QVERIFY(!Panel()->isVisible());
        }
        MoveMouse(Button("Fe"));
        QVERIFY(Panel()->isVisible());
        QWidget* l = inPanel ? PanelChild(label) : TableLabel(label);
        QVERIFY(l);
        MoveMouse(l);
        QVERIFY(Panel()->isVisible());
        // A move with a mouse button held down, which Qt does hand to the
        // label, goes no further either.
        QWindow* window = Windows().mainWindow()->windowHandle();
        // The press, move and release below go to the top-level window, and Qt itself picks the
        // widget under the point. The position must then be in the main window's coordinates, not
        // the label's.
        const QPoint at = l->mapTo(Windows().mainWindow(), QPoint(1, 1));
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + QPoint(1, 1));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(1, 1));
        QVERIFY(Panel()->isVisible());
        // Visibility alone would not do: the panel could have stayed up and changed its element.
        QCOMPARE(Symbol()->text(), QString("Fe"));
    }

    void panelControlsLeaveThePanelAsItIs()
    {
        MoveMouse(Button("Fe"));
        // The casts give the braced list a single element type, without which the loop would not
        // compile. Fe is hovered just once, so each control must leave the panel up for the next,
        // and the failure text names the one that did not.
        for (QWidget* w : {static_cast<QWidget*>(Symbol()),
                           static_cast<QWidget*>(Child<TDBEdit>(Windows().mainWindow(), "Edit_CONFIG__")),
                           static_cast<QWidget*>(Child<QFrame>(Windows().mainWindow(), "RxSplitter1"))}) {
            MoveMouse(w);
            QVERIFY2(Panel()->isVisible(), qPrintable(w->objectName()));
        }
    }

    void buttonGeometry_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QRect>("rect");
        // The main block is a grid with a step of 32 pixels starting at (32, 96). Fe, in column 8
        // and row 4, is at x = 32 + 7 × 32 = 256 and y = 96 + 3 × 32 = 192.
        QTest::newRow("H") << "H" << QRect(32, 96, 30, 30);
        QTest::newRow("He") << "He" << QRect(576, 96, 30, 30);
        QTest::newRow("B") << "B" << QRect(416, 128, 30, 30);
        QTest::newRow("Ca, 29 wide") << "Ca" << QRect(64, 192, 29, 30);
        QTest::newRow("Fe") << "Fe" << QRect(256, 192, 30, 30);
        QTest::newRow("Zr, 29 wide") << "Zr" << QRect(128, 224, 29, 30);
        QTest::newRow("La") << "La" << QRect(96, 256, 30, 30);
        QTest::newRow("Hf") << "Hf" << QRect(128, 256, 30, 30);
        QTest::newRow("Ac") << "Ac" << QRect(96, 288, 30, 30);
        // The two lower rows keep the 32-pixel step but start at (112, 328), half a step to the
        // right of La's column. Lu is 13 places after Ce: 112 + 13 × 32 = 528.
        QTest::newRow("Ce") << "Ce" << QRect(112, 328, 30, 30);
        QTest::newRow("Lu") << "Lu" << QRect(528, 328, 30, 30);
        QTest::newRow("Th") << "Th" << QRect(112, 360, 30, 30);
        QTest::newRow("Lr") << "Lr" << QRect(528, 360, 30, 30);
    }
    void buttonGeometry()
    {
        QFETCH(QString, symbol);
        QFETCH(QRect, rect);
        QPushButton* b = Button(symbol.toLatin1().constData());
        QVERIFY(b);
        QCOMPARE(b->geometry(), rect);
        QCOMPARE(b->text(), symbol);
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    }

    void labelGeometry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("pos");
        QTest::newRow("I") << "I" << QPoint(12, 104);
        QTest::newRow("II") << "II" << QPoint(12, 135);
        QTest::newRow("VII") << "VII" << QPoint(12, 295);
        QTest::newRow("VIII") << "VIII" << QPoint(84, 335);
        QTest::newRow("IX") << "IX" << QPoint(92, 367);
        // A group number stands 24 pixels above the first button of its column: 72 over the row at
        // 96, 104 over the one at 128, 168 over the one at 192.
        QTest::newRow("group 1") << "1" << QPoint(44, 72);
        QTest::newRow("group 2") << "2" << QPoint(76, 104);
        QTest::newRow("group 3") << "3" << QPoint(108, 168);
        QTest::newRow("group 4") << "4" << QPoint(140, 168);
        // From here on the labels listed sit 4 pixels left of the step the first four follow: 140
        // + 32 would be 172, but 168 is expected. The later ones count from 168, as in 168 + 7 ×
        // 32 = 392 for group 12.
        QTest::newRow("group 5") << "5" << QPoint(168, 168);
        QTest::newRow("group 12") << "12" << QPoint(392, 168);
        QTest::newRow("group 13") << "13" << QPoint(424, 104);
        QTest::newRow("group 18") << "18" << QPoint(584, 72);
    }
    void labelGeometry()
    {
        QFETCH(QString, text);
        QFETCH(QPoint, pos);
        QLabel* l = TableLabel(text);
        QVERIFY(l);
        QCOMPARE(l->pos(), pos);
        QCOMPARE(l->height(), 16);
        QVERIFY(l->font().bold());
        // pixelSize() returns -1 for a font sized in points, so this also requires the size to be
        // set in pixels, which keeps it independent of the screen's resolution.
        QCOMPARE(l->font().pixelSize(), 13);
    }

    void layoutAsAWhole()
    {
        QCOMPARE(Client()->size(), QSize(613, 400));
        QCOMPARE(Panel()->geometry(), QRect(112, 16, 289, 149));
        const auto buttons = Client()->findChildren<ElementButton*>();
        QCOMPARE(buttons.size(), 103);
        int tabStops = 0;
        for (ElementButton* b : buttons) {
            // Button() finds its widgets by this rule; a name that broke it would make the other
            // tests work on a null pointer.
            QCOMPARE(b->objectName(), b->text() + "_b");
            QVERIFY2(!b->geometry().intersects(Panel()->geometry()), qPrintable(b->text()));
            QVERIFY2(Client()->rect().contains(b->geometry()), qPrintable(b->text()));
            // Compares every button with every other; the one being examined is skipped because a
            // rectangle always intersects itself.
            for (ElementButton* other : buttons)
                QVERIFY2(b == other || !b->geometry().intersects(other->geometry()), qPrintable(b->text()));
            if (b->focusPolicy() & Qt::TabFocus) ++tabStops;
        }
        // Just one of the 103 buttons takes the Tab key in a new window, and the next check says
        // it is H. The table is thus a single stop in the tab order instead of 103.
        QCOMPARE(tabStops, 1);
        QVERIFY(Button("H")->focusPolicy() & Qt::TabFocus);
        QCOMPARE(Button("H")->palette().color(QPalette::ButtonText), QColor(Qt::red));
        // The panel's last row is 16 + 149 - 1 = 164, so the group numbers at y 168 clear it by
        // only a few pixels.
        for (QLabel* l : Client()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(!l->geometry().intersects(Panel()->geometry()), qPrintable(l->text()));

        // A resizable window whose controls keep their places.
        Windows().mainWindow()->resize(Windows().mainWindow()->width() + 150, Windows().mainWindow()->height() + 100);
        // Lets the resize reach the central widget before it is measured. It must take up the
        // whole change, 613 + 150 = 763 by 400 + 100 = 500, while the button and the panel checked
        // next do not move.
        QCoreApplication::processEvents();
        QCOMPARE(Client()->size(), QSize(763, 500));
        QCOMPARE(Button("Lr")->geometry(), QRect(528, 360, 30, 30));
        QCOMPARE(Panel()->geometry(), QRect(112, 16, 289, 149));
    }

    // A value must read as stored: an edit lower than its text would cut
    // the tail of a decimal comma and show "7,87" as "7.87".
    // The data file gives a gas's density in g/L (its state column says
    // "Gaz"), the others' in g/cm3: the panel writes a gas's value under
    // its own unit, and so does the property sheet, beside the value.
    void densityIsShownWithItsOwnUnit_data()
    {
        // The columns give the panel's text, the unit on the panel's label and the sheet's text.
        // The sheet adds a unit for a gas only, and an element without a value leaves both edits
        // empty, though the panel still shows "(g/cm3)".
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("H, a gas") << "H"
                                  << "0,08"
                                  << "(g/L)"
                                  << "0,08 g/L";
        QTest::newRow("Rn, a gas") << "Rn"
                                   << "9,07"
                                   << "(g/L)"
                                   << "9,07 g/L";
        QTest::newRow("Fe, a solid") << "Fe"
                                     << "7,87"
                                     << "(g/cm3)"
                                     << "7,87";
        QTest::newRow("Br, a liquid") << "Br"
                                      << "3,10"
                                      << "(g/cm3)"
                                      << "3,10";
        QTest::newRow("At, no value") << "At"
                                      << ""
                                      << "(g/cm3)"
                                      << "";
    }
    void densityIsShownWithItsOwnUnit()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, panel);
        QFETCH(QString, unit);
        QFETCH(QString, sheet);
        // The unit that must not be showing. The test first hovers an element that has it, Cu
        // before a gas and Ne otherwise, so the label has to change and cannot be right by chance.
        const QString other = unit == "(g/L)" ? "(g/cm3)" : "(g/L)";
        // From a gas to a solid and back: the unit follows the element.
        MoveMouse(Button(unit == "(g/L)" ? "Cu" : "Ne"));
        QVERIFY(PanelChild(other));
        MoveMouse(Button(symbol.toLatin1().constData()));
        auto* edit = Child<TDBEdit>(Windows().mainWindow(), "Edit_M__VOL");
        QCOMPARE(edit->text(), panel);
        QVERIFY(PanelChild(unit) && PanelChild(unit)->isVisible());
        // PanelChild also finds hidden labels, so the other unit has to be gone from the panel,
        // not just out of sight.
        QVERIFY(!PanelChild(other));
        QCOMPARE(edit->accessibleName(), "m vol " + unit);

        // The script has to be in place before the click, because its step is what checks the
        // sheet and closes it. The count after the click proves that a dialog did open; otherwise
        // the checks inside the step could be missed unnoticed.
        DialogScript script(Windows().propertySheet());
        script.Then([&](QDialog*) {
            QCOMPARE(Windows().propertySheet()->EditOf(0, "_M__VOL")->text(), sheet);
            Windows().propertySheet()->close();
        });
        QTest::mouseClick(Button(symbol.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(script.titles.size(), 1);
    }

    void panelEditsShowTheirWholeText()
    {
        const auto edits = Panel()->findChildren<TDBEdit*>();
        QCOMPARE(edits.size(), 11);
        for (TDBEdit* e : edits) {
            const QMargins m = e->textMargins();
            // The height left for text once the edit's contents margins and text margins are taken
            // off. A font or margin change that makes a line higher than this would clip the text.
            const int room = e->contentsRect().height() - m.top() - m.bottom();
            QVERIFY2(QFontMetrics(e->font()).height() <= room, qPrintable(e->objectName()));
        }
    }

    // The dialogs belong to the window they serve: they stay in front of it
    // and are destroyed with it.
    void dialogsAreOwnedByTheirWindow()
    {
        MainWindow* main = Windows().mainWindow();
        ComparisonWindow* comparison = Windows().comparisonWindow();
        // A QPointer turns null when its widget is deleted, so the test can ask after Destroy()
        // whether each dialog is gone without touching freed memory.
        const QList<QPointer<QWidget>> mainDialogs = {Windows().aboutBox(), Windows().propertySheet(),
                                                      Windows().propertySelector()};
        for (const QPointer<QWidget>& d : mainDialogs) QCOMPARE(d->parentWidget(), static_cast<QWidget*>(main));
        const QPointer<QWidget> chooser = Windows().columnChooser();
        QCOMPARE(chooser->parentWidget(), static_cast<QWidget*>(comparison));
        const QPointer<QWidget> comparisonAlive = comparison;
        // cleanup calls Destroy() again after this test, so a second call with no windows left
        // must do no harm.
        Windows().Destroy();
        for (const QPointer<QWidget>& d : mainDialogs) QVERIFY(d.isNull());
        QVERIFY(chooser.isNull());
        QVERIFY(comparisonAlive.isNull());
        QVERIFY(!Windows().propertySheet() && !Windows().columnChooser() && !Windows().mainWindow());
    }

    // A sheet shows the element it is told, before it is shown and while it
    // is, and keeps it when it is shown or activated again.
    void sheetShowsTheElementItIsTold()
    {
        // A sheet of the test's own, apart from the one in Windows(). Being a local variable with
        // a parent, it is destroyed at the end of the test and detaches itself from the main
        // window, before cleanup deletes that window.
        PropertySheet sheet(Windows().mainWindow()->ElementData(), Windows().mainWindow());
        QCOMPARE(sheet.Element(), 0);
        sheet.ShowElement(26);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // Each tab has its own edit for the symbol, and both must follow the element.
        for (int tab : {0, 1}) QCOMPARE(sheet.EditOf(tab, "_SYMBOLE")->text(), QString("Fe"));
        sheet.ShowElement(80);
        QCOMPARE(sheet.Element(), 80);
        // Takes the activation away, then hides, shows and activates the sheet again: none of
        // these may put back an earlier element or clear the present one.
        Windows().mainWindow()->activateWindow();
        sheet.hide();
        sheet.show();
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        for (int tab : {0, 1}) QCOMPARE(sheet.EditOf(tab, "_SYMBOLE")->text(), QString("Hg"));
    }

    void clickOpensTheSheetOnTheClickedElement()
    {
        DialogScript script(Windows().propertySheet());
        // Carries the scroll position from the first step to the second, both of which hold it by
        // reference. At -1 it matches no position of the bar, so the second step fails if the
        // first never got as far as setting it.
        int scrollKept = -1;
        script.Then([&](QDialog*) {
            QCOMPARE(Windows().propertySheet()->EditOf(0, "_NO_AT")->text(), QString("103"));
            QCOMPARE(Windows().propertySheet()->EditOf(1, "_NO_AT")->text(), QString("103"));
            QCOMPARE(Windows().propertySheet()->EditOf(0, "_SYMBOLE")->text(), QString("Lr"));
            QCOMPARE(Windows().propertySheet()->EditOf(1, "_SYMBOLE")->text(), QString("Lr"));
            // Leave the sheet on "Micro", scrolled down.
            Child<QTabWidget>(Windows().propertySheet(), "PageControl1")->setCurrentIndex(1);
            QApplication::processEvents(); // lays the tab out
            QScrollBar* bar = Child<QScrollArea>(Windows().propertySheet(), "ScrollBox2")->verticalScrollBar();
            // Without room to scroll the position would be 0 both times, and the second step would
            // prove nothing.
            QVERIFY(bar->maximum() > 0);
            bar->setValue(bar->maximum());
            scrollKept = bar->value();
            Windows().propertySheet()->close();
        });
        // Runs at the second opening, after the click on H. The tab and its scroll position must
        // have survived the closing, while the edits on both tabs must have gone from Lr to H.
        script.Then([&](QDialog*) {
            QCOMPARE(Child<QTabWidget>(Windows().propertySheet(), "PageControl1")->currentIndex(), 1);
            QCOMPARE(Child<QScrollArea>(Windows().propertySheet(), "ScrollBox2")->verticalScrollBar()->value(),
                     scrollKept);
            for (int tab : {0, 1}) {
                QCOMPARE(Windows().propertySheet()->EditOf(tab, "_NO_AT")->text(), QString("1"));
                QCOMPARE(Windows().propertySheet()->EditOf(tab, "_SYMBOLE")->text(), QString("H"));
                QCOMPARE(Windows().propertySheet()->EditOf(tab, "_NOM")->text(), QString("Hydrogène"));
            }
            Windows().propertySheet()->close();
        });
        QTest::mouseClick(Button("Lr"), Qt::LeftButton);
        QCOMPARE(Windows().propertySheet()->Element(), 103);
        QTest::mouseClick(Button("H"), Qt::LeftButton);
        QCOMPARE(Windows().propertySheet()->Element(), 1);
        // One title for each dialog opened, so this also proves that both steps ran.
        QCOMPARE(script.titles, QStringList({"Propriétés", "Propriétés"}));
        QCOMPARE(script.unscripted, 0);
        QVERIFY(!Windows().propertySheet()->isVisible());
    }

    void sheetDoesNotFollowHover()
    {
        DialogScript script(Windows().propertySheet());
        script.Then([&](QDialog*) {
            // While the sheet is shown the main window takes no input.
            MoveMouse(Button("Fe"));
            // Still the 0 set by init: neither the click on Ce nor the move over Fe may have
            // counted as a hover.
            QCOMPARE(Windows().sharedChoice().HoverElement, 0);
            QCOMPARE(Windows().propertySheet()->Table().RecNo(), 58);
            Windows().propertySheet()->close();
        });
        QTest::mouseClick(Button("Ce"), Qt::LeftButton);
        QCOMPARE(script.titles.size(), 1);
        // The same move as inside the step, now accepted, which shows that the open sheet was what
        // held it back. The main window goes to record 26 and the sheet stays on 58, so the two
        // tables have separate cursors.
        MoveMouse(Button("Fe"));
        QCOMPARE(Windows().mainWindow()->Table().RecNo(), 26);
        QCOMPARE(Windows().propertySheet()->Table().RecNo(), 58);
        QCOMPARE(Windows().propertySheet()->EditOf(1, "_SYMBOLE")->text(), QString("Ce"));
    }

    void sheetLayout()
    {
        QCOMPARE(Windows().propertySheet()->windowTitle(), QString("Propriétés"));
        QCOMPARE(Child<QTabWidget>(Windows().propertySheet(), "PageControl1")->tabText(0), QString("Macro"));
        QCOMPARE(Child<QTabWidget>(Windows().propertySheet(), "PageControl1")->tabText(1), QString("Micro"));
        QCOMPARE(Windows().propertySheet()->EditOf(0, "_NO_AT")->geometry(), QRect(208, 6, 265, 21));
        // 622 is 6 + 28 × 22, which fits 29 edits placed 22 pixels apart from the first one at y
        // 6.
        QCOMPARE(Windows().propertySheet()->EditOf(0, "_0R__NAOH")->geometry(), QRect(208, 622, 265, 21));
        QCOMPARE(Windows().propertySheet()->EditOf(1, "_2CONFIG__")->geometry(), QRect(216, 372, 265, 21));
        QCOMPARE(Windows().propertySheet()->EditOf(1, "_4D_RIV__O")->geometry(), QRect(216, 567, 265, 21));
        QVERIFY(Windows().propertySheet()->EditOf(0, "_NO_AT")->isReadOnly());
        // LIGNE and COLONNE are shown nowhere; 29 + 27 edits of the file's
        // columns, and the family and the block at the end of "Micro".
        QCOMPARE(Windows().propertySheet()->findChildren<TDBEdit*>().size(), 58);
        // The two added edits carry on the 22-pixel step below the last of the file's columns:
        // 567, 589, 611.
        QCOMPARE(Windows().propertySheet()->EditOf(1, "FAMILLE")->geometry(), QRect(216, 589, 265, 21));
        QCOMPARE(Windows().propertySheet()->EditOf(1, "BLOC")->geometry(), QRect(216, 611, 265, 21));
        // EditOf gives null for a column that has no edit on the tab, which is what these checks
        // rest on.
        QVERIFY(!Windows().propertySheet()->EditOf(0, "LIGNE") && !Windows().propertySheet()->EditOf(1, "LIGNE"));
        QVERIFY(!Windows().propertySheet()->EditOf(0, "COLONNE") && !Windows().propertySheet()->EditOf(1, "COLONNE"));
        // Focus order exceptions: the next tab stop after an edit.
        auto nextStop = [](QWidget* w) {
            // Moves on before it tests, so the starting edit is not returned at once, and passes
            // over widgets that Tab does not reach. The focus chain is a ring, so the search ends
            // as long as one widget in it takes Tab.
            do w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            return w;
        };
        QCOMPARE(nextStop(Windows().propertySheet()->EditOf(0, "_6AB_TER")),
                 Windows().propertySheet()->EditOf(0, "_7DECOUVER"));
        QCOMPARE(nextStop(Windows().propertySheet()->EditOf(0, "_9STRUCTUR")),
                 Windows().propertySheet()->EditOf(0, "_0DURET_"));
        QCOMPARE(nextStop(Windows().propertySheet()->EditOf(0, "_0DURET_")),
                 Windows().propertySheet()->EditOf(0, "_1COULEUR"));
        QCOMPARE(nextStop(Windows().propertySheet()->EditOf(1, "_1ISOTOPES")),
                 Windows().propertySheet()->EditOf(1, "_2CONFIG__"));
        QCOMPARE(nextStop(Windows().propertySheet()->EditOf(1, "_2CONFIG__")),
                 Windows().propertySheet()->EditOf(1, "_3EN"));
        QCOMPARE(nextStop(Windows().propertySheet()->EditOf(1, "_5RI_3_")),
                 Windows().propertySheet()->EditOf(1, "_6NO_TOTAL"));
    }
};

// The include that follows brings in the code moc generates for the class; it is needed here
// because a class with Q_OBJECT is defined in a source file instead of a header.
VANTREL_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
