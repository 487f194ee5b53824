// The table descriptions of the heat-network library's entities and the full names of tables.
#include "EntityTables.h"

#include "EntityKinds.h"
#include "Shape.h"

#include <array>

namespace tevra::model {

namespace {

constexpr std::array<const char*, 12> kSubtypeSuffixes = {
    "pos", "nas", "ctp", "krd", "tk", "zdv", "obp", "pot", "zad", "", "dre", "voz"};

DEntityDbDescription withEntityTable(const char* suffix)
{
    return {{true, suffix}, {true, ""}};
}

} // namespace

std::string ObjectTableSuffix(int absoluteSubtype)
{
    if (absoluteSubtype < 0 || absoluteSubtype >= static_cast<int>(kSubtypeSuffixes.size()))
        return {};
    return kSubtypeSuffixes[static_cast<size_t>(absoluteSubtype)];
}

std::string NameTableSuffix(int kind, int subtype)
{
    switch (kind) {
    case kKindObject: return ObjectTableSuffix(subtype < 0 ? -subtype : subtype);
    case kKindConstruction: return "bui";
    case kKindProportionalConstruction: return "k-k";
    default: return {};
    }
}

const DEntityDbDescription* ObjectSubtypeTables(int absoluteSubtype)
{
    static const std::array<DEntityDbDescription, 12> tables = [] {
        std::array<DEntityDbDescription, 12> result;
        for (size_t subtype = 0; subtype <= 8; ++subtype)
            result[subtype] = withEntityTable(kSubtypeSuffixes[subtype]);
        result[10] = {{true, "dre"}};
        result[11] = {{true, "voz"}};
        return result;
    }();
    if (absoluteSubtype < 0 || absoluteSubtype >= static_cast<int>(tables.size()))
        return nullptr;
    const DEntityDbDescription& description = tables[static_cast<size_t>(absoluteSubtype)];
    return description.empty() ? nullptr : &description;
}

const DEntityDbDescription* KindTables(int kind)
{
    static const DEntityDbDescription pipes = {{true, "uch"}};
    static const DEntityDbDescription buildings = withEntityTable("bui");
    static const DEntityDbDescription constructions = withEntityTable("k-k");
    switch (kind) {
    case kKindPipe: return &pipes;
    case kKindConstruction: return &buildings;
    case kKindProportionalConstruction: return &constructions;
    default: return nullptr;
    }
}

std::string SchemeTableName(const DShape& shape, const DDatabaseDescription& table)
{
    const std::string prefix = table.prefixed ? shape.GetSchemeName() : std::string();
    return shape.GetSchemeDir() + prefix + table.suffix;
}

std::string SchemeTableName(const DShape& shape, const std::string& suffix)
{
    return SchemeTableName(shape, DDatabaseDescription{true, suffix});
}

std::string TemplateTableName(const DShape& shape, const std::string& suffix)
{
    return shape.GetTemplateDir() + suffix;
}

bool HasSchemeTables(const DShape& shape)
{
    return shape.GetLibraryName() == kHeatNetworkLibrary;
}

} // namespace tevra::model
