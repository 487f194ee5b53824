// Where the engine's advisory fcntl locks lie, in the table and index files.
//
// The ranges lie far beyond any data: the share byte decides access modes;
// record r is locked at kLockBase + r; the whole-file lock takes
// [kLockBase, kLockBase + kLockSpan), covering the append byte kLockBase.
// In the .cdx file kLockBase guards an update of the index.
#pragma once

#include "tevra/dbf/file_io.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace tevra::dbf {

constexpr std::uint64_t kShareByte = 0x3FFFFFF0ULL;
constexpr std::uint64_t kLockBase = 0x40000000ULL;
constexpr std::uint64_t kLockSpan = 0x3FFFFFFFULL;
constexpr int kLockAttempts = 50;
constexpr int kLockWaitMilliseconds = 2;

// A lock, retried for about 0.1 s before giving up.
inline bool lock_with_retry(FileIo& file, std::uint64_t start, std::uint64_t length, bool exclusive)
{
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        if (file.lock(start, length, exclusive))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockWaitMilliseconds));
    }
    return false;
}

// Exclusive lock, retried for about 0.1 s before giving up.
inline bool lock_with_retry(FileIo& file, std::uint64_t start, std::uint64_t length)
{
    return lock_with_retry(file, start, length, true);
}

// Shared lock, retried the same way: it waits out a writer's append (or whole-file lock).
inline bool lock_shared_with_retry(FileIo& file, std::uint64_t start, std::uint64_t length)
{
    return lock_with_retry(file, start, length, false);
}

} // namespace tevra::dbf
