// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file whole or not at all: a write that fails, anywhere in the
// file, leaves the old file byte for byte (or no file) and one message that
// names the file and the reason, on a device that fails on purpose and on a
// real full file system.
#include "metafile/SaveFile.h"
#include "platform/SysUtils.h"
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

// A save file on a disk that has `room` bytes left: writes take what still
// fits, then fail with the system's reason for a full disk.
class FailingSaveFile : public QSaveFile {
public:
    FailingSaveFile(const QString& name, qint64 room) : QSaveFile(name), room_(room) { }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        if (room_ <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 written = QSaveFile::writeData(data, std::min(len, room_));
        if (written > 0) room_ -= written;
        return written;
    }

private:
    qint64 room_;
};

QByteArray Content(int size, char seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7);
    return bytes;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The message of a failed save, or nothing when it succeeded.
template <typename Save>
std::optional<QString> Failure(Save&& save)
{
    try {
        save();
    } catch (const EInOutError& e) {
        return QString::fromStdString(e.Message());
    }
    return std::nullopt;
}

// A failed save: one message naming the file and the reason, the old file
// as it was (or none), and no temporary file left beside it.
void CheckFailed(const std::optional<QString>& message, const QString& path, const QString& reason,
                 const QByteArray& before, const QStringList& filesBefore, const QStringList& filesAfter)
{
    QVERIFY2(message, "the save reported success");
    QVERIFY2(message->startsWith(QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.").arg(path, reason)),
             qPrintable(*message));
    QCOMPARE(ReadAll(path), before);
    QCOMPARE(filesAfter, filesBefore);
}

} // namespace

class SaveFileTest : public QObject {
    Q_OBJECT

private slots:
    // Writes that fail at the first byte, midway or on the last byte; an
    // old file of the name or none. The whole file or nothing.
    void failingWrites_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::addColumn<bool>("oldFile");
        QTest::newRow("no room, old file") << qint64(0) << true;
        QTest::newRow("room for part, old file") << qint64(3000) << true;
        QTest::newRow("one byte short, old file") << qint64(5737) << true;
        QTest::newRow("room for part, new file") << qint64(3000) << false;
        QTest::newRow("room enough, old file") << qint64(5738) << true;
    }
    void failingWrites()
    {
        QFETCH(qint64, room);
        QFETCH(bool, oldFile);
        QTemporaryDir dir;
        const QString path = dir.filePath("Graphique1.wmf");
        const QByteArray old = Content(5738, 'o');
        const QByteArray next = Content(5738, 'n');
        if (oldFile) Write(path, old);
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        FailingSaveFile file(path, room);
        const std::optional<QString> message = Failure([&] { SaveWholeFile(file, next); });
        if (room >= next.size()) {
            QVERIFY2(!message, qPrintable(message.value_or(QString())));
            QCOMPARE(ReadAll(path), next);
            return;
        }
        CheckFailed(message, path, QStringLiteral("No space left on device"), oldFile ? old : QByteArray("<missing>"),
                    before, QDir(dir.path()).entryList(QDir::Files | QDir::Hidden));
    }

    // The same on a real file system with no room left, or one page short:
    // small files that Qt would keep in its buffer until the last moment,
    // and larger ones.
    void fullDisk_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<qint64>("room");
        QTest::newRow("good file overwritten on a full disk") << 5738 << true << qint64(0);
        QTest::newRow("small new file one page short") << 10000 << false << qint64(8192);
        QTest::newRow("large new file one page short") << 40000 << false << qint64(36864);
        QTest::newRow("large file overwritten, one page short") << 40000 << true << qint64(36864);
        QTest::newRow("new file that just fits") << 10000 << false << qint64(12288);
    }
    void fullDisk()
    {
        QFETCH(int, size);
        QFETCH(bool, oldFile);
        QFETCH(qint64, room);
        SmallDisk disk(256 * 1024);
        if (!disk.Mounted()) QSKIP(qPrintable(disk.SkipReason()));
        const QString path = disk.FilePath("export.csv");
        const QByteArray old = Content(5738, 'o');
        const QByteArray next = Content(size, 'n');
        if (oldFile) Write(path, old);
        QVERIFY(disk.LeaveRoom(room));
        const QStringList before = disk.Files();
        const std::optional<QString> message = Failure([&] { SaveWholeFile(path, next); });
        if (room >= size) {
            QVERIFY2(!message, qPrintable(message.value_or(QString())));
            QCOMPARE(ReadAll(path), next);
            return;
        }
        CheckFailed(message, path, QCoreApplication::translate("QIODevice", "No space left on device"),
                    oldFile ? old : QByteArray("<missing>"), before, disk.Files());
    }

    // Content made by a writer: what it wrote, or "Cannot create file" when
    // it could not make it (and nothing written).
    void producedContent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.csv");
        SaveWholeFile(path, [](QIODevice& out) { return out.write("a;b\r\n") == 5; });
        QCOMPARE(ReadAll(path), QByteArray("a;b\r\n"));
        const std::optional<QString> message = Failure([&] {
            SaveWholeFile(path, [](QIODevice& out) {
                out.write("partial");
                return false;
            });
        });
        QCOMPARE(message.value_or(QString()), "Cannot create file " + path);
        QCOMPARE(ReadAll(path), QByteArray("a;b\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.csv"});
    }
};

QTEST_GUILESS_MAIN(SaveFileTest)
#include "tst_savefile.moc"
