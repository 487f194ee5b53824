// A test double of the report window's dialogs: answers from values the
// test sets beforehand and records what each dialog was shown.
#pragma once

#include "ReportDialogs.h"

#include <QImage>
#include <QPainter>

#include <deque>

namespace viewer::test {

class ScriptedReportDialogs : public ReportDialogs {
public:
    std::deque<std::optional<QString>> texts; // answers of AskText
    std::optional<QFont> font;                // answer of ChooseFont
    std::optional<QString> saveName;          // answer of SaveFileName
    QString askedCaption, askedPrompt, askedInitial;
    QString proposedName, startDirectory, filter, selectedFilter;
    int previewPages = -1;
    QImage previewPage;       // the page drawn by the preview
    int previewPageShown = 4; // which page the "user" moves to
    QPoint previewOffset;
    QString previewPageFileName; // what the preview's saving of pages proposes

    std::optional<QString> AskText(QWidget*, const QString& caption, const QString& prompt,
                                   const QString& initial) override
    {
        askedCaption = caption;
        askedPrompt = prompt;
        askedInitial = initial;
        if (texts.empty())
            return std::nullopt;
        auto answer = texts.front();
        texts.pop_front();
        return answer;
    }
    std::optional<QFont> ChooseFont(QWidget*, const QFont&) override { return font; }
    std::optional<QString> SaveFileName(QWidget*, const QString& proposed, const QString& directory, const QString& f,
                                        const QString& selected) override
    {
        proposedName = proposed;
        startDirectory = directory;
        filter = f;
        selectedFilter = selected;
        return saveName;
    }
    void Preview(QWidget*, QPrinter&, QPoint pageOffset, int pageCount, const PageDrawer& drawPage,
                 const std::function<void()>&, const QString& pageFileName) override
    {
        previewOffset = pageOffset;
        previewPageFileName = pageFileName;
        previewPages = pageCount;
        previewPage = QImage(2480, 3508, QImage::Format_RGB32); // A4 at 300 dpi
        previewPage.fill(Qt::white);
        QPainter painter(&previewPage);
        drawPage(painter, previewPageShown);
    }
};

} // namespace viewer::test
