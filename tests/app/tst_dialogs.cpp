// SPDX-License-Identifier: GPL-3.0-or-later
// The property selector behind the chart commands, the about box, and the
// start and end of the application.
#include "testsupport.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/MolarMassDialog.h"
#include "app/startup.h"
#include "charts/PropertySelector.h"
#include "compare/ColumnChooser.h"
#include "compare/ComparisonWindow.h"
#include "explore/CriteriaDialog.h"
#include "explore/DiscoveryView.h"
#include "explore/HeatMap.h"
#include "explore/TemperatureView.h"
#include "sheet/PropertySheet.h"
#include "ui/ElementData.h"
#include "ui/FirstPaint.h"
#include "ui/Settings.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

QListWidget* List()
{
    return Child<QListWidget>(Windows().propertySelector(), "ListBox2");
}
QPushButton* SelectorOk()
{
    return Child<QPushButton>(Windows().propertySelector(), "Button2");
}
TStaticText* ContactLink()
{
    return Child<TStaticText>(Windows().aboutBox(), "statictext1");
}

void ClickEntry(int row)
{
    QListWidgetItem* item = List()->item(row);
    List()->scrollToItem(item);
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(item).center());
}

// A double-click as the windowing system delivers it: press, release,
// press (seen as the double-click), release.
void DoubleClickEntry(int row)
{
    QListWidgetItem* item = List()->item(row);
    List()->scrollToItem(item);
    const QPoint pos = List()->viewport()->mapTo(Windows().propertySelector(), List()->visualItemRect(item).center());
    QTest::mouseDClick(Windows().propertySelector()->windowHandle(), Qt::LeftButton, {}, pos);
}

void ClickOK()
{
    QTest::mouseClick(SelectorOk(), Qt::LeftButton);
}

} // namespace

class MailCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// The letter a caption's single "&" marks, lower-cased; a null character
// when it marks none ("&&" is an ampersand).
QChar Mnemonic(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

// Checks that each of `captions` marks a letter, and no two different
// captions the same one (the same control repeated on each row of a list,
// such as "Retirer", shares its letter: the key goes from one to the next);
// `where` names the menu or the window in the failure.
void CheckMnemonics(const QStringList& captions, const QString& where)
{
    QMap<QChar, QString> taken;
    for (const QString& caption : captions) {
        const QChar letter = Mnemonic(caption);
        QVERIFY2(!letter.isNull(), qPrintable(where + QStringLiteral(": no mnemonic in « %1 »").arg(caption)));
        QVERIFY2(!taken.contains(letter) || taken.value(letter) == caption,
                 qPrintable(where + QStringLiteral(": « %1 » and « %2 » share « %3 »")
                                        .arg(taken.value(letter), caption, QString(letter))));
        taken.insert(letter, caption);
    }
}

QStringList ActionCaptions(const QList<QAction*>& actions)
{
    QStringList captions;
    for (const QAction* a : actions)
        if (!a->isSeparator() && a->isVisible()) captions << a->text();
    return captions;
}

// The captions of the buttons and check boxes of `window`, and of the
// labels that lead to a field, that a key can reach.
QStringList ButtonCaptions(const QWidget* window)
{
    QStringList captions;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window) && !b->text().isEmpty() && !b->inherits("ElementButton")) captions << b->text();
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && l->isVisibleTo(window)) captions << l->text();
    return captions;
}

