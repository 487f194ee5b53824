// A peer that sends frames on one connection without pause: another sender
// is answered while the flood goes on, and a peer that reads no answers has
// only a bounded number of its frames handled (what the endpoint keeps for it
// stays small) instead of all of them. A peer that opens connections without
// pause: every request of a controller that the endpoint accepts is answered.
#include "ControllerProcess.h"
#include "Flood.h"
#include "QtTestApp.h"
#include "platform/ipc/MessageEndpoint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace tevra::ipc {
namespace {

constexpr std::uint32_t kFloodId = 0xC201;
constexpr std::uint32_t kControllerId = 0xC202;

std::uint32_t FloodTestNumber(std::uint32_t k)
{
    return 0x7C000000u + static_cast<std::uint32_t>(getpid()) % 0x10000u * 16u + k;
}

class FloodTest : public ::testing::Test {
protected:
    void SetUp() override { tevra::testing::ensureApplication<QCoreApplication>(); }

    // Counts the flood's frames, and how many had been handled when the controller's arrived.
    void Count(MessageEndpoint& receiver)
    {
        receiver.SetHandler([this](const Message& m) {
            if (m.id == kFloodId)
                ++flood;
            else
                floodBeforeController = flood;
            return 1u;
        });
    }

    int flood = 0;
    std::optional<int> floodBeforeController;
};

struct FloodCase {
    const char* name;
    int frames;
    bool readsAnswers;
};

TEST_F(FloodTest, AControllerIsAnsweredWhileAnotherPeerFloods)
{
    const FloodCase cases[] = {
        {"a peer that reads no answers", 20000, false},
        {"a peer that reads its answers", 200000, true},
    };
    std::uint32_t number = FloodTestNumber(1);
    for (const FloodCase& floodCase : cases) {
        SCOPED_TRACE(floodCase.name);
        flood = 0;
        floodBeforeController.reset();
        MessageEndpoint receiver(++number);
        ASSERT_TRUE(receiver.Listen());
        Count(receiver);
        test::Flood flooder(receiver.SocketPath(), Message{kFloodId, 0, 0, {}}, floodCase.frames,
                            floodCase.readsAnswers);
        ASSERT_TRUE(test::RunEventsUntil([&] { return flood > 0; }, 60000)) << "the flood never began";

        // Generous, for a busy machine: what matters is that the flood had not been served
        // whole first.
        EXPECT_EQ(MessageEndpoint::Send(number, Message{kControllerId, 0, 0, {}}, 60000),
                  std::optional<std::uint32_t>(1u));
        ASSERT_TRUE(floodBeforeController.has_value());
        EXPECT_LT(*floodBeforeController, floodCase.frames) << "the controller waited for the whole flood";
        std::printf("%s: the controller was answered after %d of %d flood frames\n", floodCase.name,
                    *floodBeforeController, floodCase.frames);
    }
}

// A peer that never reads its answers has only as many frames handled as its
// unread answers may fill (the system's buffer and the endpoint's bound);
// then it is not read any further, and it waits in its own writes.
TEST_F(FloodTest, APeerThatReadsNoAnswersHasOnlyABoundedShareHandled)
{
    MessageEndpoint receiver(FloodTestNumber(8));
    ASSERT_TRUE(receiver.Listen());
    Count(receiver);
    constexpr int kFrames = 20000;
    test::Flood flooder(receiver.SocketPath(), Message{kFloodId, 0, 0, {}}, kFrames, false);
    ASSERT_TRUE(test::RunEventsUntil([&] { return flood > 0; }, 60000)) << "the flood never began";
    // Each send gives the flood more turns of the event loop.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(MessageEndpoint::Send(FloodTestNumber(8), Message{kControllerId, 0, 0, {}}, 60000),
                  std::optional<std::uint32_t>(1u));
    // Many more turns: the flood would be served whole in them, were it not held back.
    EXPECT_FALSE(test::RunEventsUntil([&] { return flood >= kFrames / 2; }, 5000))
        << "the answers nobody reads pile up without bound";
    std::printf("frames of the peer that reads no answers handled: %d of %d\n", flood, kFrames);
}

// Another peer opens connections as fast as it can, each sending one frame and never reading,
// and keeps hundreds open; a controller sends 30 requests meanwhile, 0.2 s apart, each on a
// connection of its own. The endpoint keeps only a few connections open, so it must let go of
// the flood's, but never of one whose request has arrived and is not yet answered.
TEST_F(FloodTest, EveryRequestAcceptedDuringAFloodOfConnectionsIsAnswered)
{
    MessageEndpoint receiver(FloodTestNumber(9));
    ASSERT_TRUE(receiver.Listen());
    Count(receiver);
    test::ConnectionFlood flooder(receiver.SocketPath(), Message{kFloodId, 0, 0, {}});
    // Past the endpoint's limit of connections: from here on it must let some go.
    ASSERT_TRUE(test::RunEventsUntil([&] { return flood > static_cast<int>(MessageEndpoint::kMaxConnections); }, 60000))
        << "the flood never began";

    constexpr int kRequests = 30;
    test::ControllerProcess controller(receiver.SocketPath(), Message{kControllerId, 0, 0, {}}, kRequests, 200);
    std::optional<test::ControllerCounts> counts;
    const int floodBefore = flood;
    ASSERT_TRUE(test::RunEventsUntil([&] { return (counts = controller.Counts()).has_value(); }, 600000))
        << "the controller never finished";
    std::printf("controller: %d answered, %d accepted and left unanswered, %d refused at connect; "
                "%d flood frames handled meanwhile\n",
                counts->answered, counts->unanswered, counts->refused, flood - floodBefore);
    EXPECT_EQ(counts->unanswered, 0) << "a request the endpoint accepted went unanswered";
    EXPECT_GT(counts->answered, kRequests / 2) << "the controller hardly got through";
    EXPECT_GT(flood - floodBefore, kRequests) << "the flood went on while the controller sent";
}

} // namespace
} // namespace tevra::ipc
