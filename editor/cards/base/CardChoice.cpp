// The chosen record taken into a card's record.
#include "editor/cards/base/CardChoice.h"

#include "editor/cards/dataaware/CardTableOperations.h"

namespace tevra::cards {

void TakeChosenRecord(DataSet& table, DCardChoiceParams& choice,
                      const std::function<void(const storage::DRecord& chosen)>& copy)
{
    // The card's record is edited, filled and posted only when a record came back. When something
    // was chosen but no record came back, the table is only refreshed.
    if (choice.Chosen && choice.ChosenRecord) {
        table.edit();
        copy(*choice.ChosenRecord);
        PostCardTable(table);
    }
    if (choice.Chosen)
        table.refresh();
    // The record is dropped in every case, so the next round trip starts with none.
    choice.ChosenRecord.reset();
}

} // namespace tevra::cards
