#include "NamespaceChild.h"
#include "PlayingView.h"
#include "SessionNode.h"
#include "platform/core/Desktop.h"
#include "tests/Pace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// What one peer does: it hosts on port (peer 0) or joins it, then plays until the party ends.
struct Plan {
    int index = 0;
    int players = 2;
    int port = 0;
};

// Clicks the first card the user may lay, while it is his turn and nothing moves.
void PlayACard(CChildView& view) {
    if (!view.TakesPart() || view.rules.currentPlayer != 1 || view.rules.playableCards.empty() ||
        !view.clickEnabled)
        return;
    const PlayableCard& entry = view.rules.playableCards.front();
    if (CCard* card = CGameRules::FindHandCard(view.table, 1, entry.suit, entry.rank))
        view.PostMessage(platform::WM_CARD_CLICKED, reinterpret_cast<platform::WPARAM>(card));
}

// Gives the peer's digests, one line each, then what it was shown, or what went wrong.
std::string Play(NamespaceChild& child, const Plan& plan) {
    // The counts are the process's, and this one starts from the test's.
    CDirectPlay::sessionPlayers = 0;
    CSendQueue::readyReplies = 0;
    PinnedClock clock(1700002000);
    platform::MessageLoop loop;
    ShownMessages shown(loop);
    platform::Wnd frame;
    frame.CreateWnd(nullptr, {0, 0, 800, 600});
    PlayingView view;
    if (!view.Create(&frame, {0, 0, 800, 600}))
        return "no view";
    ConnectByHand(view, plan.index == 0, plan.port);
    const int role = plan.index == 0 ? CDirectPlay::kHost : CDirectPlay::kClient;
    const std::string who = "peer " + std::to_string(plan.index);
    if (!Eventually(loop, [&] { return view.directPlay.role == role; }))
        return who + " never got its role";
    if (plan.index == 0)
        child.SignalReady();
    int ended = 0;
    bool inParty = false;
    bool asked = false;
    const bool done = Eventually(
        loop,
        [&] {
            const bool quiet = view.IsIdle() && view.sendQueue.Queued().empty();
            if (!view.partyEnded && !inParty)
                inParty = true, asked = false;
            if (inParty && view.partyEnded)
                inParty = false, ++ended;
            if (ended == 1 && quiet)
                return true;
            if (plan.index == 0 && !inParty && !asked && quiet &&
                view.table.numberPlayers == plan.players &&
                CDirectPlay::sessionPlayers == plan.players &&
                view.IsCommandEnabled(CChildView::ID_NEW_PARTY)) {
                asked = true;
                view.OnCommand(CChildView::ID_NEW_PARTY);
            }
            if (quiet && view.nextGameEnabled == 1)
                view.OnCommand(CChildView::ID_NEXT_GAME);
            if (quiet)
                PlayACard(view);
            return false;
        },
        120s);
    // Nobody leaves before every peer is through, so that a peer's end is not another's news.
    child.SignalReady();
    child.WaitForStop(150s);
    view.Shutdown();
    loop.ProcessPending();
    std::string shownText;
    for (const std::string& m : ShownMessages::Of(&view))
        shownText += "shown: " + m + "\n";
    if (!done)
        return who + " did not see its parties end; " + shownText +
               "last: " + (view.digests.empty() ? std::string("nothing") : view.digests.back());
    std::string all;
    for (const std::string& d : view.digests)
        all += d + "\n";
    return all + shownText;
}

// The peers of plans, the host first; their reports in the same order.
std::vector<std::string> PlayTogether(std::vector<Plan> plans) {
    const int port = FreePort();
    for (Plan& p : plans)
        p.port = port;
    NamespaceChild host("", [&](NamespaceChild& c) { return Play(c, plans[0]); });
    if (!host.WaitReady(30s))
        return {"the host did not start"};
    std::vector<std::unique_ptr<NamespaceChild>> guests;
    for (std::size_t i = 1; i < plans.size(); ++i)
        guests.push_back(std::make_unique<NamespaceChild>(
            "", [&, i](NamespaceChild& c) { return Play(c, plans[i]); }));
    host.WaitReady(150s);
    for (auto& g : guests)
        g->WaitReady(150s);
    host.Stop();
    for (auto& g : guests)
        g->Stop();
    std::vector<std::string> reports{host.Finish(30s)};
    for (auto& g : guests)
        reports.push_back(g->Finish(30s));
    return reports;
}

// The settings the views read are a folder of this test's own, not the user's.
class OwnSettings : public ::testing::Environment {
public:
    void SetUp() override {
        char folder[] = "/tmp/marlink-party-XXXXXX";
        if (mkdtemp(folder))
            setenv("XDG_CONFIG_HOME", folder, 1);
    }
};
const auto* const ownSettings = ::testing::AddGlobalTestEnvironment(new OwnSettings);

// A report without what its peer was shown.
std::string Digests(const std::string& report) {
    std::istringstream in(report);
    std::string all;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("shown: ", 0) != 0)
            all += line + "\n";
    return all;
}

class PartyTest : public ::testing::TestWithParam<int> {
protected:
    TestPace pace;
};

TEST_P(PartyTest, EveryPeerSeesTheSameTableAtEveryMessageAndThePartyEnds) {
    const int players = GetParam();
    std::vector<Plan> plans;
    for (int i = 0; i < players; ++i)
        plans.push_back({i, players, 0});
    const std::vector<std::string> reports = PlayTogether(plans);
    ASSERT_EQ(reports.size(), plans.size()) << reports.front();
    EXPECT_NE(reports[0].find("game 1"), std::string::npos) << reports[0].substr(0, 2000);
    for (int i = 1; i < players; ++i)
        EXPECT_EQ(Digests(reports[static_cast<std::size_t>(i)]), Digests(reports[0]))
            << "peer " << i;
}

INSTANTIATE_TEST_SUITE_P(Peers, PartyTest, ::testing::Values(2, 3, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Peers"; });

} // namespace
