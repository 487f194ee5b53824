// A fragment save that kills itself: opens the scheme `from`, selects its sections (which brings
// the objects at their ends along) and saves them as the fragment `to`, over the fragment there,
// with every file operation of the save counted; the operation numbered `killAt` is not done, the
// process is killed with SIGKILL instead. With `killAt` 0 nothing is killed and the count of
// operations is printed ("operations N opening M"), one letter per operation on the next line
// (KillingStorage.h). Identifiers come from a clock that stands still, so that every run makes
// the same fragment, byte for byte.
// Each line of standard input is one save, in a process of its own (KillRunServer.h):
//     <program dir> TAB <from.wgrf> TAB <to.wgrf> TAB <killAt>
#include "SessionFixture.h"

#include "editor/common/CommonState.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Layer.h"
#include "tools/testsupport/KillRunServer.h"
#include "tools/testsupport/KillingStorage.h"

#include <iostream>

using namespace tevra;
using tevra::testing::KillingStorage;

namespace {

int saveFragmentKillingAt(const std::vector<std::string>& arguments, long killAt)
{
    const std::string& programDir = arguments[0];
    CommonState common;
    common.ids = IdGenerator([] { return ClockReading{2030, 1, 2, 3, 4, 5, 6}; });
    ProgramCommonState::Scope scopedCommon(common);

    ScriptedUiServices ui;
    ScopedUiServices scopedUi(ui);
    storage::SymbolLibrary library;
    if (!storage::ReadSymbolLibraryFile(programDir + "HEAT.CML", 1.0f, library, ui)) {
        std::cerr << "the library does not read\n";
        return 2;
    }
    KillingStorage files(killAt);
    storage::TableCache cache(files);
    {
        exchange::testing::TestScheme scheme(cache, programDir, library, arguments[1]);
        scheme.open();
        scheme.session.SetFileStorage(files);
        scheme.shape->RebuildIndexes();
        for (model::DEntity* section : scheme.shape->layer(model::kLayerPipes).entities())
            if (section != nullptr)
                section->SetSelected(*scheme.shape, true);
        const long before = files.count();
        const exchange::FragmentSaveOutcome saved = scheme.session.SaveFragment(arguments[2], scheme.window);
        if (saved != exchange::FragmentSaveOutcome::Saved || !ui.shown().empty()) {
            std::cerr << "the fragment save did not go through\n";
            for (const auto& shown : ui.shown())
                std::cerr << shown.text << "\n";
            return 1;
        }
        std::cout << "operations " << files.count() << " opening " << before << "\n" << files.kinds() << "\n";
    }
    return 0;
}

} // namespace

int main()
{
    return tevra::testing::ServeKillRuns(3, "<program dir> <from.wgrf> <to.wgrf>", saveFragmentKillingAt);
}
