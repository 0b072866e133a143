// SPDX-License-Identifier: GPL-3.0-or-later
// The French of what users read: every caption of the long-lived windows
// (labels, buttons, menus, titles, tabs, lists), those of the criteria
// dialog and the captions of the chart and comparison properties are free of the misspellings and wrong
// unit symbols they once carried, and the corrected captions are there.
#include "testsupport.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/startup.h"
#include "charts/PropertySelector.h"
#include "compare/ColumnChooser.h"
#include "compare/ComparisonWindow.h"
#include "explore/CriteriaDialog.h"
#include "sheet/PropertySheet.h"
#include "ui/PropertyCatalogue.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

// A caption as it reads: without the "&" that marks its mnemonic.
QString Read(QString caption)
{
    // Only an ampersand with no other right after it is removed: "&Propriétés" becomes
    // "Propriétés", and "A && B" loses the second of the pair and reads "A & B", as on the screen.
    // Left in, a mnemonic inside a word would hide a misspelling from the search.
    return caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// Every text a user can read in `window` and its children.
QStringList TextsOf(QWidget* window)
{
    // The search for children goes down through every level, so a label deep in a nested panel
    // counts too, whether or not it is visible at the time.
    QStringList texts{window->windowTitle()};
    for (const QLabel* l : window->findChildren<QLabel*>()) texts << Read(l->text());
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) texts << Read(b->text());
    for (const QAction* a : window->findChildren<QAction*>()) texts << Read(a->text());
    for (const QTabWidget* t : window->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    for (const QListWidget* list : window->findChildren<QListWidget*>())
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    // A closed box shows one entry; the others are read by index, so none has to be selected
    // first.
    for (const QComboBox* box : window->findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
}

// The windows must exist before the call. The list is built afresh each time, once for each data
// row that asks for it.
QStringList AllTexts()
{
    QStringList texts;
    for (QWidget* w :
         {static_cast<QWidget*>(Windows().mainWindow()), static_cast<QWidget*>(Windows().aboutBox()),
          static_cast<QWidget*>(Windows().propertySheet()), static_cast<QWidget*>(Windows().comparisonWindow()),
          static_cast<QWidget*>(Windows().columnChooser()), static_cast<QWidget*>(Windows().propertySelector())})
        texts << TextsOf(w);
    // This dialog is built here for the reading alone and is never run. It goes away on return,
    // before its parent, and it comes after the loop, so the main window's children do not yet
    // include it.
    TCriteriaDialog criteria(Windows().mainWindow()->ElementData(), Windows().sharedChoice().Selection,
                             Windows().mainWindow());
    texts << TextsOf(&criteria);
    // The catalogue is read directly, so a property's caption is checked even when no widget holds
    // it.
    for (const TProperty* p : PropertiesOf(TPropertyPlace::Chart))
        texts << QString::fromUtf8(p->chartText) << QString::fromUtf8(p->axis);
    for (const TProperty* p : PropertiesOf(TPropertyPlace::Column))
        texts << QString::fromUtf8(p->columnText) << QString::fromUtf8(p->columnTitle);
    return texts;
}

} // namespace

class SpellingTest : public QObject {
    Q_OBJECT

private slots:
    // One set of windows serves all the tests, which only read from it; it is destroyed after the
    // last of them.
    void initTestCase() { CreateApplicationWindows(Windows()); }
    void cleanupTestCase() { Windows().Destroy(); }

    void noMisspelling_data()
    {
        // Each entry is searched as plain text with case and accents counting: "KJ/mol" leaves
        // "kJ/mol" alone, and the dot of "elec." is a real dot.
        QTest::addColumn<QString>("wrong");
        QTest::newRow("Enthaplie") << "Enthaplie";
        QTest::newRow("ebullition") << "d'ebullition";
        QTest::newRow("echelle") << "echelle";
        QTest::newRow("Mhos") << "Mhos";
        QTest::newRow("KJ/mol") << "KJ/mol";
        QTest::newRow("Kg/L") << "Kg/L";
        QTest::newRow("W/(m/K)") << "W/(m/K)";
        QTest::newRow("Proprietes") << "Proprietes";
        QTest::newRow("Proprietés") << "Proprietés";
        QTest::newRow("Proprieté") << "Proprieté";
        QTest::newRow("élements") << "élements";
        QTest::newRow("vapororisation") << "vapororisation";
        QTest::newRow("electronique") << "electronique";
        // Cut before the ending, so it is found whether the last letter carries its accent or not.
        QTest::newRow("Electronegativité") << "Electronegativ";
        QTest::newRow("Numero") << "Numero";
        QTest::newRow("Annee") << "Annee";
        QTest::newRow("Caracteristiques") << "Caracteristiques";
        QTest::newRow("Decouverte") << "Decouverte";
        QTest::newRow("elec.") << "elec.";
        QTest::newRow("1ere") << "1ere";
        QTest::newRow("2eme") << "2eme";
    }
    void noMisspelling()
    {
        QFETCH(QString, wrong);
        // All the captions at fault are gathered before the check, so one failure names them
        // together.
        QStringList found;
        for (const QString& text : AllTexts())
            if (text.contains(wrong)) found << text;
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(" | "))));
    }

    void correctedCaptionsShown_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("sheet title") << "Propriétés";
        QTest::newRow("boiling point") << "Point d'ébullition (K)";
        QTest::newRow("atomisation") << "Enthalpie d'Atomisation (kJ/mol)";
        QTest::newRow("hardness") << "Dureté (échelle de Mohs)";
        QTest::newRow("panel unit") << "(kJ/mol)";
        QTest::newRow("thermal conductivity") << "Conductivité Thermique (W/(m·K))";
        QTest::newRow("vaporisation") << "Enthalpie de vaporisation";
    }
    void correctedCaptionsShown()
    {
        QFETCH(QString, caption);
        // Here a whole text must be equal, not just hold the caption: "Enthalpie d'Atomisation
        // (kJ/mol)" does not satisfy the "(kJ/mol)" row, which needs a text of its own.
        QVERIFY2(AllTexts().contains(caption), qPrintable(caption));
    }

    void aboutBoxProductName()
    {
        const auto* name = Windows().aboutBox()->findChild<QLabel*>(QStringLiteral("ProductName"));
        // A failed check leaves the test at once, so the label is not used when the search returns
        // null.
        QVERIFY(name);
        QVERIFY(name->text().contains(QStringLiteral("Tableau périodique des éléments")));
        QVERIFY(name->text().contains(QStringLiteral("Propriétés des corps simples")));
    }
};

VANTREL_TEST_MAIN(SpellingTest)
#include "tst_spelling.moc"
