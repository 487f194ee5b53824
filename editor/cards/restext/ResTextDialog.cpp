// The result-text dialog: the tree, the node lists, the check with its sample, saving.
#include "editor/cards/restext/ResTextDialog.h"

#include "editor/data/tableset/DatabaseDescription.h"
#include "editor/model/document/Shape.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/expression.h"
#include "tevra/dbf/table.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>

namespace tevra::cards {

namespace {

// Qt text from UTF-8 bytes; the literals of this file are UTF-8.
QString utf8(const std::string& text)
{
    return QString::fromStdString(text);
}
// Descriptions keep expressions as OEM 866 bytes while the tree and memo show Unicode; these two
// convert between them wherever text crosses.
QString fromOem(const std::string& text)
{
    return utf8(toUtf8(CodePage::Oem866, text));
}
std::string toOem(const QString& text)
{
    return fromUtf8(CodePage::Oem866, text.toStdString());
}

// Replaces the first '%' and the character after it with the text, so "Ошибка в выражении: %S"
// with "F_DLINA +" gives "Ошибка в выражении: F_DLINA +".
std::string withText(const char* pattern, const std::string& text)
{
    std::string message = pattern;
    message.replace(message.find('%'), 2, text);
    return message;
}

} // namespace

void SampleBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int lineHeight = painter.fontMetrics().height();
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(3, 3 + i * lineHeight + painter.fontMetrics().ascent(), lines[i]);
}

TfrmCResText::TfrmCResText(ResTextWindow& window, QWidget* owner) : QDialog(owner), window_(window)
{
    setWindowTitle(utf8("Текст над графическими примитивами"));
    trvPrimitives = new QTreeWidget(this);
    trvPrimitives->setHeaderHidden(true);
    trvPrimitives->setEditTriggers(QAbstractItemView::NoEditTriggers);
    memoResText = new QPlainTextEdit(this);
    pboxSample = new SampleBox(this);
    pboxSample->setMinimumHeight(90);
    btnCancel = new QPushButton(utf8("Отмена"), this);
    btnSave = new QPushButton(utf8("Сохранить"), this);
    btnSave->setToolTip(utf8("Сохраняет изменения в файле с именем схемы"));
    btnCheck = new QPushButton(utf8("&Проверка"), this);
    btnCheck->setToolTip(utf8("Проверка правильности выражений"));
    btnSaveTemplate = new QPushButton(utf8("Сохранить шаблон"), this);
    btnSaveTemplate->setToolTip(utf8("Сохраняет изменения для всех схем"));
    // Without auto-default none of the buttons becomes the dialog's default, so Return does not
    // press one.
    for (QPushButton* button : {btnCancel, btnSave, btnCheck, btnSaveTemplate})
        button->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(utf8("Графические примитивы:"), this), 0, 0);
    grid->addWidget(trvPrimitives, 1, 0, 3, 1);
    grid->addWidget(new QLabel(utf8("Выражения составляющие текст над примитивом:"), this), 0, 1);
    grid->addWidget(memoResText, 1, 1);
    grid->addWidget(new QLabel(utf8("Пример:"), this), 2, 1);
    grid->addWidget(pboxSample, 3, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {btnCancel, btnSave, btnCheck, btnSaveTemplate})
        buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 2);
    resize(640, 420);

    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCheck, &QPushButton::clicked, this, [this] { btnCheckClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(false); });
    connect(btnSaveTemplate, &QPushButton::clicked, this, [this] { btnSaveClick(true); });
    // Every change of the current tree item goes through nodeChanged, which may refuse it.
    connect(trvPrimitives, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { nodeChanged(current, previous); });
}

