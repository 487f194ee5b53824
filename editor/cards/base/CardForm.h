// TfrmCard: the base form of every object card and reference picker. A card is a modal form
// of data-aware controls bound to the scheme's tables and the product catalogues. The base
// binds the card's data sets to the window's two databases, loads the card (`LoadData`),
// shows it modally, and when it closes posts its main data set and checks its fields; it also
// renames an object from its card.
//
// Opening: TfrmCard::Create<Card>(host, shape, entity, parameter) creates, prepares and shows
// the card and returns after it closed; a card that cannot be loaded shows `ErrorText` and
// throws the silent abort, and the opener releases it.
#pragma once

#include "editor/cards/base/CardHost.h"
#include "editor/cards/base/CardLimits.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/FieldLink.h"
#include "editor/cards/dataaware/TableDataSet.h"
#include "editor/common/RestoreScope.h"
#include "editor/common/SilentAbort.h"
#include "gui/widgets/DBevel.h"
#include "platform/ui/UiServices.h"

#include <QDialog>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tevra::model {
class DShape;
class DEntity;
} // namespace tevra::model

namespace tevra::cards {

inline constexpr const char* kCardNoDataText =
    "Карточка не может быть открыта. Данные по объекту отсутствуют или повреждены";
inline constexpr const char* kCardSeekFailedText = "Ошибка открытия карточки: поиск объекта в базе данных";
inline constexpr const char* kCardBindFailedText = "Ошибка инициализации компонентов формы";
inline constexpr const char* kNothingChosenText = "Не выбрано значение !";
inline constexpr const char* kObjectNameCaption = "Наименование объекта";
// Asked when the record could not be posted at close: the user keeps editing to try again or
// closes without the changes.
inline constexpr const char* kCloseWithoutSavingText = "Закрыть карточку без сохранения изменений?";

enum class CardDatabase { Scheme, Product };

class TfrmCard : public QDialog {
    Q_OBJECT
public:
    TfrmCard(CardHost& host, QWidget* owner = nullptr);
    ~TfrmCard() override;

    // Creates the card of class `Card`, prepares it and shows it modally; returns the modal
    // result. Failures: see Prepare; the card is released in every case.
    template <class Card>
    static int Create(CardHost& host, model::DShape* shape, model::DEntity* entity, void* parameter)
    {
        std::unique_ptr<Card> card;
        {
            RestoreScope told([] { currentUiServices().showError({}, kCardNoDataText); });
            card = std::make_unique<Card>(host, host.window());
            told.commit();
        }
        if (!card->Prepare(shape, entity, parameter))
            return QDialog::Rejected; // neither loaded nor shown
        return card->ShowModal();
    }

    // Binds the data sets to the host's databases, stores shape and entity and loads the card.
    // Binding failure (the host has no directory for a data set's database): kCardBindFailedText
    // in an error box, false. LoadData false: ErrorText
    // in an error box, then model::SilentAbort carrying it.
    bool Prepare(model::DShape* shape, model::DEntity* entity, void* parameter);
    // Shows the card modally, centred on the screen unless it was placed with PlaceAt.
    int ShowModal();
    // Puts the card in the middle of the screen of its owner (or of the primary screen).
    void CentreOnScreen();
    // Places the card at a point of the screen (a picker below the edit that opened it); it is then
    // shown there, not centred.
    void PlaceAt(const QPoint& topLeft);

    model::DShape* Shape = nullptr;
    model::DEntity* Entity = nullptr;
    std::string ErrorText;
    int ShowResult = 0;
    bool FitFrame = false;
    app::DBevel* bvlFrame = nullptr;

    // Opens and positions the card's tables, sets limits and labels; false (ErrorText set)
    // means the card cannot be shown.
    virtual bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter);

