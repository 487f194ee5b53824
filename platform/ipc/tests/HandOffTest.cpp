// The hand-off block's layout, the parameters a second start stores, and
// hand-offs between a running instance and later starts (run on threads of
// their own here, as they would be separate processes).
#include "Flood.h"
#include "QtTestApp.h"
#include "platform/codepage/PathText.h"
#include "platform/ipc/HandOff.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace tevra::ipc {
namespace {

constexpr HandOffMessages kMessages{0x400 + 19, 0x400 + 18};

TEST(HandOffBlock, HoldsWindowPrefixAndTitleAtTheirOffsets)
{
    HandOffBlock block;
    block.window = 0x01020304;
    block.prefix = "/home/engineer/Project/DEMO";
    block.title = "\xC4\xE5\xEC\xEE"; // "Демо" in code page 1251
    const std::string bytes = block.Encode();
    ASSERT_EQ(bytes.size(), 516u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), block.prefix.size());
    EXPECT_EQ(bytes.substr(5, block.prefix.size()), block.prefix);
    EXPECT_EQ(static_cast<unsigned char>(bytes[260]), 4u);
    EXPECT_EQ(bytes.substr(261, 4), block.title);
    const auto decoded = HandOffBlock::Decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->window, block.window);
    EXPECT_EQ(decoded->prefix, block.prefix);
    EXPECT_EQ(decoded->title, block.title);
    EXPECT_FALSE(HandOffBlock::Decode(bytes.substr(0, 515)).has_value());
    EXPECT_FALSE(HandOffBlock::Decode(bytes + "x").has_value());
}

TEST(HandOffBlock, TextsLongerThan255CharactersAreCut)
{
    HandOffBlock block;
    block.prefix = std::string(300, 'p');
    block.title = std::string(256, 't');
    const std::string bytes = block.Encode();
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 255u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[260]), 255u);
    const auto decoded = HandOffBlock::Decode(bytes);
    EXPECT_EQ(decoded->prefix, std::string(255, 'p'));
    EXPECT_EQ(decoded->title, std::string(255, 't'));
}

// The command line is UTF-8, the block code page 1251: a Russian name goes in as the code page
// spells it and comes out as the file system does; the cut at 255 counts characters; a name the
// code page cannot hold leaves the block as it was and is named in the message.
TEST(HandOffBlock, SecondStartStoresItsParameters)
{
    struct Case {
        std::vector<std::string> parameters;
        std::string prefix, title; // as the block holds them
        std::string refusal;       // the part of the message that names the character
    };
    const std::string demo = "\xC4\xE5\xEC\xEE"; // "Демо"
    std::string ya150;
    for (int i = 0; i < 150; ++i)
        ya150 += "я"; // 0xFF in code page 1251
    const Case cases[] = {
        {{}, "", "old title", ""},               // none: the title stays
        {{"/p/DEMO"}, "/p/DEMO", "/p/DEMO", ""}, // one: it is the title too
        {{"/p/DEMO", "Демо"}, "/p/DEMO", demo, ""},
        {{"/p/DEMO", "Демо", "extra"}, "/p/DEMO", demo, ""},
        {{std::string(300, 'x')}, std::string(255, 'x'), std::string(255, 'x'), ""},
        {{"/Папка схем/Cхема1/WALK", "Учебная сеть"},
         "/\xCF\xE0\xEF\xEA\xE0 \xF1\xF5\xE5\xEC/C\xF5\xE5\xEC\xE0"
         "1/WALK",
         "\xD3\xF7\xE5\xE1\xED\xE0\xFF \xF1\xE5\xF2\xFC",
         ""},
        // 300 characters, 450 bytes of UTF-8: cut after 255 characters.
        {{std::string(150, 'x') + ya150},
         std::string(150, 'x') + std::string(105, '\xFF'),
         std::string(150, 'x') + std::string(105, '\xFF'),
         ""},
        {{"/srv/café/WALK", "Демо"}, "old prefix", "old title", "«é» (U+00E9)"},
        {{"/p/DEMO", "Σχήμα"}, "old prefix", "old title", "«Σ» (U+03A3)"},
    };
    for (const Case& c : cases) {
        HandOffBlock block;
        block.prefix = "old prefix";
        block.title = "old title";
        const std::string refusal = block.StoreParameters(c.parameters);
        if (c.refusal.empty()) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(block.prefix, c.prefix);
            EXPECT_EQ(block.title, c.title);
            EXPECT_EQ(block.PrefixPath(), tevra::pathFromCodePage(CodePage::Ansi1251, block.prefix));
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
            EXPECT_EQ(block.prefix, c.prefix);
            EXPECT_EQ(block.title, c.title);
        }
    }
    HandOffBlock russian;
    ASSERT_EQ(russian.StoreParameters({"/Папка схем/Cхема1/WALK", "Учебная сеть"}), "");
    const std::optional<HandOffBlock> decoded = HandOffBlock::Decode(russian.Encode());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->PrefixPath(), "/Папка схем/Cхема1/WALK");
    EXPECT_EQ(decoded->TitleText(), "Учебная сеть");
}

