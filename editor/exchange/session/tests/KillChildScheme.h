// What both kill children do around their save: the library read, the scheme `from` opened on a
// storage that counts every file operation (the one numbered `killAt` is not done, the process is
// killed instead, KillingStorage.h), the save run, and with `killAt` 0 the count of operations
// printed ("operations N opening M") with one letter per operation on the next line.
#pragma once

#include "SessionFixture.h"

#include "tools/testsupport/KillingStorage.h"

#include <iostream>
#include <string>
#include <vector>

namespace tevra::exchange::testing {

// `save`(scheme, ui) runs the save on the opened scheme and says whether it went through;
// a save that did not is an error of the child (status 1), with the texts it showed.
template <typename Save>
int OpenAndSaveKillingAt(const std::vector<std::string>& arguments, long killAt, Save save)
{
    const std::string& programDir = arguments[0];
    ScriptedUiServices ui;
    ScopedUiServices scopedUi(ui);
    storage::SymbolLibrary library;
    if (!storage::ReadSymbolLibraryFile(programDir + "HEAT.CML", 1.0f, library, ui)) {
        std::cerr << "the library does not read\n";
        return 2;
    }
    tevra::testing::KillingStorage files(killAt);
    storage::TableCache cache(files);
    TestScheme scheme(cache, programDir, library, arguments[1]);
    scheme.open();
    scheme.session.SetFileStorage(files);
    const long before = files.count();
    if (!save(scheme, ui)) {
        std::cerr << "the save did not go through\n";
        for (const auto& shown : ui.shown())
            std::cerr << shown.text << "\n";
        return 1;
    }
    std::cout << "operations " << files.count() << " opening " << before << "\n" << files.kinds() << "\n";
    return 0;
}

} // namespace tevra::exchange::testing
