// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>

namespace settings {
namespace {

const QString kDisplaySizeKey = QStringLiteral("affichage/taille");
const QString kHeatKey = QStringLiteral("affichage/couleurs");

// Reads `key` as an integer; `fallback` when the file is damaged or the
// value is missing or not a whole number.
int ReadInt(const QString& key, int fallback)
{
    QSettings s(FilePath(), QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return fallback;
    bool ok = false;
    const int value = s.value(key).toString().toInt(&ok);
    return ok ? value : fallback;
}

QString ReadString(const QString& key)
{
    QSettings s(FilePath(), QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return {};
    const QVariant v = s.value(key);
    return v.canConvert<QString>() ? v.toString() : QString();
}

// Writes `values` into the file; false when it cannot be written.
bool Write(const std::initializer_list<std::pair<QString, QVariant>> values)
{
    const QString path = FilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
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

int HeatProperty(int propertyCount)
{
    const int property = ReadInt(kHeatKey, -1);
    return property >= 0 && property < propertyCount ? property : -1;
}

bool SetHeatProperty(int property)
{
    return Write({{kHeatKey, property < 0 ? -1 : property}});
}

QString ChartFolder(const QString& window)
{
    const QString folder = ReadString(ChartKey(window, "dossier"));
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

int ChartType(const QString& window, int typeCount)
{
    const int type = ReadInt(ChartKey(window, "type"), -1);
    return type >= 0 && type < typeCount ? type : -1;
}

bool SetChartSave(const QString& window, const QString& folder, int type)
{
    return Write({{ChartKey(window, "dossier"), folder}, {ChartKey(window, "type"), type}});
}

} // namespace settings
