// The way list's texts and choices, apart from its window: a way's line in
// the list, the longest way and the message that names it.
#pragma once

#include "viewer/network/Way.h"

#include <string>
#include <vector>

namespace viewer {

// Every object name of the way followed by " ; " (code page 1251).
std::string WayLineText(const TWay& way);

// The index of the way with the greatest length (the first of equal
// lengths), or -1 for no ways.
int LongestWayIndex(const std::vector<TWay*>& ways);

// "Узел " + name + " - расстояние от источника " + length + " м" (UTF-8).
std::string LongestWayMessage(const TWay& way);

} // namespace viewer
