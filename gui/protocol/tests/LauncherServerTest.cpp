// The launcher endpoint on real sockets. A request answered as accepted is
// done as from the controller it was answered under, although another
// controller connects before its turn comes. Under a flood (a peer sending
// restore requests on one connection without pause, never reading the
// answers) while the program shows a box for one request, a controller's
// request is still answered, and the work waiting behind the box stays a few
// pieces long instead of one piece per request the peer sent; under a flood of connections
// while the box is up, it stays within a bound.
#include "gui/protocol/LauncherServer.h"
#include "gui/protocol/ProtocolMessages.h"
#include "platform/ipc/MessageEndpoint.h"
#include "platform/ipc/SocketPaths.h"
#include "platform/ipc/tests/ControllerProcess.h"
#include "platform/ipc/tests/Flood.h"
#include "platform/ipc/tests/QtTestApp.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace tevra::protocol {
namespace {

using ipc::Message;

TEST(LauncherServerTest, ARequestAnsweredAsAcceptedIsDoneThoughAnotherControllerConnectsBeforeItsTurn)
{
    tevra::testing::ensureApplication<QCoreApplication>();
    const std::uint32_t number = 0x7B000008u + static_cast<std::uint32_t>(getpid()) % 0x100000u * 16u;
    constexpr std::uint32_t kFirst = 0x51;
    constexpr std::uint32_t kSecond = 0x52;
    // The program's side, as both programs have it: the connect and copy-data only from the controller.
    LauncherLink link(number, number, [](std::uint32_t, const Message&) { return true; });
    std::vector<std::string> done;
    QEventLoop box;
    LauncherServer server(
        number, link,
        [&](const Message& m) -> std::uint32_t {
            if (link.HandleConnect(m))
                return 1;
            if (!link.AcceptsCopyData(m))
                return 0;
            done.push_back(CopyDataText(m));
            if (done.back() == "box")
                box.exec(); // a box: the requests below arrive while it is up
            return 1;
        },
        [&](const Message& m) -> std::uint32_t { return link.AcceptsCopyDataNow(m) ? 1 : 0; });
    ASSERT_TRUE(server.Listen());
    const auto send = [&](const Message& m) { return ipc::MessageEndpoint::Send(number, m, 60000); };
    const auto copyData = [&](std::uint32_t sender, const char* text) {
        return Message{ipc::kCopyDataMessage, sender, ProtocolIds().getName, text};
    };

    ASSERT_EQ(send(Message{ProtocolIds().connect, number, kFirst, {}}), std::optional<std::uint32_t>(1u));
    std::vector<std::optional<std::uint32_t>> answers;
    // From a timer, inside the box's event loop, once the box is up.
    QTimer whileTheBoxIsUp;
    QObject::connect(&whileTheBoxIsUp, &QTimer::timeout, [&] {
        if (!box.isRunning() || !answers.empty())
            return;
        answers.push_back(send(copyData(kFirst, "X1")));
        answers.push_back(send(Message{ProtocolIds().connect, number, kSecond, {}}));
        answers.push_back(send(copyData(kFirst, "after the second connected")));
        answers.push_back(send(copyData(kSecond, "X2")));
        box.quit();
    });
    whileTheBoxIsUp.start(20);
    ASSERT_EQ(send(copyData(kFirst, "box")), std::optional<std::uint32_t>(1u));
    // The requests are done in the order answered: once the last one accepted is done, all are.
    EXPECT_TRUE(ipc::test::RunEventsUntil([&] { return !done.empty() && done.back() == "X2"; }, 60000));
    whileTheBoxIsUp.stop();

    using Answer = std::optional<std::uint32_t>;
    EXPECT_EQ(answers, (std::vector<Answer>{Answer(1u), Answer(1u), Answer(0u), Answer(1u)}));
    EXPECT_EQ(done, (std::vector<std::string>{"box", "X1", "X2"}))
        << "every request answered 1 is done, and only those";
    EXPECT_EQ(link.ControllerWindow(), kSecond);
}

// A server whose handler shows a box for a message of wparam kShowsBox (runs an event loop of its
// own until the test quits it), counting the messages it acted on and those it answered at once.
constexpr std::uint32_t kShowsBox = 1;
struct ServerWithABox {
    explicit ServerWithABox(std::uint32_t number)
        : server(
              number,
              [this](const Message& m) {
                  ++acted;
                  if (m.wparam == kShowsBox)
                      box.exec();
                  return 1u;
              },
              [this](const Message&) {
                  ++answered;
                  return 1u;
              })
    {}
    int acted = 0;
    int answered = 0;
    QEventLoop box;
    LauncherServer server;
};

TEST(LauncherServerTest, AFloodWhileABoxIsUpLeavesOnlyAFewRequestsWaiting)
{
    tevra::testing::ensureApplication<QCoreApplication>();
    const std::uint32_t number = 0x7B000000u + static_cast<std::uint32_t>(getpid()) % 0x100000u * 16u;
    constexpr int kFrames = 20000;
    ServerWithABox withBox(number);
    int& acted = withBox.acted;
    int& answered = withBox.answered;
    QEventLoop& box = withBox.box;
    ASSERT_TRUE(withBox.server.Listen());

    std::optional<ipc::test::Flood> flooder;
    std::optional<std::uint32_t> controller;
    std::size_t waitingBehindTheBox = 0;
    int answeredWhenControllerSent = 0;
    int step = 0;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        if (step == 0 && box.isRunning()) {
            flooder.emplace(ipc::EndpointSocketPath(number), Message{ProtocolIds().restore, 0, 0, {}}, kFrames, false);
            step = 1;
        } else if (step == 1 && answered > 1) {
            step = 2;
            answeredWhenControllerSent = answered;
            controller = ipc::MessageEndpoint::Send(number, Message{ProtocolIds().restore, 0, 0, {}}, 60000);
            // More turns of the event loop for the flood.
            ipc::MessageEndpoint::Send(number, Message{ProtocolIds().restore, 0, 0, {}}, 60000);
            // Every request is answered before it waits its turn; the box's own is acted on.
            waitingBehindTheBox = static_cast<std::size_t>(answered - acted);
            box.quit();
        }
    });
    steps.start(20);
    EXPECT_EQ(ipc::MessageEndpoint::Send(number, Message{ProtocolIds().restore, kShowsBox, 0, {}}, 60000),
              std::optional<std::uint32_t>(1u));
    EXPECT_TRUE(ipc::test::RunEventsUntil([&] { return step == 2; }, 120000)) << "the steps stopped at " << step;
    steps.stop();
    flooder.reset();

    EXPECT_EQ(controller, std::optional<std::uint32_t>(1u)) << "the controller was answered during the flood";
    EXPECT_LE(waitingBehindTheBox, 2 * static_cast<std::size_t>(ipc::MessageEndpoint::kMaxHeldWork))
        << "requests the flood sent pile up behind the box";
    std::printf("behind the box: %zu requests waiting; %d answered when the controller sent, %d in all\n",
                waitingBehindTheBox, answeredWhenControllerSent, answered);
}

