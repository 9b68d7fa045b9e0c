// SPDX-License-Identifier: GPL-3.0-or-later
#include "NamespaceChild.h"
#include "PlayingView.h"
#include "SessionNode.h"
#include "tarvel/dialogs/PagePublicSetting.h"
#include "tests/Pace.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <variant>

// The chat: the board's size by the view's width and the players in the session, its place
// in the corner, shown and hidden by the setting; and lines typed on one peer, each change
// sent whole, replacing the typist's row on the other peers, each peer a process of its own.
namespace {

using namespace marlinktest;
using nettest::NamespaceChild;

// One board goes through every case in turn, so each also checks that nothing of the case before
// is left: the seven-pixel-taller board of four players, with rows ending at 20, 35 and 50, is
// followed by one player with no rows at all.
TEST(ChatBoardTest, TheBoardTakesItsSizeRowsAndInputPlaceFromWidthAndPlayers) {
    struct Case {
        int viewWidth;
        int players;
        platform::Size board;
        std::array<int, 3> rowBottom;
        int inputTop;
        int fontHeight;
    };
    // The pairs 890 and 891, 1120 and 1121 stand on either side of the widths where the size class
    // changes. With 1 or 5 players the board has no height and no rows, yet its input line still
    // exists, placed at 20.
    const Case kCases[] = {
        {890, 2, {205, 45}, {20, 0, 0}, 20, -10},    {891, 3, {265, 60}, {20, 35, 0}, 35, -12},
        {1000, 3, {265, 60}, {20, 35, 0}, 35, -12},  {1120, 4, {265, 73}, {20, 35, 50}, 50, -12},
        {1121, 4, {320, 73}, {20, 35, 50}, 50, -14}, {1000, 1, {265, 0}, {0, 0, 0}, 20, -12},
        {1000, 5, {265, 0}, {0, 0, 0}, 20, -12},
    };
    platform::Wnd view;
    view.CreateWnd(nullptr, {0, 0, 1200, 800});
    CChatTablo chat;
    ASSERT_TRUE(chat.Create(&view, true));
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.viewWidth) + " wide, " + std::to_string(c.players));
        chat.SetSize(CChatTablo::SizeClassOf(c.viewWidth), c.players);
        EXPECT_EQ(chat.GetSize(), c.board);
        EXPECT_EQ(chat.rowBottom, c.rowBottom);
        // The input line keeps 5 pixels free on either side and is 20 high, whatever the board's
        // size: on a board 265 wide it runs from 5 to 260.
        EXPECT_EQ(chat.input.GetWindowRect(),
                  (platform::Rect{5, c.inputTop, c.board.cx - 5, c.inputTop + 20}));
        EXPECT_TRUE(chat.input.IsWindow());
        EXPECT_EQ(chat.font.height, c.fontHeight);
        EXPECT_EQ(chat.input.font, chat.font);
    }
}

class ChatViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.CreateWnd(nullptr, {0, 0, 1000, 700});
        ASSERT_TRUE(view.Create(&frame, {0, 0, 1000, 700}));
    }
    // What the shutdown leaves in the queue is handled here, while the view and its frame still
    // exist.
    void TearDown() override {
        view.Shutdown();
        loop.ProcessPending();
    }

    platform::MessageLoop loop;
    platform::Wnd frame;
    PlayingView view;
};

TEST_F(ChatViewTest, TheBoardSitsInTheCornerAndTheSettingShowsAndHidesItAtOnce) {
    // The number of players is set by hand, without a session; the layout done on a size change
    // picks it up.
    view.directPlay.sessionPlayers = 3;
    view.OnSize(1000, 700);
    EXPECT_EQ(view.chat.GetWindowRect(), (platform::Rect{733, 638, 998, 698}));
    // Shown, hidden and shown again. The message is sent, not posted, so each state is checked
    // without running the loop.
    for (int on : {1, 0, 1}) {
        view.SendMessage(platform::WM_PUBLIC_SETTING, CPagePublicSetting::IDC_CHECK_CHAT, on);
        EXPECT_EQ(view.chat.IsWindowVisible(), on == 1);
    }
}

// What one peer does in the chat test, by its index: 0 hosts, 1 types, 2 watches.
struct ChatPlan {
    int index = 0;
    int port = 0;
};

// The successive texts of the row of the player with this id, one for each change.
class RowWatch {
public:
    // Keeps a reference to the view, which must outlive the watch.
    RowWatch(const PlayingView& v, CDirectPlay::PlayerId id) : view(v), player(id) {}
    // Samples the row, so it has to be called again and again: of two changes between calls, the
    // first is missed. The player is looked up by id each time, from seat 2 on because seat 1 is
    // the peer's own, and a seat's row has the index seat - 1.
    void Look() {
        for (int seat = 2; seat <= CDecoration::kMaxPlayers; ++seat)
            if (view.table.Player(seat).data.playerId == player) {
                const std::string& now = view.chat.lines[static_cast<std::size_t>(seat - 1)];
                // An empty row counts once something has been seen, not before: looks at "", "a",
                // "a", "ab", "" record "a", "ab", "".
                if (seen.empty() ? !now.empty() : now != seen.back())
                    seen.push_back(now);
                name = view.chat.names[static_cast<std::size_t>(seat - 1)];
            }
    }
    const PlayingView& view;
    CDirectPlay::PlayerId player;
    std::vector<std::string> seen;
    std::string name;
};

// The brackets make an empty text visible: "a" followed by "" gives [a][].
std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts)
        all += "[" + t + "]";
    return all;
}

