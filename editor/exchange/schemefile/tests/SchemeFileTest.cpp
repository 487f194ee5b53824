// Opening and writing scheme files: a file round trip to identical bytes, the messages of a file
// that is not a scheme, of a body cut short and of a damaged body, the missing library, an old
// version read through the converter. (The file's write is the save's: the session's and the save
// transaction's tests.)
#include "OldLayoutWriter.h"

#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/exchange/schemefile/SchemeStreamVersion.h"

#include "editor/common/SilentAbort.h"
#include "editor/model/testsupport/ObjectScheme.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace tevra::exchange {
namespace {

using namespace tevra::model;
using namespace tevra::model::testing;

class SchemeFiles : public ::testing::Test {
protected:
    SchemeFiles() : ui_(scripted_) {}
    ~SchemeFiles() override { SetSchemeStreamVersion(SchemeFileVersion); }

    std::filesystem::path writeScheme(const std::string& name, const std::string& bytes)
    {
        dir_.write(name, bytes);
        return dir_.path() / name;
    }

    // Opens as the editor does; the messages shown are in scripted_.
    std::unique_ptr<DShape> open(const std::filesystem::path& path)
    {
        const SchemeFileRead file = ReadSchemeFileHead(path);
        return ReadSchemeFileBody(file, path, host_, testScreen(), builtInShapeColors(0));
    }

    std::string onlyMessage() const
    {
        EXPECT_EQ(scripted_.shown().size(), 1u);
        return scripted_.shown().empty() ? std::string() : scripted_.shown().front().text;
    }