struct Received {
    std::uint32_t id;
    std::optional<HandOffBlock> block;
};

class HandOffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tevra::testing::ensureApplication<QCoreApplication>();
        program_ = QString("/opt/tevra-test/%1/QvPv").arg(getpid());
    }
    // A later start of the same program on a thread of its own.
    std::thread Start(std::vector<std::string> parameters, std::atomic<int>& result)
    {
        return std::thread([this, parameters, &result] {
            SingleInstance later(program_, "suffix", kMessages);
            result = static_cast<int>(later.HandOff(parameters));
        });
    }
    QString program_;
};

TEST_F(HandOffTest, WithoutARunningInstanceTheStartRunsByItself)
{
    SingleInstance first(program_, "suffix", kMessages);
    EXPECT_EQ(first.HandOff({"/p/DEMO"}), HandOffResult::NoRunningInstance);
    EXPECT_TRUE(first.Listen(1234, [](const Message&) { return 0u; }));
}

TEST_F(HandOffTest, ASecondStartRestoresAndOpensInTheRunningInstance)
{
    SingleInstance running(program_, "suffix", kMessages);
    ASSERT_EQ(running.HandOff({}), HandOffResult::NoRunningInstance);
    std::vector<Received> got;
    ASSERT_TRUE(running.Listen(4321, [&](const Message& m) {
        got.push_back({m.id, HandOffBlock::Decode(m.bytes)});
        return 0u;
    }));

    std::atomic<int> result{-1};
    std::thread second = Start({"/p/DEMO", "Демо"}, result);
    ASSERT_TRUE(test::RunEventsUntil([&] { return result != -1 && got.size() == 2; }));
    second.join();
    EXPECT_EQ(result, static_cast<int>(HandOffResult::HandedOff));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, kMessages.restore);
    EXPECT_EQ(got[1].id, kMessages.open);
    ASSERT_TRUE(got[1].block.has_value());
    EXPECT_EQ(got[1].block->window, 4321u) << "the block comes from the running instance";
    EXPECT_EQ(got[1].block->prefix, "/p/DEMO");
    EXPECT_EQ(got[1].block->TitleText(), "Демо");

    // Without parameters only the restore message is sent.
    got.clear();
    result = -1;
    std::thread third = Start({}, result);
    ASSERT_TRUE(test::RunEventsUntil([&] { return result != -1 && !got.empty(); }));
    test::RunEventsUntil([] { return false; }, 200); // nothing more arrives
    third.join();
    EXPECT_EQ(result, static_cast<int>(HandOffResult::HandedOff));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, kMessages.restore);
}

// While the running instance still opens the first request (its handler
// runs an event loop, as opening a scheme with a message box does), a third
// start arrives. Each request keeps its own block, the third start is
// answered while the first box is still up, and its request is opened only
// once the first one's handler has returned: never a box on top of a box.
TEST_F(HandOffTest, AThirdStartCannotOverwriteTheBlockBeingRead)
{
    SingleInstance running(program_, "suffix", kMessages);
    ASSERT_EQ(running.HandOff({}), HandOffResult::NoRunningInstance);
    std::vector<std::string> opened;
    std::atomic<int> thirdResult{-1};
    std::thread third;
    bool thirdStarted = false;
    int depth = 0;
    int deepest = 0;
    ASSERT_TRUE(running.Listen(99, [&](const Message& m) {
        ++depth;
        deepest = std::max(deepest, depth);
        if (m.id == kMessages.open) {
            const auto block = HandOffBlock::Decode(m.bytes);
            if (!thirdStarted) {
                thirdStarted = true;
                third = Start({"/p/THIRD"}, thirdResult);
                EXPECT_TRUE(test::RunEventsUntil([&] { return thirdResult != -1; }))
                    << "the third start is answered while the first box is up";
            }
            opened.push_back(block ? block->prefix : "<no block>");
        }
        --depth;
        return 0u;
    }));
    std::atomic<int> secondResult{-1};
    std::thread second = Start({"/p/SECOND"}, secondResult);
    ASSERT_TRUE(test::RunEventsUntil([&] { return secondResult != -1 && thirdResult != -1 && opened.size() == 2; }));
    second.join();
    third.join();
    EXPECT_EQ(secondResult, static_cast<int>(HandOffResult::HandedOff));
    EXPECT_EQ(thirdResult, static_cast<int>(HandOffResult::HandedOff));
    EXPECT_EQ(opened, (std::vector<std::string>{"/p/SECOND", "/p/THIRD"}));
    EXPECT_EQ(deepest, 1) << "a handler ran inside another one";
}

