// The fixture of a card test on the demo scheme (DemoScheme.h): scripted message boxes, the
// scheme as the cards' host, and the steps such a test takes: open a card of any class on one of
// the scheme's entities, type into an edit as a user would, find the edit of a field.
#pragma once

#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/testsupport/BoundFieldName.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/cards/testsupport/DemoScheme.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tevra::cards::testing {

class DemoSchemeCardTest : public ::testing::Test {
protected:
    // The card of class `Card` prepared on `entity` and shown.
    template <class Card>
    std::unique_ptr<Card> openCard(model::DEntity& entity)
    {
        auto card = std::make_unique<Card>(demo_);
        EXPECT_TRUE(card->Prepare(&demo_.shape(), &entity, nullptr));
        card->show();
        return card;
    }

    // Types `text` (UTF-8) into `edit` over its whole text, key by key, and presses Enter.
    void type(QLineEdit* edit, const char* text) { TypeAndEnter(edit, text); }

    // The card's edit of the field (upper case), or nullptr.
    static DBEdit* editOf(QWidget& card, const std::string& field)
    {
        for (DBEdit* edit : card.findChildren<DBEdit*>())
            if (BoundFieldName(*edit) == field)
                return edit;
        return nullptr;
    }

    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    DemoScheme demo_;
};

} // namespace tevra::cards::testing
