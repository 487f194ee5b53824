// TfrmCardUCH_MS: the local resistances of one pipe of a pipe section (caption "Местные
// сопротивления:"): the numbers of compensators, bends, tees, sudden expansions and
// contractions, mud traps, filters and water meters, and the sum of additional resistance
// coefficients. Opened from the section's passport with the pipe prefix ("F_" supply, "B_"
// return) as its parameter; one form serves both pipes by prefixing its field names at load.
#pragma once

#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"

#include <string>
#include <vector>

namespace tevra::cards {

class TfrmCardUCH_MS : public TfrmCard {
    Q_OBJECT
public:
    TfrmCardUCH_MS(CardHost& host, QWidget* owner = nullptr);

    // `parameter`: the pipe prefix (std::string*).
    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;

    // The edit of a stem, such as "Rasch" (after loading bound to prefix + stem).
    DBEdit* Edit(const std::string& stem) const;

    TableDataSet uchTable;
    DataSource uchSource{&uchTable};
    std::string Prefix;

private:
    std::vector<std::pair<std::string, DBEdit*>> edits_; // the stem of each Tag 22 edit
};

} // namespace tevra::cards
