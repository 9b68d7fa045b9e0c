#include "NamespaceChild.h"
#include "PlayingView.h"
#include "SessionNode.h"
#include "platform/core/Desktop.h"
#include "tests/Pace.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <tuple>
#include <variant>

// Whole parties between peers in processes of their own over the real session on 127.0.0.1:
// the table library's counters are the process's, as on separate machines. Each peer runs a
// real view and plays its seat as a person would, by clicking a card it may lay and pressing
// "Игра далее" when it won; the test compares what every peer's table was at every game
// message it applied.
namespace {

using namespace marlinktest;
using nettest::NamespaceChild;

// The shuffles of a process: one second after the other from first, so a party replays.
struct PinnedClock {
    explicit PinnedClock(std::time_t first) {
        next = first;
        CPack::secondsClock = [] { return next++; };
    }
    static inline std::time_t next = 0;
};

// One peer: hosts on port (seat 0) or joins it, then plays until the party is over. Gives its
// digests, one line each, or what went wrong.
std::string Play(NamespaceChild& child, int index, int players, int port) {
    PinnedClock clock(1700002000);
    platform::MessageLoop loop;
    ShownMessages shown(loop);
    platform::Wnd frame;
    frame.CreateWnd(nullptr, {0, 0, 800, 600});
    PlayingView view;
    if (!view.Create(&frame, {0, 0, 800, 600}))
        return "no view";
    CConnectDlg::SetRunner([&](CConnectDlg& dialog) {
        dialog.automatic = 0;
        dialog.create = index == 0 ? 1 : 0;
        dialog.port = port;
        dialog.address = "127.0.0.1";
        return platform::IDOK;
    });
    view.OnCommand(CChildView::ID_CONNECT);
    const int role = index == 0 ? CDirectPlay::kHost : CDirectPlay::kClient;
    if (!Eventually(loop, [&] { return view.directPlay.role == role; }))
        return "peer " + std::to_string(index) + " never got its role";
    if (index == 0)
        child.SignalReady();
    bool started = false;
    const bool ended = Eventually(
        loop,
        [&] {
            const bool quiet = view.IsIdle() && view.sendQueue.Queued().empty();
            if (!view.partyEnded)
                started = true;
            if (started && view.partyEnded && quiet)
                return true;
            if (index == 0 && !started && quiet && view.table.numberPlayers == players &&
                view.IsCommandEnabled(CChildView::ID_NEW_PARTY) && !view.initiator) {
                view.OnCommand(CChildView::ID_NEW_PARTY);
            }
            if (quiet && view.nextGameEnabled == 1)
                view.OnCommand(CChildView::ID_NEXT_GAME);
            if (quiet && view.TakesPart() && view.rules.currentPlayer == 1 &&
                !view.rules.playableCards.empty() && view.clickEnabled) {
                const PlayableCard& entry = view.rules.playableCards.front();
                if (CCard* card = CGameRules::FindHandCard(view.table, 1, entry.suit, entry.rank))
                    view.PostMessage(platform::WM_CARD_CLICKED,
                                     reinterpret_cast<platform::WPARAM>(card));
            }
            return false;
        },
        120s);
    CConnectDlg::SetRunner({});
    view.Shutdown();
    loop.ProcessPending();
    if (!ended)
        return "peer " + std::to_string(index) + " did not see the party end; last: " +
               (view.digests.empty() ? std::string("nothing") : view.digests.back());
    std::string all;
    for (const std::string& d : view.digests)
        all += d + "\n";
    return all;
}

class PartyTest : public ::testing::TestWithParam<int> {
protected:
    TestPace pace;
};

TEST_P(PartyTest, EveryPeerSeesTheSameTableAtEveryMessageAndThePartyEnds) {
    const int players = GetParam();
    const int port = FreePort();
    NamespaceChild host("", [&](NamespaceChild& c) { return Play(c, 0, players, port); });
    ASSERT_TRUE(host.WaitReady(30s));
    std::vector<std::unique_ptr<NamespaceChild>> guests;
    for (int i = 1; i < players; ++i)
        guests.push_back(std::make_unique<NamespaceChild>(
            "", [&, i](NamespaceChild& c) { return Play(c, i, players, port); }));
    std::vector<std::string> reports{host.Finish(150s)};
    for (auto& g : guests)
        reports.push_back(g->Finish(150s));
    ASSERT_FALSE(reports[0].empty());
    EXPECT_NE(reports[0].find("game 1"), std::string::npos) << reports[0].substr(0, 2000);
    for (int i = 1; i < players; ++i)
        EXPECT_EQ(reports[static_cast<std::size_t>(i)], reports[0]) << "peer " << i;
}

INSTANTIATE_TEST_SUITE_P(Peers, PartyTest, ::testing::Values(2, 3, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Peers"; });

} // namespace
