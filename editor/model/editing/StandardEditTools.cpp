// The select tool's editing of every entity kind as this folder makes it: one tool object per
// kind, in each document's tool set, so that what a tool keeps between mouse events
// belongs to the document being edited.
#include "editor/model/editing/StandardEditTools.h"

#include "editor/model/editing/FragmentEditing.h"
#include "editor/model/editing/ObjectEditing.h"
#include "editor/model/editing/PipeSplit.h"
#include "editor/model/editing/PolylineEditing.h"
#include "editor/model/editing/TextMouseEditing.h"

namespace tevra::model {

namespace {

class StandardEditTools final : public EditTools {
public:
    PolylineEditTool& polylines() override { return polylines_; }
    TextEditTool& texts() override { return texts_; }
    ObjectEditTool& objects() override { return objects_; }
    PipeEditTool& pipes() override { return pipes_; }
    FragmentEditTool& fragments() override { return fragments_; }

private:
    PolylineEditing polylines_;
    TextMouseEditing texts_;
    ObjectEditing objects_;
    PipeSplitting pipes_;
    FragmentEditing fragments_;
};

} // namespace

std::unique_ptr<EditTools> MakeStandardEditTools()
{
    return std::make_unique<StandardEditTools>();
}

} // namespace tevra::model
