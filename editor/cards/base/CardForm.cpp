// The card base: binding, loading, showing, the close query and check, renaming.
#include "editor/cards/base/CardForm.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/DataErrors.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/common/CodePageText.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Shape.h"
#include "gui/qtsupport/FixedDialog.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/field_value.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <cmath>

namespace tevra::cards {

namespace {

bool blank(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

} // namespace

TfrmCard::TfrmCard(CardHost& host, QWidget* owner) : QDialog(owner), ErrorText(kCardNoDataText), host_(host)
{
    setWindowTitle(Utf8("Карточка объекта"));
    gui::MakeFixedDialog(*this);
    bvlFrame = new app::DBevel(this);
    bvlFrame->setKwCtl3D(app::obs3d);
    bvlFrame->setGeometry(10, 10, 423, 287);
    resize(545, 376);
    // The base form's creation handler: the frame follows the client area until a card sizes
    // the form to its frame.
    FitFrame = true;
}

TfrmCard::~TfrmCard() = default;

void TfrmCard::BindDataSet(TableDataSet& dataSet, CardDatabase database)
{
    boundSets_.emplace_back(&dataSet, database);
}

bool TfrmCard::Prepare(model::DShape* shape, model::DEntity* entity, void* parameter)
{
    // A window without a scheme (or without the product directory) has no database to give.
    for (auto& [dataSet, database] : boundSets_) {
        std::string directory =
            database == CardDatabase::Scheme ? host_.schemeDatabaseDir() : host_.productDatabaseDir();
        if (directory.empty()) {
            currentUiServices().showError({}, kCardBindFailedText);
            return false;
        }
        dataSet->setDatabaseDir(directory);
    }
    Shape = shape;
    Entity = entity;
    if (!LoadData(shape, entity, parameter)) {
        currentUiServices().showError({}, ErrorText);
        throw model::SilentAbort(ErrorText);
    }
    return true;
}

int TfrmCard::ShowModal()
{
    if (!placed_)
        CentreOnScreen();
    ShowResult = exec();
    return ShowResult;
}

bool TfrmCard::LoadData(model::DShape*, model::DEntity*, void*)
{
    return true;
}

std::string TfrmCard::SchemeTableName(const std::string& suffix) const
{
    return host_.schemeName() + suffix;
}

bool TfrmCard::OpenMainRecord(const std::string& suffix, const std::string& tag, const std::string& key)
{
    try {
        MainDataSet->close();
        MainDataSet->setTableName(SchemeTableName(suffix));
        MainDataSet->open();
        MainDataSet->selectTag(tag);
        if (!MainDataSet->findKey(key)) {
            ErrorText = kCardSeekFailedText;
            return false;
        }
    } catch (const std::exception& error) {
        ErrorText = error.what();
        return false;
    }
    return true;
}

void TfrmCard::ReadLimits(const std::vector<FieldLimit>& limits)
{
    ReadCardLimits(host_.configTable(), limits, windowTitle().toStdString());
}

void TfrmCard::CentreOnScreen()
{
    // The card's own size is final here: its data has been loaded and its layout chosen.
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // The frame's size where the platform knows it already, else the card's own.
    const QRect area = screen->availableGeometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void TfrmCard::PlaceAt(const QPoint& topLeft)
{
    move(topLeft);
    placed_ = true;
}

void TfrmCard::SetClientHeightCentred(int direction, int newHeight)
{
    int top = y() + direction * static_cast<int>(std::nearbyint((direction * height() - direction * newHeight) / 2.0));
    // A card showing already keeps its size fixed: the new height is fixed in its place.
    gui::ResizeFixedDialog(*this, QSize(width(), newHeight));
    move(x(), top);
}

bool TfrmCard::IsControlShowing(const QWidget* control)
{
    // Visible itself and every parent up to the form.
    for (const QWidget* widget = control; widget; widget = widget->parentWidget()) {
        if (widget->isHidden())
            return false;
        if (widget->isWindow())
            return true;
    }
    return true;
}

void TfrmCard::giveFocus(QWidget* control)
{
    checkedControl_ = control;
    control->setFocus(Qt::OtherFocusReason);
}

bool TfrmCard::CheckCardFields(dbf::Table* table)
{
    if (!table)
        return false;
    for (DataAwareControl* control : controls_) {
        QWidget* widget = control->widget();
        if (!IsControlShowing(widget) || !widget->isEnabled())
            continue;
        Field* field = control->boundField();
        if (!field)
            continue;
        int index = table->field_index(field->fieldName());
        std::string stored = index >= 0 ? table->field_text(index) : std::string();
        bool empty = blank(stored);

        bool required = field->isString() ? field->Tag == 0 : field->Tag == -2;
        if (empty && required) {
            std::string caption =
                storage::TrimBlanks(field->fieldName()) == "NAIM" ? kObjectNameCaption : field->displayLabel();
            currentUiServices().showError(caption, kNothingChosenText);
            giveFocus(widget);
            return true;
        }

        if (field->isNumeric() && field->hasRange()) {
            double value = empty ? 0 : dbf::parse_number(stored).value_or(0);
            if (value < field->minValue() || value > field->maxValue()) {
                giveFocus(widget);
                try {
                    field->rangeError(value);
                } catch (const model::SilentAbort&) {
                    // shown by the field under its label
                } catch (const DatabaseError& error) {
                    // A field labelled by its own name reports nothing itself: say why the
                    // card stays open.
                    currentUiServices().showError(field->displayLabel(), error.what());
                }
                return true;
            }
        }
    }
    return false;
}

bool TfrmCard::CheckCardPages(QTabWidget& pages, dbf::Table* table, const std::function<bool(int page)>& pageCheck)
{
    for (int page = 0; page < pages.count(); ++page) {
        pages.setCurrentIndex(page);
        if (CheckCardFields(table))
            return true;
        if (pageCheck && !pageCheck(page))
            return true;
    }
    return false;
}

bool TfrmCard::WritePendingValues()
{
    for (DataAwareControl* control : controls_)
        if (!control->writePending())
            return false;
    return true;
}

TfrmCard::CloseStep TfrmCard::PostMainDataSet()
{
    // A value typed and not yet written that its field refuses keeps the card open on that
    // field: the refusal has been shown once, and closing would drop the value unseen.
    if (!WritePendingValues())
        return CloseStep::KeepEditing;
    if (!MainDataSet || PostCardTable(*MainDataSet))
        return CloseStep::Posted;
    // The failure has been shown. The changes stay until the user decides: close without
    // them, or keep the card open and try again.
    MessageAnswer answer = currentUiServices().showMessage(MessageKind::Question, kCardCloseCaption,
                                                           kCloseWithoutSavingText, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes)
        return CloseStep::KeepEditing;
    MainDataSet->cancel();
    return CloseStep::Abandoned;
}

bool TfrmCard::FormCloseQuery()
{
    if (!MainDataSet)
        return true;
    CloseStep step = PostMainDataSet();
    if (step != CloseStep::Posted)
        return step == CloseStep::Abandoned;
    if (CheckCardFields(MainDataSet->table()))
        return false;
    return CheckCardRecord();
}

std::string TfrmCard::ChangeObjectName(model::DShape* shape, model::DEntity* entity, DBEdit* nameEdit,
                                       std::string currentName, bool onlyIfChanged)
{
    ObjectNameDialog* dialog = host_.nameDialog();
    if (!dialog)
        return {};
    std::string prefix = shape ? shape->GetSchemeDir() + shape->GetSchemeName() : std::string();
    Field* field = nameEdit ? nameEdit->boundField() : nullptr;
    if (field)
        currentName = toUtf8(CodePage::Oem866, field->asString());

    std::string name = currentName;
    std::string newName;
    if (dialog->Execute(entity, prefix, onlyIfChanged, name) &&
        (!onlyIfChanged || storage::TrimBlanks(name) != storage::TrimBlanks(currentName)))
        newName = name;

    if (!newName.empty() && field) {
        DataSet& dataSet = field->dataSet();
        try {
            dataSet.edit();
            dataSet.fieldByName("Naim").setAsString(fromUtf8(CodePage::Oem866, newName));
        } catch (const std::exception& error) {
            ReportFieldError(field, error);
            return {};
        }
        if (PostCardTable(dataSet) && entity && shape)
            entity->SetName(*shape, fromUtf8(CodePage::Oem866, newName), true);
    }
    return newName;
}

void TfrmCard::ConnectNameEdit(DBEdit* nameEdit)
{
    nameEdit->setReadOnly(true);
    connect(nameEdit, &DBEdit::clicked, this,
            [this, nameEdit] { ChangeObjectName(Shape, Entity, nameEdit, std::string(), true); });
}

void TfrmCard::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (FitFrame)
        bvlFrame->setGeometry(4, 4, width() - 8, height() - 8);
}

void TfrmCard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // No control has the focus when the card appears: the form itself holds it. Clearing the
    // focus is not enough: the activation that follows the showing gives a window without a
    // focus widget the first control of its tab order.
    if (QWidget* focused = focusWidget(); focused && focused != this)
        focused->clearFocus();
    setFocus(Qt::OtherFocusReason);
    focusAwaitsActivation_ = !isActiveWindow();
}

bool TfrmCard::event(QEvent* event)
{
    // The window hears of its activation before its focus widget gets the focus back. The first
    // activation after the showing keeps the focus on the form, unless a control was given it
    // meanwhile (by the program: the user cannot reach an inactive card).
    if (event->type() == QEvent::WindowActivate && focusAwaitsActivation_) {
        focusAwaitsActivation_ = false;
        QWidget* focused = focusWidget();
        if (!focused || focused == this)
            setFocus(Qt::ActiveWindowFocusReason);
    }
    return QDialog::event(event);
}

void TfrmCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmCard::reject()
{
    // Every way out goes through here and so through the close query: the close button and
    // close() (the dialog's close event rejects), Escape (the key handler closes).
    if (FormCloseQuery())
        QDialog::reject();
}

} // namespace tevra::cards
