// Message endpoints on real local sockets: synchronous sends with the
// receiver's result, a reply sent from inside a handler while the sender
// still waits, unreachable and stale sockets, and a lying frame.
#include "QtTestApp.h"
#include "platform/ipc/MessageEndpoint.h"
#include "platform/ipc/SocketPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>

#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tevra::ipc {
namespace {

using namespace std::string_literals;

// Endpoint numbers of this test program: above every process id.
std::uint32_t TestNumber(std::uint32_t k) { return 0x7F000000u + static_cast<std::uint32_t>(getpid()) % 0x10000u * 16u + k; }

class EndpointTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureApplication(); }
};

TEST_F(EndpointTest, SendDeliversTheMessageAndReturnsTheHandlersResult) {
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
TEST_F(EndpointTest, AReplySentFromAHandlerArrivesBeforeTheSendReturns) {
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

TEST_F(EndpointTest, NobodyListeningGivesNoResult) {
    EXPECT_FALSE(MessageEndpoint::Send(TestNumber(4), Message{1, 2, 3, {}}, 500).has_value());
}

// A socket file left by a process that died: nobody listens on it.
void LeaveStaleSocket(const QString& path) {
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

TEST_F(EndpointTest, AStaleSocketIsReplacedAndALiveOneIsLeftAlone) {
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

TEST_F(EndpointTest, AFrameClaimingTooManyBytesIsDroppedAndTheEndpointServesOn) {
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

} // namespace
} // namespace tevra::ipc
