// The DXF pair reader and the entry tree: each entry knows which group 0 values open a child
// and when it is finished; groups go to the entry that is current.
#include "editor/exchange/dxf/DxfReader.h"
#include "platform/bytes/AsciiCase.h"

#include <algorithm>
#include <charconv>

namespace tevra::dxf {

namespace {

// Groups 62 and 70 hold whole numbers: convert parses them as integers, and value gives 0 when the
// optional group is absent.
bool isIntegerGroup(int code)
{
    return code == 62 || code == 70;
}

// Strips every byte up to the blank, including tabs and the CR of CR LF lines. Bytes above 127
// count as text because of the unsigned cast.
std::string_view trim(std::string_view s)
{
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Returns the groups an entry of this kind keeps, in the modes DxfGroup describes; storeGroup
// ignores every other code. Every entity kind keeps an optional colour 62, while the file, a
// section and ENTITIES keep none.
std::vector<DxfGroup> groupsOf(DxfEntryKind kind)
{
    std::vector<DxfGroup> groups;
    auto add = [&](std::initializer_list<int> codes, int mode) {
        for (int code : codes)
            groups.push_back({code, mode, {}});
    };
    switch (kind) {
    case DxfEntryKind::Main:
    case DxfEntryKind::Section:
    case DxfEntryKind::Entities:
        return groups;
    default:
        break;
    }
    add({62}, 1);
    switch (kind) {
    case DxfEntryKind::Line:
        add({10, 20, 11, 21}, 0);
        break;
    case DxfEntryKind::Polyline:
        add({70}, 1);
        break;
    case DxfEntryKind::Vertex:
        add({10, 20}, 0);
        break;
    case DxfEntryKind::Circle:
        add({10, 20, 40}, 0);
        break;
    case DxfEntryKind::Arc:
        add({10, 20, 40, 50, 51}, 0);
        break;
    case DxfEntryKind::Solid:
    case DxfEntryKind::Trace:
        add({10, 20, 11, 21, 12, 22}, 0);
        // These are optional, so an entry with three corners is complete.
        add({13, 23}, 1);
        break;
    case DxfEntryKind::LWPolyline:
        add({70}, 1);
        // LWPOLYLINE repeats its vertex coordinates, so each code collects a list.
        add({10, 20}, 2);
        break;
    default:
        break;
    }
    return groups;
}

// Maps a group-0 keyword to its kind. ENTITIES is absent because that kind is made from a
// section's name. Every keyword of childKeywords is present, so the dereference in openChild
// always finds a value.
std::optional<DxfEntryKind> entityKind(std::string_view keyword)
{
    static const std::pair<std::string_view, DxfEntryKind> kinds[] = {
        {"LINE", DxfEntryKind::Line},
        {"POLYLINE", DxfEntryKind::Polyline},
        {"SOLID", DxfEntryKind::Solid},
        {"TRACE", DxfEntryKind::Trace},
        {"CIRCLE", DxfEntryKind::Circle},
        {"ARC", DxfEntryKind::Arc},
        {"LWPOLYLINE", DxfEntryKind::LWPolyline},
        {"VERTEX", DxfEntryKind::Vertex},
        {"SECTION", DxfEntryKind::Section},
    };
    for (const auto& [name, kind] : kinds)
        if (name == keyword)
            return kind;
    return std::nullopt;
}

} // namespace

DxfEntry::DxfEntry(DxfEntryKind kind, DxfEntry* parent) : kind_(kind), parent_(parent), groups_(groupsOf(kind)) {}

// Lists the group-0 keywords that open a child of this entry. Any other keyword either ends the
// entry through nextEntry or is read over.
std::vector<std::string_view> DxfEntry::childKeywords() const
{
    switch (kind_) {
    case DxfEntryKind::Main:
        return {"SECTION"};
    case DxfEntryKind::Entities:
        return {"LINE", "POLYLINE", "SOLID", "TRACE", "CIRCLE", "ARC", "LWPOLYLINE"};
    case DxfEntryKind::Polyline:
        return {"VERTEX"};
    default:
        return {};
    }
}

const DxfGroup* DxfEntry::group(int code) const
{
    for (const DxfGroup& g : groups_)
        if (g.code == code)
            return &g;
    return nullptr;
}

DxfGroup* DxfEntry::group(int code)
{
    return const_cast<DxfGroup*>(static_cast<const DxfEntry*>(this)->group(code));
}

// Simple entities are complete once every required group has a value, with no end marker needed.
// LWPOLYLINE also needs its end seen, at least one x, and as many y as x. The file, sections and
// POLYLINE are complete only through the marker that sets complete_.
bool DxfEntry::isComplete() const
{
    switch (kind_) {
    case DxfEntryKind::Line:
    case DxfEntryKind::Vertex:
    case DxfEntryKind::Circle:
    case DxfEntryKind::Arc:
    case DxfEntryKind::Solid:
    case DxfEntryKind::Trace:
        return std::all_of(groups_.begin(), groups_.end(),
                           [](const DxfGroup& g) { return g.mode == 1 || !g.values.empty(); });
    case DxfEntryKind::LWPolyline:
        return complete_ && !values(10).empty() && values(10).size() == values(20).size();
    default:
        return complete_;
    }
}

bool DxfEntry::hasValue(int code) const
{
    const DxfGroup* g = group(code);
    return g != nullptr && !g->values.empty();
}

// An absent group answers a static empty list, so the returned reference stays valid.
const std::vector<double>& DxfEntry::values(int code) const
{
    static const std::vector<double> none;
    const DxfGroup* g = group(code);
    return g != nullptr ? g->values : none;
}

// Misuse throws std::logic_error rather than DxfLineError: an absent code, an incomplete entry, or
// an optional real group such as 13 or 23 without a value.
double DxfEntry::value(int code) const
{
    const DxfGroup* g = group(code);
    if (g == nullptr || !isComplete())
        throw std::logic_error("a DXF value asked of an entry that cannot give it");
    if (!g->values.empty())
        return g->values.front();
    if (g->mode == 1 && isIntegerGroup(code))
        return 0;
    throw std::logic_error("a DXF value without default");
}

// Walks the pairs with one current entry. Groups other than 0 go to that entry, and each group 0
// is offered to nextEntry, which opens a child, finishes the entry or hands the keyword to the
// parent.
class DxfParser {
public:
    explicit DxfParser(std::string_view text) : text_(text) {}

