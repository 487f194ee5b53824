// The demo network as a scheme the cards work on: its table set written by netfixture into a
// temporary directory (with the document's ShapeID), the tables held open in an open-table cache
// as the editor window holds them, and a document whose entities are bound to the records:
// objects and sections of the demo found by name, and placed objects, buildings and chambers
// made with records of their own. The scheme answers what the model asks of the editor window
// (DocumentHost) and what a card asks of it (CardHost).
#pragma once

#include "editor/cards/base/CardHost.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/cards/testsupport/TestCardHost.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableCache.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/core/Colors.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/InLineObjects.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"
#include "editor/data/library/SymbolLibrary.h"
#include "product/symbols/SymbolLibraryDecoder.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TextPatterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fstream>
#include <sstream>

namespace tevra::cards::testing {

// The demo's tables: every table of a heat-network scheme's set but the entity table and the line
// types' tables, named from the editor's list of them.
inline const std::vector<std::string> kDemoSuffixes = [] {
    std::vector<std::string> suffixes;
    for (std::string_view suffix : kHeatNetworkTableSuffixes)
        if (suffix != kEntityTableSuffix && std::find(kLineTypeTableSuffixes.begin(), kLineTypeTableSuffixes.end(),
                                                      suffix) == kLineTypeTableSuffixes.end())
            suffixes.emplace_back(suffix);
    return suffixes;
}();

class DemoScheme : public model::FixedViewHost, public CardHost {
public:
    DemoScheme() : FixedViewHost(800, 600)
    {
        tevra::testing::ensureApplication<QApplication>();
        shape_ = model::DShape::Create(*this, {1024, 768, 256.0, 192.0}, {400000, -400000, 300000, -300000},
                                       model::builtInShapeColors(0));
        std::string text = tevra::testing::readWholeFile(std::string(TEVRA_SOURCE_DIR) + "/product/demo/demo.net");
        text =
            tevra::testing::replaceMatches(text, "\nscheme [0-9]+", "\nscheme " + std::to_string(shape_->GetShapeID()));
        std::ofstream(dir_.path() / "demo.net") << text;
        const std::string command = std::string(TEVRA_BINARY_DIR) + "/bin/netfixture '" +
                                    (dir_.path() / "demo.net").string() + "' '" + (dir_.path() / "DEMO").string() + "'";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("netfixture failed");
        // Tables the fixture does not write come from the product's templates.
        for (const std::string& suffix : kDemoSuffixes)
            if (!std::filesystem::exists(dir_.path() / ("DEMO" + suffix + ".dbf")))
                CopyTemplate(suffix, dir_.path(), "DEMO");
        openTables();
        config_ = dbf::Table::open(ProductDir() + "config.dbf", {.read_only = true});
        // The product's heat-network symbols, so that objects draw as in the editor.
        const std::string bytes = tevra::testing::readWholeFile(ProductDir() + "HEAT.CML");
        storage::SymbolLibraryFile decoded;
        if (storage::DecodeSymbolLibrary(bytes, decoded)) {
            symbols_ = storage::SymbolLibrary(decoded, 1.0f);
            for (const auto& symbol : decoded.constructionSymbols)
                constructionSymbolNames.push_back(toUtf8(CodePage::Ansi1251, symbol.name));
        }
        for (int i = 0; i < symbols_.objectSymbolCount(); ++i)
            objectSymbolNames.push_back(toUtf8(CodePage::Ansi1251, symbols_.objectSymbolName(i)));
    }
    ~DemoScheme() override { shape_.reset(); }

    // Opens the scheme's tables and the templates into the cache (again after closeTables).
    void openTables()
    {
        std::vector<storage::SchemeTableRequest> tables;
        for (const std::string& suffix : kDemoSuffixes)
            tables.push_back({"DEMO" + suffix});
        cache_.OpenSchemeTables(schemeDir(), tables, false, true);
        std::vector<storage::SchemeTableRequest> templates;
        for (const std::string& suffix : kDemoSuffixes)
            templates.push_back({suffix});
        cache_.OpenSchemeTables(templateDir(), templates, false, true);
    }
    // The window without its configuration table (no limits), or with another one.
    void closeConfig() { config_.reset(); }
    void openConfig(const std::string& path) { config_ = dbf::Table::open(path, {.read_only = true}); }
    // Closes every table (netcalc then has the files to itself).
    void closeTables() { cache_.FreeTableCache(); }