// A view that counts the chat lines it applies, by their sender.
class ChatLines : public PlayingView {
public:
    std::map<CDirectPlay::PlayerId, int> linesFrom;

protected:
    // Counts messages rather than changes of the row, so a line delivered twice with the same text
    // shows up here though RowWatch would not notice it.
    void OnGameMessageApplied(const gamemsg::GameMessage& message) override {
        if (const auto* chat = std::get_if<gamemsg::MsgPlayersChat>(&message))
            ++linesFrom[chat->senderId];
    }
};

// Runs in the peer's own process. Its result is either a report that the test compares word for
// word or the reason why the peer gave up.
std::string Chat(NamespaceChild& child, const ChatPlan& plan) {
    platform::MessageLoop loop;
    ShownMessages shown(loop);
    platform::Wnd frame;
    frame.CreateWnd(nullptr, {0, 0, 1000, 700});
    ChatLines view;
    if (!view.Create(&frame, {0, 0, 1000, 700}))
        return "no view";
    // The name goes into the player data before connecting, as the peers find one another by name
    // in idOf.
    view.table.Player(1).SetName(std::array{"Аня", "Боря", "Вера"}[plan.index]);
    view.directPlay.SetPlayerData(view.table.Player(1).data);
    ConnectByHand(view, plan.index == 0, plan.port);
    const std::string who = "peer " + std::to_string(plan.index) + ": ";
    // The counts alone are not enough: the last seat must also have an id, since the rows are
    // looked up by it.
    const auto seated = [&] {
        return view.directPlay.sessionPlayers == 3 && view.table.numberPlayers == 3 &&
               view.table.Player(3).data.playerId != 0;
    };
    if (plan.index == 0) {
        if (!Eventually(loop, [&] { return view.directPlay.role == CDirectPlay::kHost; }))
            return who + "not hosting";
        // The host is ready as soon as it hosts, before anyone is seated: the test starts the
        // other two after this signal, so waiting for them first would never end.
        child.SignalReady();
    }
    if (!Eventually(loop, seated))
        return who + "the three are not seated";
    // Gives 0 when nobody at the table has the name.
    const auto idOf = [&](const char* name) {
        for (int seat = 1; seat <= 3; ++seat)
            if (view.table.Player(seat).GetName() == name)
                return view.table.Player(seat).data.playerId;
        return CDirectPlay::PlayerId{0};
    };
    std::string report;
    if (plan.index == 1) {
        // Types after the test's word, which comes when the watcher has reported itself seated
        // too, so that the first line does not go out before the watcher is there.
        child.SignalReady();
        child.WaitForStop(30s);
        for (const char* text : {"a", "ab", "abc", ""})
            view.chat.input.OnTextChanged(text);
        // Both others answer once they have seen every line, so that the typist does not
        // leave while a line is still on its way to one of them.
        RowWatch host(view, idOf("Аня"));
        RowWatch watcher(view, idOf("Вера"));
        const std::vector<std::string> answer{"ok"};
        if (!Eventually(loop, [&] {
                host.Look(), watcher.Look();
                return host.seen == answer && watcher.seen == answer;
            }))
            return who + "no answer: " + Joined(host.seen) + " " + Joined(watcher.seen);
        // A sender without an entry in the map reads as 0, which is what the test expects for the
        // typist's own lines.
        report = "own lines " + std::to_string(view.linesFrom[view.directPlay.localPlayerId]) +
                 ", host's row " + Joined(host.seen) + ", watcher's row " + Joined(watcher.seen);
    } else {
        if (plan.index == 2)
            child.SignalReady();
        RowWatch typist(view, idOf("Боря"));
        const std::vector<std::string> typed{"a", "ab", "abc", ""};
        // The outcome is not checked here: after a timeout the report holds the texts that did
        // come, and the test's comparison shows the difference.
        Eventually(loop, [&] { return typist.Look(), typist.seen == typed; });
        report = "name " + typist.name + ", row " + Joined(typist.seen) + ", lines " +
                 std::to_string(view.linesFrom[typist.player]);
        view.chat.input.OnTextChanged("ok");
        // Stays in the session until the test has the typist's report, so that the typist does not
        // lose this peer's row while waiting for the answer.
        child.WaitForStop(30s);
    }
    view.Shutdown();
    loop.ProcessPending();
    return report;
}

// The order matters: the host must be hosting before the others connect to its port, both others
// must be seated before the typist is let go, and the typist must finish before the host and the
// watcher are stopped.
TEST(ChatTest, EveryChangeOfALineReplacesItsRowOnTheOtherPeersAndNoneComesBack) {
    TestPace pace;
    std::vector<ChatPlan> plans;
    const int port = FreePort();
    for (int i = 0; i < 3; ++i)
        plans.push_back({i, port});
    NamespaceChild host("", [&](NamespaceChild& c) { return Chat(c, plans[0]); });
    ASSERT_TRUE(host.WaitReady(30s)) << host.Finish(5s);
    NamespaceChild typist("", [&](NamespaceChild& c) { return Chat(c, plans[1]); });
    NamespaceChild watcher("", [&](NamespaceChild& c) { return Chat(c, plans[2]); });
    ASSERT_TRUE(typist.WaitReady(30s)) << typist.Finish(5s);
    ASSERT_TRUE(watcher.WaitReady(30s)) << watcher.Finish(5s);
    typist.Stop();
    const std::string typed = typist.Finish(30s);
    host.Stop();
    watcher.Stop();
    // Four lines for four changes, the emptying of the line among them.
    EXPECT_EQ(host.Finish(30s), "name Боря, row [a][ab][abc][], lines 4");
    EXPECT_EQ(watcher.Finish(30s), "name Боря, row [a][ab][abc][], lines 4");
    EXPECT_EQ(typed, "own lines 0, host's row [ok], watcher's row [ok]");
}

} // namespace
