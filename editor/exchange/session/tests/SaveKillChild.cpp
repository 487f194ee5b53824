// A save that kills itself: opens the scheme `from` and saves it as `to` (answering Yes to the
// overwrite question) with every file operation of the save counted; the operation numbered
// `killAt` is not done, the process is killed with SIGKILL instead. With `killAt` 0 nothing is
// killed and the count of operations is printed ("operations N"), one letter per operation on the
// next line (c create, w write, t truncate, s sync, r rename, d remove, y directory sync).
// Each line of standard input is one save, in a process of its own (KillRunServer.h):
//     <program dir> TAB <from.wgrf> TAB <to.wgrf> TAB <killAt>
#include "SessionFixture.h"

#include "tools/testsupport/KillRunServer.h"
#include "tools/testsupport/KillingStorage.h"

#include <iostream>

using namespace tevra;
using tevra::testing::KillingStorage;

namespace {

int saveKillingAt(const std::vector<std::string>& arguments, long killAt)
{
    const std::string& programDir = arguments[0];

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
        const long before = files.count();
        ui.answerNext(MessageAnswer::Yes);
        const exchange::SaveOutcome saved = scheme.session.SaveScheme(arguments[2], scheme.window);
        if (saved != exchange::SaveOutcome::Saved) {
            std::cerr << "the save did not go through\n";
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
    return tevra::testing::ServeKillRuns(3, "<program dir> <from.wgrf> <to.wgrf>", saveKillingAt);
}
