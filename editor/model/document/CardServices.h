// The services of the object cards that the scheme model and the editor call. The cards
// themselves are built elsewhere; they implement this interface per editor window.
#pragma once

#include <string>

namespace tevra::model {

class DEntity;
class DShape;

// The card forms the card tool and the common-data command open.
enum class CardClass {
    POS,
    NAS,
    CTP,
    KRD,
    TK,
    ZDV,
    OBP,
    POT,
    ZAD,
    DRE,
    VOZ,
    PassUCH,
    BUI,
    ThermalCamera,
    InspectionPit,
    OID, // the scheme's common data (no entity)
};

class CardServices {
public:
    virtual ~CardServices() = default;

    // Opens the card of the class for the entity (none for OID) modally and returns after the
    // user has closed it. When the card finds no data it says so and throws
    // SilentAbort; any exception means no card is open.
    virtual void openCard(CardClass cardClass, int parameter, DEntity* entity, DShape& document) = 0;

    // The result-text dialog of the window, shown modally.
    virtual void showResTextDialog() = 0;

    // Asks for a new name of the entity (ANSI); the confirmed name, or empty when cancelled.
    virtual std::string changeObjectName(DShape& document, DEntity& entity, int mode,
                                         const std::string& proposedName) = 0;
};

} // namespace tevra::model