class DialogsTest : public QObject {
    Q_OBJECT
    QTimer chartCloser_;

private slots:
    void init()
    {
        Messages().clear();
        Windows().sharedChoice().Axes.Clear();
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));
        // The chart window that a confirmed choice opens is closed at once:
        // these tests are about the selector.
        chartCloser_.callOnTimeout(this, [] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && (w->objectName() == "Form5" || w->objectName() == "Form6")) w->close();
        });
        chartCloser_.start(10);
    }
    void cleanup()
    {
        chartCloser_.stop();
        chartCloser_.disconnect();
        Windows().Destroy();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
    }

    // The menus and the windows are reached from the keyboard: every title
    // of the menu bar and every item of its menus marks a letter, distinct in
    // its menu, as every button of each dialog does in its dialog; the
    // captions read as before, without the "&".
    void mnemonicsAreDistinctInEachMenuAndWindow()
    {
        MainWindow* w = Windows().mainWindow();
        const QList<QAction*> titles = w->menuBar()->actions();
        CheckMnemonics(ActionCaptions(titles), QStringLiteral("barre de menus"));
        QStringList read;
        for (const QAction* a : titles) read << QString(a->text()).remove(QLatin1Char('&'));
        QCOMPARE(read, QStringList({"Graphiques", "Ensembles", "Affichage", "Outils", "About", "Exit"}));
        for (const QAction* a : titles)
            if (a->menu()) CheckMnemonics(ActionCaptions(a->menu()->actions()), a->text());

        // The dialogs, each with what it shows first.
        std::unique_ptr<QDialog> chooser(CreateHeatPropertyChooser(w));
        TCriteriaDialog criteria(w->ElementData(), Windows().sharedChoice().Selection, w);
        w->EtatTemperature1Click();
        QWidget* temperature = w->TemperatureView();
        temperature->close();
        w->ChronologieDecouvertes1Click();
        QWidget* discovery = w->DiscoveryView();
        discovery->close();
        Child<QAction>(w, "MasseMolaire1")->trigger();
        auto* molar = w->findChild<TMolarMassDialog*>();
        QVERIFY(molar);
        molar->close();
        const QList<QWidget*> windows{Windows().aboutBox(),
                                      Windows().propertySelector(),
                                      Windows().columnChooser(),
                                      Windows().comparisonWindow(),
                                      chooser.get(),
                                      &criteria,
                                      temperature,
                                      discovery,
                                      molar};
        for (QWidget* window : windows) {
            QVERIFY(window);
            const QStringList captions = ButtonCaptions(window);
            QVERIFY2(!captions.isEmpty(), qPrintable(window->objectName()));
            CheckMnemonics(captions, window->objectName());
        }
    }

    void okTwiceRightAfterStartChartsTheAtomicNumberAgainstItself()
    {
        DialogScript script(Windows().propertySelector());
        script.Then([](QDialog*) { ClickOK(); }).Then([](QDialog*) { ClickOK(); });
        Child<QAction>(Windows().mainWindow(), "GraphXY1")->trigger();
        QCOMPARE(script.titles, QStringList({"Abscisse", "Ordonnée"}));
        QCOMPARE(Windows().sharedChoice().Axes.XCaption, QString("N° At"));
        QCOMPARE(Windows().sharedChoice().Axes.XField, std::string("_NO_AT"));
        QCOMPARE(Windows().sharedChoice().Axes.YCaption, QString("N° At"));
        QCOMPARE(Windows().sharedChoice().Axes.YField, std::string("_NO_AT"));
    }

    void firstSelectorClosedShowsNoSecond()
    {
        Windows().sharedChoice().Axes.XCaption = Windows().sharedChoice().Axes.YCaption = QStringLiteral("old");
        Windows().sharedChoice().Axes.XField = Windows().sharedChoice().Axes.YField = "old";
        DialogScript script(Windows().propertySelector());
        script.Then([](QDialog* d) {
            ClickEntry(4); // a highlight alone confirms nothing
            d->close();
        });
        Child<QAction>(Windows().mainWindow(), "GraphXY1")->trigger();
        QCOMPARE(script.titles, QStringList({"Abscisse"}));
        QCOMPARE(script.unscripted, 0);
        QVERIFY(Windows().sharedChoice().Axes.XField.empty() && Windows().sharedChoice().Axes.XCaption.isEmpty() &&
                Windows().sharedChoice().Axes.YField.empty() && Windows().sharedChoice().Axes.YCaption.isEmpty());
    }

    void secondSelectorClosedKeepsTheXChoice()
    {
        DialogScript script(Windows().propertySelector());
        script
            .Then([](QDialog*) {
                ClickEntry(3);
                ClickOK();
            })
            .Then([](QDialog* d) {
                ClickEntry(5);
                d->reject();
            });
        Child<QAction>(Windows().mainWindow(), "GraphXY1")->trigger();
        QCOMPARE(script.titles.size(), 2);
        QCOMPARE(Windows().sharedChoice().Axes.XCaption, QString("T fus (K)"));
        QCOMPARE(Windows().sharedChoice().Axes.XField, std::string("_TF"));
        QVERIFY(Windows().sharedChoice().Axes.YField.empty() && Windows().sharedChoice().Axes.YCaption.isEmpty());
    }

    // The keyboard alone: each showing starts with the focus in the list,
    // the arrow keys move the highlight and Enter confirms it, in both steps
    // of "Graph XY" and in "Graph L/C"; a highlight alone confirms nothing.
    void keyboardStartsInTheListAndEnterConfirms()
    {
        // Keys go where the user's keyboard goes: to the focused control.
        auto press = [](QDialog*, Qt::Key key) {
            // The keyboard's focus: the dialog's focused control once the
            // dialog is the active window.
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(List()));
            QTest::keyClick(QApplication::focusWidget(), key);
        };
        DialogScript script(Windows().propertySelector());
        script
            .Then([&](QDialog* d) {
                ClickEntry(10);
                press(d, Qt::Key_Down); // entry 12
                QCOMPARE(Windows().propertySelector()->Pick().field, std::string("_6AB_TER"));
                QVERIFY(d->isVisible());
                // Enter on "OK" confirms too, and leaves the focus there:
                // the next showing starts in the list all the same.
                SelectorOk()->setFocus();
                QTest::keyClick(SelectorOk(), Qt::Key_Return);
            })
            .Then([&](QDialog* d) {
                QCOMPARE(List()->currentRow(), 11);
                press(d, Qt::Key_Up);    // entry 11
                press(d, Qt::Key_Enter); // the keypad's Enter
            })
            .Then([&](QDialog* d) {
                press(d, Qt::Key_Down); // entry 12 again
                press(d, Qt::Key_Return);
            });
        Child<QAction>(Windows().mainWindow(), "GraphXY1")->trigger();
        QCOMPARE(script.titles, QStringList({"Abscisse", "Ordonnée"}));
        QCOMPARE(Windows().sharedChoice().Axes.XField, std::string("_6AB_TER"));
        QCOMPARE(Windows().sharedChoice().Axes.YField, std::string("_5AB_COSM"));
        QCOMPARE(Windows().sharedChoice().Axes.YCaption, QString("Ab. cosm. (log)"));
        Child<QAction>(Windows().mainWindow(), "GraphLC1")->trigger();
        QCOMPARE(script.titles.size(), 3);
        QCOMPARE(Windows().sharedChoice().Axes.XCaption, QString("Ab. terr. (log)"));
    }

    // The heat map's chooser: the focus starts in its list at every showing
    // and Enter confirms the highlighted property.
    void heatChooserStartsInTheListAndEnterConfirms()
    {
        QDialog* chooser = Windows().mainWindow()->HeatChooser();
        auto* list = Child<QListWidget>(chooser, "HeatChooserList");
        DialogScript script(chooser);
        auto step = [list](QDialog* d) {
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            // Left on a button, as after a click on it.
            for (QPushButton* b : d->findChildren<QPushButton*>()) b->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        };
        script.Then(step).Then([list](QDialog*) {
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QAction* heat = Child<QAction>(Windows().mainWindow(), "CouleursPropriete1");
        heat->trigger();
        QCOMPARE(Windows().mainWindow()->HeatProperty(), -1);
        heat->trigger();
        QCOMPARE(script.titles.size(), 2);
        QCOMPARE(Windows().mainWindow()->HeatProperty(), 2);
        Child<QAction>(Windows().mainWindow(), "CouleursNormales1")->trigger(); // not left for the next start
    }

    void lcAfterXyKeepsTheYPairAndTheHighlight()
    {
        DialogScript script(Windows().propertySelector());
        script
            .Then([](QDialog*) {
                ClickEntry(12);
                ClickOK();
            }) // "Dureté"
            .Then([](QDialog*) {
                // The ordinate step opens on the abscissa's entry.
                QCOMPARE(List()->currentRow(), 12);
                DoubleClickEntry(26); // "RI (ion3+)(pm)"
            })
            .Then([](QDialog*) {
                QCOMPARE(List()->currentRow(), 26);
                DoubleClickEntry(17); // "E.N."
            });
        Child<QAction>(Windows().mainWindow(), "GraphXY1")->trigger();
        QCOMPARE(Windows().sharedChoice().Axes.XCaption, QString("Dureté"));
        QCOMPARE(Windows().sharedChoice().Axes.XField, std::string("_0DURET_"));
        QCOMPARE(Windows().sharedChoice().Axes.YCaption, QString("RI (ion3+)(pm)"));
        QCOMPARE(Windows().sharedChoice().Axes.YField, std::string("_5RI_3_"));
        Child<QAction>(Windows().mainWindow(), "GraphLC1")->trigger();
        QCOMPARE(script.titles, QStringList({"Abscisse", "Ordonnée", "Propriété"}));
        QCOMPARE(Windows().sharedChoice().Axes.XCaption, QString("E.N."));
        QCOMPARE(Windows().sharedChoice().Axes.XField, std::string("_3EN"));
        QCOMPARE(Windows().sharedChoice().Axes.YCaption, QString("RI (ion3+)(pm)"));
        QCOMPARE(Windows().sharedChoice().Axes.YField, std::string("_5RI_3_"));
    }

    void selectorLayout()
    {
        QCOMPARE(List()->count(), 27);
        QCOMPARE(List()->item(3)->text(), QString("Point de  fusion"));
        QCOMPARE(List()->item(1)->text(), QString("Masse Atomique "));
        QCOMPARE(List()->currentRow(), -1);
        QCOMPARE(List()->selectedItems().size(), 0);
        QCOMPARE(SelectorOk()->geometry(), QRect(64, 8, 75, 25));
        QCOMPARE(Child<QWidget>(Windows().propertySelector(), "Panel2")->height(), 41);
        QCOMPARE(List()->geometry().bottom() + 1, Child<QWidget>(Windows().propertySelector(), "Panel2")->y());
        QVERIFY(SelectorOk()->isDefault()); // Enter confirms
        QCOMPARE(List()->visualItemRect(List()->item(0)).height(), 13);
    }

    void aboutLinkOpensMailto()
    {
        MailCatcher catcher;
        QDesktopServices::setUrlHandler("mailto", &catcher, "open");
        DialogScript script(Windows().aboutBox());
        script.Then([&](QDialog* d) {
            QTest::mouseClick(ContactLink(), Qt::LeftButton);
            QTest::mouseClick(ContactLink(), Qt::LeftButton);
            QVERIFY(d->isVisible());
            // A click elsewhere in the box opens nothing.
            QTest::mouseClick(Child<QLabel>(Windows().aboutBox(), "ProductName"), Qt::LeftButton);
            d->close();
        });
        Child<QAction>(Windows().mainWindow(), "About")->trigger();
        QDesktopServices::unsetUrlHandler("mailto");
        const QUrl expected("mailto:" + ContactLink()->text());
        QCOMPARE(catcher.urls, QList<QUrl>({expected, expected}));
        QCOMPARE(expected.path(), AboutBox::ContactAddress());
    }

    void aboutTooltipOnlyOverTheLink()
    {
        DialogScript script(Windows().aboutBox());
        QStringList elsewhere;
        QString overLink;
        script.Then([&](QDialog* d) {
            auto tipAt = [](QWidget* w) {
                QHelpEvent help(QEvent::ToolTip, w->rect().center(), w->mapToGlobal(w->rect().center()));
                QApplication::sendEvent(w, &help);
                return QToolTip::isVisible() ? QToolTip::text() : QString();
            };
            QVERIFY(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
            // The other texts first: no tip may show there.
            for (QLabel* l : Child<TBevelPanel>(Windows().aboutBox(), "Panel1")->findChildren<QLabel*>())
                if (l != ContactLink()) elsewhere << tipAt(l);
            elsewhere << tipAt(Child<TBevelPanel>(Windows().aboutBox(), "Panel1"))
                      << tipAt(Child<QPushButton>(Windows().aboutBox(), "OKButton")) << tipAt(Windows().aboutBox());
            overLink = tipAt(ContactLink());
            d->close();
        });
        Child<QAction>(Windows().mainWindow(), "About")->trigger();
        QCOMPARE(elsewhere.size(), 6);
        for (const QString& tip : elsewhere) QCOMPARE(tip, QString());
        QCOMPARE(overLink, QString("Cliquez pour m'envoyer un message"));
    }

    void aboutEnterPressesOK()
    {
        DialogScript script(Windows().aboutBox());
        script.Then([](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); });
        Child<QAction>(Windows().mainWindow(), "About")->trigger();
        QCOMPARE(script.titles, QStringList({"About"}));
        QCOMPARE(script.unscripted, 0);
        QCOMPARE(Windows().aboutBox()->result(), int(QDialog::Accepted));
        QCOMPARE(Windows().aboutBox()->size(), QSize(353, 212));
        QCOMPARE(ContactLink()->geometry(), QRect(96, 136, 134, 17));
        QCOMPARE(Child<QPushButton>(Windows().aboutBox(), "OKButton")->geometry(), QRect(135, 180, 75, 25));
    }

    void qtSpeaksFrench()
    {
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Annuler"));
        QCOMPARE(QCoreApplication::applicationName(), QString("vantrel"));
    }

    void ensemblesShowsTheSameWindowAgain()
    {
        Child<QAction>(Windows().mainWindow(), "Ensemble1")->trigger();
        QVERIFY(Windows().comparisonWindow()->isVisible());
        QCOMPARE(Windows().comparisonWindow()->windowTitle(), QString("Ensembles"));
        QWidget* first = Windows().comparisonWindow();
        Windows().comparisonWindow()->close();
        QVERIFY(!Windows().comparisonWindow()->isVisible());
        Child<QAction>(Windows().mainWindow(), "Ensemble1")->trigger();
        QCOMPARE(static_cast<QWidget*>(Windows().comparisonWindow()), first);
        QVERIFY(Windows().comparisonWindow()->isVisible());
    }
};

// Start and end of the application, through the same routine as main().
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void endsAndDestroysEveryWindow_data()
    {
        QTest::addColumn<bool>("viaExit");
        QTest::newRow("Exit") << true;
        QTest::newRow("closing the main window") << false;
    }
    void endsAndDestroysEveryWindow()
    {
        QFETCH(bool, viaExit);
        Messages().clear();
        QList<QPointer<QWidget>> windows;
        QStringList visibleAtStart;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible()) visibleAtStart << w->objectName();
            // The other windows may not all be built yet: the command
            // builds what it needs.
            Child<QAction>(Windows().mainWindow(), "Ensemble1")->trigger();
            QTimer::singleShot(0, [&] {
                windows = {Windows().mainWindow(),       Windows().aboutBox(),      Windows().propertySheet(),
                           Windows().comparisonWindow(), Windows().columnChooser(), Windows().propertySelector()};
                QVERIFY(Windows().comparisonWindow()->isVisible());
                if (viaExit)
                    Child<QAction>(Windows().mainWindow(), "exit")->trigger();
                else
                    Windows().mainWindow()->close();
            });
        });
        QCOMPARE(RunApplication(Windows()), 0);
        QCOMPARE(visibleAtStart, QStringList({"Form1"}));
        QCOMPARE(windows.size(), 6);
        for (const auto& w : windows) QVERIFY(w.isNull());
        QVERIFY(!Windows().mainWindow() && !Windows().aboutBox() && !Windows().propertySheet() &&
                !Windows().comparisonWindow() && !Windows().columnChooser() && !Windows().propertySelector());
        QVERIFY(Messages().isEmpty());
    }

    // A heat map left on last time is in the first frame: the data it needs
    // is read before the window is drawn, and its colours are there.
    void heatMapLeftOnIsInTheFirstFrame()
    {
        Windows().Destroy();
        Messages().clear();
        QVERIFY(settings::SetHeatProperty(9));
        bool read = false, legendShown = false;
        QTimer::singleShot(0, [&] {
            MainWindow* main = Windows().mainWindow();
            read = main->HasElementData();
            legendShown = Child<THeatMap>(main, "HeatLegend")->isVisible();
            main->close();
        });
        QCOMPARE(RunApplication(Windows()), 0);
        settings::SetHeatProperty(-1);
        QVERIFY(read);
        QVERIFY(legendShown);
        QVERIFY(Messages().isEmpty());
    }

    void otherWindowsAreBuiltOnceTheMainWindowIsDrawn()
    {
        // No command is given: the windows come by themselves, hidden.
        Messages().clear();
        QList<QPointer<QWidget>> windows;
        QTimer poll;
        poll.callOnTimeout([&] {
            if (Windows().propertySelector() && Windows().mainWindow()->findChild<QDialog*>("HeatChooser")) {
                poll.stop();
                windows = {Windows().mainWindow()->findChild<QWidget*>("Panel1"),
                           Windows().aboutBox(),
                           Windows().propertySheet(),
                           Windows().comparisonWindow(),
                           Windows().columnChooser(),
                           Windows().propertySelector(),
                           Windows().mainWindow()->HeatChooser()};
                for (QWidget* w : windows) QVERIFY(w && !w->isVisible());
                Child<QAction>(Windows().mainWindow(), "exit")->trigger();
            }
        });
        poll.start(1);
        // Ends itself if the windows never come.
        QTimer::singleShot(20000, [] { QCoreApplication::exit(3); });
        QCOMPARE(RunApplication(Windows()), 0);
        QCOMPARE(windows.size(), 7);
        QVERIFY(Messages().isEmpty());
    }

    // The summary panel is not part of the first frame: a hover before the
    // windows built when idle builds it, beneath the table's controls, and
    // shows the element.
    void summaryPanelComesWithTheFirstHover()
    {
        Messages().clear();
        CreateMainWindow(Windows());
        MainWindow* main = Windows().mainWindow();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(!main->findChild<QWidget*>("Panel1"));
        main->ElementMouseMove(26);
        auto* panel = Child<QWidget>(main, "Panel1");
        QVERIFY(panel->isVisible());
        QCOMPARE(Child<QLineEdit>(main, "Edit_SYMBOLE")->text(), QString("Fe"));
        QCOMPARE(Child<QLineEdit>(main, "Edit_NO_AT")->text(), QString("26"));
        const QObjectList& stack = panel->parentWidget()->children();
        QVERIFY(stack.indexOf(panel) < stack.indexOf(Child<QWidget>(main, "H_b")));
        main->FormMouseMove();
        QVERIFY(!panel->isVisible());
        Windows().Destroy();
        QVERIFY(Messages().isEmpty());
    }

    // Nor is the typed search: the first key press builds it and is taken
    // as typed, with the buttons' spoken names; the windows built when idle
    // find it there and leave it as it is.
    void elementSearchComesWithTheFirstKey()
    {
        Messages().clear();
        CreateMainWindow(Windows());
        MainWindow* main = Windows().mainWindow();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(!main->findChild<QWidget*>("ElementSearch"));
        QTest::keyClicks(main, "Fe");
        auto* search = Child<QLineEdit>(main, "ElementSearch");
        QVERIFY(search->isVisible());
        QCOMPARE(search->text(), QString("Fe"));
        QVERIFY(Child<QWidget>(main, "Fe_b")->hasFocus());
        QCOMPARE(Child<QWidget>(main, "Fe_b")->accessibleName(), QString("Fer, numéro 26"));
        Windows().CreateOtherWindows();
        QCOMPARE(Child<QLineEdit>(main, "ElementSearch"), search);
        QCOMPARE(search->text(), QString("Fe"));
        Windows().Destroy();
        QVERIFY(Messages().isEmpty());
    }

    // Each command that shows one of the other windows builds them when the
    // main window is there alone: a click before they are built works.
    void commandsBuildTheWindowsTheyNeed_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("shown");
        QTest::newRow("element button") << "Fe_b"
                                        << "Form2";
        QTest::newRow("Graph XY") << "GraphXY1"
                                  << "Formgr";
        QTest::newRow("Graph L/C") << "GraphLC1"
                                   << "Formgr";
        QTest::newRow("Ensembles") << "Ensemble1"
                                   << "Form3";
        QTest::newRow("About") << "About"
                               << "AboutBox";
    }
    void commandsBuildTheWindowsTheyNeed()
    {
        QFETCH(QString, command);
        QFETCH(QString, shown);
        Messages().clear();
        CreateMainWindow(Windows());
        Windows().mainWindow()->show();
        QVERIFY(!Windows().aboutBox() && !Windows().propertySheet() && !Windows().comparisonWindow() &&
                !Windows().columnChooser() && !Windows().propertySelector());
        QString seen;
        QTimer closer;
        closer.callOnTimeout([&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w && Windows().comparisonWindow() && Windows().comparisonWindow()->isVisible())
                w = Windows().comparisonWindow();
            if (!w) return;
            seen = w->objectName();
            w->close();
        });
        closer.start(5);
        if (auto* button = Windows().mainWindow()->findChild<QPushButton*>(command))
            button->click();
        else
            Windows().mainWindow()->findChild<QAction*>(command)->trigger();
        QTRY_VERIFY(!seen.isEmpty());
        closer.stop();
        QCOMPARE(seen, shown);
        QVERIFY(Windows().aboutBox() && Windows().propertySheet() && Windows().comparisonWindow() &&
                Windows().columnChooser() && Windows().propertySelector());
        Windows().Destroy();
        QVERIFY(Messages().isEmpty());
    }

    // The work after the first paint: after it, once; or, for a window
    // that is not drawn, some time later all the same; never for a window
    // destroyed before.
    void afterFirstPaintRunsOnceAfterTheWindowIsDrawn()
    {
        struct Painted : QWidget {
            int paints = 0;
            void paintEvent(QPaintEvent*) override { ++paints; }
        };
        QWidget window;
        window.resize(120, 80);
        auto* cover = new Painted; // covers the whole window
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(cover);
        int runs = 0, paintsBefore = -1;
        AfterFirstPaint(&window, [&] {
            ++runs;
            paintsBefore = cover->paints;
        });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
        window.show();
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintsBefore >= 1);
        // A second run would be posted by this paint.
        cover->repaint();
        QVERIFY(WaitForPostedEvents());
        QCOMPARE(runs, 1);
    }
    void afterFirstPaintComesForAWindowNeverDrawnButNotForADestroyedOne()
    {
        int hiddenRuns = 0, destroyedRuns = 0;
        QWidget hidden;
        AfterFirstPaint(&hidden, [&] { ++hiddenRuns; });
        {
            QWidget destroyed;
            AfterFirstPaint(&destroyed, [&] { ++destroyedRuns; });
        }
        QTRY_COMPARE_WITH_TIMEOUT(hiddenRuns, 1, 10000);
        QCOMPARE(destroyedRuns, 0);
    }

    // A window drawn out of sight before its first showing stays hidden,
    // and once shown it looks as one that was not.
    void preparedWindowsShowAsTheOthers()
    {
        const TElementData data = TElementData::StoredCopy();
        auto check = [](QWidget& prepared, QWidget& plain) {
            PrepareFirstShow(&prepared);
            QVERIFY2(!prepared.isVisible(), qPrintable(prepared.objectName()));
            // Each shown alone, as the active window.
            QImage seen[2];
            for (int i = 0; i < 2; ++i) {
                QWidget* w = i == 0 ? &prepared : &plain;
                w->show();
                QVERIFY(QTest::qWaitForWindowActive(w));
                seen[i] = w->grab().toImage();
                w->hide();
            }
            QCOMPARE(prepared.size(), plain.size());
            QVERIFY2(seen[0] == seen[1], qPrintable(prepared.objectName()));
        };
        {
            PropertySheet prepared(data), plain(data);
            check(prepared, plain);
        }
        {
            const TSharedChoice choice;
            ComparisonWindow prepared(data, choice.Selection), plain(data, choice.Selection);
            check(prepared, plain);
        }
        {
            PropertySelector prepared, plain;
            check(prepared, plain);
        }
        {
            std::unique_ptr<QDialog> prepared(CreateHeatPropertyChooser(nullptr));
            std::unique_ptr<QDialog> plain(CreateHeatPropertyChooser(nullptr));
            check(*prepared, *plain);
        }
    }

    void captionNamesTheAuthor()
    {
        CreateApplicationWindows(Windows());
        const QString caption = Windows().mainWindow()->windowTitle();
        Windows().Destroy();
        QCOMPARE(caption, QString("Vantrel par %1 (%2)")
                              .arg(QString::fromUtf8(VANTREL_AUTHOR_NAME), QString::fromUtf8(VANTREL_AUTHOR_EMAIL)));
    }
};

int main(int argc, char** argv)
{
    TVantrelApplication app(argc, argv);
    TestWindows windows;
    SetMessageSink([](QWidget*, QMessageBox::Icon icon, const QString& caption, const QString& text) {
        Messages().append({icon, caption, text});
    });
    int failures = 0;
    {
        DialogsTest dialogs;
        failures += QTest::qExec(&dialogs, argc, argv);
    }
    {
        StartupTest startup;
        failures += QTest::qExec(&startup, argc, argv);
    }
    return failures;
}

#include "tst_dialogs.moc"
