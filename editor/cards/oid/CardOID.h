// TfrmCardOID: the common-data card. It edits the scheme's single record of the table oid:
// calculation mode, climate and design temperatures, the smallest elevator nozzle and orifice,
// pipe roughness, joint resistance, the highest allowed head and the year of the calculation —
// the engine's global inputs.
#pragma once

#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBComboBox.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DBLookupList.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"

#include <map>
#include <string>

namespace tevra::cards {

inline constexpr const char* kCommonDataMissingText =
    "Карточка не может быть открыта. Общие данные для схемы отсутствуют или повреждены";

class TfrmCardOID : public TfrmCard {
    Q_OBJECT
public:
    TfrmCardOID(CardHost& host, QWidget* owner = nullptr);

    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;

    // The scheme's record is sought by this identifier (the document's ShapeID).
    static std::string ShapeKey(long long shapeId) { return std::to_string(shapeId); }

    TableDataSet oidTable;
    TableDataSet rezimTable;
    TableDataSet pressureTable;
    DataSource oidSource{&oidTable};
    DataSource rezimSource{&rezimTable};
    DataSource pressureSource{&pressureTable};

    DBLookupList* dblRezim = nullptr;
    DBComboBox* dbcSpos_Ras = nullptr;
    DBComboBox* dbcPodbor_El = nullptr;
    DBLookupList* dblProc_Norm = nullptr;
    DBEdit* dbeDop_Inf = nullptr;
    // The numeric edits by field name.
    std::map<std::string, DBEdit*> numberEdits;

private:
    void declareFields();
    void buildControls();
    DBEdit* numberEdit(const char* field);
};

// The editor window's common-data command: the card on the window's document, shown modally.
// A card that cannot open has already said why (the silent abort); any other failure is shown
// in an error box. Nothing goes on to the window.
void ShowCommonDataCard(CardHost& host, model::DShape& document);

} // namespace tevra::cards
