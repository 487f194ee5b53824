// Message endpoints on real local sockets: synchronous sends with the
// receiver's result, a reply sent from inside a handler while the sender
// still waits, unreachable and stale sockets, and a lying frame.
#include "QtTestApp.h"
#include "platform/ipc/MessageEndpoint.h"
#include "platform/ipc/SocketPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>

#include <algorithm>
#include <string>
#include <vector>

#include <climits>
#include <memory>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

namespace tevra::ipc {
namespace {

using namespace std::string_literals;

// Endpoint numbers of this test program: above every process id.
std::uint32_t TestNumber(std::uint32_t k)
{
    return 0x7F000000u + static_cast<std::uint32_t>(getpid()) % 0x10000u * 16u + k;
}

class EndpointTest : public ::testing::Test {
protected:
    void SetUp() override { tevra::testing::ensureApplication<QCoreApplication>(); }
};

TEST_F(EndpointTest, SendDeliversTheMessageAndReturnsTheHandlersResult)
{
    MessageEndpoint receiver(TestNumber(1));
    ASSERT_TRUE(receiver.Listen());
    std::vector<Message> got;
    receiver.SetHandler([&](const Message& m) {
        got.push_back(m);
        return m.wparam + 1;
    });
    const Message message{kCopyDataMessage, 4242, 0xC0DE, "/tmp/DEMO\0tail"s};
    const std::optional<std::uint32_t> result = MessageEndpoint::Send(TestNumber(1), message);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 4243u);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], message);
}

// The controller's connect is answered by a connect sent back to the
// controller from inside the receiver's handler; it must arrive while the
// controller's own send is still waiting.
TEST_F(EndpointTest, AReplySentFromAHandlerArrivesBeforeTheSendReturns)
{
    MessageEndpoint viewer(TestNumber(2));
    MessageEndpoint controller(TestNumber(3));
    ASSERT_TRUE(viewer.Listen());
    ASSERT_TRUE(controller.Listen());
    std::vector<std::string> events;
    viewer.SetHandler([&](const Message& m) {
        events.push_back("viewer got " + std::to_string(m.id));
        const auto reply = MessageEndpoint::Send(m.lparam, Message{m.id, TestNumber(2), 0, {}});
        events.push_back(reply ? "reply answered" : "reply lost");
        return 1u;
    });
    controller.SetHandler([&](const Message& m) {
        events.push_back("controller got " + std::to_string(m.id) + " from " + std::to_string(m.wparam));
        return 0u;
    });
    const auto result = MessageEndpoint::Send(TestNumber(2), Message{0xC100, 0, TestNumber(3), {}});
    events.push_back("send returned");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(events, (std::vector<std::string>{"viewer got " + std::to_string(0xC100),
                                                "controller got " + std::to_string(0xC100) + " from " +
                                                    std::to_string(TestNumber(2)),
                                                "reply answered", "send returned"}));
}

TEST_F(EndpointTest, NobodyListeningGivesNoResult)
{
    EXPECT_FALSE(MessageEndpoint::Send(TestNumber(4), Message{1, 2, 3, {}}, 500).has_value());
}

