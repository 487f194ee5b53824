// TfrmCardFitting: what the cards of the objects placed on a pipe section share — the shut-off
// valve (TfrmCardZAD), the drain (TfrmCardDRE) and the air vent (TfrmCardVOZ). A placed object
// stands for a fitting on the supply pipe and one on the return pipe of its section: one page
// per pipe, "Подающий трубопровод" (fields F_) and "Обратный трубопровод" (fields B_), each
// with a presence switch that enables the rest of the page, and a button copying the page to
// the other pipe.
//
// Controls carry a group tag (the widget property "Tag"): supply 11 (111 for the name edit and
// the copy button), supply bypass 1; return 22, return bypass 2. A switch enables every control
// whose tag begins with its own first digit.
#pragma once

#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBComboBox.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DBLookupComboBox.h"
#include "editor/cards/dataaware/DBPageControl.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tevra::cards {

inline constexpr const char* kNoFittingToCopyText =
    " На трубопроводе не установлена запорная арматура. Копирование невозможно!";

class TfrmCardFitting : public TfrmCard {
    Q_OBJECT
public:
    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;
    // Posted, then each page in turn checked (and, for valves, its type against the pipe).
    bool FormCloseQuery() override;

    // The presence rule of a pipe's switch (0 supply, 1 return).
    virtual void PresenceChange(int pipe);
    // A pipe's type changed: its short name from the type catalogue.
    void TypeChange(int pipe);
    // The copy buttons: "Подающий > Обратный" (pipe 0) and "Обратный > Подающий" (pipe 1).
    void CopyButtonClick(int sourcePipe);

    TableDataSet fittingTable;
    DataSource fittingSource{&fittingTable};
    DBPageControl* PageControl1 = nullptr;
    std::array<QWidget*, 2> pages{};
    std::array<DBComboBox*, 2> presenceSwitches{};
    std::array<DBEdit*, 2> nameEdits{};
    std::array<DBComboBox*, 2> placeLists{};
    std::array<DBLookupComboBox*, 2> typeLists{};
    std::array<DBComboBox*, 2> stateLists{};
    std::array<DBLookupComboBox*, 2> materialLists{};
    std::array<QPushButton*, 2> copyButtons{};

protected:
    // suffix: the table ("zad", "dre", "voz"); typeCatalogue: typ_zapr or typ_voz.
    TfrmCardFitting(CardHost& host, QWidget* owner, const char* caption, const char* suffix);

    // The card's own loading after the record was found; false stops it (ErrorText set).
    virtual bool LoadFitting() { return true; }
    // The fields copied to the other pipe, by suffix ("_Type", ...).
    virtual std::vector<std::string> CopyList() const = 0;
    // The type catalogue of a pipe.
    virtual TableDataSet& TypeCatalogue(int pipe) = 0;
    // A page's own close check after its field check; false keeps the card open.
    virtual bool CheckPage(int /*pipe*/) { return true; }

    // Sizes the form to its pages, once the card's own rows are in.
    void FitToPages();
    // A control in a page's grid: a caption and the control, both in the group `tag`.
    void AddRow(int pipe, const char* caption, QWidget* control, int tag);
    DBEdit* NewEdit(QWidget* parent, const std::string& field, int width = 70);
    DBLookupComboBox* NewLookup(QWidget* parent, const std::string& field, DataSource& list,
                                const std::string& keyField, const std::string& listField, int width = 150);
    DBComboBox* NewList(QWidget* parent, const std::string& field, const QStringList& items);
    // Enables every control of the card whose tag matches, other than `except`.
    void EnableGroup(bool (*matches)(int tag, int switchTag), int switchTag, QWidget* except, bool enabled);
    // A catalogue on the product directory, opened at load (by its own name, or a given key).
    TableDataSet& Catalogue(const std::string& key, const std::string& table);
    DataSource& CatalogueSource(const std::string& key);

    std::string suffix_;
    std::array<QGridLayout*, 2> grids_{};
    std::array<int, 2> rows_{};

private:
    void buildPage(int pipe);
    std::map<std::string, std::unique_ptr<TableDataSet>> catalogues_;
    std::map<std::string, std::unique_ptr<DataSource>> sources_;
};

// The tag of a page's controls and of its bypass.
int PageTag(int pipe);
int BypassTag(int pipe);

} // namespace tevra::cards
