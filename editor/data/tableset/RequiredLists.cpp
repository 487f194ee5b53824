// The required field and tag lists, taken by name from the product schema.
#include "editor/data/tableset/RequiredLists.h"

#include "editor/common/HeatNetworkTableNames.h"
#include "editor/data/tableset/SchemaField.h"

#include "product/schemalib/schema.h"

#include <optional>
#include <stdexcept>

namespace tevra::storage {

namespace {

// The named fields, spelt as given, with the type, width and decimals of the schema table.
RequiredFields fieldsNamed(const char* tableName, std::initializer_list<const char*> names)
{
    // SchemaField throws std::logic_error for a name the schema lacks, so one missing name aborts
    // the whole list and nothing partial is returned.
    RequiredFields fields;
    for (const char* name : names)
        fields.push_back(SchemaField(tableName, name));
    return fields;
}

// Each tag is looked up in the built-in schema and copied with its key expression, filter, unique
// and descending flags. A missing tag throws std::logic_error naming the table and the tag.
RequiredTags tagsNamed(const char* tableName, std::initializer_list<const char*> names)
{
    RequiredTags tags;
    for (const char* name : names) {
        const std::optional<schema::Tag> found = schema::Schema::builtin_tag(tableName, name);
        if (!found)
            throw std::logic_error(std::string("the product schema of ") + tableName + " has no tag " + name);
        tags.push_back({name, found->key, found->filter, found->unique, found->descending});
    }
    return tags;
}

// Each list takes its types from one table's schema. For example, the defaults come from the
// building table and the node fields from the source table. The entity table is looked up by the
// literal name "entity", not by a suffix constant.
RequiredLists makeLists()
{
    RequiredLists lists;
    lists.schemeFields = fieldsNamed(kSchemeLevelTableSuffix, {"ShapeID"});
    lists.defaultFields = fieldsNamed(kBuildingTableSuffix, {"ShapeID", "EntityID", "Status"});
    lists.sectionFields = fieldsNamed(kPipeSectionTableSuffix, {"ShapeID", "EntityID", "Status", "Tip1", "Nomer1",
                                                                "Naim1", "Tip2", "Nomer2", "Naim2"});
    lists.nodeFields =
        fieldsNamed(kSourceTableSuffix, {"ShapeID", "EntityID", "Status", "Naim", "Tip", "Tip2", "Nomer2"});
    lists.stationFields = fieldsNamed(kMixingStationTableSuffix, {"ShapeID", "EntityID", "Status", "Naim", "Tip"});
    lists.pipeObjectFields =
        fieldsNamed(kShutOffValveTableSuffix, {"ShapeID", "EntityID", "Status", "Tip", "Tip2", "Nomer2"});
    lists.entityFields = fieldsNamed("entity", {"EntityID", "Status", "Entities", "Subtype1", "Subtype2", "Subtype3",
                                                "LNumber", "Memory", "Add1", "Add2", "Add3"});
    lists.schemeTag = tagsNamed(kSchemeLevelTableSuffix, {"shapeID"});
    lists.defaultTags = tagsNamed(kBuildingTableSuffix, {"shapeID", "entityID"});
    lists.nodeTags = tagsNamed(kSourceTableSuffix, {"shapeID", "entityID", "Nomer2"});
    lists.entityTags = tagsNamed("entity", {"entityID", "SearchNaim", "NaimByObj", "ObjByNaim"});
    return lists;
}

} // namespace

const RequiredLists& HeatNetworkRequiredLists()
{
    // The static is built on the first call only. If makeLists throws, the static stays
    // uninitialised and the next call tries again.
    static const RequiredLists lists = makeLists();
    return lists;
}

const RequiredFields& RequiredFieldsFor(const DDatabaseDescription& description)
{
    // A description without its own list gets the defaults (ShapeID, EntityID, Status). Either way
    // the reference stays valid for the program's lifetime.
    return description.fields ? *description.fields : HeatNetworkRequiredLists().defaultFields;
}

const RequiredTags& RequiredTagsFor(const DDatabaseDescription& description)
{
    return description.tags ? *description.tags : HeatNetworkRequiredLists().defaultTags;
}

} // namespace tevra::storage
