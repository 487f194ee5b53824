// The one rule for a text that becomes a file name or comes from one where a
// code page meets the file system. Names on disk are UTF-8; the settings
// files, the scheme files, the launcher's copy-data texts and the viewer's
// hand-off block hold them in a single-byte code page (1251). Every byte of
// a code page has a character, so a name always comes in; a name goes out
// only when the code page holds each of its characters exactly. A best fit
// or '?' would name another file, so the failure is said instead, naming the
// character.
#pragma once

#include "platform/codepage/CodePage.h"

#include <string>
#include <string_view>

namespace tevra {

// A name held in `page` as the file system spells it (UTF-8).
std::string pathFromCodePage(CodePage page, std::string_view bytes);

// A file-system name as bytes of a code page, or why it cannot be.
struct CodePagePath {
    std::string bytes;   // the name in the code page when every character has its byte
    std::string failure; // otherwise the message, naming the first character it lacks
    bool ok() const { return failure.empty(); }
};

// `name` (UTF-8) in `page`. Fails on a character the code page lacks and on
// bytes that are no UTF-8 (a name written under another code page).
CodePagePath pathToCodePage(CodePage page, std::string_view name);

// True when the bytes are well-formed UTF-8 (plain ASCII is).
bool isValidUtf8(std::string_view bytes);

// How a settings file is read and written back: in the Windows code page
// 1251 unless its bytes are valid UTF-8 and hold more than ASCII.
enum class SettingsEncoding { Ansi1251, Utf8 };
SettingsEncoding settingsEncodingOf(std::string_view fileBytes);

} // namespace tevra