    std::unique_ptr<DxfEntry> run()
    {
        auto root = std::make_unique<DxfEntry>(DxfEntryKind::Main, nullptr);
        DxfEntry* current = root.get();
        // The loop ends only when the root is left after EOF; text that ends earlier makes
        // readPair throw.
        while (current != nullptr) {
            readPair();
            if (code_ != 0) {
                storeGroup(*current);
                continue;
            }
            DxfEntry* next = nextEntry(*current);
            // A finished simple entity returns its parent, and the same keyword is then offered to
            // the parent. For example, after a complete LINE, "0 CIRCLE" closes the LINE and opens
            // a CIRCLE in ENTITIES in one pass.
            while (next != nullptr && next == current->parent()) {
                current = current->parent();
                next = nextEntry(*current);
            }
            // When no child was opened, a complete entry is left. An unfinished one stays current,
            // so an unknown entity such as TEXT is read over and its groups go to the current
            // entry, which keeps only its own codes.
            if (next != nullptr)
                current = next;
            else if (current->isComplete())
                current = current->parent();
        }
        return root;
    }

private:
    std::optional<std::string_view> readLine()
    {
        if (pos_ >= text_.size())
            return std::nullopt;
        // Lines are split on LF only, and trim removes any CR. Text after the last LF still counts
        // as one line.
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos)
            end = text_.size();
        const std::string_view line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        // Counts from 1, so an error names the last line read.
        ++lineCounter_;
        return trim(line);
    }

    void readPair()
    {
        // A pushed-back pair is the group 0 that ended an LWPOLYLINE. code_ and value_ still hold
        // it, so returning early replays it for the parent.
        if (pushedBack_) {
            pushedBack_ = false;
            return;
        }
        const auto codeLine = readLine();
        if (!codeLine)
            throw DxfLineError(lineCounter_);
        int code = 0;
        const auto [end, error] = std::from_chars(codeLine->data(), codeLine->data() + codeLine->size(), code);
        // The code line must be a whole integer, so an empty line or "10A" is an error.
        if (error != std::errc() || end != codeLine->data() + codeLine->size() || codeLine->empty())
            throw DxfLineError(lineCounter_);
        const auto valueLine = readLine();
        if (!valueLine)
            throw DxfLineError(lineCounter_);
        code_ = code;
        // ASCII upper case makes keywords match in any case; "1e3" becomes "1E3", which from_chars
        // still reads.
        value_ = asciiToUpper(*valueLine);
    }