// Many starts while the running instance shows a box for the first one: every
// start is answered at once (none waits on the box, so none times out and
// starts a program of its own), and the boxes come one after another, in the
// order the starts arrived.
TEST_F(HandOffTest, BoxesForSeveralStartsComeOneAtATime)
{
    SingleInstance running(program_, "suffix", kMessages);
    ASSERT_EQ(running.HandOff({}), HandOffResult::NoRunningInstance);
    constexpr int kStarts = 4;
    std::atomic<int> results[kStarts];
    for (auto& result : results)
        result = -1;
    std::vector<std::thread> starts;
    auto start = [&](int i) {
        starts.push_back(std::thread([this, i, &results] {
            SingleInstance later(program_, "suffix", kMessages);
            results[i] = static_cast<int>(later.HandOff({"/p/START" + std::to_string(i)}));
        }));
    };
    std::vector<std::string> shown;
    int boxesUp = 0;
    int mostBoxesUp = 0;
    ASSERT_TRUE(running.Listen(7, [&](const Message& m) {
        if (m.id != kMessages.open)
            return 0u;
        const auto block = HandOffBlock::Decode(m.bytes);
        ++boxesUp;
        mostBoxesUp = std::max(mostBoxesUp, boxesUp);
        if (starts.size() == 1) {
            // The first box stays up while the other programs start, one after another.
            for (int i = 1; i < kStarts; ++i) {
                start(i);
                EXPECT_TRUE(test::RunEventsUntil([&] { return results[i] != -1; })) << "start " << i;
            }
        } else {
            test::RunEventsUntil([] { return false; }, 50);
        }
        shown.push_back(block ? block->prefix : "<no block>");
        --boxesUp;
        return 0u;
    }));
    start(0);
    ASSERT_TRUE(test::RunEventsUntil([&] { return shown.size() == kStarts; }));
    for (std::thread& thread : starts)
        thread.join();
    for (const auto& result : results)
        EXPECT_EQ(result, static_cast<int>(HandOffResult::HandedOff));
    EXPECT_EQ(mostBoxesUp, 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"/p/START0", "/p/START1", "/p/START2", "/p/START3"}));
}

// A flood of later starts while the running instance shows a box for one: every start is
// answered and ends (none hangs, none is told to run by itself); the messages waiting behind
// the box fill the bound, no more, and the error output says once that further ones are
// dropped; a start whose scheme was dropped learns so (Busy), and every start told it was handed
// off has its scheme among those handled; once the box is closed those waiting are handled, and
// a later start is handled again.
TEST_F(HandOffTest, AFloodOfStartsWhileABoxIsUpLeavesABoundedNumberWaiting)
{
    SingleInstance running(program_, "suffix", kMessages);
    ASSERT_EQ(running.HandOff({}), HandOffResult::NoRunningInstance);
    constexpr int kStarts = 200; // restore and open each: well past the bound
    std::atomic<int> handedOff{0};
    std::atomic<int> busy{0};
    std::atomic<bool> floodDone{false};
    std::thread flood;
    bool boxShown = false;
    int handledUnderTheBox = 0;
    int handledAfterTheBox = 0;
    std::vector<std::string> openedAfterTheBox;
    std::string said;
    ASSERT_TRUE(running.Listen(11, [&](const Message& m) {
        if (boxShown) {
            ++handledAfterTheBox;
            if (m.id == kMessages.open) {
                const auto block = HandOffBlock::Decode(m.bytes);
                openedAfterTheBox.push_back(block ? block->prefix : "<no block>");
            }
            return 0u;
        }
        if (m.id != kMessages.open)
            return 0u;
        boxShown = true;
        ::testing::internal::CaptureStderr();
        flood = std::thread([&] {
            for (int i = 0; i < kStarts; ++i) {
                SingleInstance later(program_, "suffix", kMessages);
                const HandOffResult result = later.HandOff({"/p/FLOOD" + std::to_string(i)});
                if (result == HandOffResult::HandedOff)
                    ++handedOff;
                else if (result == HandOffResult::Busy)
                    ++busy;
            }
            floodDone = true;
        });
        EXPECT_TRUE(test::RunEventsUntil([&] { return floodDone.load(); }, 600000)) << "the starts hang";
        said = ::testing::internal::GetCapturedStderr();
        handledUnderTheBox = handledAfterTheBox;
        return 0u;
    }));
    std::atomic<int> firstResult{-1};
    std::thread first = Start({"/p/FIRST"}, firstResult);
    const std::size_t bound = kMaxWaitingMessages;
    // The box's own message holds one place of the bound.
    EXPECT_TRUE(
        test::RunEventsUntil([&] { return floodDone && handledAfterTheBox + 1 >= static_cast<int>(bound); }, 600000));
    test::RunEventsUntil([] { return false; }, 300); // nothing more was kept
    first.join();
    flood.join();

    EXPECT_EQ(handedOff + busy, kStarts) << "a start was left without an answer";
    EXPECT_GT(busy, 0) << "no start learnt that its scheme was dropped";
    EXPECT_EQ(static_cast<std::size_t>(handedOff), openedAfterTheBox.size())
        << "a start was told it was handed off, its scheme dropped";
    EXPECT_EQ(handledUnderTheBox, 0) << "a handler ran on top of the box";
    EXPECT_EQ(static_cast<std::size_t>(handledAfterTheBox) + 1, bound) << "what waited behind the box";
    // Said once (the error output may hold other lines, Qt's own among them).
    const std::string line =
        "hand-off messages: 256 wait to be acted on; further ones are answered 0 until fewer wait\n";
    const std::size_t at = said.find(line);
    EXPECT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find(line, at + 1), std::string::npos) << said;
    ASSERT_FALSE(openedAfterTheBox.empty());
    EXPECT_EQ(openedAfterTheBox.front(), "/p/FLOOD0") << "the first starts wait, the last ones are dropped";

    std::atomic<int> laterResult{-1};
    std::thread later = Start({"/p/LATER"}, laterResult);
    EXPECT_TRUE(test::RunEventsUntil([&] { return openedAfterTheBox.back() == "/p/LATER"; }, 60000))
        << "handled again once the box is closed";
    later.join();
    EXPECT_EQ(laterResult, static_cast<int>(HandOffResult::HandedOff));
}

