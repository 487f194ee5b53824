// Reading a DXF text file into a tree of entries that mirrors its structure: the file, its
// sections, the ENTITIES section and the two-dimensional entities in it (LINE, POLYLINE with
// VERTEX, LWPOLYLINE, CIRCLE, ARC, SOLID, TRACE) with the groups each keeps. Everything else is
// read over. Numbers are parsed without the process locale.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tevra::dxf {

// A damaged file, at a line: the pair cannot be read, a value does not convert, a group comes
// twice, an entity is unfinished at the next group 0, SECTION has no name.
struct DxfLineError : std::runtime_error {
    explicit DxfLineError(int line) : std::runtime_error("DXF line " + std::to_string(line)), line(line) {}
    int line;
};

enum class DxfEntryKind { Main, Section, Entities, Line, Polyline, Vertex, Circle, Arc, Solid, Trace, LWPolyline };

// One group an entry keeps: mode 0 one value required, 1 one value optional (a repeat replaces
// it, the default counts when absent), 2 a list of at least one value.
struct DxfGroup {
    int code = 0;
    int mode = 0;
    std::vector<double> values;
};

class DxfEntry {
public:
    DxfEntry(DxfEntryKind kind, DxfEntry* parent);

    DxfEntryKind kind() const { return kind_; }
    DxfEntry* parent() const { return parent_; }
    const std::vector<std::unique_ptr<DxfEntry>>& children() const { return children_; }
    bool isComplete() const;
    // The first value of the group, or its default (62 and 70: 0) when an optional group has
    // none; the entry must be complete and have the group.
    double value(int code) const;
    bool hasValue(int code) const;
    const std::vector<double>& values(int code) const;

private:
    friend class DxfParser;
    const DxfGroup* group(int code) const;
    DxfGroup* group(int code);
    std::vector<std::string_view> childKeywords() const;

    DxfEntryKind kind_;
    DxfEntry* parent_;
    bool complete_ = false;
    std::vector<std::unique_ptr<DxfEntry>> children_;
    std::vector<DxfGroup> groups_;
};

// Parses the whole text; the root entry (DxfEntryKind::Main).
std::unique_ptr<DxfEntry> ParseDxf(std::string_view text);

} // namespace tevra::dxf
