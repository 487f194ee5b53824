// The dialogs a report window opens, behind one interface so that tests
// script the user's answers: the text query of the object search, the
// font dialog, the save dialog and the print preview. QtReportDialogs opens
// the real ones: Qt's and the program's shared print preview. The printer
// and page set-up dialogs are the viewer's printing dialogs (viewer/printing).
#pragma once

#include <QFont>
#include <QPoint>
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
    // Shows `pageCount` pages modally; `pageOffset` is the page set-up's
    // left and top offset (printer units); the preview's print command
    // calls `print`, and its saving of pages proposes `pageFileName`.
    virtual void Preview(QWidget* owner, QPrinter& printer, QPoint pageOffset, int pageCount,
                         const PageDrawer& drawPage, const std::function<void()>& print,
                         const QString& pageFileName) = 0;
};

// The platform's dialogs.
class QtReportDialogs : public ReportDialogs {
public:
    std::optional<QString> AskText(QWidget* owner, const QString& caption, const QString& prompt,
                                   const QString& initial) override;
    std::optional<QFont> ChooseFont(QWidget* owner, const QFont& initial) override;
    std::optional<QString> SaveFileName(QWidget* owner, const QString& proposed, const QString& directory,
                                        const QString& filter, const QString& selectedFilter) override;
    void Preview(QWidget* owner, QPrinter& printer, QPoint pageOffset, int pageCount, const PageDrawer& drawPage,
                 const std::function<void()>& print, const QString& pageFileName) override;
};

// The platform's dialogs; a report window uses them unless it is handed
// others.
ReportDialogs& PlatformReportDialogs();

} // namespace viewer
