// TfrmGraphT and TfrmGraphN: the forms on which a card picks a heating temperature chart from
// the catalogue graphic_ or a pump from the catalogue nasosy. The form writes the picked name
// into the calling card's record through its own data set on the card's table, and hands the
// picked catalogue record back in the choice record (`DCardChoiceParams`), from which the card
// copies the values it needs.
#pragma once

#include "editor/cards/base/CardChoiceParams.h"
#include "editor/cards/base/CardForm.h"
#include "editor/cards/graph/ChartControls.h"
#include "editor/cards/dataaware/DBLookupList.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"

#include <QLabel>

#include <string>
#include <vector>

namespace tevra::cards {

// What the two forms share: the catalogue, the card's record and the list between them.
class TfrmGraphPicker : public TfrmCard {
    Q_OBJECT
public:
    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;

    // The card's record changed (a catalogue entry picked, in particular): the picked entry
    // becomes the chosen record.
    void sSourceDataChange();

    TableDataSet graphic_Table;
    TableDataSet sTable;
    DataSource graphic_Source{&graphic_Table};
    DataSource sSource{&sTable};
    QLabel* lblNaim_Gr = nullptr;
    DBLookupList* cmbNaim_Gr = nullptr;

protected:
    // catalogue: the catalogue's table name; key: its name field; listFields: the fields the
    // list shows (names separated by ';'); values: the catalogue fields the picked entry must
    // have, in the order a chart shows them.
    TfrmGraphPicker(CardHost& host, QWidget* owner, const char* caption, const char* labelText, const char* catalogue,
                    const char* key, const char* listFields, std::vector<std::string> values);

    void resizeEvent(QResizeEvent* event) override;
    // Shows the picked entry's values (in the order of `values`) on the form's chart.
    virtual void showValues(const std::vector<double>&) {}

    // Declares the catalogue's value and list fields it has (after it opened).
    void DeclareCatalogueNumbers();

    DCardChoiceParams* params_ = nullptr;
    bool loaded_ = false;
    std::string key_;
    std::string listFields_;
    std::vector<std::string> values_;
};

// The temperature chart picker (caption "Температурный график  ").
class TfrmGraphT : public TfrmGraphPicker {
    Q_OBJECT
public:
    TfrmGraphT(CardHost& host, QWidget* owner = nullptr);
    DTempGraph* Graph = nullptr;

protected:
    void showValues(const std::vector<double>& values) override;
};

// The pump picker (caption "Характеристика насоса").
class TfrmGraphN : public TfrmGraphPicker {
    Q_OBJECT
public:
    TfrmGraphN(CardHost& host, QWidget* owner = nullptr);
    DNasGraph* Graph = nullptr;

protected:
    void showValues(const std::vector<double>& values) override;
};

} // namespace tevra::cards