    // --- what the model asks of the window
    std::string libraryName() const override { return "HEAT.CML"; }
    std::string schemeName() const override { return "DEMO"; }
    std::string schemeDir() const override { return dir_.path().string() + "/"; }
    std::string templateDir() const override { return ProductDir() + "PROJECT/"; }
    dbf::Table* FindOpenTable(const std::string& fullName) override { return cache_.FindOpenTable(fullName); }
    const storage::SymbolLibrary* symbolLibrary() const override { return &symbols_; }
    const model::DResTextDescription* captionDescription(const model::DEntity& entity) const override
    {
        return captionLookup ? captionLookup(entity.kind(), entity.CaptionSymbol()) : nullptr;
    }
    // The caption expressions the test gives the scheme (none: no captions).
    std::function<const model::DResTextDescription*(uint8_t, int)> captionLookup;
    // The library's symbol names (UTF-8).
    std::vector<std::string> objectSymbolNames;
    std::vector<std::string> constructionSymbolNames;

    // --- what a card asks of the window
    std::string schemeDatabaseDir() const override { return schemeDir(); }
    std::string productDatabaseDir() const override { return ProductDir(); }
    dbf::Table* configTable() override { return config_.get(); }
    storage::TableCache* tableCache() override { return &cache_; }
    ObjectNameDialog* nameDialog() override { return &names; }

    model::DShape& shape() { return *shape_; }
    const std::filesystem::path& dir() const { return dir_.path(); }
    std::string prefix() const { return schemeDir() + "DEMO"; }
    dbf::Table& table(const std::string& suffix) { return *cache_.FindOpenTable(prefix() + suffix); }

    // The identifier of the record whose field holds the text (UTF-8, trimmed).
    int64_t recordId(const std::string& suffix, const std::string& field, const std::string& value)
    {
        dbf::Table& t = table(suffix);
        EXPECT_EQ(t.select_tag(""), tevra::dbf::ErrorCode::Ok);
        for (tevra::dbf::ErrorCode moved = t.top(); moved == tevra::dbf::ErrorCode::Ok && !t.eof(); moved = t.skip()) {
            if (t.deleted())
                continue;
            if (storage::TrimBlanks(t.field_text(t.field_index(field))) == Oem(value))
                return std::stoll(storage::TrimBlanks(t.field_text(t.field_index("ENTITYID"))));
        }
        throw std::runtime_error("no record " + value + " in " + suffix);
    }

    // A network object of the demo, bound to its record by name.
    model::DObject& object(const std::string& suffix, int subtype, const std::string& name, model::WorldPoint at)
    {
        auto made = std::make_unique<model::DObject>();
        made->setSymbol(static_cast<int8_t>(subtype), 0.0f);
        model::DEntityParams params;
        params.EntityID = recordId(suffix, "NAIM", name);
        params.kind = model::kKindObject;
        params.layer = static_cast<uint8_t>(model::defaultLayerOfKind(model::kKindObject));
        params.vertices = {at};
        made->createFromParams(*shape_, params);
        return adopt(std::move(made));
    }

    // A section of the demo between two objects, bound to its record by the end names.
    model::DPipe& section(model::DObject& from, model::DObject& to)
    {
        const std::string* fromName = from.GetName(*shape_);
        const std::string* toName = to.GetName(*shape_);
        if (!fromName || !toName)
            throw std::runtime_error("an end without a name");
        const std::string first = storage::TrimBlanks(*fromName);
        const std::string second = storage::TrimBlanks(*toName);
        dbf::Table& t = table(kPipeSectionTableSuffix);
        EXPECT_EQ(t.select_tag(""), tevra::dbf::ErrorCode::Ok);
        int64_t id = 0;
        for (tevra::dbf::ErrorCode moved = t.top(); moved == tevra::dbf::ErrorCode::Ok && !t.eof() && id == 0;
             moved = t.skip()) {
            const std::string naim1 = storage::TrimBlanks(t.field_text(t.field_index("NAIM1")));
            const std::string naim2 = storage::TrimBlanks(t.field_text(t.field_index("NAIM2")));
            if (naim1 == first && naim2 == second)
                id = std::stoll(storage::TrimBlanks(t.field_text(t.field_index("ENTITYID"))));
        }
        if (id == 0)
            throw std::runtime_error("no such section");
        auto made = std::make_unique<model::DPipe>();
        made->setEnds(&from, &to);
        model::DEntityParams params;
        params.EntityID = id;
        params.kind = model::kKindPipe;
        params.layer = static_cast<uint8_t>(model::defaultLayerOfKind(model::kKindPipe));
        params.vertices = {from.vertices().front(), to.vertices().front()};
        made->createFromParams(*shape_, params);
        return adopt(std::move(made));
    }

