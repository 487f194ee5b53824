// A heat-network scheme session on real files for the tests: a program directory with the
// product's library, templates and configuration table, a scheme drawn with the model's classes
// (objects placed, sections drawn by mouse) and its table set in the open-table cache.
#pragma once

#include "editor/model/testsupport/NetworkDrawing.h"

#include "editor/common/HeatNetworkTableNames.h"
#include "editor/data/library/ReadSymbolLibrary.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/exchange/session/SchemeSession.h"
#include "editor/exchange/session/SessionHost.h"
#include "platform/dbf/testsupport/forwarding_storage.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <climits>
#include <cstdint>
#include <map>

namespace tevra::exchange::testing {

namespace fs = std::filesystem;

// Files on disk that take `room` bytes each; after that the disk is full. With `refuseCreate`
// no file can be made at all, as in a directory without write access.
class FullDiskStorage : public dbf::testing::ForwardingStorage {
public:
    std::unique_ptr<dbf::FileIo> create(const std::string& path) override
    {
        if (refuseCreate)
            return nullptr;
        std::unique_ptr<dbf::FileIo> file = target().create(path);
        return file == nullptr ? nullptr : std::make_unique<FullFile>(std::move(file), room, free, false);
    }
    std::unique_ptr<dbf::FileIo> create_new(const std::string& path) override
    {
        if (refuseCreate)
            return nullptr;
        std::unique_ptr<dbf::FileIo> file = target().create_new(path);
        return file == nullptr ? nullptr : std::make_unique<FullFile>(std::move(file), room, free, false);
    }

    // Bytes a file can take before the disk is full; no file can be made with `refuseCreate`.
    size_t room = SIZE_MAX;
    // Bytes all files together can still grow by.
    size_t free = SIZE_MAX;
    bool refuseCreate = false;
    // Files made here take bytes as above; a file that was there before takes none, its own bytes
    // included (a write failing on a file the program opened again).
    bool refuseOpenedWrites = false;

private:
    class FullFile : public dbf::testing::ForwardingFile {
    public:
        FullFile(std::unique_ptr<dbf::FileIo> file, const size_t& room, size_t& free, bool refuseWrites)
            : ForwardingFile(std::move(file)), room_(room), free_(free), refuseWrites_(refuseWrites)
        {}
        // Bytes beyond the file's end take free space of the disk.
        bool write_at(std::uint64_t offset, const void* data, std::size_t size) override
        {
            if (refuseWrites_)
                return false;
            const std::uint64_t end = ForwardingFile::size();
            const std::uint64_t growth = offset + size > end ? offset + size - std::max(offset, end) : 0;
            const std::uint64_t limit = std::min<std::uint64_t>(room_, growth <= free_ ? offset + size : end + free_);
            if (offset + size <= limit) {
                free_ -= static_cast<size_t>(growth);
                return ForwardingFile::write_at(offset, data, size);
            }
            if (offset < limit) {
                free_ -= static_cast<size_t>(limit > end ? limit - std::max(offset, end) : 0);
                ForwardingFile::write_at(offset, data, static_cast<size_t>(limit - offset));
            }
            return false;
        }

    private:
        const size_t& room_; // the storage's, so that the disk can fill up while a file is open
        size_t& free_;
        bool refuseWrites_;
    };

    // A file opened, not made here.
    std::unique_ptr<dbf::FileIo> wrap(std::unique_ptr<dbf::FileIo> file, const std::string& /*path*/) override
    {
        return std::make_unique<FullFile>(std::move(file), room, free, refuseOpenedWrites);
    }
};

// The window steps of a test: records the caption, the history clearings and the error list.
class RecordingWindow : public SchemeWindowSteps {
public:
    int32_t HorizontalPosition() const override { return 1200; }
    int32_t VerticalPosition() const override { return -3400; }
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& caption) override { this->caption = caption; }
    void ClearHistory(bool keepChanges) override { clearings.push_back(keepChanges); }
    bool IsModified() const override { return modified; }
    void ShowErrorList(const std::vector<std::string>& lines) override { errorLists.push_back(lines); }
    void Repaint() override { ++repaints; }

    std::string caption;
    std::vector<bool> clearings;
    bool modified = false;
    std::vector<std::vector<std::string>> errorLists;
    int repaints = 0;
};

