// TfrmCardDRE (caption "Дренаж: ", table dre) and TfrmCardVOZ (caption "Воздушник: ", table
// voz): the twin cards of a drain and an air vent on a pipe section. Besides what every fitting
// card has, each page shows the fitting's diameter the catalogue diam gives for its pipe's
// diameter (column DIAM_DRE or DIAM_VOZ). When the card closes, the object's look follows its
// record and the section is drawn again.
#pragma once

#include "editor/cards/fittings/CardFitting.h"

namespace tevra::cards {

inline constexpr const char* kNoCatalogueDiameterText = "Не определен";

class TfrmCardTwinFitting : public TfrmCardFitting {
    Q_OBJECT
public:
    // The catalogue diameters of the section's pipes into the two labels.
    void LookupCatalogueDiameters();

    std::array<QLabel*, 2> catalogueDiameters{};

protected:
    TfrmCardTwinFitting(CardHost& host, QWidget* owner, const char* caption, const char* suffix, const char* column,
                        std::array<const char*, 3> labels);
    bool LoadFitting() override;
    std::vector<std::string> CopyList() const override;
    TableDataSet& TypeCatalogue(int pipe) override;
    void done(int result) override;

private:
    std::string column_;
    std::array<const char*, 3> labels_; // TYPE, POLOG, DIAM
};

class TfrmCardDRE : public TfrmCardTwinFitting {
    Q_OBJECT
public:
    TfrmCardDRE(CardHost& host, QWidget* owner = nullptr);
};

class TfrmCardVOZ : public TfrmCardTwinFitting {
    Q_OBJECT
public:
    TfrmCardVOZ(CardHost& host, QWidget* owner = nullptr);
};

// The text of `column` of the first record of the catalogue table, in its order (deleted records
// too, as a walk from its top visits them), whose DIAMETR text, trimmed, equals `diameter`; empty
// when none.
std::string FindCatalogueValue(dbf::Table& catalogue, const std::string& diameter, const std::string& column);

} // namespace tevra::cards
