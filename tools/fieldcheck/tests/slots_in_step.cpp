// Compiled by the slot test: a table of fields beside the enum of their places, each row in its
// slot's place. It compiles; slots_out_of_step.cpp, the same with two rows swapped, must not.
#include "engine/tables/field_locators.h"

namespace netcalc {

enum Input { name, level, valve, kInputCount };
constexpr std::array<FieldSpec, kInputCount> kInputs = inSlotOrder<Input>({
    {name, "NAIM", FieldKind::C},
#ifdef SWAP_ROWS
    {valve, "POLOG_ZADV", FieldKind::C},
    {level, "GEO_OTM", FieldKind::R},
#else
    {level, "GEO_OTM", FieldKind::R},
    {valve, "POLOG_ZADV", FieldKind::C},
#endif
});
static_assert(kInputs[1].name == "GEO_OTM");

} // namespace netcalc
