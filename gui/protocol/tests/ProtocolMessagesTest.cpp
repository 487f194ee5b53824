// The five registered ids and the shared server side of the launcher
// protocol, against a controller endpoint on a real socket.
#include "gui/protocol/ProtocolMessages.h"
#include "platform/ipc/MessageEndpoint.h"
#include "tools/testsupport/TestApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <set>
#include <vector>

#include <unistd.h>

namespace tevra::protocol {
namespace {

using ipc::Message;

// The ids must come from the five names in this order and be pairwise distinct. Each must also
// fall within 0xC000 to 0xFFFF, and registering must yield one shared table.
TEST(ProtocolIds, FiveDistinctIdsFromTheNamesInOrder)
{
    const ProtocolMessageIds& ids = RegisterProtocolMessages();
    const std::vector<std::uint32_t> got{ids.connect, ids.restore, ids.openScheme, ids.getName, ids.setTevra};
    const std::vector<std::uint32_t> expected{
        ipc::RegisterMessageName("LumisolConnectMsgID"), ipc::RegisterMessageName("LumisolRestoreMsgID"),
        ipc::RegisterMessageName("LumisolOpenSchMsgID"), ipc::RegisterMessageName("LumisolGetNameMsgID"),
        ipc::RegisterMessageName("LumisolSetTvraMsgID")};
    EXPECT_EQ(got, expected);
    // A set collapses duplicates, so a size of 5 shows that no two names were given the same id.
    EXPECT_EQ(std::set<std::uint32_t>(got.begin(), got.end()).size(), 5u);
    for (std::uint32_t id : got) {
        EXPECT_GE(id, 0xC000u);
        EXPECT_LE(id, 0xFFFFu);
    }
    // The addresses are compared, not the values: a second registration must return the very table
    // that ProtocolIds reads.
    EXPECT_EQ(&RegisterProtocolMessages(), &ProtocolIds()) << "registered once per process";
}

// Each test needs a QCoreApplication before links or endpoints exist. kThread is the id a connect
// must carry to be accepted, and kWindow is what the link reports in its reply.
class LauncherLinkTest : public ::testing::Test {
protected:
    void SetUp() override { tevra::testing::ensureApplication<QCoreApplication>(); }
    static constexpr std::uint32_t kThread = 31337;
    static constexpr std::uint32_t kWindow = 4711;
};

TEST_F(LauncherLinkTest, ConnectWithTheThreadIdIsAnsweredOnTheControllersEndpoint)
{
    // Adding the pid keeps test processes that run side by side on separate endpoints; for pid
    // 1234 the number is 0x7E000000 + 1234. The modulo keeps it below 0x7E100000.
    const std::uint32_t controllerNumber = 0x7E000000u + static_cast<std::uint32_t>(getpid()) % 0x100000u;
    ipc::MessageEndpoint controller(controllerNumber);
    ASSERT_TRUE(controller.Listen());
    std::vector<Message> replies;
    controller.SetHandler([&](const Message& m) {
        replies.push_back(m);
        return 0u;
    });
    // No send function is given here, so the assertions below require that the reply travels to
    // the controller's real endpoint, named by the connect's lparam.
    LauncherLink link(kThread, kWindow);
    const Message connect{ProtocolIds().connect, kThread, controllerNumber, {}};
    EXPECT_TRUE(link.HandleConnect(connect));
    EXPECT_EQ(link.ControllerWindow(), controllerNumber);
    ASSERT_EQ(replies.size(), 1u) << "the reply is delivered before HandleConnect returns";
    // The reply carries the connect id with the link's window in wparam and 0 in lparam.
    EXPECT_EQ(replies[0], (Message{ProtocolIds().connect, kWindow, 0, {}}));
}

TEST_F(LauncherLinkTest, ConnectNamingAnotherThreadGetsNoReplyAndChangesNothing)
{
    std::vector<std::uint32_t> sentTo;
    LauncherLink link(kThread, kWindow, [&](std::uint32_t target, const Message&) {
        sentTo.push_back(target);
        return true;
    });
    // These are off by one, zero, with the high bit set, and all ones. None equals kThread, so
    // each is refused, and the recorder shows no reply was sent.
    for (std::uint32_t wparam : {kThread + 1, 0u, kThread | 0x80000000u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(link.HandleConnect(Message{ProtocolIds().connect, wparam, 77, {}})) << wparam;
    }
    // This has the right thread but is not a connect id, so it is refused as well.
    EXPECT_FALSE(link.HandleConnect(Message{ProtocolIds().restore, kThread, 77, {}})) << "not a connect";
    EXPECT_TRUE(sentTo.empty());
    EXPECT_EQ(link.ControllerWindow(), 0u);
}

TEST_F(LauncherLinkTest, CopyDataOnlyFromTheConnectedController)
{
    LauncherLink link(kThread, kWindow, [](std::uint32_t, const Message&) { return true; });
    const auto copyData = [](std::uint32_t sender) {
        // The nine bytes hold an embedded NUL; CopyDataText stops there and gives "/p/DEMO".
        return Message{ipc::kCopyDataMessage, sender, ProtocolIds().openScheme, std::string("/p/DEMO\0x", 9)};
    };
    // Sender 0 is refused even though ControllerWindow is 0 before any connect: no connect yet
    // means no copy-data at all.
    EXPECT_FALSE(link.AcceptsCopyData(copyData(0))) << "before any connect";
    EXPECT_FALSE(link.AcceptsCopyData(copyData(100)));
    ASSERT_TRUE(link.HandleConnect(Message{ProtocolIds().connect, kThread, 100, {}}));
    EXPECT_TRUE(link.AcceptsCopyData(copyData(100)));
    EXPECT_FALSE(link.AcceptsCopyData(copyData(200)));
    // The copy-data id is required; a message whose own id is openScheme does not count.
    EXPECT_FALSE(link.AcceptsCopyData(Message{ProtocolIds().openScheme, 100, 0, {}})) << "not copy-data";
    EXPECT_EQ(CopyDataKind(copyData(100)), ProtocolIds().openScheme);
    EXPECT_EQ(CopyDataText(copyData(100)), "/p/DEMO");

    // A second controller takes over; the first one is no longer heard.
    ASSERT_TRUE(link.HandleConnect(Message{ProtocolIds().connect, kThread, 200, {}}));
    EXPECT_TRUE(link.AcceptsCopyData(copyData(200)));
    EXPECT_FALSE(link.AcceptsCopyData(copyData(100)));
}

} // namespace
} // namespace tevra::protocol
