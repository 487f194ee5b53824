// A save that kills itself: opens the scheme `from` and saves it as `to` (answering Yes to the
// overwrite question) with every file operation of the save counted; the operation numbered
// `killAt` is not done, the process is killed with SIGKILL instead. With `killAt` 0 nothing is
// killed and the count of operations is printed ("operations N"), one letter per operation on the
// next line (c create, w write, t truncate, s sync, r rename, d remove, y directory sync).
// Each line of standard input is one save, in a process of its own (KillRunServer.h):
//     <program dir> TAB <from.wgrf> TAB <to.wgrf> TAB <killAt>
#include "KillChildScheme.h"

#include "tools/testsupport/KillRunServer.h"

using namespace tevra;

namespace {

int saveKillingAt(const std::vector<std::string>& arguments, long killAt)
{
    return exchange::testing::OpenAndSaveKillingAt(
        arguments, killAt, [&](exchange::testing::TestScheme& scheme, ScriptedUiServices& ui) {
            ui.answerNext(MessageAnswer::Yes);
            return scheme.session.SaveScheme(arguments[2], scheme.window) == exchange::SaveOutcome::Saved;
        });
}

} // namespace

int main()
{
    return tevra::testing::ServeKillRuns(3, "<program dir> <from.wgrf> <to.wgrf>", saveKillingAt);
}