    // An object placed on a section (8 valve, 10 drain, 11 air vent) with its record written by
    // the model (the template's defaults, the section's names and diameters).
    model::DInLineObject& place(model::DPipe& pipe, int symbol, float position)
    {
        model::DInLineObject& placed = model::AddInLineObject(symbol, pipe, *shape_, position, 1);
        placed.WriteRecords(*shape_, false);
        return placed;
    }

    // A construction (kind 6 building, kind 7 chamber or pit) with a record appended by hand.
    model::DEntity& construction(bool proportional, int symbol, const std::map<std::string, std::string>& values)
    {
        std::unique_ptr<model::DConstruction> made;
        if (proportional)
            made = std::make_unique<model::DProportionalConstruction>();
        else
            made = std::make_unique<model::DConstruction>();
        model::DEntityParams params;
        params.EntityID = shape_->generateId();
        params.kind = proportional ? model::kKindProportionalConstruction : model::kKindConstruction;
        params.layer = static_cast<uint8_t>(model::defaultLayerOfKind(params.kind));
        params.vertices = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
        params.perKindByte = static_cast<uint8_t>(symbol);
        made->createFromParams(*shape_, params);
        std::map<std::string, std::string> record = {{"ENTITYID", std::to_string(params.EntityID)},
                                                     {"SHAPEID", std::to_string(shape_->GetShapeID())}};
        for (const auto& [name, value] : values)
            record[name] = Oem(value);
        AppendRecord(table(proportional ? "k-k" : "bui"), record);
        table(proportional ? "k-k" : "bui").unlock();
        return adopt(std::move(made));
    }

    // Calculates the scheme with netcalc (the tables closed meanwhile and opened again).
    void calculate()
    {
        closeTables();
        const std::string command = "cd '" + dir_.path().string() + "' && " + std::string(TEVRA_BINARY_DIR) +
                                    "/bin/netcalc '" + prefix() + "' > /dev/null";
        const int status = std::system(command.c_str());
        openTables();
        if (status != 0)
            throw std::runtime_error("netcalc failed");
    }

    // One record of a table as python3-dbfread reads it: field -> trimmed text (UTF-8).
    std::map<std::string, std::string> readBack(const std::string& suffix, int64_t entityId)
    {
        const std::string command = "/usr/bin/python3 " + std::string(TEVRA_SOURCE_DIR) +
                                    "/editor/cards/testsupport/read_record.py '" + prefix() + suffix + ".dbf' " +
                                    std::to_string(entityId);
        std::map<std::string, std::string> values;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return values;
        std::string output;
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        pclose(pipe);
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t equal = line.find('=');
            if (equal != std::string::npos)
                values[line.substr(0, equal)] = line.substr(equal + 1);
        }
        return values;
    }

    ScriptedNameDialog names;

private:
    // The entity goes onto its layer, which owns it, as a drawn entity would.
    template <class Entity>
    Entity& adopt(std::unique_ptr<Entity> entity)
    {
        Entity& result = *entity;
        shape_->layer(result.layerNumber()).AddEntity(entity.release());
        shape_->RebuildIndexes();
        shape_->UpdateVisible();
        return result;
    }

    tevra::testing::TempDir dir_;
    storage::TableCache cache_;
    std::unique_ptr<dbf::Table> config_;
    storage::SymbolLibrary symbols_;
    std::unique_ptr<model::DShape> shape_;
};

} // namespace tevra::cards::testing
