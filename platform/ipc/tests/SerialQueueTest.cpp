// Work handed over by message handlers: run from the event loop in the order posted, one piece
// at a time also when a piece runs an event loop of its own (a box), never after the queue is
// gone, and never more of it waiting than the bound.
#include "QtTestApp.h"
#include "platform/ipc/SerialQueue.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tevra::ipc {
namespace {

constexpr std::size_t kRoomy = 16;

class SerialQueueTest : public ::testing::Test {
protected:
    void SetUp() override { tevra::testing::ensureApplication<QCoreApplication>(); }
};

TEST_F(SerialQueueTest, PiecesRunFromTheEventLoopInTheOrderPosted)
{
    SerialQueue queue(kRoomy, "pieces");
    std::vector<int> ran;
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(queue.Post([&ran, i] { ran.push_back(i); }));
    EXPECT_TRUE(ran.empty()) << "posting never runs the piece inside the handler that posts it";
    ASSERT_TRUE(test::RunEventsUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(SerialQueueTest, APiecePostedWhileAnotherShowsABoxWaitsUntilTheBoxCloses)
{
    SerialQueue queue(kRoomy, "pieces");
    std::vector<std::string> log;
    EXPECT_TRUE(queue.Post([&] {
        log.push_back("box up");
        // The box's own event loop: later pieces are posted, and their timers fire, inside it.
        QEventLoop box;
        EXPECT_TRUE(queue.Post([&] { log.push_back("second"); }));
        QTimer::singleShot(200, &box, &QEventLoop::quit);
        box.exec();
        log.push_back("box closed");
    }));
    ASSERT_TRUE(test::RunEventsUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"box up", "box closed", "second"}));
}

TEST_F(SerialQueueTest, PiecesStillWaitingWhenTheQueueGoesNeverRun)
{
    bool ran = false;
    auto queue = std::make_unique<SerialQueue>(kRoomy, "pieces");
    EXPECT_TRUE(queue->Post([&] { ran = true; }));
    queue.reset();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_FALSE(ran);
}

// While a piece shows a box, pieces posted on top of it fill the bound (the one showing the box
// counted) and further ones are refused and never run; the error output says so once for the
// whole run of refusals. Once they are done the queue takes pieces again, and a second time the
// bound is met it is said again.
TEST_F(SerialQueueTest, PastTheBoundAPieceIsRefusedAndThatIsSaidOnce)
{
    constexpr std::size_t kBound = 3;
    SerialQueue queue(kBound, "test pieces");
    std::vector<int> ran;
    std::vector<bool> taken;
    std::string said;
    EXPECT_TRUE(queue.Post([&] {
        QEventLoop box;
        ::testing::internal::CaptureStderr();
        for (int i = 1; i <= 6; ++i)
            taken.push_back(queue.Post([&ran, i] { ran.push_back(i); }));
        said = ::testing::internal::GetCapturedStderr();
        QTimer::singleShot(100, &box, &QEventLoop::quit);
        box.exec();
        ran.push_back(0);
    }));
    ASSERT_TRUE(test::RunEventsUntil([&] { return ran.size() == kBound; }));
    test::RunEventsUntil([] { return false; }, 100); // nothing refused runs late
    EXPECT_EQ(taken, (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    const std::string line = "test pieces: 3 wait to be acted on; further ones are answered 0 until fewer wait\n";
    EXPECT_EQ(said, line);

    // Room again, and a bound met anew is said anew.
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i)
        taken.push_back(queue.Post([] {}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), line);
    EXPECT_EQ(std::count(taken.begin() + 6, taken.end(), true), 3);
}

} // namespace
} // namespace tevra::ipc