// A socket file left by a process that died: nobody listens on it.
void LeaveStaleSocket(const QString& path)
{
    QFile::remove(path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    ASSERT_LT(static_cast<std::size_t>(bytes.size()), sizeof address.sun_path);
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    ASSERT_TRUE(QFile::exists(path));
}

TEST_F(EndpointTest, AStaleSocketIsReplacedAndALiveOneIsLeftAlone)
{
    LeaveStaleSocket(EndpointSocketPath(TestNumber(5)));
    MessageEndpoint first(TestNumber(5));
    ASSERT_TRUE(first.Listen()) << "the stale file is removed and made anew";
    int firstCalls = 0;
    first.SetHandler([&](const Message&) { return static_cast<std::uint32_t>(++firstCalls); });

    MessageEndpoint second(TestNumber(5));
    EXPECT_FALSE(second.Listen()) << "a live program keeps its socket";
    EXPECT_EQ(MessageEndpoint::Send(TestNumber(5), Message{1, 0, 0, {}}), std::optional<std::uint32_t>(1u))
        << "the probe of the second endpoint is no message; the send is the first one";
    EXPECT_EQ(firstCalls, 1);
}

TEST_F(EndpointTest, AFrameClaimingTooManyBytesIsDroppedAndTheEndpointServesOn)
{
    MessageEndpoint receiver(TestNumber(6));
    ASSERT_TRUE(receiver.Listen());
    int calls = 0;
    receiver.SetHandler([&](const Message&) { return static_cast<std::uint32_t>(++calls); });

    QLocalSocket liar;
    liar.connectToServer(receiver.SocketPath());
    ASSERT_TRUE(liar.waitForConnected(2000));
    std::string frame = EncodeFrame(Message{1, 2, 3, {}});
    frame[15] = '\x7F'; // about two gigabytes announced
    liar.write(frame.data(), static_cast<qint64>(frame.size()));
    liar.flush();
    bool closed = false;
    QObject::connect(&liar, &QLocalSocket::disconnected, [&] { closed = true; });
    EXPECT_TRUE(test::RunEventsUntil([&] { return closed; }, 5000)) << "the lying connection is closed";
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(MessageEndpoint::Send(TestNumber(6), Message{1, 0, 0, {}}), std::optional<std::uint32_t>(1u));
}

// Connects to a local socket path; -1 when that failed.
int ConnectTo(const QString& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A peer (another process of the same user) opens 2 000 connections and
// sends nothing on them. The endpoint, with the usual limit of 1 024 open
// files, keeps its socket and answers the next real sender.
TEST_F(EndpointTest, TwoThousandIdleConnectionsFromAPeerLeaveTheEndpointServing)
{
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit usual = before;
    usual.rlim_cur = std::min<rlim_t>(before.rlim_cur, 1024);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &usual), 0);

    MessageEndpoint receiver(TestNumber(7));
    ASSERT_TRUE(receiver.Listen());
    int calls = 0;
    receiver.SetHandler([&](const Message&) { return static_cast<std::uint32_t>(++calls); });

    int done[2];
    int release[2];
    ASSERT_EQ(pipe(done), 0);
    ASSERT_EQ(pipe(release), 0);
    const QByteArray path = receiver.SocketPath().toLocal8Bit();
    const pid_t peer = fork();
    ASSERT_GE(peer, 0);
    if (peer == 0) {
        rlimit many{};
        getrlimit(RLIMIT_NOFILE, &many);
        many.rlim_cur = std::min<rlim_t>(many.rlim_max, 4096);
        setrlimit(RLIMIT_NOFILE, &many);
        int opened = 0;
        for (int i = 0; i < 2000; ++i)
            if (ConnectTo(QString::fromLocal8Bit(path)) >= 0)
                ++opened;
        const char byte = opened > 1000 ? 1 : 0;
        [[maybe_unused]] auto written = write(done[1], &byte, 1);
        char wait = 0;
        [[maybe_unused]] auto got = read(release[0], &wait, 1);
        _exit(0);
    }
    char connected = 0;
    bool peerDone = false;
    QSocketNotifier notifier(done[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        peerDone = read(done[0], &connected, 1) == 1;
        notifier.setEnabled(false);
    });
    EXPECT_TRUE(test::RunEventsUntil([&] { return peerDone; }, 60000));
    EXPECT_EQ(connected, 1) << "the peer opened its connections";
    test::RunEventsUntil([] { return false; }, 300);

    EXPECT_TRUE(QFile::exists(receiver.SocketPath()));
    EXPECT_LE(receiver.ConnectionCount(), MessageEndpoint::kMaxConnections);
    EXPECT_EQ(MessageEndpoint::Send(TestNumber(7), Message{1, 0, 0, {}}, 5000), std::optional<std::uint32_t>(1u));

    const char byte = 1;
    [[maybe_unused]] auto written = write(release[1], &byte, 1);
    int status = 0;
    waitpid(peer, &status, 0);
    for (int fd : {done[0], done[1], release[0], release[1]})
        close(fd);
    setrlimit(RLIMIT_NOFILE, &before);
}

// The lowest descriptor number free now: with the limit of open files there,
// nothing more can be opened.
int LowestFreeDescriptor()
{
    const int probe = dup(0);
    close(probe);
    return probe;
}

