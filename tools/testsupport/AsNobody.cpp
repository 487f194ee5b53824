#include "tools/testsupport/AsNobody.h"

#include "platform/bytes/TemporaryDirectory.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace tevra::testing {

namespace {

const char* const kUser = "nobody";
const char* const kGroup = "nogroup";

std::string runningTestName()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(test->test_suite_name()) + "." + test->name();
}

// The variables that name the folders a process of its user keeps its own things in: its home,
// temporary files, sockets, and Qt's and other libraries' settings, caches and data.
const char* const kOwnFolders[] = {
    "HOME=", "TMPDIR=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "XDG_DATA_HOME="};

// The environment of this process with each of those pointing at `home`: root's own, and the test
// run's home (test_environment.sh), are closed to nobody.
std::vector<std::string> environmentWithHome(const std::string& home)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (std::none_of(std::begin(kOwnFolders), std::end(kOwnFolders),
                         [&](const char* name) { return variable.starts_with(name); }))
            result.push_back(variable);
    }
    for (const char* name : kOwnFolders)
        result.push_back(name + home);
    return result;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts `arguments` with `environment`, its standard output and error going to `outputFile`, and
// waits for it. The wait status, or a message naming what failed.
bool runToFile(std::vector<std::string> arguments, std::vector<std::string> environment, const std::string& outputFile,
               int& status, std::string& error)
{
    const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0) {
        error = "cannot create " + outputFile + ": " + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, arguments[0].c_str(), &actions, nullptr, pointersTo(arguments).data(),
                                     pointersTo(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    close(output);
    if (spawned != 0) {
        error = "cannot start " + arguments[0] + ": " + std::strerror(spawned);
        return false;
    }
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            error = std::string("cannot wait for ") + arguments[0] + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

} // namespace

bool permissionsAreIgnored()
{
    return geteuid() == 0;
}

void expectThisTestPassesAsNobody()
{
    const std::string test = runningTestName();
    const passwd* user = getpwnam(kUser);
    const group* userGroup = getgrnam(kGroup);
    if (user == nullptr || userGroup == nullptr) {
        ADD_FAILURE() << test << " must run as " << kUser << ":" << kGroup << ", which this system lacks";
        return;
    }
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    TemporaryDirectory home("tevra-as-nobody-");
    if (chown(home.path().c_str(), user->pw_uid, userGroup->gr_gid) != 0 || chmod(home.path().c_str(), 0700) != 0) {
        ADD_FAILURE() << "cannot give " << home.path() << " to " << kUser << ": " << std::strerror(errno);
        return;
    }
    const std::string outputFile = (home.path() / "output.txt").string();
    int status = 0;
    std::string error;
    const bool ran = runToFile({"setpriv", std::string("--reuid=") + kUser, std::string("--regid=") + kGroup,
                                "--clear-groups", "--", program.string(), "--gtest_filter=" + test, "--gtest_color=no"},
                               environmentWithHome(home.path().string()), outputFile, status, error);
    if (!ran) {
        ADD_FAILURE() << test << " could not run as " << kUser << ": " << error;
        return;
    }
    const std::string output = readWholeFile(outputFile);
    // GoogleTest's summary line for a run of exactly one test that passed (a skipped one counts
    // as none passed).
    const bool passed = output.find("[  PASSED  ] 1 test.") != std::string::npos;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !passed) {
        ADD_FAILURE() << test << " as " << kUser << " did not pass (wait status " << status << "); its output:\n"
                      << output;
        return;
    }
    std::cout << "[ AS " << kUser << " ] " << test << " passed\n";
}

} // namespace tevra::testing
