// The editing library's tool set of a document: the drawing, zoom and card tools, each an object
// of its own, and the operations that put a drawn entity into the scheme, delete entities and
// merge a fragment, each recorded in the window's history. Every host that edits makes the set
// of its documents with MakeEditingTools (DocumentHost::makeTools).
#pragma once

#include "editor/model/document/DocumentTools.h"

#include <memory>
#include <vector>

namespace tevra::model {

class DEntity;
class DShape;

std::unique_ptr<DocumentTools> MakeEditingTools(DShape& shape);

// The operations behind the document's members of the same meaning (DShape::CommitCreatedEntity,
// DeleteEntities, MergeFragment, RecordMerge), which reach them through its tool set.
void CommitCreation(DShape& shape, bool add);
bool DeleteOrRecordEntities(DShape& shape, bool remove, const std::vector<DEntity*>& list);
void MergeFragmentInto(DShape& shape, DEntity& fragment, const std::vector<bool>& layerFlags);
void RecordFragmentMerge(DShape& shape, DEntity& fragment, const std::vector<bool>& layerFlags,
                         const std::vector<DEntity*>& noted);

} // namespace tevra::model
