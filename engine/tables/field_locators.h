// Finding a field by name and checking its type against the kind the engine
// expects (`DBF_LOCIN`, `DBF_LOCOUT`), and the error-code cell `O_ARTSET`
// (`OID_ERRLOC`, `OID_ERR3`). A missing or mistyped field is logged, error
// code 3 goes into `O_ARTSET` at once and the locator returns 1.
#pragma once

#include "engine/tables/table_context.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace netcalc {

// C a character field, I a numeric field with 0 decimals, R a numeric field.
enum class FieldKind { C, I, R };

int DBF_LOCIN(TableContext& context, std::string_view name, FieldKind kind, const TableHeader& header,
              FLD_LOC& located);
int DBF_LOCOUT(TableContext& context, std::string_view name, FieldKind kind, const TableHeader& header,
               FLD_LOC& located);

// Told each field a run locates, with the header of its table, before it is
// looked up: what the engine reads (`output` false) and writes, by name and
// kind.
class FieldLocateObserver {
public:
    virtual ~FieldLocateObserver() = default;
    virtual void located(const TableHeader& header, std::string_view name, FieldKind kind, bool output) = 0;
};

// A field name joined from a stem and a suffix ("DN_TR" and "1"), made on
// the stack: the locators of a run join a few hundred names, and a joined
// text on the heap cost more than the lookup. Names are at most ten
// characters; a join longer than the room is a fault of the caller
// (std::length_error).
class JoinedName {
public:
    JoinedName(std::string_view stem, std::string_view suffix);
    std::string_view view() const { return {text_.data(), size_}; }
    operator std::string_view() const { return view(); }

private:
    std::array<char, 32> text_;
    std::size_t size_ = 0;
};

// A field name with its kind, for tables of fields located in one go.
struct FieldSpec {
    std::string_view name;
    FieldKind kind;
};

// A field spec with the slot of the enum it fills, for a table of fields kept
// beside an enum of their positions: `inSlotOrder` turns the rows into the
// specs at compile time, and a row that stands out of its slot's place, or a
// slot without its row, does not compile.
template <class Slot>
struct SlotSpec {
    Slot slot;
    std::string_view name;
    FieldKind kind;
};

template <class Slot, std::size_t N>
consteval std::array<FieldSpec, N> inSlotOrder(const SlotSpec<Slot> (&rows)[N])
{
    std::array<FieldSpec, N> specs{};
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].slot) != i)
            throw "a field spec stands out of its slot's place";
        specs[i] = FieldSpec{rows[i].name, rows[i].kind};
    }
    return specs;
}

// Locates fields in order with `DBF_LOCOUT` (or `DBF_LOCIN`); stops at the
// first failure with 1.
int locateOutputs(TableContext& context, const TableHeader& header, std::span<const FieldSpec> specs,
                  std::span<FLD_LOC> located);
int locateInputs(TableContext& context, const TableHeader& header, std::span<const FieldSpec> specs,
                 std::span<FLD_LOC> located);

// Fills the error-code cell from oid's first live record. A missing or
// mistyped `O_ARTSET`, or an oid without a live record, is logged and stops
// the run (throws RunStop) without writing anything.
void OID_ERRLOC(TableContext& context);
// Writes 3 into `O_ARTSET` and sets `IERR` to 3.
void OID_ERR3(TableContext& context);

} // namespace netcalc
