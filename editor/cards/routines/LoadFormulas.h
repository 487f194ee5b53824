// The consumer card's engineering formulas: heating or ventilation load from the building's
// volume, the heat output of heating devices made of pipes, and the hot-water load. Each reads
// and writes fields of the consumer's data set by name and leaves the data set editing (the
// card posts when it closes).
#pragma once

#include "editor/cards/dataaware/DataSet.h"

#include <string>

namespace tevra::cards {

struct VolumeLoadFields {
    std::string volume;        // building volume, thousand m3
    std::string buildingType;  // text, looked up in the catalogue's "typ"
    std::string outdoorDesign; // design outdoor temperature
    std::string indoor;        // indoor temperature
};

// Load by volume: the specific characteristic q (1.3 / (volume x 1000)^0.125 for heating of a
// "Жилой дом", else from the catalogue between V1 and V2), the correction a = (t_no + 30) /
// (t_in - t_no) x 0.6 + 1, and Q = volume x a x q x (t_in - t_no) x 0.001 x coefficient written
// into `result`. `kind` is "o" (heating) or "v" (ventilation). Always true.
bool CalcLoadByVolume(DataSet& consumer, DataSet& buildingTypes, const VolumeLoadFields& fields, double coefficient,
                      const std::string& result, const std::string& kind);

struct PipeDeviceFields {
    std::string deviceType; // text: "трубы" marks pipe devices, "ребрист." ribbed ones
    std::string pipeLength;
    std::string rows;
    std::string diameter; // text
    std::string indoor;
    std::string supply;
    std::string returned;
    std::string count;
    std::string result;
};

// Heat output of pipe heating devices into `result`, and the device description ("РГТ ..." /
// "РРТ ...") into "naim_abon" when that is empty or already holds such a description.
void CalcPipeDeviceOutput(DataSet& consumer, const PipeDeviceFields& fields);

// Hot-water load: Q = norm x N x 1e-6 / 24 x (2.4 + 62.432 / N^0.6169) x (t_hot - t_cold), the
// temperatures from the common data ("r_t_gvs", "r_t_hv"); 0 without residents. An empty norm
// is set to 0.
void CalcHotWaterLoad(DataSet& consumer, const DataSet& commonData, const std::string& residents,
                      const std::string& norm, const std::string& result);

} // namespace tevra::cards