    void SetClientHeightCentred(int direction, int newHeight);
    static bool IsControlShowing(const QWidget* control);
    // The close check over the card's data-aware controls, against the table's current record;
    // true when the card must not close (the failure has been shown).
    bool CheckCardFields(dbf::Table* table);
    // The exit of a numeric edit: nothing to do.
    void CardFieldExit() {}
    // Renames the entity from its card (see the definition); the new name (UTF-8), empty when
    // the name did not change.
    std::string ChangeObjectName(model::DShape* shape, model::DEntity* entity, DBEdit* nameEdit,
                                 std::string currentName, bool onlyIfChanged);

    // The card's read-only name edit (bound to NAIM): a click renames the card's entity.
    void ConnectNameEdit(DBEdit* nameEdit);

    // The close query: post the main data set, then the close check, then the card's own
    // checks of the posted record (CheckCardRecord). False keeps the card open. Cards that
    // check page by page, or not at all, have their own.
    virtual bool FormCloseQuery();
    // A card's own checks of its posted record at close, after the field check passed; each
    // failure has been shown. False keeps the card open.
    virtual bool CheckCardRecord() { return true; }

    // The close check page by page: each page brought to the front in turn, from the first, and
    // the card's showing controls checked, then the page's own check when given (false: the
    // page fails, its failure shown). True when a page fails; that page stays in front.
    bool CheckCardPages(QTabWidget& pages, dbf::Table* table, const std::function<bool(int page)>& pageCheck = {});

    // The control the last failed close check gave the focus to.
    QWidget* CheckedControl() const { return checkedControl_; }
    CardHost& host() const { return host_; }
    // The data-aware controls in the card's component order.
    const std::vector<DataAwareControl*>& DataControls() const { return controls_; }
    // The data sets the card binds to the window's databases, and its main one (the scheme's
    // table of its object; its name is set when the card is prepared).
    const std::vector<std::pair<TableDataSet*, CardDatabase>>& BoundDataSets() const { return boundSets_; }
    const TableDataSet* MainTable() const { return MainDataSet; }

protected:
    // The first step of closing: text typed into a control and not yet written goes in, then the
    // main data set is posted. A typed value its field refuses (reported once) keeps the card
    // open with the focus on that control. When the post fails (reported) the user closes
    // without the changes (they are dropped) or keeps editing to try again.
    enum class CloseStep { Posted, Abandoned, KeepEditing };
    CloseStep PostMainDataSet();
    // Every tracked control's pending text written, in component order; false at the first
    // refusal.
    bool WritePendingValues();

    // A data set the card binds to one of the window's databases when it is prepared.
    void BindDataSet(TableDataSet& dataSet, CardDatabase database);
    // Registers a data-aware control in component order (the order of the close check).
    template <class Control>
    Control* Track(Control* control)
    {
        controls_.push_back(control);
        return control;
    }
    // The card's main data set, posted and checked at close.
    TableDataSet* MainDataSet = nullptr;
    // The limits of the card's fields, in the card's order.
    void ReadLimits(const std::vector<FieldLimit>& limits);
    // The first steps of loading a card: the main data set opened on the scheme's table of the
    // suffix and positioned on the record whose key under `tag` is `key`. False with ErrorText
    // set: kCardSeekFailedText when there is no such record, the error's text when the table
    // cannot be opened or sought.
    bool OpenMainRecord(const std::string& suffix, const std::string& tag, const std::string& key);
    // The scheme's table name of a suffix: scheme name + suffix.
    std::string SchemeTableName(const std::string& suffix) const;

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void giveFocus(QWidget* control);

    CardHost& host_;
    std::vector<std::pair<TableDataSet*, CardDatabase>> boundSets_;
    std::vector<DataAwareControl*> controls_;
    QWidget* checkedControl_ = nullptr;
    // Shown and not yet activated: the activation must leave the focus on the form.
    bool focusAwaitsActivation_ = false;
    // Placed by PlaceAt: ShowModal keeps the place.
    bool placed_ = false;
};

} // namespace tevra::cards
