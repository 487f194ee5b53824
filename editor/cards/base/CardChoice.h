// A card's round trip through a picker: the picker card opened on the card's object, and the
// record the user chose there copied into the card's record.
#pragma once

#include "editor/cards/base/CardChoiceParams.h"
#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DataSet.h"

#include <functional>

namespace tevra::cards {

// Shows the picker of class `Picker` on the card's shape and entity with `choice`; a picker
// that cannot open has said why, and the card goes on with nothing chosen.
template <class Picker>
void OpenPickerCard(TfrmCard& card, DCardChoiceParams& choice)
{
    try {
        TfrmCard::Create<Picker>(card.host(), card.Shape, card.Entity, &choice);
    } catch (const model::SilentAbort&) {
        choice.Chosen = false;
    }
}

// After the picker closed: when it chose a record, `copy` puts its values into the card's
// record (being edited) and the record is posted; when it chose anything the card's record is
// read again, since the picker wrote the chosen name through its own data set on the same
// table. The card releases the picker's copy of the record in every case.
void TakeChosenRecord(DataSet& table, DCardChoiceParams& choice,
                      const std::function<void(const storage::DRecord& chosen)>& copy);

} // namespace tevra::cards
