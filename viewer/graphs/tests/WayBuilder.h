// Builds a network and one way through it in memory, node by node, for the
// painter tests whose cases are easier to read as records than as tables.
#pragma once

#include "viewer/network/Way.h"

#include <string>

namespace viewer::test {

inline NodeRecord PlainNode(const std::string& name, float ground, float supplyHead, float returnHead)
{
    NodeRecord r;
    r.name = name;
    r.kind = NodeKindCode::PlainPoint;
    r.groundLevel = ground;
    r.supplyHead = supplyHead;
    r.returnHead = returnHead;
    r.supplyLimitHead = ground + 5;
    r.returnLimitHead = ground + 5;
    return r;
}

inline SectionRecord Pipe(int length, float supplySpecific = 0, float returnSpecific = 0)
{
    SectionRecord s;
    s.supplyNumber = 1;
    s.returnNumber = 1;
    s.supplyLength = length;
    s.returnLength = length;
    s.supplySpecificLoss = supplySpecific;
    s.returnSpecificLoss = returnSpecific;
    return s;
}

class WayBuilder {
public:
    explicit WayBuilder(int strengthHead = 160) { net.scheme.strengthHead = strengthHead; }

    // Appends a node to the way; from the second node on, `pipe` joins it to
    // the node before (a branch leading along the way).
    void Add(const NodeRecord& node, const SectionRecord& pipe = {})
    {
        net.AddNode(node);
        net.Update();
        if (way.Count() > 0) {
            const std::string& previous = way.Items().back()->Name();
            // A negative supply flow leads the branch from the first name.
            net.AddBranch(previous, node.name, pipe, -1.0f, std::max(pipe.supplyLength, pipe.returnLength),
                          static_cast<int>(way.Count()));
            net.UpdateNodes();
        }
        way.Add(net.FindNode(node.name));
    }

    TStructure net;
    TWay way;
};

} // namespace viewer::test
