// Finding a field by name and checking its type against the kind the engine
// expects (`DBF_LOCIN`, `DBF_LOCOUT`), and the error-code cell `O_ARTSET`
// (`OID_ERRLOC`, `OID_ERR3`). A missing or mistyped field is logged, error
// code 3 goes into `O_ARTSET` at once and the locator returns 1.
#pragma once

#include "engine/tables/table_context.h"

#include <span>
#include <string_view>

namespace netcalc {

// C a character field, I a numeric field with 0 decimals, R a numeric field.
enum class FieldKind { C, I, R };

int DBF_LOCIN(TableContext& context, std::string_view name, FieldKind kind, const TableHeader& header,
              FLD_LOC& located);
int DBF_LOCOUT(TableContext& context, std::string_view name, FieldKind kind, const TableHeader& header,
               FLD_LOC& located);

// A field name with its kind, for tables of fields located in one go.
struct FieldSpec {
    std::string_view name;
    FieldKind kind;
};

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
