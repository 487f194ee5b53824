// The select tool's editing of each entity kind: an interface per kind, declared beside the kind
// (objects/ObjectEditTool.h, polylines/PolylineEditTool.h, texts/TextEditTool.h,
// fragments/FragmentEditTool.h), made in editor/model/editing and held by the document's tool set
// (DocumentTools::editTools). A kind's
// edit handlers stay its members and hand the work to its tool here; what a tool keeps between
// mouse events (a drag's angle, the outline shown last) lives in the tool, one per document.
#pragma once

namespace tevra::model {

class FragmentEditTool;
class ObjectEditTool;
class PipeEditTool;
class PolylineEditTool;
class TextEditTool;

class EditTools {
public:
    virtual ~EditTools() = default;

    virtual PolylineEditTool& polylines() = 0;
    virtual TextEditTool& texts() = 0;
    virtual ObjectEditTool& objects() = 0;
    virtual PipeEditTool& pipes() = 0;
    virtual FragmentEditTool& fragments() = 0;
};

} // namespace tevra::model
