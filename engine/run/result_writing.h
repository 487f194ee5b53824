// The calculation's side of the result writers: the subscheme results the
// writers of one subscheme share (with the element cursor they carry from
// writer to writer) and the storage behind them.
#pragma once

#include "engine/table_io/write/subscheme_results.h"

#include <vector>

namespace netcalc {

struct ResultWriting {
    SubschemeResults results;
    std::vector<float> makeUpTemperatures;
    std::vector<char> mainSource, simplifiedSource;
    std::vector<int16_t> controlNodes;
    // The pipe inputs of every live section record, kept by `READ_UCH`.
    std::vector<PipeInputs> pipeInputs;
};

} // namespace netcalc
