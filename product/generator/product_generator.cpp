// The product directory, table by table, from the schema and the seeds.
#include "generator/product_generator.h"

#include "generator/heat_library.h"

#include "platform/ini/IniFile.h"
#include "seedlib/seed.h"
#include "tablewriter/schema_table.h"

#include <filesystem>

namespace tevra::product {
namespace {

namespace fs = std::filesystem;

void write_seeded_table(const schema::Table& table, const std::string& path, const std::string& seed_path)
{
    std::unique_ptr<dbf::Table> file = create_table(table, path);
    if (!fs::exists(seed_path))
        return;
    seed::Seed seed = seed::read_seed_file(seed_path);
    for (const seed::SeedRecord& record : seed.records)
        append_record(*file, table, record.values, false, seed.source + ":" + std::to_string(record.line));
}

// A catalogue's seed is <name>.rows, or <name>.record for a one-record
// catalogue (config); a catalogue without a seed is written empty.
std::string catalogue_seed(const std::string& seed_dir, const schema::Table& table)
{
    std::string rows = seed_dir + "/" + table.name + ".rows";
    return fs::exists(rows) ? rows : seed_dir + "/" + table.name + ".record";
}

// The template's first record: PROJECT/<suffix>.record, blank fields where it
// names none (a template always has a first record for the editor to copy).
void write_template(const schema::Table& table, const GeneratorPaths& paths)
{
    std::string seed_path = paths.seed_dir + "/PROJECT/" + table.file + ".record";
    std::unique_ptr<dbf::Table> file = create_table(table, paths.output_dir + "/PROJECT/" + table.file);
    FieldTexts values;
    std::string where = seed_path;
    if (fs::exists(seed_path)) {
        seed::Seed seed = seed::read_seed_file(seed_path);
        values = seed.records.front().values;
    }
    append_record(*file, table, values, false, where);
}

void write_settings(const std::string& output_dir)
{
    IniDocument settings;
    // The catalogues lie beside the settings file: a relative directory, which the editor takes
    // from the file's own folder, so that a copy of the product directory runs on itself.
    settings.setValue("Common", "TEVRADir", ".\\");
    settings.setValue("Common", "ShapeColorsNumber", "1");
    settings.setValue("Common", "ObjectSize", "1.0");
    settings.setValue("Common", "ActionNumberLimit", "15");
    settings.setValue("Common", "PrintBlackWhite", "0");
    settings.setValue("Common", "AskForChangeStructure", "1");
    settings.setValue("Common", "AngleStraighter", "5");
    std::string error;
    if (!writeIniFile(output_dir + "/Lumisol.ini", settings, error))
        throw std::runtime_error(output_dir + "/Lumisol.ini: " + error);
}

} // namespace

void generate_product(const schema::Schema& schema, const GeneratorPaths& paths)
{
    fs::create_directories(paths.output_dir + "/PROJECT");
    for (const schema::Table* table : schema.tables_of_kind(schema::TableKind::Product))
        write_seeded_table(*table, paths.output_dir + "/" + table->file, catalogue_seed(paths.seed_dir, *table));
    for (const schema::Table* table : schema.tables_of_kind(schema::TableKind::Scheme))
        if (table->has_template)
            write_template(*table, paths);
    write_settings(paths.output_dir);
    write_heat_library(paths.output_dir);
}

} // namespace tevra::product
