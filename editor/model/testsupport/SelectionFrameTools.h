// The tool set of the tests of the selection: the frame round a selection of two or more
// entities, which is the selection's own (DSelectedFragment), and nothing of the tools above it.
// A document asked for any other tool fails loudly.
#pragma once

#include "editor/model/document/DocumentTools.h"
#include "editor/model/selection/SelectedFragment.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tevra::model::testing {

class SelectionFrameTools final : public DocumentTools {
public:
    void DrawToolMouseDown(int, int, int, int) override { refuse("the drawing tool"); }
    void DrawToolMouseMove(int, int, int) override { refuse("the drawing tool"); }
    void DrawToolMouseUp(int, int, int, int) override { refuse("the drawing tool"); }
    void DrawToolPressNow(int, int) override { refuse("the drawing tool"); }
    EditTools& editTools() override { refuse("the select tool's editing"); }
    void ZoomToRubberBand(int, int, int, int) override { refuse("the zoom tool"); }
    void OpenCardAt(int, int, int, int) override { refuse("the card tool"); }
    void CommitCreatedEntity(bool) override { refuse("a committed creation"); }
    bool DeleteEntities(bool, const std::vector<DEntity*>&) override { refuse("a deletion"); }
    void MergeFragment(DEntity&, const std::vector<bool>&) override { refuse("a fragment merge"); }
    void RecordMerge(DEntity&, const std::vector<bool>&, const std::vector<DEntity*>&) override
    {
        refuse("a fragment merge");
    }
    void SetRecordsStatus(const std::vector<int>&, int) override { refuse("a record pass"); }
    void ValidateObjectNames() override { refuse("a record pass"); }
    const std::vector<bool>* newestMergeLayerFlags() const override { refuse("a fragment merge"); }
    std::unique_ptr<SelectionFrame> makeSelectionFrame(DSelectedShape& selection) override
    {
        return std::make_unique<DSelectedFragment>(selection);
    }

private:
    [[noreturn]] static void refuse(const std::string& what)
    {
        throw std::logic_error("a test document with the selection's frame only was asked for " + what);
    }
};

} // namespace tevra::model::testing
