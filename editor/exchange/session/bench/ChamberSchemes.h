// What the scheme session's benchmarks share: a program folder copied from the product (library,
// project templates, configuration), schemes of numbered chambers written into it with their
// records in the chamber, section and entity tables, and a scheme opened as the editor opens it.
#pragma once

#include "editor/model/testsupport/NetworkDrawing.h"

#include "editor/data/library/ReadSymbolLibrary.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/model/core/LayerTable.h"
#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/exchange/session/SchemeSession.h"
#include "editor/exchange/session/SessionHost.h"
#include "platform/bytes/TemporaryDirectory.h"
#include "platform/ui/ScriptedUiServices.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tevra::exchange::testing {

inline constexpr int kChamberSubtype = 4;

// Appends a record with the given field texts; throws naming the table or field that refused it.
inline void appendRecord(dbf::Table& table, const std::vector<std::pair<const char*, std::string>>& fields)
{
    if (table.append_blank() != dbf::ErrorCode::Ok)
        throw std::runtime_error("append refused: " + table.file_name());
    for (const auto& [name, value] : fields)
        if (const storage::FieldWriteResult written = storage::SetFieldText(table, name, value); !written.ok())
            throw std::runtime_error(storage::FieldWriteFailureText(written));
    table.unlock();
}

// How the chambers of a scheme are joined by sections: not at all, each to the next, or each to
// the next and the last to the first.
enum class ChamberSections { None, Chain, Ring };

// A benchmark's program folder: the product's library, project templates and configuration
// copied into a temporary directory, and the library read.
struct ProgramFolder {
    ProgramFolder()
    {
        const std::filesystem::path product = std::filesystem::path(TEVRA_BINARY_DIR) / "product";
        std::filesystem::copy_file(product / "HEAT.CML", dir.path() / "HEAT.CML");
        std::filesystem::copy(product / "PROJECT", dir.path() / "PROJECT");
        std::filesystem::copy_file(product / "config.dbf", dir.path() / "config.dbf");
        storage::ReadSymbolLibraryFile(dir.path() / "HEAT.CML", 1.0f, library, ui);
    }

    std::string programDir() const { return dir.path().string() + "/"; }

    // Saves at `path` a scheme of `count` chambers named namePrefix + their number, `perRow` a
    // row, joined by `sections`; returns its number of entities.
    int32_t writeChamberScheme(const std::string& path, int count, int perRow, const std::string& namePrefix,
                               ChamberSections sections)
    {
        SchemeSession session(cache, programDir(), programDir());
        SessionHost host(session, 1600, 1200);
        session.FileName = path;
        session.LibraryName = "HEAT.CML";
        session.AttachLibrary(&library);
        auto shape = model::testing::makeNetworkShape(host);
        session.AttachShape(shape.get());
        session.PrepareNewTables();
        std::vector<model::DObject*> chambers;
        for (int i = 0; i < count; ++i) {
            auto chamber = std::make_unique<model::DObject>();
            chamber->setSymbol(kChamberSubtype, 0.0f);
            chamber->create(*shape, model::testing::makeParams(model::kKindObject,
                                                               {{(i % perRow) * 20000, (i / perRow) * 20000}}, 0x80));
            chambers.push_back(chamber.get());
            shape->addEntity(std::move(chamber));
        }
        const int sectionCount = sections == ChamberSections::Ring    ? count
                                 : sections == ChamberSections::Chain ? count - 1
                                                                      : 0;
        for (int i = 0; i < sectionCount; ++i) {
            model::DObject* from = chambers[static_cast<size_t>(i)];
            model::DObject* to = chambers[static_cast<size_t>((i + 1) % count)];
            auto pipe = std::make_unique<model::DPipe>();
            pipe->setEnds(from, to);
            model::DEntityParams params =
                model::testing::makeParams(model::kKindPipe, {from->vertices().front(), to->vertices().front()}, 0xFF);
            params.EntityID = shape->generateId();
            pipe->createFromParams(*shape, params);
            shape->addEntity(std::move(pipe));
        }
        shape->RebuildIndexes();
        // The records are appended straight into the tables: the model's record filling makes
        // each chamber's name unique by a search over all the names before it, which would make
        // setting up thousands of chambers take far longer than what is measured.
        const std::string shapeId = std::to_string(shape->GetShapeID());
        dbf::Table* chamberTable = session.SchemeTable("tk");
        dbf::Table* sectionTable = session.SchemeTable("uch");
        dbf::Table* entityTable = session.SchemeTable("");
        int index = 0;
        for (model::DEntity* entity : shape->layer(model::kLayerObjects).entities()) {
            const std::string id = std::to_string(entity->entityId());
            const std::string name = namePrefix + std::to_string(index);
            appendRecord(*chamberTable,
                         {{"ShapeID", shapeId}, {"EntityID", id}, {"Status", "1"}, {"Naim", name}, {"Tip", "33"}});
            appendRecord(*entityTable, {{"EntityID", id},
                                        {"Status", "1"},
                                        {"Entities", "3"},
                                        {"Subtype1", "4"},
                                        {"LNumber", "6"},
                                        {"Memory", std::to_string(index)},
                                        {"Add1", name}});
            ++index;
        }
        for (model::DEntity* entity : shape->layer(model::kLayerPipes).entities())
            appendRecord(*sectionTable,
                         {{"ShapeID", shapeId}, {"EntityID", std::to_string(entity->entityId())}, {"Status", "1"}});
        SchemeWindowSteps window;
        if (session.SaveScheme(path, window) != SaveOutcome::Saved)
            throw std::runtime_error("the scheme " + path + " did not save");
        const int32_t entities = shape->entityCount();
        session.ReleaseTables();
        session.AttachShape(nullptr);
        return entities;
    }

    TemporaryDirectory dir{"tevra-bench-"};
    ScriptedUiServices ui;
    ScopedUiServices scopedUi{ui};
    storage::TableCache cache;
    storage::SymbolLibrary library;
};

// The scheme at `path` opened as the editor opens it: head and body read, the table set opened
// with its structure check, the captions set up; its tables released again at the end.
struct OpenedScheme {
    OpenedScheme(ProgramFolder& folder, const std::string& path)
        : session(folder.cache, folder.programDir(), folder.programDir()), host(session, 1600, 1200)
    {
        session.FileName = path;
        session.AttachLibrary(&folder.library);
        const SchemeFileRead file = ReadSchemeFileHead(path);
        session.LibraryName = file.head.libraryName;
        shape = ReadSchemeFileBody(file, path, host, model::testing::testScreen(), model::builtInShapeColors(0));
        session.AttachShape(shape.get());
        session.BuildTableDescriptions();
        session.OpenSchemeDatabase(false);
        session.InitResTextDescriptions(window);
    }
    ~OpenedScheme()
    {
        session.ReleaseTables();
        session.AttachShape(nullptr);
    }
    SchemeSession session;
    SessionHost host;
    SchemeWindowSteps window;
    std::unique_ptr<model::DShape> shape;
};

} // namespace tevra::exchange::testing
