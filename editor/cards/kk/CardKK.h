// The cards of a thermal chamber (TfrmCardThermal_Camera, caption "Тепловая камера") and an
// inspection pit (TfrmCardInspection_Pit, caption "Смотровой колодец"), both records of the table
// k-k. They edit descriptive data the calculation does not use; they have no close check and
// post their record when they close. The pit has no height.
#pragma once

#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DBLookupComboBox.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"

#include <string>
#include <utility>
#include <vector>

namespace tevra::cards {

class TfrmCardConstructionKK : public TfrmCard {
    Q_OBJECT
public:
    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;
    // Posts the record (a failure is reported, and the user may keep editing) and closes.
    bool FormCloseQuery() override;

    TableDataSet kkTable;
    DataSource kkSource{&kkTable};
    TableDataSet typ_vedTable;
    DataSource typ_vedSource{&typ_vedTable};
    TableDataSet perekrTable;
    DataSource perekrSource{&perekrTable};
    TableDataSet mat_stTable;
    DataSource mat_stSource{&mat_stTable};

    DBEdit* DBEdit2 = nullptr; // NAIM
    DBEdit* dbeGeo_Otm = nullptr;
    DBEdit* dbeB = nullptr; // the height; none on the pit card
    // The dimension edits' fields with their captions, which label the fields once loaded.
    std::vector<std::pair<std::string, std::string>> editLabels_;

protected:
    TfrmCardConstructionKK(CardHost& host, QWidget* owner, const char* caption, bool withHeight);

    // The ground level's limits and the three catalogues, each failure shown and loading going
    // on: here (the pit) in two protected blocks.
    virtual void LoadLimitsAndCatalogues(Field& ground);
    void OpenCatalogues();
};

class TfrmCardThermal_Camera : public TfrmCardConstructionKK {
    Q_OBJECT
public:
    TfrmCardThermal_Camera(CardHost& host, QWidget* owner = nullptr);

protected:
    // The chamber's limits and catalogues are one protected block.
    void LoadLimitsAndCatalogues(Field& ground) override;
};

class TfrmCardInspection_Pit : public TfrmCardConstructionKK {
    Q_OBJECT
public:
    TfrmCardInspection_Pit(CardHost& host, QWidget* owner = nullptr);
};

} // namespace tevra::cards
