// Work handed over by message handlers: run from the event loop in the order posted, one piece
// at a time also when a piece runs an event loop of its own (a box), and never after the queue
// is gone.
#include "QtTestApp.h"
#include "platform/ipc/SerialQueue.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace tevra::ipc {
namespace {

class SerialQueueTest : public ::testing::Test {
protected:
    void SetUp() override { tevra::testing::ensureApplication<QCoreApplication>(); }
};

TEST_F(SerialQueueTest, PiecesRunFromTheEventLoopInTheOrderPosted)
{
    SerialQueue queue;
    std::vector<int> ran;
    for (int i = 1; i <= 3; ++i)
        queue.Post([&ran, i] { ran.push_back(i); });
    EXPECT_TRUE(ran.empty()) << "posting never runs the piece inside the handler that posts it";
    ASSERT_TRUE(test::RunEventsUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(SerialQueueTest, APiecePostedWhileAnotherShowsABoxWaitsUntilTheBoxCloses)
{
    SerialQueue queue;
    std::vector<std::string> log;
    queue.Post([&] {
        log.push_back("box up");
        // The box's own event loop: later pieces are posted, and their timers fire, inside it.
        QEventLoop box;
        queue.Post([&] { log.push_back("second"); });
        QTimer::singleShot(200, &box, &QEventLoop::quit);
        box.exec();
        log.push_back("box closed");
    });
    ASSERT_TRUE(test::RunEventsUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"box up", "box closed", "second"}));
}

TEST_F(SerialQueueTest, PiecesStillWaitingWhenTheQueueGoesNeverRun)
{
    bool ran = false;
    auto queue = std::make_unique<SerialQueue>();
    queue->Post([&] { ran = true; });
    queue.reset();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace tevra::ipc
