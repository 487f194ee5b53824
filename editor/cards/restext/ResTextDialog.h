// TfrmCResText: the dialog "Текст над графическими примитивами" in which the user edits, checks,
// previews and saves the caption expressions of a window: a tree of the primitives (objects by
// symbol, sections, constructions with buildings), the expressions of the chosen one, one per
// line, and a sample of their values for a record of its table. Saving renews the scheme's
// captions and writes the scheme's ".rst" file, and with "Сохранить шаблон" the library's too.
#pragma once

#include "editor/cards/restext/ResTextWindow.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <map>
#include <optional>

namespace tevra::cards {

inline constexpr const char* kCheckCaption = "Проверка выражений";

class SampleBox : public QWidget {
    Q_OBJECT
public:
    explicit SampleBox(QWidget* parent = nullptr) : QWidget(parent) {}
    QStringList lines;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TfrmCResText : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCResText(ResTextWindow& window, QWidget* owner = nullptr);

    // Fills the tree and the node lists and shows the dialog modally.
    int Execute();
    // Fills the tree and the node lists (the first steps of Execute).
    void Prepare();
    // Parses the memo's lines against the description's table and fills the sample; false when
    // a line does not parse or is not of character type (each such line has been shown).
    bool CheckExpressions(const model::DResTextDescription* description);
    // The buttons.
    void btnCheckClick();
    void btnSaveClick(bool asTemplate);

    // The description of a tree node (none for the group nodes without one).
    const model::DResTextDescription* NodeDescription(QTreeWidgetItem* node) const;

    QTreeWidget* trvPrimitives = nullptr;
    QPlainTextEdit* memoResText = nullptr;
    SampleBox* pboxSample = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCheck = nullptr;
    QPushButton* btnSaveTemplate = nullptr;

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text, model::DResTextDescription* description);
    void nodeChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    QStringList memoLines() const;

    ResTextWindow& window_;
    std::map<QTreeWidgetItem*, model::DResTextDescription*> descriptions_;
    std::map<QTreeWidgetItem*, QStringList> lists_;
    bool reverting_ = false;
};

// Creates the dialog owned by the window, runs it and frees it.
void ShowResTextDialog(ResTextWindow& window);

} // namespace tevra::cards
