// tevra_product <seed directory> <output directory>: writes the product
// directory (catalogues, templates, settings) from the built-in schema.
#include "generator/product_generator.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: tevra_product <seed directory> <output directory>\n";
        return 2;
    }
    try {
        tevra::product::generate_product(tevra::schema::Schema::builtin(), {argv[1], argv[2]});
    } catch (const std::exception& error) {
        std::cerr << "tevra_product: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
