// Opening tables that need an upgrade, killed at a chosen file operation: opens "s1tk" (fields
// and index tags short of the chamber table's) and "s1pos" (an index tag that differs from the
// pipe table's) in `directory` through the open-table cache, with every file operation counted;
// the operation numbered `killAt` is not done, the process is killed with SIGKILL instead. With
// `killAt` 0 nothing is killed and the count is printed ("operations N opening 0"), one letter per
// operation on the next line (tools/testsupport/KillingStorage.h).
// Each line of standard input is one opening, in a process of its own (KillRunServer.h):
//     <directory/> TAB <killAt>
#include "editor/data/tables/TableCache.h"
#include "platform/ui/ScriptedUiServices.h"
#include "product/schemalib/schema.h"
#include "tools/testsupport/KillRunServer.h"
#include "tools/testsupport/KillingStorage.h"
#include "product/tablewriter/schema_table.h"

#include <iostream>

using namespace tevra;

namespace {

int openKillingAt(const std::vector<std::string>& arguments, long killAt)
{
    const std::string& directory = arguments[0];
    tevra::testing::KillingStorage files(killAt);
    ScriptedUiServices ui;
    ScopedUiServices scopedUi(ui);

    const schema::Table& tk = *schema::Schema::builtin().find("tk");
    const schema::Table& pos = *schema::Schema::builtin().find("pos");
    const storage::RequiredFields tkFields = product::field_specs(tk);
    const storage::RequiredTags tkTags = product::tag_infos(tk);
    const storage::RequiredFields posFields = product::field_specs(pos);
    const storage::RequiredTags posTags = product::tag_infos(pos);
    {
        storage::TableCache cache(files);
        cache.OpenSchemeTables(directory, {{"s1tk", &tkFields, &tkTags}, {"s1pos", &posFields, &posTags}}, false, true);
        for (const auto& shown : ui.shown())
            std::cerr << shown.text << "\n";
        if (!ui.shown().empty() || cache.FindOpenTableIndex(directory + "s1tk") == nullptr ||
            cache.FindOpenTableIndex(directory + "s1pos") == nullptr) {
            std::cerr << "the tables did not open upgraded\n";
            return 1;
        }
    }
    std::cout << "operations " << files.count() << " opening 0\n" << files.kinds() << "\n";
    return 0;
}

} // namespace

int main()
{
    return tevra::testing::ServeKillRuns(1, "<directory/>", openKillingAt);
}
