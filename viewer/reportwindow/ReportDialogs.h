// The dialogs a report window opens, behind one interface so that tests
// script the user's answers: the text query of the object search, the
// font dialog, the save dialog, the printer set-up, the page set-up and the
// print preview. QtReportDialogs opens the real ones.
#pragma once

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QPrinter;
class QWidget;

namespace viewer {

// Draws page n (from 1) of a document on a painter.
using PageDrawer = std::function<void(QPainter& painter, int page)>;

class ReportDialogs {
public:
    virtual ~ReportDialogs() = default;

    // The standard input query: nothing when cancelled.
    virtual std::optional<QString> AskText(QWidget* owner, const QString& caption, const QString& prompt,
                                           const QString& initial) = 0;
    virtual std::optional<QFont> ChooseFont(QWidget* owner, const QFont& initial) = 0;
    // The save dialog: starts in `directory` with `proposed`, prompts before
    // overwriting; nothing when cancelled.
    virtual std::optional<QString> SaveFileName(QWidget* owner, const QString& proposed, const QString& directory,
                                                const QString& filter, const QString& selectedFilter) = 0;
    virtual void PrinterSetup(QWidget* owner, QPrinter& printer) = 0;
    virtual void PageSetup(QWidget* owner, QPrinter& printer, int minimumExtent) = 0;
    // Shows `pageCount` pages modally; the preview's print button calls
    // `print`.
    virtual void Preview(QWidget* owner, QPrinter& printer, int pageCount, const PageDrawer& drawPage,
                         const std::function<void()>& print) = 0;
};

// The platform's dialogs.
class QtReportDialogs : public ReportDialogs {
public:
    std::optional<QString> AskText(QWidget* owner, const QString& caption, const QString& prompt,
                                   const QString& initial) override;
    std::optional<QFont> ChooseFont(QWidget* owner, const QFont& initial) override;
    std::optional<QString> SaveFileName(QWidget* owner, const QString& proposed, const QString& directory,
                                        const QString& filter, const QString& selectedFilter) override;
    void PrinterSetup(QWidget* owner, QPrinter& printer) override;
    void PageSetup(QWidget* owner, QPrinter& printer, int minimumExtent) override;
    void Preview(QWidget* owner, QPrinter& printer, int pageCount, const PageDrawer& drawPage,
                 const std::function<void()>& print) override;
};

// The dialogs report windows use; the Qt ones unless a test or the shell
// installs others (not owned; nullptr restores the Qt ones).
ReportDialogs& CurrentReportDialogs();
void InstallReportDialogs(ReportDialogs* dialogs);

} // namespace viewer
