// The viewer's own message numbers where they cross a process boundary: a
// second start sends them to the running instance over the hand-off socket.
// Inside the program the windows call one another directly (see README.md
// for which call stands for which message).
#pragma once

#include <cstdint>

namespace viewer {

inline constexpr std::uint32_t kUserMessage = 0x0400;
inline constexpr std::uint32_t kOpenSharedMessage = kUserMessage + 18; // open the scheme of the block
inline constexpr std::uint32_t kRestoreAppMessage = kUserMessage + 19; // bring the viewer back

// The fixed part of the hand-off socket's name, after the program's path.
inline constexpr const char* kHandOffSuffix = "qvfilemappingwrittenbypavlent";

} // namespace viewer

namespace viewer {

// The application title: the main window's caption and the start of every
// caption the shell puts there while it works.
inline constexpr const char* kApplicationTitle = "Графическое представление результатов";

// A later start whose scheme the running viewer could not take: it has as many waiting as it
// lets wait (behind a box or a dialog).
inline constexpr const char* kHandOffBusyMessage =
    "Запущенная программа занята и не приняла этот запуск: повторите его позже";

} // namespace viewer