// A sender connects and sends while the program has no file left for its connection: the
// endpoint says so and leaves the connection waiting in the system's queue instead of closing
// and losing it, and answers it once files are free again.
TEST_F(EndpointTest, AConnectionMetWithNoFileLeftWaitsAndIsAnswered)
{
    MessageEndpoint receiver(TestNumber(13));
    ASSERT_TRUE(receiver.Listen());
    receiver.SetHandler([](const Message&) { return 7u; });
    // Connected and sent before the event loop runs again: the endpoint has not accepted it yet.
    const int sender = ConnectTo(receiver.SocketPath());
    ASSERT_GE(sender, 0);
    const std::string frame = EncodeFrame(Message{1, 0, 0, {}});
    ASSERT_EQ(write(sender, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    ::testing::internal::CaptureStderr();
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit none = before;
    none.rlim_cur = static_cast<rlim_t>(LowestFreeDescriptor());
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    test::RunEventsUntil([] { return false; }, 1200); // the endpoint tries, and tries again
    setrlimit(RLIMIT_NOFILE, &before);
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(said.find("cannot take a connection now"), std::string::npos) << said;
    pollfd entry{sender, POLLIN, 0};
    EXPECT_TRUE(test::RunEventsUntil([&] { return poll(&entry, 1, 0) == 1; }, 60000));
    std::string answer(kAckSize, '\0');
    EXPECT_EQ(read(sender, answer.data(), answer.size()), static_cast<ssize_t>(kAckSize)) << "the sender was dropped";
    EXPECT_EQ(DecodeAck(answer), 7u);
    close(sender);
}

// A server that stops (Qt closes it when an accept fails, and removes its
// socket file) listens again.
TEST_F(EndpointTest, AnEndpointWhoseSocketFileWentListensAgain)
{
    MessageEndpoint receiver(TestNumber(8));
    ASSERT_TRUE(receiver.Listen());
    receiver.SetHandler([](const Message&) { return 5u; });
    ASSERT_TRUE(QFile::remove(receiver.SocketPath()));
    EXPECT_TRUE(test::RunEventsUntil([&] { return QFile::exists(receiver.SocketPath()); }, 5000));
    EXPECT_EQ(MessageEndpoint::Send(TestNumber(8), Message{1, 0, 0, {}}, 5000), std::optional<std::uint32_t>(5u));
}

// A path longer than the system allows is refused with its frame, before the
// program sees it (no box is laid out for it); one within the limit arrives.
TEST_F(EndpointTest, AFrameLongerThanAnyPathIsRefusedBeforeTheHandler)
{
    MessageEndpoint receiver(TestNumber(9));
    ASSERT_TRUE(receiver.Listen());
    std::vector<std::size_t> handled;
    receiver.SetHandler([&](const Message& m) {
        handled.push_back(m.bytes.size());
        return 1u;
    });
    const std::string longest(PATH_MAX, 'a');
    EXPECT_EQ(MessageEndpoint::Send(TestNumber(9), Message{kCopyDataMessage, 0, 0, longest}, 2000),
              std::optional<std::uint32_t>(1u));
    EXPECT_FALSE(MessageEndpoint::Send(TestNumber(9), Message{kCopyDataMessage, 0, 0, std::string(1 << 20, 'a')}, 2000)
                     .has_value());
    EXPECT_EQ(handled, std::vector<std::size_t>{longest.size()});
}

// A handler that shows a box runs an event loop; frames arriving meanwhile
// wait for it to return instead of opening boxes on top of it.
TEST_F(EndpointTest, FramesAreHandledOneAtATime)
{
    MessageEndpoint receiver(TestNumber(10));
    ASSERT_TRUE(receiver.Listen());
    int depth = 0;
    int deepest = 0;
    int calls = 0;
    receiver.SetHandler([&](const Message&) {
        ++calls;
        deepest = std::max(deepest, ++depth);
        test::RunEventsUntil([] { return false; }, 200); // the box is open
        --depth;
        return 1u;
    });
    std::vector<std::unique_ptr<QLocalSocket>> senders;
    for (int i = 0; i < 5; ++i) {
        senders.push_back(std::make_unique<QLocalSocket>());
        senders.back()->connectToServer(receiver.SocketPath());
        ASSERT_TRUE(senders.back()->waitForConnected(2000));
        const std::string frame = EncodeFrame(Message{1, 0, 0, "request"});
        senders.back()->write(frame.data(), static_cast<qint64>(frame.size()));
        senders.back()->flush();
    }
    EXPECT_TRUE(test::RunEventsUntil([&] { return calls == 5 && depth == 0; }, 10000));
    EXPECT_EQ(deepest, 1);
}

// While a handler shows a box, more senders than the endpoint keeps connections for send a
// frame each. The endpoint takes as many as it keeps and lets the rest wait in the system's
// queue, never dropping one whose frame has arrived: when the box closes, every one is answered.
TEST_F(EndpointTest, FramesWaitingBehindABoxAreAllAnsweredThoughTheyOutnumberTheConnections)
{
    MessageEndpoint receiver(TestNumber(12));
    ASSERT_TRUE(receiver.Listen());
    constexpr std::size_t kSenders = MessageEndpoint::kMaxConnections + 8;
    std::vector<std::unique_ptr<QLocalSocket>> senders;
    std::size_t handled = 0;
    receiver.SetHandler([&](const Message& m) {
        ++handled;
        if (m.bytes != "box")
            return 1u;
        for (std::size_t i = 0; i < kSenders; ++i) {
            senders.push_back(std::make_unique<QLocalSocket>());
            senders.back()->connectToServer(receiver.SocketPath());
            const std::string frame = EncodeFrame(Message{1, 0, 0, "request"});
            senders.back()->write(frame.data(), static_cast<qint64>(frame.size()));
        }
        // The box stays up until the endpoint is full, and a while longer.
        EXPECT_TRUE(test::RunEventsUntil([&] { return receiver.ConnectionCount() >= MessageEndpoint::kMaxConnections; },
                                         30000));
        test::RunEventsUntil([] { return false; }, 500);
        return 1u;
    });
    EXPECT_EQ(MessageEndpoint::Send(TestNumber(12), Message{1, 0, 0, "box"}, 60000), std::optional<std::uint32_t>(1u));
    const auto settled = [](const std::unique_ptr<QLocalSocket>& sender) {
        return sender->bytesAvailable() >= static_cast<qint64>(kAckSize) ||
               sender->state() == QLocalSocket::UnconnectedState;
    };
    EXPECT_TRUE(test::RunEventsUntil([&] { return std::all_of(senders.begin(), senders.end(), settled); }, 60000));
    const auto answered =
        std::count_if(senders.begin(), senders.end(), [](const std::unique_ptr<QLocalSocket>& sender) {
            return sender->bytesAvailable() >= static_cast<qint64>(kAckSize);
        });
    EXPECT_EQ(static_cast<std::size_t>(answered), kSenders) << "a sender was let go unanswered";
    EXPECT_EQ(handled, kSenders + 1);
}

// A frame that waited while a handler showed its box, and whose sender gave up and went in the
// meantime, is not acted on: nobody waits for its answer any more.
TEST_F(EndpointTest, AWaitingFrameOfASenderThatWentIsNotHandled)
{
    MessageEndpoint receiver(TestNumber(11));
    ASSERT_TRUE(receiver.Listen());
    std::vector<std::string> handled;
    std::unique_ptr<QLocalSocket> vanishing;
    receiver.SetHandler([&](const Message& m) {
        handled.push_back(m.bytes);
        if (m.bytes == "first") {
            // While the box is open another sender sends, waits in vain and goes.
            vanishing = std::make_unique<QLocalSocket>();
            vanishing->connectToServer(receiver.SocketPath());
            EXPECT_TRUE(vanishing->waitForConnected(2000));
            const std::string frame = EncodeFrame(Message{1, 0, 0, "gone"});
            vanishing->write(frame.data(), static_cast<qint64>(frame.size()));
            vanishing->flush();
            test::RunEventsUntil([] { return false; }, 300);
            vanishing->abort();
            test::RunEventsUntil([] { return false; }, 300); // the box is still open
        }
        return 1u;
    });
    EXPECT_EQ(MessageEndpoint::Send(TestNumber(11), Message{1, 0, 0, "first"}, 10000),
              std::optional<std::uint32_t>(1u));
    EXPECT_EQ(MessageEndpoint::Send(TestNumber(11), Message{1, 0, 0, "later"}, 10000),
              std::optional<std::uint32_t>(1u));
    EXPECT_EQ(handled, (std::vector<std::string>{"first", "later"}));
}

} // namespace
} // namespace tevra::ipc
