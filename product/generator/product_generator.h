// Writes a complete product directory: the catalogues with their seed
// contents, "objects.dbf", the template tables in PROJECT/ (each with its
// index and one first record of defaults), a default "Lumisol.ini" and the
// heat-network symbol library "HEAT.CML".
#pragma once

#include "schemalib/schema.h"

#include <string>

namespace tevra::product {

struct GeneratorPaths {
    std::string seed_dir;   // product/seed
    std::string output_dir; // the product directory to write
};

// Throws (TableWriteError, seed::SeedError, std::runtime_error) on the first
// fault, naming the file and line.
void generate_product(const schema::Schema& schema, const GeneratorPaths& paths);

} // namespace tevra::product
