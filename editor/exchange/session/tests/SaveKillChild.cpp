// A save that kills itself: opens the scheme `from` and saves it as `to` (answering Yes to the
// overwrite question) with every file operation of the save counted; the operation numbered
// `killAt` is not done, the process is killed with SIGKILL instead. With `killAt` 0 nothing is
// killed and the count of operations is printed ("operations N"), one letter per operation on the
// next line (c create, w write, t truncate, s sync, r rename, d remove, y directory sync).
//     save_kill_child <program dir> <from.wgrf> <to.wgrf> <killAt>
#include "SessionFixture.h"

#include "tools/testsupport/KillingStorage.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

using namespace tevra;
using tevra::testing::KillingStorage;

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: save_kill_child <program dir> <from.wgrf> <to.wgrf> <killAt>\n";
        return 2;
    }
    const std::string programDir = argv[1];
    const long killAt = std::strtol(argv[4], nullptr, 10);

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
        exchange::testing::TestScheme scheme(cache, programDir, library, argv[2]);
        scheme.open();
        scheme.session.SetFileStorage(files);
        const long before = files.count();
        ui.answerNext(MessageAnswer::Yes);
        const exchange::SaveOutcome saved = scheme.session.SaveScheme(argv[3], scheme.window);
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
