// A print into a file through a temporary beside it (see PrintFileReplacement.h).
#include "PrintFileReplacement.h"

#include "platform/bytes/AtomicFile.h"

#include <QFile>
#include <QPrinter>

#include <sys/stat.h>

#include <map>
#include <memory>

namespace tevra::gui {

namespace {

struct Redirected {
    QString chosen;
    std::unique_ptr<FileReplacement> replacement;
};

// The jobs under way into a temporary, by printer. A job always ends through EndPrinting, which
// forgets its entry; one a printer left behind (a job begun and never ended) is forgotten when
// that printer begins the next.
std::map<const QPrinter*, Redirected>& redirectedJobs()
{
    static std::map<const QPrinter*, Redirected> jobs;
    return jobs;
}

QString temporaryOf(const Redirected& job)
{
    return QString::fromStdU16String(job.replacement->temporaryPath().u16string());
}

// Puts the chosen name back on a printer still pointed at the job's temporary.
void restoreChosenName(QPrinter& printer, const Redirected& job)
{
    if (printer.outputFileName() == temporaryOf(job))
        printer.setOutputFileName(job.chosen);
}

// A device the user chose to print into (a printer port, "/dev/null"), its links followed.
bool IsDevice(const QString& file)
{
    struct stat status {};
    return ::stat(QFile::encodeName(file).constData(), &status) == 0 &&
           (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode));
}

} // namespace

bool RedirectPrintFile(QPrinter& printer)
{
    auto& jobs = redirectedJobs();
    if (const auto left = jobs.find(&printer); left != jobs.end()) {
        restoreChosenName(printer, left->second);
        jobs.erase(left);
    }
    const QString chosen = printer.outputFileName();
    // A device holds no earlier print to keep: it is printed into straight. Anything else that is
    // no regular file (a FIFO, whose open would wait for a reader for ever; a folder; a socket) is
    // refused by the replacement itself, before anything opens it.
    if (chosen.isEmpty() || IsDevice(chosen))
        return true;
    auto replacement = std::make_unique<FileReplacement>(std::filesystem::path(chosen.toStdU16String()));
    if (!replacement->opened())
        return false;
    Redirected job{chosen, std::move(replacement)};
    printer.setOutputFileName(temporaryOf(job));
    jobs.emplace(&printer, std::move(job));
    return true;
}

bool MayPrintInto(const QString& file)
{
    return file.isEmpty() || IsDevice(file) || FileReplacement(std::filesystem::path(file.toStdU16String())).opened();
}

QString ChosenPrintFile(const QPrinter& printer)
{
    const auto& jobs = redirectedJobs();
    const auto job = jobs.find(&printer);
    return job == jobs.end() ? printer.outputFileName() : job->second.chosen;
}

QString PrintedFile(const QPrinter& printer)
{
    const auto& jobs = redirectedJobs();
    const auto job = jobs.find(&printer);
    return job == jobs.end() ? printer.outputFileName() : temporaryOf(job->second);
}

bool FinishPrintFile(QPrinter& printer, bool whole, std::string& error)
{
    auto& jobs = redirectedJobs();
    const auto job = jobs.find(&printer);
    if (job == jobs.end())
        return true;
    restoreChosenName(printer, job->second);
    bool replaced = true;
    if (whole && !job->second.replacement->commit()) {
        error = job->second.replacement->error();
        replaced = false;
    }
    jobs.erase(job); // an uncommitted temporary goes with it
    return replaced;
}

} // namespace tevra::gui
