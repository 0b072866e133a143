// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings file: what is written is read back; a damaged file, or
// values the program does not offer, give the defaults and never a crash;
// nothing but the one file is written; the menu commands save what they
// choose.
#include "testsupport.h"

#include "app/startup.h"
#include "app/MainWindow.h"
#include "ui/Settings.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QString ConfigHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void WriteSettingsFile(const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(settings::FilePath()).absolutePath());
    QFile file(settings::FilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void CheckDefaults()
{
    QCOMPARE(settings::DisplaySize(), 100);
    QCOMPARE(settings::HeatProperty(27), -1);
    QCOMPARE(settings::ChartFolder("Form5"), QString());
    QCOMPARE(settings::ChartType("Form5", 6), -1);
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The tests run with a settings folder of their own.
        QVERIFY2(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"), "XDG_CONFIG_HOME is not set for this test");
        QVERIFY(settings::FilePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    }
    void init()
    {
        QDir(ConfigHome()).removeRecursively();
        Messages().clear();
    }

    void defaultsWithoutAFile() { CheckDefaults(); }

    void roundTrip()
    {
        QTemporaryDir folder;
        settings::SetDisplaySize(200);
        settings::SetHeatProperty(5);
        settings::SetChartSave("Form5", folder.path(), 2);
        QVERIFY(settings::SetChartSave("Form6", QString(), 4));
        QCOMPARE(settings::DisplaySize(), 200);
        QCOMPARE(settings::HeatProperty(27), 5);
        QCOMPARE(settings::ChartFolder("Form5"), folder.path());
        QCOMPARE(settings::ChartType("Form5", 6), 2);
        QCOMPARE(settings::ChartType("Form6", 6), 4);
        settings::SetHeatProperty(-1);
        QCOMPARE(settings::HeatProperty(27), -1);
        QCOMPARE(settings::DisplaySize(), 200);   // the others are kept

        // One file, and nothing else, in the settings folder.
        QStringList files;
        QDirIterator it(ConfigHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) files << QDir(ConfigHome()).relativeFilePath(it.next());
        QCOMPARE(files, QStringList{"vantrel/vantrel.conf"});
    }

    void damagedFileGivesDefaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray noise(4096, '\0');
        QRandomGenerator rng(20261215);
        for (char& c : noise) c = static_cast<char>(rng.bounded(256));
        QTest::newRow("random bytes") << noise;
        QTest::newRow("values out of range")
            << QByteArray("[affichage]\ntaille=300\ncouleurs=27\n[graphiques]\nForm5_dossier=/no/such/folder\nForm5_type=9\n");
        QTest::newRow("not numbers") << QByteArray("[affichage]\ntaille=grand\ncouleurs=@Variant(\\0\\0\\0\\x7f)\n");
        QTest::newRow("empty") << QByteArray();
    }
    void damagedFileGivesDefaults()
    {
        QFETCH(QByteArray, bytes);
        WriteSettingsFile(bytes);
        CheckDefaults();
        // Saving again gives a sound file.
        QVERIFY(settings::SetDisplaySize(150));
        QCOMPARE(settings::DisplaySize(), 150);
    }

    void unwritableFolderIsReported()
    {
        // A file where the settings folder should be.
        QDir().mkpath(ConfigHome());
        QFile blocker(ConfigHome() + "/vantrel");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!settings::SetDisplaySize(200));
        QCOMPARE(settings::DisplaySize(), 100);
    }

    // The menu commands save what the user chose.
    void menuCommandsSave()
    {
        CreateApplicationWindows(Windows());
        QDialog* chooser = Windows().mainWindow()->HeatChooser();
        DialogScript script(chooser);
        script.Then([](QDialog* d) {
            d->findChild<QListWidget*>("HeatChooserList")->setCurrentRow(4);
            d->accept();
        });
        Windows().mainWindow()->findChild<QAction*>("CouleursPropriete1")->trigger();
        QCOMPARE(settings::HeatProperty(27), 4);
        Windows().mainWindow()->findChild<QAction*>("CouleursNormales1")->trigger();
        QCOMPARE(settings::HeatProperty(27), -1);

        Windows().mainWindow()->findChild<QAction*>("Taille200")->trigger();
        QCOMPARE(settings::DisplaySize(), 200);
        QCOMPARE(Messages().size(), 1);
        QVERIFY2(Messages()[0].text.contains("200 %") && Messages()[0].text.contains("prochain démarrage"),
                 qPrintable(Messages()[0].text));
        Windows().Destroy();
    }
};

VANTREL_TEST_MAIN(SettingsTest)
#include "tst_settings.moc"