    tevra::testing::TempDir dir_;
    ScriptedUiServices scripted_;
    ScopedUiServices ui_;
    SymbolHost<> host_{1024, 768};
    const DEdMainSvParams head_{10, -20, "HEAT.CML", ""};
};

TEST_F(SchemeFiles, ASchemeFileRoundTripsToIdenticalBytes)
{
    std::unique_ptr<DShape> shape = buildObjectScheme(host_);
    const std::string bytes = SchemeFileBytes(head_, *shape);
    const auto path = writeScheme("net.wgrf", bytes);
    const SchemeFileRead file = ReadSchemeFileHead(path);
    EXPECT_EQ(file.head.libraryName, "HEAT.CML");
    EXPECT_EQ(file.head.verticalPosition, 10);
    EXPECT_EQ(file.head.horizontalPosition, -20);
    std::unique_ptr<DShape> read = ReadSchemeFileBody(file, path, host_, testScreen(), builtInShapeColors(0));
    EXPECT_EQ(SchemeFileBytes(file.head, *read), bytes);
    EXPECT_TRUE(scripted_.shown().empty());
}

// Bytes the reader brings into the program's own form (reserved bytes that are not zero, a flag
// byte other than 1, a layer record written with fewer bytes) are written back as the file had
// them while the scheme is unchanged; after a change the scheme is written in the own form.
TEST_F(SchemeFiles, AnUnchangedSchemeIsWrittenBackAsTheFileHadIt)
{
    std::unique_ptr<DShape> shape = buildObjectScheme(host_);
    const std::string good = SchemeFileBytes(head_, *shape);
    ByteWriter headOnly;
    WriteSchemeFileHeader(headOnly, head_);
    const size_t header = headOnly.bytes().size() + 8; // the body's header record data
    const size_t firstLayer = header + 120;            // L, D, count, visible, three reserved
    struct Case {
        const char* what;
        std::string bytes;
    };
    auto with = [&](size_t offset, char value) {
        std::string bytes = good;
        bytes[offset] = value;
        return bytes;
    };
    std::string shortLayer = good; // the first layer record with data size 5: no reserved bytes
    shortLayer[firstLayer + 4] = '\x05';
    const Case cases[] = {
        {"reserved byte of the header", with(header + 114, '\x5A')},
        {"caption layer flag 2", with(header + 108, '\x02')},
        {"reserved byte of a layer record", with(firstLayer + 14, '\x7F')},
        {"layer record of five data bytes", shortLayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.bytes, good);
        const auto path = writeScheme("kept.wgrf", c.bytes);
        std::unique_ptr<DShape> read = open(path);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(scripted_.shown().empty());
        EXPECT_EQ(SchemeFileBytes(head_, *read), c.bytes);

        read->layer(3).setVisibleFlag(!read->layer(3).visible());
        const std::string changed = SchemeFileBytes(head_, *read);
        EXPECT_NE(changed, c.bytes);
        EXPECT_EQ(changed.size(), good.size()) << "the own form";
        const auto changedPath = writeScheme("changed.wgrf", changed);
        std::unique_ptr<DShape> reread = open(changedPath);
        EXPECT_EQ(reread->layer(3).visible(), read->layer(3).visible());
        EXPECT_EQ(SchemeFileBytes(head_, *reread), changed);
    }
}

TEST_F(SchemeFiles, AnOldVersionFileReadsThroughTheConverter)
{
    std::unique_ptr<DShape> shape = buildObjectScheme(host_);
    ByteWriter head;
    WriteSchemeFileHeader(head, head_);
    std::string bytes = head.bytes();
    bytes.replace(11, 5, "00002");
    const auto path = writeScheme("old.wgrf", bytes + testing::oldBody(*shape));
    std::unique_ptr<DShape> read = open(path);
    EXPECT_EQ(SchemeFileBytes(head_, *read), SchemeFileBytes(head_, *shape));
}

TEST_F(SchemeFiles, FailuresShowTheProgramsMessages)
{
    std::unique_ptr<DShape> shape = buildObjectScheme(host_);
    const std::string good = SchemeFileBytes(head_, *shape);
    ByteWriter headOnly;
    WriteSchemeFileHeader(headOnly, head_);
    const size_t bodyStart = headOnly.bytes().size();

    struct Case {
        const char* what;
        std::string bytes;
        bool damaged; // the damaged-body message instead of the format message
    };
    std::string lyingLayer = good;
    // the first stored layer's entry count, right after the scheme's header record
    ByteReader header(std::string_view(good).substr(bodyStart));
    const size_t layerRecord = bodyStart + 8 + static_cast<size_t>(header.readInt32());
    lyingLayer[layerRecord + 8] = '\xFF';
    lyingLayer[layerRecord + 9] = '\xFF';
    lyingLayer[layerRecord + 10] = '\xFF';
    lyingLayer[layerRecord + 11] = '\x0F';
    // One zeroed word that made the scheme read as an empty one: the header's data size (the
    // header then reads as zeros, the layers as none) and the stored layer count.
    auto zeroedWord = [&](size_t offset) {
        std::string bytes = good;
        bytes.replace(offset, 4, std::string(4, '\0'));
        return bytes;
    };
    const size_t layerCountInHeader = 104; // after identifier, extents, origin and the scale record
    const Case cases[] = {
        {"header data size zeroed", zeroedWord(bodyStart + 4), true},
        {"stored layer count zeroed", zeroedWord(bodyStart + 8 + layerCountInHeader), true},
        {"bytes left over after the last layer", good + std::string(9, '\0'), true},
        {"not a scheme file", "plain text, not a scheme", false},
        {"head cut short", good.substr(0, 30), false},
        {"body cut short", good.substr(0, good.size() - 7), false},
        {"layer entry count beyond the stream", lyingLayer, true},
    };
    for (const Case& c : cases) {
        scripted_.clear();
        const auto path = writeScheme("bad.wgrf", c.bytes);
        EXPECT_THROW(open(path), SilentAbort) << c.what;
        const std::string expected =
            c.damaged ? "Ошибка чтения информации из файла схемы " + path.string() + ". Возможно файл поврежден."
                      : "Данный формат не поддеживается программой";
        EXPECT_EQ(onlyMessage(), expected) << c.what;
    }
    scripted_.clear();
    EXPECT_THROW(open(dir_.path() / "missing.wgrf"), SilentAbort);
    EXPECT_EQ(onlyMessage(), "Данный формат не поддеживается программой");
}

TEST_F(SchemeFiles, TheLibraryMustLieBesideTheProgram)
{
    EXPECT_FALSE(SchemeLibraryExists(head_, dir_.path()));
    EXPECT_EQ(onlyMessage(), "Библиотека " + (dir_.path() / "HEAT.CML").string() + " отсутствует");
    scripted_.clear();
    dir_.write("HEAT.CML", "library");
    EXPECT_TRUE(SchemeLibraryExists(head_, dir_.path()));
    EXPECT_TRUE(scripted_.shown().empty());
}

// Random corruptions of a current and an old-version file: each is read or refused with one of
// the two messages; none crashes or overruns (the sanitizer build runs this too).
TEST_F(SchemeFiles, RandomCorruptionsAreReadOrRefused)
{
    std::unique_ptr<DShape> shape = buildObjectScheme(host_);
    ByteWriter head;
    WriteSchemeFileHeader(head, head_);
    std::string old = head.bytes();
    old.replace(11, 5, "00001");
    const std::string seeds[] = {SchemeFileBytes(head_, *shape), old + testing::oldBody(*shape)};
    std::mt19937 random(20261214);
    const auto path = dir_.path() / "mutated.wgrf";
    int refused = 0;
    for (int run = 0; run < 600; ++run) {
        std::string bytes = seeds[run % 2];
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        if (run % 7 == 0)
            bytes.resize(random() % bytes.size());
        writeScheme("mutated.wgrf", bytes);
        scripted_.clear();
        try {
            open(path);
            EXPECT_TRUE(scripted_.shown().empty());
        } catch (const SilentAbort&) {
            ++refused;
            ASSERT_EQ(scripted_.shown().size(), 1u);
            const std::string& text = scripted_.shown().front().text;
            EXPECT_TRUE(text == "Данный формат не поддеживается программой" ||
                        text.rfind("Ошибка чтения информации из файла схемы ", 0) == 0)
                << text;
        }
    }
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace tevra::exchange
