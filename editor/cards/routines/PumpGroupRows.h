// The pump group rows of the cards that describe pumps (the heat source, the mixing and the
// booster pump station): a row per group with its caption ("1 группа"), the pump's name (read
// only; a click opens the pump picker), and the installed and the running pump count. The
// caption, the name and the running count are enabled only while the installed count is a
// number other than 0, and the running count never exceeds the installed one. A card holds
// the rows by deriving from this class, builds them with its own edit maker (so the edits join
// its close check in the order it builds them) and lays them out where it wants.
//
// A group's fields in the record: "NAS_NAIM"n (the pump), "DK"n, "X"n"_KOL" (installed),
// "X"n"_KOL_R" (running), "X"n"_G1", "_H1", "_G2", "_H2" (the characteristic), "KAVIT_"n and
// "W_PRESS_"n.
#pragma once

#include "editor/cards/base/CardChoiceParams.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DataSet.h"

#include <QLabel>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tevra::cards {

class PumpGroupRows {
public:
    // Makes a data-aware edit of the card bound to `field`, `width` pixels wide, in `parent`.
    using EditMaker = std::function<DBEdit*(const std::string& field, int width, QWidget* parent)>;

    explicit PumpGroupRows(int groups);

    // Index group - 1: the controls of group 1 first.
    std::vector<QLabel*> groupCaptions;
    std::vector<DBEdit*> pumpNames;
    std::vector<DBEdit*> installedEdits;
    std::vector<DBEdit*> runningEdits;
    // What the pump picker is handed and hands back.
    DCardChoiceParams pumpChoice;

    // Declares group n's fields (the pump's name as wide as in the schema's table
    // `nameWidthTable`, or unbounded when that is null), then the float fields `prefix`+n of
    // `moreFloats`, and keeps the group's running count within its installed count.
    static void DeclarePumpGroupFields(DataSet& table, int group, const char* nameWidthTable,
                                       std::initializer_list<const char*> moreFloats = {});
    // Once the record is open: the running count bounded by the loaded installed count, the
    // counts' labels for the close check, and the pump's name left out of it.
    static void PreparePumpGroupFields(DataSet& table, int group);

protected:
    // A row's controls in the order the mixing and booster station cards make them: running
    // count, installed count, pump name, caption (`shown` is the number in the caption). A
    // click on the name calls `pick` with the group.
    void addPumpGroupRow(int group, int shown, QWidget* parent, const EditMaker& edit,
                         const std::function<void(int group)>& pick);
    // The row's controls one by one, for a card that makes them in another order.
    void addGroupCaption(int group, int shown, QWidget* parent);
    void addPumpName(int group, QWidget* parent, const EditMaker& edit, const std::function<void(int group)>& pick);
    void addInstalledCount(int group, QWidget* parent, const EditMaker& edit);
    void addRunningCount(int group, QWidget* parent, const EditMaker& edit);

    // The row follows the installed count typed: see the opening comment.
    void followInstalledCount(int group);

    // Before the picker opens for group n: the choice names the card's table and the group's
    // pump field, nothing chosen yet.
    void preparePumpChoice(const std::string& tableAlias, int group);
    // After it closed: the chosen pump's impeller, characteristic, cavitation reserve and inlet
    // head copied into group n of the record and posted (see TakeChosenRecord).
    void takeChosenPump(DataSet& table, DCardChoiceParams& choice, int group);
};

} // namespace tevra::cards
