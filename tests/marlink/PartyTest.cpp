// SPDX-License-Identifier: GPL-3.0-or-later
#include "Peer.h"
#include "tests/Pace.h"

#include <gtest/gtest.h>

// Whole parties between peers in processes of their own over the real session on 127.0.0.1,
// as on separate machines. Each peer runs a real view and plays its seat as a person would, by
// clicking a card it may lay and pressing "Игра далее" when it won; the test compares what
// every peer's table was at every game message it applied.
namespace {

using namespace marlinktest;

class PartyTest : public ::testing::TestWithParam<int> {
protected:
    TestPace pace;
};

TEST_P(PartyTest, EveryPeerSeesTheSameTableAtEveryMessageAndThePartyEnds) {
    const int players = GetParam();
    Session session;
    for (int i = 0; i < players; ++i)
        ASSERT_TRUE(session.Start("Игрок " + std::to_string(i + 1), [&, i](Peer& peer) {
            if (!peer.Until([&] { return peer.Seated(players, players); }, 60s))
                return "never seated with all: " + peer.Seats();
            // Nobody plays before everybody is seated, nobody leaves before all are through.
            if (!peer.Barrier())
                return std::string("not let on");
            if (std::string failed = peer.StartAndPlay(i == 0, "party"); !failed.empty())
                return failed;
            if (!peer.Barrier())
                return std::string("not let on at the end");
            return peer.CanClose() ? std::string() : std::string("cannot close");
        }));
    const bool stepped = session.Step() && session.Step();
    const std::vector<std::string> reports = session.Finish();
    ASSERT_TRUE(stepped) << reports[0];
    const std::vector<std::string> host = LinesOf(reports[0], "");
    ASSERT_FALSE(host.empty()) << reports[0];
    EXPECT_EQ(reports[0].find("FAILED"), std::string::npos) << reports[0].substr(0, 2000);
    for (int i = 1; i < players; ++i)
        EXPECT_EQ(Mismatch(host, LinesOf(reports[static_cast<std::size_t>(i)], "")), "")
            << "peer " << i;
}

INSTANTIATE_TEST_SUITE_P(Peers, PartyTest, ::testing::Values(2, 3, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Peers"; });

} // namespace
