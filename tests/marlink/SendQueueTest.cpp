// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/game/SendQueue.h"

#include "SessionNode.h"
#include "tests/Pace.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The send queue of three peers in one session on 127.0.0.1: who asks, who answers, when the
// batch leaves and in which order it arrives everywhere.
namespace {

using namespace marlinktest;
using namespace gamemsg;

// The game view as the queue sees it: its idle test can be held, the handshake goes to the
// queue, every other message is kept, and after each message the queue hears that the view
// may be idle, as the game view tells it.
class QueueView : public RecordingView, public CSendQueue::Owner {
public:
    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override {
        const platform::LRESULT result = Handle(msg, wParam, lParam);
        if (queue)
            queue->OnIdle();
        return result;
    }
    // Set from the test's thread; the view hears of it as of any change.
    void SetIdle(bool now) {
        idle = now;
        PostMessage(platform::WM_ANIMATION_ENDED);
    }
    bool IsIdle() const override { return idle; }
    FlushState StateAtFlush() const override { return {}; }
    void OnHandshakeSent() override { ++handshakesSent; }
    std::vector<std::uint32_t> AwaitedPeers() const override { return awaited; }
    void RunOnFreeTable(std::function<void()> work) override { work(); }

    // The codes received, in order.
    std::vector<int> Received() const {
        std::vector<int> codes;
        for (const Message& m : Of(CDirectPlay::WM_NET_MESSAGE))
            codes.push_back(m.bytes.empty() ? 0 : m.bytes[0]);
        return codes;
    }

    std::atomic<int> handshakesSent{0};
    // Questions and answers received.
    std::atomic<int> handshakesReceived{0};
    CSendQueue* queue = nullptr;
    // The other players of the party.
    std::vector<std::uint32_t> awaited;

private:
    platform::LRESULT Handle(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) {
        if (msg == CDirectPlay::WM_NET_HANDSHAKE && queue) {
            const std::unique_ptr<CDirectPlay::Received> received =
                CDirectPlay::TakeMessage(lParam);
            ++handshakesReceived;
            queue->OnHandshake(received->bytes, received->sender);
            return 0;
        }
        return RecordingView::WindowProc(msg, wParam, lParam);
    }

    std::atomic<bool> idle{true};
};

// A peer: the view outlives the session, which outlives the queue.
struct QueuePeer {
    explicit QueuePeer(const std::string& name) : node(name) {
        view.CreateWnd(nullptr, {0, 0, 800, 600});
        node.play->SetOwner(&view, &node.table, &node.search);
        queue = std::make_unique<CSendQueue>(view, *node.play, node.table, view);
        view.queue = queue.get();
    }
    ~QueuePeer() {
        view.queue = nullptr;
        queue.reset();
    }
    QueuePeer(const QueuePeer&) = delete;
    QueuePeer& operator=(const QueuePeer&) = delete;

    QueueView view;
    SessionNode node;
    std::unique_ptr<CSendQueue> queue;
};

class SendQueueTest : public ::testing::Test {
protected:
    bool Wait(const std::function<bool()>& pred) { return Eventually(loop, pred); }

    // host, a and b in one session, each seeing all three.
    void Meet() {
        const int port = FreePort();
        host.node.Manual(true, port);
        ASSERT_TRUE(Wait([&] { return host.node.play->role == CDirectPlay::kHost; }));
        for (QueuePeer* guest : {&a, &b})
            guest->node.Manual(false, port);
        ASSERT_TRUE(Wait([&] {
            for (QueuePeer* p : {&host, &a, &b})
                if (p->view.Of(CDirectPlay::WM_NET_PLAYER_CREATED).size() != 3)
                    return false;
            return true;
        }));
        // All three play.
        for (QueuePeer* p : {&host, &a, &b})
            for (QueuePeer* other : {&host, &a, &b})
                if (other != p)
                    p->view.awaited.push_back(other->node.play->localPlayerId);
    }
    bool AllReceived(const std::vector<int>& codes) {
        return Wait([&] {
            return host.view.Received() == codes && a.view.Received() == codes &&
                   b.view.Received() == codes;
        });
    }

