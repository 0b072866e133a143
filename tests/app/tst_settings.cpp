// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings file: what is written is read back; a damaged file, or
// values the program does not offer, give the defaults and never a crash;
// nothing but the one file is written; the menu commands save what they
// choose.
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/startup.h"
#include "ui/PropertyCatalogue.h"
#include "ui/Settings.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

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
    QCOMPARE(settings::HeatProperty(), -1);
    QCOMPARE(settings::ChartFolder("Form5"), QString());
    QCOMPARE(settings::ChartType("Form5"), QString());
}

// The settings file's text, read as plain lines.
QByteArray SettingsText()
{
    QFile file(settings::FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
        settings::SetChartSave("Form5", folder.path(), "emf");
        QVERIFY(settings::SetChartSave("Form6", QString(), "svg"));
        QCOMPARE(settings::DisplaySize(), 200);
        QCOMPARE(settings::HeatProperty(), 5);
        QCOMPARE(settings::ChartFolder("Form5"), folder.path());
        QCOMPARE(settings::ChartType("Form5"), QStringLiteral("emf"));
        QCOMPARE(settings::ChartType("Form6"), QStringLiteral("svg"));
        settings::SetHeatProperty(-1);
        QCOMPARE(settings::HeatProperty(), -1);
        QCOMPARE(settings::DisplaySize(), 200); // the others are kept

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
        QTest::newRow("values out of range") << QByteArray(
            "[affichage]\ntaille=300\ncouleurs=27\n[graphiques]\nForm5_dossier=/no/such/folder\nForm5_type=9\n");
        // Older versions kept places in the lists: read as unknown, never as
        // whatever stands at that place today.
        QTest::newRow("places in a list") << QByteArray("[affichage]\ncouleurs=5\n[graphiques]\nForm5_type=2\n");
        QTest::newRow("unknown field") << QByteArray("[affichage]\ncouleurs=_NO_SUCH_FIELD\n");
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

    // The heat map is kept by its property's field name, written and read
    // back as text: every entry of the list.
    void heatMapKeptByFieldName()
    {
        const std::vector<const TProperty*>& heat = PropertiesOf(TPropertyPlace::HeatMap);
        for (int i = 0; i < static_cast<int>(heat.size()); ++i) {
            const QByteArray field(heat[static_cast<std::size_t>(i)]->field);
            QVERIFY(settings::SetHeatProperty(i));
            QVERIFY2(SettingsText().contains("couleurs=" + field + "\n"), SettingsText().constData());
            QDir(ConfigHome()).removeRecursively();
            WriteSettingsFile("[affichage]\ncouleurs=" + field + "\n");
            QCOMPARE(settings::HeatProperty(), i);
        }
    }

    // A settings file that is not a regular file, or is far too large, is
    // not read: the defaults, at once, and the reason kept to be told. A
    // choice made then replaces it with a sound file.
    void settingsFileCheckedBeforeReading_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("named pipe") << "fifo"
                                    << "tube nommé";
        QTest::newRow("300 MB") << "large"
                                << "trop gros";
        QTest::newRow("folder") << "folder"
                                << "dossier";
    }
    void settingsFileCheckedBeforeReading()
    {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        const QString path = settings::FilePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "large") {
            // Sparse: the disk holds almost nothing of it. Its first line
            // is a sound one.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[affichage]\ntaille=200\n");
            QVERIFY(file.resize(300LL * 1024 * 1024));
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        CheckDefaults();
        QVERIFY2(settings::FileProblem().contains(said), qPrintable(settings::FileProblem()));
        if (kind != "folder") {
            QVERIFY(settings::SetDisplaySize(150));
            QCOMPARE(settings::DisplaySize(), 150);
            QVERIFY(QFileInfo(path).isFile() && QFileInfo(path).size() < 1000);
        } else {
            QVERIFY(!settings::SetDisplaySize(150));
        }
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
        QCOMPARE(settings::HeatProperty(), 4);
        Windows().mainWindow()->findChild<QAction*>("CouleursNormales1")->trigger();
        QCOMPARE(settings::HeatProperty(), -1);

        // The test's screen is too small for 200 %: saved all the same, and
        // the user is told which size the next start will take here.
        Windows().mainWindow()->findChild<QAction*>("Taille200")->trigger();
        QCOMPARE(settings::DisplaySize(), 200);
        QCOMPARE(Messages().size(), 1);
        QVERIFY2(Messages()[0].text.contains("200 %") && Messages()[0].text.contains("ne tient pas") &&
                     Messages()[0].text.contains("prendra 100 %"),
                 qPrintable(Messages()[0].text));
        Windows().Destroy();
    }
};

VANTREL_TEST_MAIN(SettingsTest)
#include "tst_settings.moc"
