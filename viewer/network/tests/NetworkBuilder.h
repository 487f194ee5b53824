// Builds small networks for the tests: nodes by name, sections by end names
// and supply flow, as the loader would add them.
#pragma once

#include "Network.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace viewer::test {

inline NodeRecord Node(const std::string& name, NodeKindCode kind = NodeKindCode::PlainPoint)
{
    NodeRecord r;
    r.name = name;
    r.kind = kind;
    return r;
}

// Adds a branch leading from `from` to `to`: the supply water runs from
// NAIM2 to NAIM1 when the flow is positive, so `to` is NAIM1.
inline TBranch* Link(TStructure& net, const std::string& from, const std::string& to, int length = 10, int ordinal = 0)
{
    SectionRecord s;
    s.supplyFlow = 1.0;
    return net.AddBranch(to, from, s, 1.0f, length, ordinal);
}

inline void AddNodes(TStructure& net, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        net.AddNode(Node(n));
    net.Update();
}

} // namespace viewer::test
