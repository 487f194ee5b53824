// What a clearing routine does to each record: the node states, then the
// blanked output fields in runs of adjacent bytes.
#include "engine/table_io/clear/output_clearing.h"

#include <algorithm>

namespace netcalc {

void RecordClearing::addBlank(const FLD_LOC& field)
{
    // A field without bytes has nothing to blank.
    if (field.WIDTH > 0)
        blanks_.push_back(field);
    merged_ = false;
}

void RecordClearing::merge()
{
    std::sort(blanks_.begin(), blanks_.end(), [](const FLD_LOC& a, const FLD_LOC& b) { return a.OFFSET < b.OFFSET; });
    std::vector<FLD_LOC> runs;
    for (const FLD_LOC& field : blanks_) {
        if (!runs.empty() && field.OFFSET <= runs.back().OFFSET + runs.back().WIDTH) {
            FLD_LOC& run = runs.back();
            run.WIDTH = std::max(run.WIDTH, field.OFFSET + field.WIDTH - run.OFFSET);
            continue;
        }
        FLD_LOC run;
        run.OFFSET = field.OFFSET;
        run.WIDTH = field.WIDTH;
        runs.push_back(run);
    }
    blanks_ = std::move(runs);
    stateBytes_.clear();
    for (const FLD_LOC& state : states_)
        stateBytes_.push_back(integerFieldBytes(kNodeStateNotReached, state));
    merged_ = true;
}

void RecordClearing::clear(ByteFile& channel, int64_t recordPosition)
{
    if (!merged_)
        merge();
    for (size_t k = 0; k < states_.size(); ++k)
        putFieldBytes(channel, stateBytes_[k], recordPosition, states_[k]);
    for (const FLD_LOC& run : blanks_)
        DBF_PUTBUF(channel, recordPosition, run);
}

} // namespace netcalc
