// SPDX-License-Identifier: GPL-3.0-or-later
// The molar-mass calculator as a user drives it from "Outils": typing a
// formula shows its mass and table (the masses of the data file, summed by
// hand here), a faulty one its message with Enter putting the cursor on the
// fault, and "Copier" puts the result on the clipboard.
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/MolarMassDialog.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

TMolarMassDialog* OpenCalculator()
{
    MainWindow* main = Windows().mainWindow();
    Child<QAction>(main, "MasseMolaire1")->trigger();
    return main->findChild<TMolarMassDialog*>();
}

QStringList RowTexts(const QTableWidget* table, int row)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return cells;
}

} // namespace

class MolarMassTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { CreateApplicationWindows(Windows()); }
    void cleanupTestCase()
    {
        Windows().Destroy();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
    }

    // Typing updates the mass and the table at each key; the data file
    // gives Cu 63,55, S 32,06, O 16,00, H 1,01.
    void typedFormulaShowsItsMass()
    {
        TMolarMassDialog* dialog = OpenCalculator();
        QVERIFY(dialog && dialog->isVisible());
        auto* field = Child<QLineEdit>(dialog, "FormulaField");
        auto* mass = Child<QLabel>(dialog, "MolarMassValue");
        auto* table = Child<QTableWidget>(dialog, "ElementsTable");
        field->clear();

        QTest::keyClicks(field, QStringLiteral("H2O"));
        QCOMPARE(mass->text(), QStringLiteral("Masse molaire : 18,02 g/mol")); // 2 x 1,01 + 16,00
        QTest::keyClicks(field, QStringLiteral("·"));
        QVERIFY(!Child<QLabel>(dialog, "FormulaMessage")->text().isEmpty());
        QCOMPARE(mass->text(), QStringLiteral("Masse molaire : —"));
        QCOMPARE(table->rowCount(), 0);

        field->clear();
        QTest::keyClicks(field, QStringLiteral("CuSO4·5H2O"));
        QCOMPARE(field->text(), QStringLiteral("CuSO4·5H2O"));
        // 63,55 + 32,06 + 9 x 16,00 + 10 x 1,01 = 249,71
        QCOMPARE(mass->text(), QStringLiteral("Masse molaire : 249,71 g/mol"));
        QCOMPARE(Child<QLabel>(dialog, "FormulaMessage")->text(), QString());
        QCOMPARE(table->rowCount(), 5);
        QCOMPARE(RowTexts(table, 0), QStringList({"Cu", "Cuivre", "1", "63,55", "25,45"}));
        QCOMPARE(RowTexts(table, 1), QStringList({"S", "Soufre", "1", "32,06", "12,84"}));
        QCOMPARE(RowTexts(table, 2), QStringList({"O", "Oxygène", "9", "144,00", "57,67"}));
        QCOMPARE(RowTexts(table, 3), QStringList({"H", "Hydrogène", "10", "10,10", "4,04"}));
        QCOMPARE(RowTexts(table, 4), QStringList({"Total", "", "21", "249,71", "100,00"}));

        // A charge is read and left out, with a note.
        field->clear();
        QTest::keyClicks(field, QStringLiteral("SO4^2-"));
        QCOMPARE(mass->text(), QStringLiteral("Masse molaire : 96,06 g/mol"));
        QVERIFY(Child<QLabel>(dialog, "FormulaMessage")->text().startsWith(QStringLiteral("charge ignorée")));
        dialog->close();
    }

    // A fault is named under the field, the text stays as typed, and Enter
    // puts the cursor on the fault.
    void faultIsNamedAndEnterGoesToIt_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("cursor");
        QTest::newRow("unknown symbol") << "H2Xx"
                                        << "symbole inconnu « Xx » (position 3)" << 2;
        QTest::newRow("never closed") << "Ca3(PO4"
                                      << "parenthèse ouverte en position 4 et jamais fermée" << 3;
        QTest::newRow("empty") << ""
                               << "formule vide" << 0;
        QTest::newRow("case") << "Co2cl"
                              << "symbole inconnu « cl » (position 4) : un symbole commence par une majuscule" << 3;
    }
    void faultIsNamedAndEnterGoesToIt()
    {
        QFETCH(QString, formula);
        QFETCH(QString, message);
        QFETCH(int, cursor);
        TMolarMassDialog* dialog = OpenCalculator();
        QVERIFY(dialog && dialog->isVisible());
        auto* field = Child<QLineEdit>(dialog, "FormulaField");
        field->setText(QStringLiteral("N"));
        field->clear();
        QTest::keyClicks(field, formula);
        QCOMPARE(Child<QLabel>(dialog, "FormulaMessage")->text(), message);
        QCOMPARE(field->text(), formula);
        QCOMPARE(field->cursorPosition(), formula.size());
        QVERIFY(!Child<QPushButton>(dialog, "CopyButton")->isEnabled());
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->cursorPosition(), cursor);
        QCOMPARE(field->text(), formula);
        QVERIFY(dialog->isVisible());
        dialog->close();
    }

    // "Copier": the formula, the mass and the table, tab-separated. The
    // data file gives Ca 40,08, P 30,97, O 16,00: 310,18 g/mol.
    void copyPutsTheResultOnTheClipboard()
    {
        TMolarMassDialog* dialog = OpenCalculator();
        QVERIFY(dialog && dialog->isVisible());
        auto* field = Child<QLineEdit>(dialog, "FormulaField");
        field->clear();
        QTest::keyClicks(field, QStringLiteral("Ca3(PO4)2"));
        QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
        QTest::mouseClick(Child<QPushButton>(dialog, "CopyButton"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Formule\tCa3(PO4)2\n"
                                "Masse molaire (g/mol)\t310,18\n"
                                "Symbole\tÉlément\tNombre\tMasse (g/mol)\t% en masse\n"
                                "Ca\tCalcium\t3\t120,24\t38,76\n"
                                "P\tPhosphore\t2\t61,94\t19,97\n"
                                "O\tOxygène\t8\t128,00\t41,27\n"
                                "Total\t\t13\t310,18\t100,00\n"));
        // Alt+C copies too.
        QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
        field->setText(QStringLiteral("H2O"));
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Formule\tH2O\n")));
        dialog->close();
    }
};

VANTREL_TEST_MAIN(MolarMassTest)
#include "tst_molarmass.moc"
