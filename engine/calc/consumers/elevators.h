// Elevators of dependent heating connections: a water-jet pump that mixes
// return water into the supply water of a heating system. For a consumer
// connected through one, the consumer writer either chooses one of the seven
// standard elevators (`ELEV_VYBOR`) or sizes the throat from the available
// head (`ELEV_GORL`); `ELEV_SOPLO` gives the nozzle of a given throat.
// Diameters in mm, flows in t/h, heads in m; all values 32-bit reals.
#pragma once

#include <array>
#include <cstdint>

namespace netcalc {

inline constexpr int kStandardElevators = 7;
// Throat diameters of the standard elevators 1 to 7, mm.
inline constexpr std::array<int16_t, kStandardElevators> kElevatorThroats = {15, 20, 25, 30, 35, 47, 59};

// The throat diameter a heating system of resistance S asks for:
// 8.5 / S^(1/4). A system without resistance asks for the largest throat.
float requiredThroatDiameter(float S);

// A diameter in mm to the nearest 0.1 mm (halves up): 6.84 -> 6.8, 6.86 -> 6.9.
float roundToTenthMillimetre(float diameterMm);

inline constexpr int16_t kNoRealRoot = -1;

struct Nozzle {
    float diameter = 0; // mm, to 0.1 mm; 0 when there is no nozzle
    float loss = 0;     // head the nozzle uses up at the flow, m
    int16_t status = 0; // kNoRealRoot when the elevator equation has no real root
};

// `ELEV_SOPLO`: the nozzle of an elevator with throat `throat` (mm) for a
// heating system of resistance S, mixing coefficient u and flow G.
Nozzle ELEV_SOPLO(float S, float throat, float u, float G);

struct Elevator {
    float nozzleDiameter = 0;
    int16_t number = 0; // 1 to 7
    float loss = 0;     // nozzle head loss
    // `ELEV_VYBOR`: the available head exceeds the nozzle loss;
    // `ELEV_GORL`: the least nozzle diameter was used.
    bool secondFlag = false;
    bool done = false; // an elevator was fixed
};

// `ELEV_VYBOR`: chooses a standard elevator.
Elevator ELEV_VYBOR(float availableHead, float G, float u, float S, float leastNozzle);

// `ELEV_GORL`: sizes the elevator from the available head. `systemLoss` is
// the heating system's loss at the actual flow; the sizing does not use it.
Elevator ELEV_GORL(float availableHead, float G, float u, float S, float systemLoss, float leastNozzle);

} // namespace netcalc
