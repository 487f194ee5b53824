// The catalogue pickers: small forms on which a card takes an entry of a product catalogue into
// its own record. Each opens the card's table on the card's record (`sTable`, with the table's own
// fields), lists the catalogue's names in a lookup list that writes the chosen key straight into
// the card's field, shows the chosen entry's data, and hands the whole catalogue record back in
// `DCardChoiceParams::ChosenRecord`; the card copies the fields it needs.
//
//   TfrmChoiceKRD          "Регулятор давления"           reg_d,    writes DataField
//   TfrmChoiceRegRV        "Регулятор расхода"            reg_r,    writes DataField
//   TfrmChoicePodog        "Подогреватель кожухотрубный"  podogr,   writes "NAME_PDG" + stage digit
//   TfrmChoicePodog_Plate  "Подогреватель пластинчатый"   podogr_p, writes "NAME_PDG" + stage digit
//
// Opening: TfrmCard::Create<TfrmChoiceRegRV>(host, shape, entity, &params) with TableAlias,
// DataField (the stage digit for the heaters) and Chosen false; see DCardChoiceParams.
#pragma once

#include "editor/cards/base/CardChoiceParams.h"
#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DBLookupList.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/MemoryDataSet.h"
#include "editor/cards/dataaware/TableDataSet.h"

#include <QGridLayout>
#include <QLabel>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace tevra::cards {

// One line of a picker's value list: a caption and the catalogue field shown beside it; a line
// without a field is a heading.
struct PickerLine {
    const char* caption;
    const char* field;
};

class TfrmCataloguePicker : public TfrmCard {
    Q_OBJECT
public:
    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;
    // The card's record changed (a new key chosen, or the end of loading): the catalogue entry it
    // names is shown and becomes the chosen record.
    void sSourceDataChange();

    // The label showing a catalogue field's value; none when the picker has no such line.
    QLabel* ValueLabel(const std::string& field) const;

    TableDataSet sTable;
    DataSource sSource{&sTable};
    TableDataSet catalogueTable;
    DataSource catalogueSource{&catalogueTable};
    DBLookupList* lcbNaim = nullptr;
    bool Ready = false;

protected:
    TfrmCataloguePicker(CardHost& host, QWidget* owner, const char* caption, const char* catalogue,
                        const char* componentName, const char* keyField, const char* listCaption,
                        std::vector<PickerLine> lines);

    // The card field the lookup list writes.
    virtual std::string LookupField() const;
    // Further controls bound to the card's record, after it opened (the heater's stage edits).
    virtual void BindCardControls() {}
    // Further preparation at the end of loading (the plate heater's layout).
    virtual bool PrepareExtra() { return true; }
    // Further writes at close, before the card's record is posted (the plate heater's layout).
    virtual void BeforeClose() {}

    // The form's closing: the card's record posted, the form released.
    void done(int result) override;

    // Where a subclass puts its own controls: the grid below the value lines.
    QGridLayout* grid() const { return grid_; }
    int nextRow() const { return nextRow_; }
    void setNextRow(int row) { nextRow_ = row; }
    // Sizes the form and its frame to the content (after a subclass added its controls).
    void FitToContent();

    DCardChoiceParams* params_ = nullptr;

private:
    std::string componentName_;
    std::string keyField_;
    std::vector<PickerLine> lines_;
    std::map<std::string, QLabel*> valueLabels_;
    QWidget* content_ = nullptr;
    QGridLayout* grid_ = nullptr;
    int nextRow_ = 0;
};

// The pressure regulators of the catalogue reg_d.
class TfrmChoiceKRD : public TfrmCataloguePicker {
    Q_OBJECT
public:
    TfrmChoiceKRD(CardHost& host, QWidget* owner = nullptr);
};

// The flow regulators of the catalogue reg_r.
class TfrmChoiceRegRV : public TfrmCataloguePicker {
    Q_OBJECT
public:
    TfrmChoiceRegRV(CardHost& host, QWidget* owner = nullptr);
};

// The shell-and-tube water heaters of the catalogue podogr, with the card's group and section
// counts of the stage ("NGR" and "Z_S" + stage digit).
class TfrmChoicePodog : public TfrmCataloguePicker {
    Q_OBJECT
public:
    TfrmChoicePodog(CardHost& host, QWidget* owner = nullptr);
    DBEdit* dbeNGR = nullptr;
    DBEdit* dbeZ_S = nullptr;

protected:
    std::string LookupField() const override;
    void BindCardControls() override;
};

// The plate water heaters of the catalogue podogr_p, with the stage's layout ("SH_VVP" + stage
// digit) edited in ten cells and written back on every close.
class TfrmChoicePodog_Plate : public TfrmCataloguePicker {
    Q_OBJECT
public:
    TfrmChoicePodog_Plate(CardHost& host, QWidget* owner = nullptr);

    // The layout held in memory: one record of the numeric fields S1..S5, So1..So5.
    MemoryDataSet tmpTable;
    DataSource tmpSource{&tmpTable};
    std::array<DBEdit*, 10> layoutEdits{};

protected:
    std::string LookupField() const override;
    bool PrepareExtra() override;
    void BeforeClose() override;

private:
    std::string layoutField() const;
};

} // namespace tevra::cards
