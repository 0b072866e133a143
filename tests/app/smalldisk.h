// SPDX-License-Identifier: GPL-3.0-or-later
// A real small file system for tests of full disks: a tmpfs of a given size
// mounted on a temporary folder for one test, and unmounted when the test
// ends, also when it fails (the destructor runs as the test function
// returns). Only the super-user may mount one; elsewhere SkipReason() says
// why there is none, and the test skips.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>

class SmallDisk {
public:
    static constexpr qint64 kPage = 4096; // tmpfs counts its room in pages

    explicit SmallDisk(qint64 size)
    {
        if (!dir_.isValid()) {
            reason_ = QStringLiteral("no temporary folder to mount a small file system on");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(size);
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            reason_ = QStringLiteral("cannot mount a small tmpfs file system to fill up (%1); the full-disk "
                                     "cases need the super-user")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk()
    {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    QString SkipReason() const { return reason_; }
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // Fills the disk with a file of its own so that `room` bytes stay free
    // (rounded up to whole pages). False when that did not work out.
    bool LeaveRoom(qint64 room)
    {
        QFile filler(FilePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
        const QByteArray page(kPage, '\0');
        while (filler.write(page) == kPage) {
        }
        const qint64 pages = (room + kPage - 1) / kPage;
        if (!filler.resize(filler.size() / kPage * kPage - pages * kPage)) return false;
        return FreeBytes() == pages * kPage;
    }
    qint64 FreeBytes() const
    {
        struct statvfs info { };
        if (::statvfs(QFile::encodeName(dir_.path()).constData(), &info) != 0) return -1;
        return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
    }
    // The files a test left (temporary ones included), the filler excepted.
    QStringList Files() const
    {
        QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

private:
    QTemporaryDir dir_;
    QString reason_;
    bool mounted_ = false;
};
