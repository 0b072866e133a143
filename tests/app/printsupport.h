// SPDX-License-Identifier: GPL-3.0-or-later
// What the printing tests of the charts and of the table share: a print
// service scripted by the test, and a way to run the scheduler's own
// commands (lpstat, lpadmin) when a real CUPS is there.
#pragma once

#include "testsupport.h"

#include "ui/PrintService.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace printsupport {

// A print service that answers as the test says, and can hang in either
// call until the test lets it go (or 20 s have passed). It keeps a copy of
// each PDF it is given.
class TScriptedService : public TPrintService {
public:
    enum class THang { Never, Lookup, Job };

    TPrinterAnswer printer{TPrinterAnswer::TState::Found, QStringLiteral("Bureau"), {}};
    TJobAnswer job{TJobAnswer::TState::Accepted, 7, {}};
    THang hang = THang::Never;
    QString keptPdf; // where a copy of the last PDF goes

    TPrinterAnswer DefaultPrinter() override
    {
        if (hang == THang::Lookup) Hang();
        return printer;
    }
    TJobAnswer PrintPdf(const QString& name, const QString& pdf, const QString& title) override
    {
        {
            std::lock_guard lock(mutex_);
            printerName_ = name;
            title_ = title;
            pdfPath_ = pdf;
        }
        if (!keptPdf.isEmpty()) QFile::copy(pdf, keptPdf);
        if (hang == THang::Job) Hang();
        return job;
    }

    void Release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }
    bool Returned() const
    {
        std::lock_guard lock(mutex_);
        return returned_;
    }
    QStringList Job() const
    {
        std::lock_guard lock(mutex_);
        return {printerName_, title_, pdfPath_};
    }

private:
    void Hang()
    {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
        returned_ = true;
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    bool returned_ = false;
    QString printerName_, title_, pdfPath_;
};

// The output of a command, or nothing when it cannot run or fails.
std::optional<QString> Run(const QString& program, const QStringList& args)
{
    const QString tool = QStandardPaths::findExecutable(program, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
    if (tool.isEmpty()) return std::nullopt;
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

// Waits until no worker thread holds `service` any more (a worker keeps a
// copy until it has given its answer) and that answer, posted to this
// thread, has been handled; `owners` is how many others hold it.
inline bool WaitForLateAnswer(const std::shared_ptr<TScriptedService>& service, long owners)
{
    return QTest::qWaitFor([&] { return service.use_count() == owners; }) && WaitForPostedEvents();
}

} // namespace printsupport

using printsupport::Run;
using printsupport::TScriptedService;
using printsupport::WaitForLateAnswer;
