// TNodeList: a list of nodes (not owned) that the report readers build from
// a way or from the whole scheme, compared by node name.
#pragma once

#include "Network.h"

namespace viewer {

class TNodeList : public TPavlentCollection<TNode> {
public:
    void Add(TNode* node) { items_.push_back(node); }

    // -1, 0, 1 comparing two node names as byte strings.
    int Compare(std::string_view a, std::string_view b) const
    {
        const int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    std::string_view KeyOf(const TNode* node) const { return node->Name(); }
};

} // namespace viewer
