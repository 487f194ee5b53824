// A zero the compiler cannot fold away: dividing by it raises the floating-point
// exception at run time, where the tests of the engine's traps want it. One
// definition for every test file, so that the files can share a translation
// unit (a unity build).
#pragma once

namespace netcalc::test {

inline volatile float zero = 0.0f;

} // namespace netcalc::test