// A peer that opens a connection for every request while the program shows a box: each request
// is answered and waits behind the box, up to a bound; past it requests are answered 0 (not
// handled) instead of piling up without end. A controller (a process of its own) is answered all
// along, and once the box is closed and the requests waiting are done, a request is handled again.
TEST(LauncherServerTest, AFloodOfConnectionsWhileABoxIsUpLeavesABoundedNumberWaiting)
{
    tevra::testing::ensureApplication<QCoreApplication>();
    const std::uint32_t number = 0x7B000004u + static_cast<std::uint32_t>(getpid()) % 0x100000u * 16u;
    ServerWithABox withBox(number);
    int& acted = withBox.acted;
    int& answered = withBox.answered;
    QEventLoop& box = withBox.box;
    ASSERT_TRUE(withBox.server.Listen());

    const Message restore{ProtocolIds().restore, 0, 0, {}};
    std::optional<ipc::test::ConnectionFlood> flooder;
    std::optional<ipc::test::ControllerProcess> controller;
    std::optional<ipc::test::ControllerCounts> counts;
    int waitingBehindTheBox = 0;
    int step = 0;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        if (step == 0 && box.isRunning()) {
            flooder.emplace(ipc::EndpointSocketPath(number), restore);
            step = 1;
        } else if (step == 1 && answered >= static_cast<int>(ipc::kMaxWaitingMessages)) {
            // The flood has filled what may wait; it goes on while the controller sends.
            controller.emplace(ipc::EndpointSocketPath(number), restore, 10, 200);
            step = 2;
        } else if (step == 2 && (counts = controller->Counts())) {
            waitingBehindTheBox = answered - acted;
            flooder.reset();
            step = 3;
            box.quit();
        }
    });
    steps.start(20);
    EXPECT_EQ(ipc::MessageEndpoint::Send(number, Message{ProtocolIds().restore, kShowsBox, 0, {}}, 60000),
              std::optional<std::uint32_t>(1u));
    EXPECT_TRUE(ipc::test::RunEventsUntil([&] { return step == 3; }, 600000)) << "the steps stopped at " << step;
    steps.stop();
    ASSERT_TRUE(counts.has_value());
    EXPECT_TRUE(ipc::test::RunEventsUntil([&] { return acted == answered; }, 60000))
        << "requests answered and never acted on";

    EXPECT_LE(waitingBehindTheBox, ipc::kMaxWaitingMessages) << "requests pile up behind the box";
    EXPECT_EQ(counts->unanswered, 0) << "a controller's request was accepted and left unanswered";
    // From another process: the flood's last connections may fill the system's queue, and a
    // connect from this thread would wait on the very loop that accepts them.
    ipc::test::ControllerProcess later(ipc::EndpointSocketPath(number), restore, 1, 0);
    std::optional<ipc::test::ControllerCounts> laterCounts;
    EXPECT_TRUE(ipc::test::RunEventsUntil([&] { return (laterCounts = later.Counts()).has_value(); }, 120000));
    EXPECT_TRUE(laterCounts && laterCounts->answered == 1 && laterCounts->answeredZero == 0)
        << "handled again once the box is closed";
    std::printf("behind the box: %d requests waiting; the controller: %d answered (%d of them 0), %d refused at "
                "connect\n",
                waitingBehindTheBox, counts->answered, counts->answeredZero, counts->refused);
}

} // namespace
} // namespace tevra::protocol