QTreeWidgetItem* TfrmCResText::addNode(QTreeWidgetItem* parent, const QString& text,
                                       model::DResTextDescription* description)
{
    // Every node, group or not, enters descriptions_. Only nodes with a description get a bold
    // font and an entry in lists_, the edited Unicode lines that replace the description's
    // expressions only on saving.
    auto* node = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(trvPrimitives, {text});
    descriptions_[node] = description;
    if (description) {
        QFont font = node->font(0);
        font.setBold(true);
        node->setFont(0, font);
        QStringList lines;
        for (const std::string& expression : description->expressions)
            lines << fromOem(expression);
        lists_[node] = lines;
    }
    return node;
}

void TfrmCResText::Prepare()
{
    ResTextDescriptions& descriptions = window_.textDescriptions();
    // The tree and both maps are rebuilt together because the maps are keyed by the tree's item
    // pointers.
    trvPrimitives->clear();
    descriptions_.clear();
    lists_.clear();
    QTreeWidgetItem* objects = addNode(nullptr, utf8("Объекты"), nullptr);
    // A symbol name without a matching description slot gets a plain node with no description.
    for (std::size_t i = 0; i < descriptions.ObjectSymbolNames.size(); ++i)
        addNode(objects, utf8(descriptions.ObjectSymbolNames[i]),
                i < descriptions.ObjectTextDescriptions.size() ? descriptions.ObjectTextDescriptions[i].get()
                                                               : nullptr);
    addNode(nullptr, utf8("Участки"), descriptions.SectionTextDescription.get());
    QTreeWidgetItem* constructions = addNode(nullptr, utf8("Сооружения"), nullptr);
    addNode(constructions, utf8("Здания"), descriptions.BuildingTextDescription.get());
    for (std::size_t i = 0; i < descriptions.ConstructionSymbolNames.size(); ++i)
        addNode(constructions, utf8(descriptions.ConstructionSymbolNames[i]),
                i < descriptions.ConstructionTextDescriptions.size()
                    ? descriptions.ConstructionTextDescriptions[i].get()
                    : nullptr);
    trvPrimitives->expandAll();
    // The memo stays read-only until a node with a description is chosen.
    memoResText->setReadOnly(true);
}

int TfrmCResText::Execute()
{
    Prepare();
    return exec();
}

const model::DResTextDescription* TfrmCResText::NodeDescription(QTreeWidgetItem* node) const
{
    auto found = descriptions_.find(node);
    return found == descriptions_.end() ? nullptr : found->second;
}

QStringList TfrmCResText::memoLines() const
{
    // Blank lines are kept here; the check skips them and saving drops them.
    return memoResText->toPlainText().split('\n');
}

bool TfrmCResText::CheckExpressions(const model::DResTextDescription* description)
{
    bool result = true;
    pboxSample->lines.clear();
    model::DShape& shape = window_.schemeDocument();
    // The full table name is the scheme directory plus what TableNameIn makes from the
    // description's table and the scheme name. With no description or no such open table nothing
    // is parsed, the sample stays empty and the check passes.
    dbf::Table* table =
        description
            ? window_.openTable(shape.GetSchemeDir() + storage::TableNameIn(description->table, shape.GetSchemeName()))
            : nullptr;
    if (table) {
        // The record the table holds as current gives the sample.
        const std::optional<dbf::Record> record = table->read_record();
        // Every line is checked, so each failing line shows its own message and adds no sample
        // line.
        for (const QString& line : memoLines()) {
            if (line.trimmed().isEmpty())
                continue;
            const std::unique_ptr<dbf::Expression> expression = table->parse(toOem(line));
            if (!expression) {
                currentUiServices().showError(kCheckCaption, withText("Ошибка в выражении: %S", line.toStdString()));
                result = false;
            } else if (expression->type() != 'C') {
                currentUiServices().showError(
                    kCheckCaption, withText("Тип выражения: %s  должен быть символьным", line.toStdString()));
                result = false;
            } else {
                // Without a current record the value is empty. It is cut to the expression's
                // length, with negative lengths counting as zero, and an empty trimmed value shows
                // as "_____" so the line still takes its place.
                std::string value = record ? expression->text(*record) : std::string();
                value = value.substr(0, static_cast<std::size_t>(std::max(0, expression->length())));
                const QString shown = fromOem(value).trimmed();
                pboxSample->lines << (shown.isEmpty() ? QStringLiteral("_____") : shown);
            }
        }
    }
    pboxSample->update();
    return result;
}

