// The calculated network as a directed graph: TStructure holds the nodes
// (calculated objects), every TNode holds the branches (calculated pipe
// sections) that leave it. A section is held once, oriented by the sign of
// its supply flow.
#pragma once

#include "NodeRecord.h"
#include "PavlentCollection.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace viewer {

class TNode;

class TBranch {
public:
    TBranch(std::int32_t ordinal, TNode* owner, TNode* target, std::int32_t length, const SectionRecord& section);

    std::int32_t ordinal; // record ordinal in the sections table, from 1
    TNode* owner;         // the node whose list holds the branch
    TNode* target;        // the node the branch leads to
    std::int32_t length;  // m: the larger of the rounded pipe lengths
    SectionRecord section;
    bool ownerIsFirstEnd = false; // the section record names the owner first (NAIM1)
};

// The engine signs a section's flows positive from the record's second end
// (NAIM2) to its first (NAIM1). A flow as it runs from one end of the
// section to the other: the stored value, negated when that end is the
// record's first. Every window that shows a section's flows along a way
// shows them so: along the way the supply flow is positive and the return
// flow negative, whichever way round the section was drawn.
double FlowFrom(double storedFlow, bool fromFirstEnd);

// The end a section without supply flow is taken to start from: the way
// search leaves it from its first end (NAIM1); the scheme-wide reports name
// its second end (NAIM2) first, as their sort key does.
enum class ZeroFlowStart { FirstEnd, SecondEnd };
// True when a section's supply water runs from the record's first end
// (NAIM1) to its second: a negative stored supply flow does, a positive one
// runs the other way, a zero one starts where the caller says.
bool RunsFromFirstEnd(double storedSupplyFlow, ZeroFlowStart zeroFlow);
// A branch's flows as they run from its owner to its target.
double SupplyFlowAlong(const TBranch& branch);
double ReturnFlowAlong(const TBranch& branch);

class TNode : public TPavlentCollection<TBranch> {
public:
    explicit TNode(const NodeRecord& record);
    TNode(const TNode&) = delete;
    TNode& operator=(const TNode&) = delete;

    NodeRecord record;

    const std::string& Name() const { return record.name; }

    // Appends a branch leaving this node (live list; call Update after).
    TBranch* AddBranch(std::unique_ptr<TBranch> branch);

    // The first snapshot branch leading to that node, or nullptr.
    TBranch* BranchTo(const TNode* target) const;
    // The first branch whose target bears the same name as that node.
    TBranch* BranchToName(const TNode* target) const;

private:
    std::vector<std::unique_ptr<TBranch>> owned_;
};

// Scheme-wide values read from the common-data table.
struct SchemeValues {
    std::string mode;                   // REZIM
    std::string flowCorrection;         // SPOS_RAS
    std::int32_t strengthHead = 0;      // PROC_NORM
    float roughness = 0;                // ABS_SHER
    std::int32_t year = 0;              // GOD_RAC
    float outdoorTemperature = 0;       // T_NV
    float designOutdoorTemperature = 0; // R_T_NV
};

class TStructure : public TPavlentCollection<TNode> {
public:
    TStructure() = default;
    TStructure(const TStructure&) = delete;
    TStructure& operator=(const TStructure&) = delete;
    virtual ~TStructure() = default;

    SchemeValues scheme;
    std::string title;

    // -1, 0, 1 comparing two node names as byte strings.
    virtual int Compare(std::string_view a, std::string_view b) const;
    virtual std::string_view KeyOf(const TNode* node) const;

    // Snapshot := current nodes; also refreshes the name lookup.
    void Update();

    // Appends a node holding a copy of the record (live list).
    TNode* AddNode(const NodeRecord& record);
    // The first snapshot node whose name equals the given one, both cut to
    // 10 characters.
    TNode* FindNode(std::string_view name) const;
    // Adds a calculated section between the nodes named name1 and name2;
    // nothing when either is missing. Returns the branch or nullptr.
    TBranch* AddBranch(std::string_view name1, std::string_view name2, const SectionRecord& section, float supplyFlow,
                       std::int32_t length, std::int32_t ordinal);
    // Refreshes every node's branch snapshot.
    void UpdateNodes();
    // Sorts the nodes by name (byte order, stable) and refreshes the snapshot.
    void SortByName();
    // The highest static level line: consumers at ground + building + 5,
    // other nodes at ground + 10; 0 when that is larger.
    float MaxTop() const;
    // Index of a node in the live list, -1 when absent.
    int IndexOf(const TNode* node) const;

private:
    std::vector<std::unique_ptr<TNode>> owned_;
    // The first snapshot node of every name (cut to 10 characters), so that
    // adding the sections of a large network does not scan all nodes.
    std::unordered_map<std::string, TNode*> byName_;
};

// A name cut to the 10 characters the tables hold.
std::string_view CutName(std::string_view name);

} // namespace viewer
