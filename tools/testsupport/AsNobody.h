// Root's rights ignore file permissions: as root, a test of what a refused permission does would
// prove nothing, and CI runs as root. Such a test begins with
//     if (tevra::testing::permissionsAreIgnored()) {
//         tevra::testing::expectThisTestPassesAsNobody();
//         return;
//     }
// and so runs everywhere: as an ordinary user in its own process, as root in a new process of the
// same program run as the user nobody.
#pragma once

namespace tevra::testing {

// True when the process runs with root's rights.
bool permissionsAreIgnored();

// Runs the test that is running now once more, alone, in a new process of this test program under
// the user nobody (setpriv), and adds a failure naming what went wrong unless that run passed.
// The new process gets a home, temporary and runtime directory of its own, which also holds its
// settings, caches and data (XDG_CONFIG_HOME and the others; owned by nobody, made in the
// system's temporary directory and removed afterwards); it inherits the rest of the
// environment and the working directory, so the program, its working directory, the system's
// temporary directory and whatever the test reads must be reachable by every user.
void expectThisTestPassesAsNobody();

} // namespace tevra::testing