void TfrmCResText::nodeChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // Set while the tree is moved back to the refused node, because that setCurrentItem fires this
    // handler again with the nodes swapped.
    if (reverting_)
        return;
    // Leaving a node: its expressions must pass the check, then they are kept.
    if (previous && NodeDescription(previous)) {
        if (!CheckExpressions(NodeDescription(previous))) {
            reverting_ = true;
            trvPrimitives->setCurrentItem(previous);
            reverting_ = false;
            return;
        }
        // Lines are stored only after they pass, blank lines included.
        lists_[previous] = memoLines();
    }
    memoResText->clear();
    if (current && NodeDescription(current)) {
        memoResText->setReadOnly(false);
        memoResText->setPlainText(lists_[current].join('\n'));
        // Loading a node runs its check to fill the sample. The result is not used, so a failing
        // stored list shows its messages but the node is still entered.
        CheckExpressions(NodeDescription(current));
    } else {
        pboxSample->lines.clear();
        pboxSample->update();
        memoResText->setReadOnly(true);
    }
}

void TfrmCResText::btnCheckClick()
{
    QTreeWidgetItem* node = trvPrimitives->currentItem();
    // Success is reported only for a node with a description that passes; CheckExpressions has
    // already shown each failure line by line.
    if (node && NodeDescription(node) && CheckExpressions(NodeDescription(node)))
        currentUiServices().showMessage(MessageKind::Information, kCheckCaption,
                                        "Выражения для <" + node->text(0).toStdString() + "> составлены верно.",
                                        MessageButtons::Ok);
    trvPrimitives->setFocus();
}

void TfrmCResText::btnSaveClick(bool asTemplate)
{
    QTreeWidgetItem* node = trvPrimitives->currentItem();
    // The current node's memo must pass before anything is written; the other nodes' lists were
    // checked when left, or are their descriptions' own.
    if (node && NodeDescription(node)) {
        if (!CheckExpressions(NodeDescription(node)))
            return;
        QStringList kept;
        for (const QString& line : memoLines())
            if (!line.trimmed().isEmpty())
                kept << line;
        lists_[node] = kept;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each described node's list, blank lines dropped, replaces its description's expressions as
    // OEM bytes, so nodes never visited keep what they had.
    for (auto& [item, description] : descriptions_) {
        if (!description)
            continue;
        description->expressions.clear();
        for (const QString& line : lists_[item])
            if (!line.trimmed().isEmpty())
                description->expressions.push_back(toOem(line));
    }
    model::DShape& shape = window_.schemeDocument();
    // The scheme is updated from the new expressions and marked changed before the dialog closes
    // and the files are written.
    shape.UpdateCaptions();
    shape.RebuildIndexes();
    shape.UpdateVisible();
    window_.markSchemeChanged();
    window_.repaintScheme();
    accept();
    const ResTextDescriptions& descriptions = window_.textDescriptions();
    WriteResTextFile(descriptions, shape.GetSchemeDir() + shape.GetSchemeName());
    // The template goes to the program directory under the library name without its extension:
    // "HEAT.CML" gives programDir + "HEAT", to which WriteResTextFile adds ".rst".
    if (asTemplate) {
        std::string library = window_.symbolLibraryName();
        library = library.substr(0, library.rfind('.'));
        WriteResTextFile(descriptions, window_.programDir() + library);
    }
    QApplication::restoreOverrideCursor();
}

void ShowResTextDialog(ResTextWindow& window)
{
    // The dialog lives on the stack with the window's widget as owner and is freed on return.
    TfrmCResText dialog(window, window.ownerWidget());
    dialog.Execute();
}

} // namespace tevra::cards
