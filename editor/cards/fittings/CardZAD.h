// TfrmCardZAD: the card of a shut-off valve on a pipe section (caption "Запорная арматура: ",
// table zad). Besides what every fitting card has, each pipe's valve has a diameter and an
// actuator, a bypass line with its own switch, diameter, valve count and state; the diameter and
// type lists offer what suits the pipe's diameter, and the type is checked against that
// diameter when the card closes.
#pragma once

#include "editor/cards/fittings/CardFitting.h"

namespace tevra::cards {

inline constexpr const char* kValveTypeCaption = "Недопустимый тип запорной арматуры";

// True (the message shown) when a valve of the type may not stand on a pipe of the diameter:
// above 200 mm only a gate valve ("задвижка"), below 50 mm only "вентиль с верт. шпинделем",
// "вентиль с косым шпинделем" or "кран проходной" (case ignored).
bool CheckValveType(const std::string& typeUtf8, double pipeDiameter);

class TfrmCardZAD : public TfrmCardFitting {
    Q_OBJECT
public:
    TfrmCardZAD(CardHost& host, QWidget* owner = nullptr);

    void PresenceChange(int pipe) override;
    // The bypass rule of a pipe's bypass switch.
    void cmbOBVOD_FChange(int pipe);

    std::array<DBLookupComboBox*, 2> diameterLists{};
    std::array<DBLookupComboBox*, 2> actuatorLists{};
    std::array<DBComboBox*, 2> bypassSwitches{};
    std::array<DBLookupComboBox*, 2> bypassDiameters{};
    std::array<DBEdit*, 2> bypassCounts{};
    std::array<DBComboBox*, 2> bypassStates{};

protected:
    bool LoadFitting() override;
    std::vector<std::string> CopyList() const override;
    TableDataSet& TypeCatalogue(int pipe) override;
    bool CheckPage(int pipe) override;
    // The close: once the record is saved, the valve's look follows it and the section's record
    // carries the state of its valves to the calculation.
    void done(int result) override;
    bool FormCloseQuery() override;

private:
    bool saved_ = false;
};

} // namespace tevra::cards
