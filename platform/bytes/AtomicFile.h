// A file's contents read and replaced all at once. A replacement goes to a
// temporary file in the same directory, which is flushed to disk and then
// renamed over the target. A failure leaves the old file as it was and no
// temporary behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tevra {

// True on success; otherwise false with a readable reason in `error`.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Every byte of a regular file, read in a few large reads; nothing when it is not a regular file
// or a read fails.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace tevra