    TestPace pace;
    platform::MessageLoop loop;
    ShownMessages shown{loop};
    QueuePeer host{"Аня"}, a{"Боря"}, b{"Вика"};
};

// A batch leaves only once every other peer has answered the latest question: an answer to an
// earlier one was given when that peer was idle then, which says nothing of now.
TEST_F(SendQueueTest, ABatchLeavesOnceEveryOtherPeerHasAnsweredTheLatestQuestion) {
    ASSERT_NO_FATAL_FAILURE(Meet());
    b.view.SetIdle(false);
    host.queue->QueueMessage(msgReInitPlayers);
    ASSERT_TRUE(Wait([&] { return host.queue->readyReplies == 1 && a.view.handshakesSent == 1; }))
        << "a answers the first; players, questions, answers: " << host.node.play->sessionPlayers
        << ", " << host.view.handshakesSent << ", " << a.view.handshakesSent;
    EXPECT_EQ(host.view.handshakesSent, 1);

    // A second question, answered by a: its answer to the first no longer counts, so the
    // queue waits for b.
    host.queue->QueueMessage(msgInitPlayers);
    ASSERT_TRUE(Wait([&] { return host.view.handshakesSent == 2 && a.view.handshakesSent == 2; }));
    ASSERT_TRUE(Wait([&] { return host.queue->readyReplies == 1; }));
    EXPECT_EQ(host.queue->Queued(), (std::vector<int>{msgReInitPlayers, msgInitPlayers}));

    // Idle again once both questions have reached it, b answers the latest only: the second
    // replaced the first while it waited. The batch leaves in order.
    ASSERT_TRUE(Wait([&] { return b.view.handshakesReceived == 2; }));
    b.view.SetIdle(true);
    ASSERT_TRUE(AllReceived({msgReInitPlayers, msgInitPlayers}));
    EXPECT_TRUE(host.queue->Queued().empty());
    EXPECT_EQ(host.queue->readyReplies, 0);
    EXPECT_EQ(b.view.handshakesSent, 1);
    EXPECT_EQ(host.view.Received().size(), 2u);
}

// b watches: he is asked, but nobody waits for him, busy or held as he may be, and the batch
// reaches him too.
TEST_F(SendQueueTest, APeerOutsideThePartyHoldsNoBatch) {
    ASSERT_NO_FATAL_FAILURE(Meet());
    host.view.awaited = {a.node.play->localPlayerId.load()};
    b.view.SetIdle(false);
    host.queue->QueueMessage(msgGoPlayer);
    host.queue->QueueMessage(msgRoll);
    ASSERT_TRUE(AllReceived({msgGoPlayer, msgRoll}));
    EXPECT_EQ(b.view.handshakesSent, 0) << "b never answered";
    EXPECT_EQ(host.queue->readyReplies, 0);
}

TEST_F(SendQueueTest, NoQuestionLeavesAPeerThatIsBusyAndAClientBuildsNoHostMessages) {
    ASSERT_NO_FATAL_FAILURE(Meet());
    a.view.SetIdle(false);
    a.queue->QueueMessage(msgInitPlayers);
    a.queue->QueueMessage(msgRoll);
    EXPECT_FALSE(Eventually(
        loop, [&] { return a.view.handshakesSent > 0; }, 300ms))
        << "asked while busy";
    a.view.SetIdle(true);
    ASSERT_TRUE(AllReceived({msgRoll}));
}

TEST_F(SendQueueTest, AChatLineGoesToTheOthersOnlyAndTheStopToEveryone) {
    ASSERT_NO_FATAL_FAILURE(Meet());
    host.queue->SendChat("Привет всем");
    host.queue->SendStop();
    for (QueuePeer* p : {&a, &b})
        ASSERT_TRUE(Wait([&] { return p->view.Received().size() == 2; }));
    ASSERT_TRUE(Wait([&] { return !host.view.Received().empty(); }));
    EXPECT_EQ(host.view.Received(), std::vector<int>{msgStopProcess}) << "no echo of the line";
    const auto line = Parse(a.view.Of(CDirectPlay::WM_NET_MESSAGE).front().bytes);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(std::get<MsgPlayersChat>(*line).text, "Привет всем");
    EXPECT_EQ(std::get<MsgPlayersChat>(*line).senderId, host.node.play->localPlayerId.load());
}

} // namespace
