// The head element of a source given by set heads.
#include "source_head_element.h"

namespace netcalc {

float WR_POSOUT(ByteFile& channel, int64_t recordPosition, const PumpOutputs& outputs, const ElementFlows& elements,
                int16_t& cursor, int elementBase, float setHeadRise, int16_t& MODE_NAS)
{
    int32_t mode = 0;
    // Without its element the source has no flow in this subscheme: its total is 0, never an unset value.
    float G = 0;
    const auto at = static_cast<size_t>(cursor - 1);
    if (cursor >= 1 && at < elements.elementNumber.size() && elements.elementNumber[at] == elementBase + 1) {
        G = elements.flow[at];
        DBF_PUTR(channel, G, recordPosition, outputs.group[0][0]);
        DBF_PUTR(channel, setHeadRise, recordPosition, outputs.group[0][1]);
        ++cursor;
        if (G < 0) {
            mode = kPumpModeReverse;
            ++MODE_NAS;
        }
    }
    DBF_PUTI(channel, mode, recordPosition, outputs.mode[0]);
    DBF_PUTR(channel, G, recordPosition, outputs.total);
    return G;
}

} // namespace netcalc