    double convert(int code) const
    {
        const char* first = value_.data();
        const char* last = first + value_.size();
        if (isIntegerGroup(code)) {
            int64_t v = 0;
            // The leading '+' is skipped because from_chars rejects it: "+5" gives 5, while "+"
            // alone fails. Integer groups reject fractions, so "1.0" for group 70 is an error.
            const auto [end, error] = std::from_chars(first + (value_.starts_with('+') ? 1 : 0), last, v);
            if (error != std::errc() || end != last || value_.empty())
                throw DxfLineError(lineCounter_);
            return static_cast<double>(v);
        }
        double v = 0;
        const auto [end, error] = std::from_chars(first + (value_.starts_with('+') ? 1 : 0), last, v);
        if (error != std::errc() || end != last || value_.empty())
            throw DxfLineError(lineCounter_);
        return v;
    }

    void storeGroup(DxfEntry& entry)
    {
        // Codes the entry does not keep are dropped before conversion, so their values are never
        // checked.
        DxfGroup* g = entry.group(code_);
        if (g == nullptr)
            return;
        const double v = convert(code_);
        // The first value is always stored. A repeat is appended in mode 2, replaces the value in
        // mode 1, and is an error in mode 0.
        if (g->values.empty() || g->mode == 2)
            g->values.push_back(v);
        else if (g->mode == 1)
            g->values.front() = v;
        else
            throw DxfLineError(lineCounter_);
    }

    DxfEntry* openChild(DxfEntry& entry)
    {
        const auto keywords = entry.childKeywords();
        if (std::find(keywords.begin(), keywords.end(), value_) == keywords.end())
            return nullptr;
        // The entry owns the child; the raw pointer stays valid because children_ holds
        // unique_ptrs.
        auto child = std::make_unique<DxfEntry>(*entityKind(value_), &entry);
        DxfEntry* made = child.get();
        entry.children_.push_back(std::move(child));
        return made;
    }

    DxfEntry* nextEntry(DxfEntry& entry)
    {
        switch (entry.kind()) {
        case DxfEntryKind::Main: {
            // The root finishes only at EOF and opens only SECTION. Any other keyword returns
            // null, and the root stays current.
            if (value_ == "EOF") {
                entry.complete_ = true;
                return nullptr;
            }
            DxfEntry* section = openChild(entry);
            if (section == nullptr)
                return nullptr;
            // SECTION must be followed directly by its name in group 2. For ENTITIES, the Section
            // node just added is replaced by an Entities node; other sections stay Section, and
            // their content is read over.
            readPair();
            if (code_ != 2)
                throw DxfLineError(lineCounter_);
            if (value_ == "ENTITIES")
                entry.children_.back() = std::make_unique<DxfEntry>(DxfEntryKind::Entities, &entry);
            return entry.children_.back().get();
        }
        case DxfEntryKind::Section:
        case DxfEntryKind::Entities:
            if (value_ == "ENDSEC") {
                entry.complete_ = true;
                return nullptr;
            }
            return openChild(entry);
        case DxfEntryKind::Polyline:
            if (value_ == "SEQEND") {
                entry.complete_ = true;
                return nullptr;
            }
            return openChild(entry);
        // LWPOLYLINE has no end marker. The next group 0 finishes it and is pushed back, so the
        // parent sees that group after run climbs one level.
        case DxfEntryKind::LWPolyline:
            entry.complete_ = true;
            pushedBack_ = true;
            if (!entry.isComplete())
                throw DxfLineError(lineCounter_);
            return nullptr;
        default:
            // Any other entity must already be complete when a group 0 ends it.
            if (!entry.isComplete())
                throw DxfLineError(lineCounter_);
            return entry.parent();
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    int lineCounter_ = 0;
    int code_ = 0;
    std::string value_;
    bool pushedBack_ = false;
};

std::unique_ptr<DxfEntry> ParseDxf(std::string_view text)
{
    return DxfParser(text).run();
}

} // namespace tevra::dxf
