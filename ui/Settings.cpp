// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Settings.h"

#include "ui/PropertyCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>
#include <QVariant>

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {
namespace {

const QString kDisplaySizeKey = QStringLiteral("affichage/taille");
const QString kHeatKey = QStringLiteral("affichage/couleurs");
const QString kTileValuesKey = QStringLiteral("affichage/valeurs");

// The thread that writes what SetLater is given, one write after the
// other in the order asked.
QThreadPool& Writer()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        // Whatever ends the program, the writes asked are done before the
        // application object goes.
        qAddPostRoutine([] { Writer().waitForDone(); });
        return p;
    }();
    return *pool;
}
thread_local bool onWriter = false;

// Waits for the writes handed to the writer thread; at once on that thread.
void WaitForWrites()
{
    if (!onWriter) Writer().waitForDone();
}

QString& LastProblem()
{
    static QString problem;
    return problem;
}

// What the file at `path` is, as the opened descriptor shows it.
enum class TFileState {
    Missing,  // no file there (or it cannot be opened: QSettings reports that itself)
    Readable, // a regular file of at most kMaxFileSize bytes
    Refused,  // something else: `problem` says what
};

// Looks at the file without reading it and without blocking: a named pipe
// opens at once instead of waiting for a writer.
TFileState CheckFile(const QString& path, QString* problem)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return TFileState::Missing;
    struct stat st { };
    const int statResult = ::fstat(fd, &st);
    ::close(fd);
    if (statResult != 0) return TFileState::Missing;
    QString what;
    if (S_ISDIR(st.st_mode))
        what = QStringLiteral("c'est un dossier, pas un fichier");
    else if (S_ISFIFO(st.st_mode))
        what = QStringLiteral("c'est un tube nommé (FIFO), pas un fichier ordinaire");
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        what = QStringLiteral("c'est un périphérique, pas un fichier ordinaire");
    else if (!S_ISREG(st.st_mode))
        what = QStringLiteral("ce n'est pas un fichier ordinaire");
    else if (st.st_size > kMaxFileSize)
        what = QStringLiteral("le fichier est trop gros : %1 Mio, pour %2 Kio au plus")
                   .arg(QLocale(QLocale::French, QLocale::France)
                            .toString(static_cast<double>(st.st_size) / (1024.0 * 1024.0), 'f', 1))
                   .arg(kMaxFileSize / 1024);
    else
        return TFileState::Readable;
    if (problem) *problem = what;
    return TFileState::Refused;
}

// Reads `key` as text; empty when the file is refused or damaged, or the
// value is missing. A refused file is never opened by QSettings; why it
// was refused is kept for FileProblem().
QString ReadString(const QString& key)
{
    WaitForWrites();
    const QString path = FilePath();
    QString& problem = LastProblem();
    problem.clear();
    if (CheckFile(path, &problem) == TFileState::Refused) return {};
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return {};
    const QVariant v = s.value(key);
    return v.canConvert<QString>() ? v.toString() : QString();
}

// Reads `key` as an integer; `fallback` when the file is refused or damaged
// or the value is missing or not a whole number.
int ReadInt(const QString& key, int fallback)
{
    bool ok = false;
    const int value = ReadString(key).toInt(&ok);
    return ok ? value : fallback;
}

// Writes `values` into the file; false when it cannot be written.
bool Write(const std::initializer_list<std::pair<QString, QVariant>> values)
{
    // After the writes asked before, never beside them.
    WaitForWrites();
    const QString path = FilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // What is not a settings file is not read back to be merged: a named
    // pipe or a huge file there is replaced by a sound file that holds only
    // what is written now (a folder cannot be, and the write fails).
    if (CheckFile(path, nullptr) == TFileState::Refused && !QFile::remove(path)) return false;
    auto write = [&] {
        QSettings s(path, QSettings::IniFormat);
        for (const auto& [key, value] : values) s.setValue(key, value);
        s.sync();
        return s.status() == QSettings::NoError;
    };
    // A damaged file cannot be written back: it is replaced by a sound one
    // that holds only what is written now.
    return write() || (QFile::exists(path) && QFile::remove(path) && write());
}

QString ChartKey(const QString& window, const char* what)
{
    return QStringLiteral("graphiques/%1_%2").arg(window, QLatin1String(what));
}

} // namespace

QString FileProblem()
{
    // The writer thread may be setting it: read it once its writes are done.
    WaitForWrites();
    return LastProblem();
}

void SetLater(std::function<void()> set)
{
    Writer().start([set = std::move(set)] {
        onWriter = true;
        set();
    });
}

void WaitForLaterWrites()
{
    WaitForWrites();
}

bool IsDisplaySize(int percent)
{
    return std::find(kDisplaySizes.begin(), kDisplaySizes.end(), percent) != kDisplaySizes.end();
}

QString FilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vantrel/vantrel.conf");
}

int DisplaySize()
{
    const int percent = ReadInt(kDisplaySizeKey, 100);
    return IsDisplaySize(percent) ? percent : 100;
}

bool SetDisplaySize(int percent)
{
    return IsDisplaySize(percent) && Write({{kDisplaySizeKey, percent}});
}

int HeatProperty()
{
    // Older versions kept the place in the list ("9"): no field is named so,
    // and it reads as unknown.
    const QString field = ReadString(kHeatKey);
    const std::vector<const TProperty*>& properties = PropertiesOf(TPropertyPlace::HeatMap);
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (field == QLatin1String(properties[i]->field)) return static_cast<int>(i);
    return -1;
}

bool SetHeatProperty(int property)
{
    const std::vector<const TProperty*>& properties = PropertiesOf(TPropertyPlace::HeatMap);
    const bool listed = property >= 0 && property < static_cast<int>(properties.size());
    return Write(
        {{kHeatKey, listed ? QString::fromLatin1(properties[static_cast<std::size_t>(property)]->field) : QString()}});
}

bool ValuesOnTiles()
{
    return ReadInt(kTileValuesKey, 0) == 1;
}

bool SetValuesOnTiles(bool on)
{
    return Write({{kTileValuesKey, on ? 1 : 0}});
}

QString ChartFolder(const QString& window)
{
    const QString folder = ReadString(ChartKey(window, "dossier"));
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString ChartType(const QString& window)
{
    static const QRegularExpression extension(QStringLiteral("^[a-z][a-z0-9]{0,7}$"));
    const QString type = ReadString(ChartKey(window, "type"));
    return extension.match(type).hasMatch() ? type : QString();
}

bool SetChartSave(const QString& window, const QString& folder, const QString& type)
{
    return Write({{ChartKey(window, "dossier"), folder}, {ChartKey(window, "type"), type}});
}

} // namespace settings