// One editor window's scheme without the window.
struct TestScheme {
    TestScheme(storage::TableCache& cache, const std::string& programDir, const storage::SymbolLibrary& library,
               const std::string& path)
        : session(cache, programDir, programDir), host(session, 1600, 1200)
    {
        session.FileName = path;
        session.LibraryName = "HEAT.CML";
        session.AttachLibrary(&library);
    }
    // A new scheme: an empty document and its tables prepared from the templates.
    void createNew()
    {
        shape = model::testing::makeNetworkShape(host);
        session.AttachShape(shape.get());
        session.PrepareNewTables();
        session.InitResTextDescriptions(window);
    }
    // The scheme of the session's file: head and body read, the tables opened.
    void open(const model::ScreenMetrics& screen = model::testing::testScreen())
    {
        const SchemeFileRead file = ReadSchemeFileHead(session.FileName);
        session.LibraryName = file.head.libraryName;
        session.SecondName = file.head.secondName;
        shape = ReadSchemeFileBody(file, session.FileName, host, screen, model::builtInShapeColors(0));
        session.AttachShape(shape.get());
        session.BuildTableDescriptions();
        session.OpenSchemeDatabase(false);
        session.InitResTextDescriptions(window);
    }
    model::DObject& place(int8_t subtype, model::WorldPoint at, const std::string& utf8Name)
    {
        model::DObject& object = model::testing::placeObject(*shape, subtype, at);
        const std::string name = model::testing::oemText(utf8Name);
        dbf::Table& own = table(std::string(kObjectSymbolTableSuffixes.at(static_cast<size_t>(subtype))));
        if (object.SeekRecord(*shape, &own)) {
            EXPECT_TRUE((storage::SetFieldText(own, "Naim", name)).ok());
            own.unlock();
        }
        object.SetName(*shape, name, true);
        return object;
    }
    dbf::Table& table(const std::string& suffix)
    {
        dbf::Table* found = session.SchemeTable(suffix);
        if (found == nullptr)
            throw std::runtime_error("table " + suffix + " is not open");
        return *found;
    }
    ~TestScheme()
    {
        session.ReleaseTables();
        session.AttachShape(nullptr);
    }

    SchemeSession session;
    SessionHost host;
    RecordingWindow window;
    std::unique_ptr<model::DShape> shape;
};

// The program directory (HEAT.CML, PROJECT/, config) in a temporary directory with two scheme
// directories a/ and b/.
class SessionTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path product = fs::path(TEVRA_BINARY_DIR) / "product";
        fs::create_directories(program());
        fs::copy_file(product / "HEAT.CML", program() / "HEAT.CML");
        fs::copy(product / "PROJECT", program() / "PROJECT");
        for (const char* file : {"config.dbf", "config.cdx"})
            if (fs::exists(product / file))
                fs::copy_file(product / file, program() / file);
        emptySchemeFolders();
        ASSERT_TRUE(storage::ReadSymbolLibraryFile(program() / "HEAT.CML", 1.0f, library_, ui_));
    }

    // The scheme directories a/ and b/, empty: as a test starts, and again for its next case.
    void emptySchemeFolders() const
    {
        for (const char* folder : {"a", "b"}) {
            fs::remove_all(dir_.path() / folder);
            fs::create_directories(dir_.path() / folder);
        }
    }

    fs::path program() const { return dir_.path() / "prog"; }
    std::string programDir() const { return program().string() + "/"; }
    std::string in(const char* sub, const std::string& name) const { return (dir_.path() / sub / name).string(); }
    std::unique_ptr<TestScheme> scheme(const std::string& path)
    {
        return std::make_unique<TestScheme>(cache_, programDir(), library_, path);
    }

    // Every file of a directory with its bytes.
    static std::map<std::string, std::string> snapshot(const fs::path& directory)
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(directory)) {
            files[entry.path().filename().string()] = tevra::testing::readWholeFile(entry.path());
        }
        return files;
    }

    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices scopedUi_{ui_};
    storage::TableCache cache_;
    storage::SymbolLibrary library_;
};

// The trimmed text of a field of the record of `entity` in `table`; "" when it has none.
inline std::string recordField(model::DShape& shape, const model::DEntity& entity, dbf::Table& table, const char* field)
{
    if (!entity.SeekRecord(shape, &table))
        return "";
    return storage::TrimmedField(table, field);
}

} // namespace tevra::exchange::testing
