// Whether somebody waits for a lock on a file, as the kernel lists the locks: a test that needs
// a run to be waiting for a held file (before a pack renames another file into its place) waits
// for that, not for a while.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace netcalc::test {

// Whether a process or thread is blocked waiting for a lock on the file at `path`: /proc/locks
// marks such a request with "->" and names the file by its device and inode.
inline bool SomeoneWaitsToLock(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    char file[64];
    std::snprintf(file, sizeof file, " %02x:%02x:%lu ", major(info.st_dev), minor(info.st_dev),
                  static_cast<unsigned long>(info.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
        if (line.find("->") != std::string::npos && line.find(file) != std::string::npos)
            return true;
    return false;
}

// Returns true once somebody waits for a lock on the file; false when nobody does within a
// minute, a guard against a test that would otherwise wait for ever.
inline bool WaitUntilSomeoneWaitsToLock(const std::string& path)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!SomeoneWaitsToLock(path)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace netcalc::test
