// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/SaveFile.h"

#include "platform/SysUtils.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Why each step is checked on its own: QSaveFile::commit() flushes what its
// buffer still holds while closing, and in Qt 6.4 it goes on to rename the
// temporary file over the target even when that last flush failed. On a
// full disk a small file (under the 16 KiB buffer) then replaces the old one
// with an empty file, and a large one loses its tail, with commit() saying
// it succeeded. So the file is opened unbuffered, every write is checked as
// it happens, the data is synced to disk, and commit() runs only when all
// of that went well.

namespace {

[[noreturn]] void CannotCreate(const QString& fileName)
{
    throw EInOutError(Format("Cannot create file %s", {fileName.toStdString()}));
}

[[noreturn]] void CannotWrite(const QString& fileName, QString reason)
{
    if (reason.isEmpty()) reason = QStringLiteral("erreur inconnue");
    throw EInOutError(Format("Impossible d'écrire le fichier « %s » : %s. Aucun fichier n'a été modifié ; "
                             "libérez de la place ou choisissez un autre dossier, puis recommencez.",
                             {fileName.toStdString(), reason.toStdString()}));
}

// Gives up on `file` after a failed step: the temporary file is removed now
// (commit() after cancelWriting() only deletes it) and the target is left
// untouched. Then reports `reason`.
[[noreturn]] void Abandon(QSaveFile& file, const QString& reason)
{
    file.cancelWriting();
    file.commit();
    CannotWrite(file.fileName(), reason);
}

// Forces the written data to the disk. Some file systems only find out then
// that they have no room (network shares, quotas). A file system that
// cannot sync at all is not an error.
void SyncToDisk(QSaveFile& file)
{
#ifdef Q_OS_UNIX
    const int fd = file.handle();
    if (fd < 0) return;
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        if (errno == EINVAL || errno == EROFS || errno == ENOTSUP) return;
        Abandon(file, QString::fromLocal8Bit(std::strerror(errno)));
    }
#else
    Q_UNUSED(file);
#endif
}

} // namespace

void SaveWholeFile(QSaveFile& file, const QByteArray& bytes)
{
    const QString fileName = file.fileName();
    // An existing file that may not be written is not replaced: a temporary
    // file renamed over it would get past its protection.
    const QFileInfo target(fileName);
    if (target.exists() && (!target.isFile() || !target.isWritable())) CannotCreate(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) CannotCreate(fileName);

    // A write may take part of the bytes; the next one then tells why it
    // stopped.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) Abandon(file, file.errorString());
        done += written;
    }
    if (!file.flush()) Abandon(file, file.errorString());
    SyncToDisk(file);
    if (!file.commit()) CannotWrite(fileName, file.errorString());
}

void SaveWholeFile(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    SaveWholeFile(file, bytes);
}

void SaveWholeFile(const QString& fileName, const std::function<bool(QIODevice&)>& produce)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!produce(buffer)) CannotCreate(fileName);
    SaveWholeFile(fileName, buffer.data());
}

QString WithDefaultExtension(const QString& fileName, const QString& extension)
{
    const QString last = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.contains(QLatin1Char('.'))) return fileName;
    return fileName + QLatin1Char('.') + extension;
}
