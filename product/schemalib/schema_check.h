// Checks a parsed schema against the limits of dBASE files and of the
// calculation engine.
#pragma once

#include "schemalib/schema.h"

namespace tevra::schema {

// Throws SchemaError naming the table and field of the first fault.
void check_schema(const std::vector<Table>& tables);

} // namespace tevra::schema
