// A fragment save that kills itself: opens the scheme `from`, selects its sections (which brings
// the objects at their ends along) and saves them as the fragment `to`, over the fragment there,
// with every file operation of the save counted; the operation numbered `killAt` is not done, the
// process is killed with SIGKILL instead. With `killAt` 0 nothing is killed and the count of
// operations is printed ("operations N opening M"), one letter per operation on the next line
// (KillingStorage.h). Identifiers come from a clock that stands still, so that every run makes
// the same fragment, byte for byte.
// Each line of standard input is one save, in a process of its own (KillRunServer.h):
//     <program dir> TAB <from.wgrf> TAB <to.wgrf> TAB <killAt>
#include "KillChildScheme.h"

#include "editor/common/CommonState.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Layer.h"
#include "tools/testsupport/KillRunServer.h"

using namespace tevra;

namespace {

int saveFragmentKillingAt(const std::vector<std::string>& arguments, long killAt)
{
    CommonState common;
    common.ids = IdGenerator([] { return ClockReading{2030, 1, 2, 3, 4, 5, 6}; });
    ProgramCommonState::Scope scopedCommon(common);
    return exchange::testing::OpenAndSaveKillingAt(
        arguments, killAt, [&](exchange::testing::TestScheme& scheme, ScriptedUiServices& ui) {
            scheme.shape->RebuildIndexes();
            for (model::DEntity* section : scheme.shape->layer(model::kLayerPipes).entities())
                if (section != nullptr)
                    section->SetSelected(*scheme.shape, true);
            return scheme.session.SaveFragment(arguments[2], scheme.window) == exchange::FragmentSaveOutcome::Saved &&
                   ui.shown().empty();
        });
}

} // namespace

int main()
{
    return tevra::testing::ServeKillRuns(3, "<program dir> <from.wgrf> <to.wgrf>", saveFragmentKillingAt);
}