// Peers that connect, send hand-off messages without pause and never read the answers (nor the
// greeting): the system's queue of answers to each fills, and the running instance, whose
// writes never wait on a reader, goes on serving. A real start meanwhile hands off within its
// own time limits (were each peer's full queue to hold the instance up for the start's 10 s,
// these peers would make it fail).
TEST_F(HandOffTest, PeersThatNeverReadTheirAnswersHoldUpNoStart)
{
    SingleInstance running(program_, "suffix", kMessages);
    ASSERT_EQ(running.HandOff({}), HandOffResult::NoRunningInstance);
    int restores = 0;
    std::vector<std::string> opened;
    ASSERT_TRUE(running.Listen(12, [&](const Message& m) {
        if (m.id == kMessages.restore)
            ++restores;
        const auto block = HandOffBlock::Decode(m.bytes);
        if (m.id == kMessages.open)
            opened.push_back(block ? block->prefix : "<no block>");
        return 0u;
    }));
    constexpr int kPeers = 8;
    constexpr int kFrames = 20000;
    std::vector<std::unique_ptr<test::Flood>> peers;
    for (int i = 0; i < kPeers; ++i)
        peers.push_back(
            std::make_unique<test::Flood>(running.SocketPath(), Message{kMessages.restore, 0, 0, {}}, kFrames, false));
    // Served until their unread answers fill the system's queues; then their frames wait. (An
    // instance held up by them would not settle: the start below then comes while it is.)
    int before = -1;
    test::RunEventsUntil(
        [&] {
            const bool settled = restores > 0 && restores == before;
            before = restores;
            test::RunEventsUntil([] { return false; }, 500);
            return settled;
        },
        20000);
    const int servedWhileUnread = restores;

    QElapsedTimer clock;
    clock.start();
    std::atomic<int> result{-1};
    std::thread real = Start({"/p/REAL"}, result);
    EXPECT_TRUE(test::RunEventsUntil([&] { return result != -1 && !opened.empty(); }, 120000));
    const qint64 tookMs = clock.elapsed();
    real.join();
    peers.clear();

    EXPECT_LT(servedWhileUnread, kPeers * kFrames) << "the peers' answers were all taken: nothing was left unread";
    EXPECT_EQ(result, static_cast<int>(HandOffResult::HandedOff));
    EXPECT_EQ(opened, std::vector<std::string>{"/p/REAL"});
    std::printf(
        "%d peers that never read, %d of their %d messages served; a real start ended its hand-off in %lld ms\n",
        kPeers, servedWhileUnread, kPeers * kFrames, static_cast<long long>(tookMs));
}

} // namespace
} // namespace tevra::ipc
