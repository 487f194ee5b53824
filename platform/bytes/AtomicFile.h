// Replacing a file's contents all at once: the bytes go to a temporary file in
// the same directory, which is flushed to disk and then renamed over the
// target. A failure leaves the old file as it was and no temporary behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tevra {

// True on success; otherwise false with a readable reason in `error`.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

} // namespace tevra
