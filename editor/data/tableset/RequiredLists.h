// The fields and index tags the editor requires of the heat-network scheme tables. Their names
// are the editor's; their types and widths are those of the product schema, so the built-in
// structures always agree with the templates the product generator writes.
#pragma once

#include "editor/data/tableset/DatabaseDescription.h"

namespace tevra::storage {

struct RequiredLists {
    RequiredFields schemeFields;     // ShapeID
    RequiredFields defaultFields;    // ShapeID, EntityID, Status
    RequiredFields sectionFields;    // the defaults, Tip1, Nomer1, Naim1, Tip2, Nomer2, Naim2
    RequiredFields nodeFields;       // the defaults, Naim, Tip, Tip2, Nomer2
    RequiredFields stationFields;    // the defaults, Naim, Tip
    RequiredFields pipeObjectFields; // the defaults, Tip, Tip2, Nomer2
    RequiredFields entityFields;     // the entity table's whole structure
    RequiredTags schemeTag;          // shapeID
    RequiredTags defaultTags;        // shapeID, entityID
    RequiredTags nodeTags;           // shapeID, entityID, Nomer2
    RequiredTags entityTags;         // entityID, SearchNaim, NaimByObj, ObjByNaim
};

// The lists, made once from the built-in product schema. Throws std::logic_error when the schema
// lacks a required field or tag.
const RequiredLists& HeatNetworkRequiredLists();

// What a description requires: its own lists, the default ones where it has none.
const RequiredFields& RequiredFieldsFor(const DDatabaseDescription& description);
const RequiredTags& RequiredTagsFor(const DDatabaseDescription& description);

} // namespace tevra::storage
