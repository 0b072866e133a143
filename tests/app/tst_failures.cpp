// SPDX-License-Identifier: GPL-3.0-or-later
// Failures: an exception escaping an event handler, a data file that cannot
// be read, and the data-bound edit on a table of its own.
#include "testsupport.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/startup.h"
#include "engine/TxtTable.h"
#include "sheet/PropertySheet.h"
#include "ui/Guard.h"
#include "widgets/DBEdit.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Runs the test in a working directory of its own, and back.
class WorkingDir {
public:
    WorkingDir() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~WorkingDir() { QDir::setCurrent(previous_); }
    QString Path() const { return QDir::currentPath(); }
    void Write(const char* name, const QByteArray& bytes) const
    {
        QFile f(QDir(dir_.path()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private:
    QString previous_;
    QTemporaryDir dir_;
};

QPushButton* Button(const char* symbol)
{
    return Windows().mainWindow()->centralWidget()->findChild<QPushButton*>(QString::fromLatin1(symbol) + "_b");
}

} // namespace

class FailuresTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Messages().clear(); }

    void missingDataFileToldOnceAndWindowsRunOnTheirCopy()
    {
        WorkingDir dir;
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));

        QCOMPARE(Messages().size(), 1);
        const RecordedMessage m = Messages().first();
        QCOMPARE(m.caption, QString("vantrel"));
        QVERIFY2(m.text.contains("« prop.yop »"), qPrintable(m.text));
        QVERIFY2(m.text.contains(QDir::toNativeSeparators(dir.Path())), qPrintable(m.text));

        MoveMouse(Button("Fe"));
        QVERIFY(Child<TMoveArea>(Windows().mainWindow(), "Panel1")->isVisible());
        QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_NO_AT")->text(), QString("26"));
        QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_SYMBOLE")->text(), QString("Fe"));
        QCOMPARE(Windows().mainWindow()->Table().RecordCount(), 103);

        DialogScript script(Windows().propertySheet());
        QString shown;
        script.Then([&](QDialog* d) {
            shown = Windows().propertySheet()->EditOf(1, "_SYMBOLE")->text();
            d->close();
        });
        QTest::mouseClick(Button("Lr"), Qt::LeftButton);
        QCOMPARE(shown, QString("Lr"));
        QCOMPARE(Messages().size(), 1);
        Windows().Destroy();

        // A new start-up tells the user again.
        Messages().clear();
        CreateApplicationWindows(Windows());
        Windows().Destroy();
        QCOMPARE(Messages().size(), 1);
    }

    void damagedDataFileToldOnceAndWindowsRunOnTheirCopy()
    {
        // A data file whose header names a field twice cannot be opened as
        // the element table: the windows fall back on their copy.
        WorkingDir dir;
        dir.Write("prop.yop", "_NO_AT;_SYMBOLE;_no_at\r\n1;H;1\r\n");
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));
        QCOMPARE(Messages().size(), 1);
        QCOMPARE(Messages().first().icon, QMessageBox::Warning);
        QVERIFY2(Messages().first().text.contains("Duplicate field name"), qPrintable(Messages().first().text));
        MoveMouse(Button("Fe"));
        QCOMPARE(Child<TDBEdit>(Windows().mainWindow(), "Edit_SYMBOLE")->text(), QString("Fe"));
        QCOMPARE(Windows().mainWindow()->Table().RecordCount(), 103);
        QCOMPARE(Messages().size(), 1);
        Windows().Destroy();
    }

    void exceptionInAHandlerIsShownAndTheApplicationCarriesOn()
    {
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));
        QVERIFY(Messages().isEmpty());
        // Every move of the main window's table now fails, as a broken
        // table would.
        Windows().mainWindow()->Table().AfterScroll = [](TDataSet&) { throw EDatabaseError("No Records"); };
        MoveMouse(Button("Fe"));
        QVERIFY(!Messages().isEmpty());
        for (const RecordedMessage& m : Messages()) {
            QCOMPARE(m.caption, QString("vantrel"));
            QCOMPARE(m.icon, QMessageBox::Critical);
            QCOMPARE(m.text, QString("No Records"));
        }

        // The application goes on: the next events are handled, a second
        // failure is shown again, the menu still works.
        const auto shown = Messages().size();
        MoveMouse(Button("H"));
        QVERIFY(Messages().size() > shown);
        // A click opens the sheet; the sheet shows and closes.
        {
            DialogScript sheet(Windows().propertySheet());
            sheet.Then([](QDialog* d) { d->close(); });
            QTest::mouseClick(Button("Fe"), Qt::LeftButton);
            QCOMPARE(sheet.titles, QStringList({"Propriétés"}));
        }

        // The menu is reached by the mouse, as the user reaches it.
        DialogScript script(Windows().aboutBox());
        script.Then([](QDialog* d) { d->close(); }).Then([](QDialog* d) { d->close(); });
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(Windows().mainWindow()->menuBar(), Qt::LeftButton, {},
                              Windows()
                                  .mainWindow()
                                  ->menuBar()
                                  ->actionGeometry(Child<QAction>(Windows().mainWindow(), "About"))
                                  .center());
        QCOMPARE(script.titles, QStringList({"About", "About"}));
        Windows().Destroy();
    }

    void failuresFromATimerAndAClickAreShownOnceEach()
    {
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));

        // A timer whose handler fails.
        QTimer::singleShot(0, Windows().mainWindow(), GuardedSlot([] { throw EDatabaseError("timer failed"); }));
        QTRY_COMPARE(Messages().size(), 1);
        QCOMPARE(Messages().last().text, QString("timer failed"));

        // A click whose sheet cannot position its table: one message, and
        // the sheet still shows and closes.
        Windows().propertySheet()->Table().AfterScroll = [](TDataSet&) { throw EDatabaseError("No Records"); };
        {
            DialogScript sheet(Windows().propertySheet());
            sheet.Then([](QDialog* d) { d->close(); });
            QTest::mouseClick(Button("Fe"), Qt::LeftButton);
            QCOMPARE(sheet.titles, QStringList({"Propriétés"}));
        }
        Windows().propertySheet()->Table().AfterScroll = nullptr;
        QCOMPARE(Messages().size(), 2);
        QCOMPARE(Messages().last().text, QString("No Records"));
        Windows().Destroy();
    }

    void messagesAreShownWhole()
    {
        // A filter that holds a NUL is refused with a message quoting it:
        // the message goes past the NUL, which is shown by its symbol.
        const std::string text("Invalid filter expression character: '\0' (\xE9)", 44);
        ApplicationShowException(EDatabaseError(text));
        QCOMPARE(Messages().size(), 1);
        QCOMPARE(Messages().first().text, QString::fromUtf8("Invalid filter expression character: '\u2400' (é)"));
    }

    void boundEditFollowsTheCursor()
    {
        WorkingDir dir;
        // Windows-1252: 0xE8 is "è", 0x80 the euro sign.
        dir.Write("t.txt", "A;B\r\n1;Hydrog\xE8ne\r\n2;\r\n3;\x80 3\r\n");
        TTextTable table("T");
        table.SetDivChar(';');
        table.SetFileName("t.txt");
        TDataSource source(&table);
        TDBEdit edit;
        edit.SetDataSource(&source);
        edit.SetDataField("b"); // letter case ignored
        QCOMPARE(edit.text(), QString());
        table.Open();
        QCOMPARE(edit.text(), QString("Hydrogène"));
        table.Next();
        QCOMPARE(edit.text(), QString()); // an empty cell
        table.MoveBy(5);
        QCOMPARE(edit.text(), QString("€ 3"));
        table.First();
        QCOMPARE(edit.text(), QString("Hydrogène"));
        table.SetRecNo(3);
        QCOMPARE(edit.text(), QString("€ 3"));
        table.Prior();
        QCOMPARE(edit.text(), QString());
        table.Close();
        QCOMPARE(edit.text(), QString());
        table.Open();
        QCOMPARE(edit.text(), QString("Hydrogène"));
        edit.SetDataField("NOPE");
        QCOMPARE(edit.text(), QString());
        edit.SetDataField("A");
        QCOMPARE(edit.text(), QString("1"));
        QVERIFY(edit.isReadOnly());
        QVERIFY(Messages().isEmpty());
    }
};

VANTREL_TEST_MAIN(FailuresTest)
#include "tst_failures.moc"
