// SPDX-License-Identifier: GPL-3.0-or-later
#include "Peer.h"
#include "tests/Pace.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>

// Players who come and go around a session's parties, each peer in a process of its own over
// the real session: joining before and during a party, renaming, leaving in order and
// vanishing, the host too. Every test ends with every peer still there idle and able to close.
namespace {

using namespace marlinktest;

constexpr const char* kWaitPlayers = "Ждем подключения игроков!";
constexpr const char* kStartParty = "Вам начинать партию!";
constexpr const char* kWaitParty = "Ждите начала партии!";
constexpr const char* kWaitEnd = "Ждите окончания партии!";

std::string Name(int index) {
    return "Игрок " + std::to_string(index + 1);
}

// How a seated player of that name shows in the seats a peer notes. The name is taken by
// reference: GCC 12's optimiser warns falsely (-Wrestrict) on a literal + a temporary string.
std::string SeatOf(const std::string& name) {
    return ":" + name + ":1";
}

// The seats a peer notes, "id:name:flag, ..." from its own seat on.
std::vector<std::string> SeatsOf(const std::string& noted) {
    std::vector<std::string> seats;
    for (std::size_t at = 0; at < noted.size();) {
        const std::size_t end = std::min(noted.find(", ", at), noted.size());
        seats.push_back(noted.substr(at, end - at));
        at = end + 2;
    }
    return seats;
}

// The host's seats as the peer sitting at seat `first` of them sees them: himself first,
// then the others in the host's order.
std::vector<std::string> Rotated(std::vector<std::string> seats, std::size_t first) {
    std::rotate(seats.begin(), seats.begin() + static_cast<std::ptrdiff_t>(first), seats.end());
    return seats;
}

bool StartsWith(const std::string& line, std::initializer_list<const char*> codes) {
    return std::ranges::any_of(codes, [&](const char* code) { return line.rfind(code, 0) == 0; });
}

// The turns, cards, rolls and next games of a report from its line `from` to the end of that
// party.
std::vector<std::string> PartyFrom(const std::vector<std::string>& digests,
                                   const std::string& from) {
    std::vector<std::string> moves;
    for (auto at = std::ranges::find(digests, from); at != digests.end(); ++at) {
        if (StartsWith(*at, {"7 "}))
            break;
        if (StartsWith(*at, {"8 ", "10 ", "11 ", "12 "}))
            moves.push_back(*at);
    }
    return moves;
}

// Where a watcher who came during a game differs from the host, from the first turn, card or
// roll he applied, which must come in that game, before he saw one dealt: from there every
// turn, card, roll and end of a game of the party, each on the table it had on the host.
std::string FollowedMismatch(const std::string& host, const std::string& watcher) {
    const std::vector<std::string> seen = LinesOf(watcher, "");
    const auto first = std::ranges::find_if(seen, [](const auto& l) {
        return StartsWith(l, {"10 ", "11 ", "12 "});
    });
    const auto dealt =
        std::ranges::find_if(seen, [](const auto& l) { return StartsWith(l, {"9 "}); });
    if (first == seen.end() || dealt < first)
        return "the watcher followed nothing of the game he came in";
    const std::vector<std::string> played = PartyFrom(LinesOf(host, ""), *first);
    if (played.empty())
        return "the host applied no move on the watcher's first table: " + *first;
    return Mismatch(played, PartyFrom(seen, *first));
}

class ComeAndGoTest : public ::testing::Test {
protected:
    TestPace pace;
};

// Each peer notes its seats and its label every time one more player is seated.
TEST_F(ComeAndGoTest, PlayersJoiningBeforeAPartyAreSeatedInTheHostsOrderOnEveryPeer) {
    Session session;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(session.Start(Name(i), [i](Peer& peer) -> std::string {
            for (int players = i + 1; players <= 4; ++players) {
                if (!peer.Until([&] { return peer.Seated(players, players); }, 60s))
                    return "not seated with " + std::to_string(players) + ": " + peer.Seats();
                peer.Note(peer.Seats());
                peer.Note(peer.Label());
                if (!peer.Barrier())
                    return "not let on";
            }
            return Closes(peer);
        })) << Failures(session.Finish());
        ASSERT_TRUE(session.Step()) << Failures(session.Finish());
    }
    const std::vector<std::string> reports = session.Finish();
    ASSERT_EQ(Failures(reports), "");
    const std::vector<std::string> host = LinesOf(reports[0], "note: ");
    ASSERT_EQ(host.size(), 8u);
    EXPECT_EQ(host[1], kWaitPlayers);
    for (std::size_t players = 2; players <= 4; ++players) {
        const std::vector<std::string> seats = SeatsOf(host[2 * (players - 1)]);
        ASSERT_EQ(seats.size(), players);
        for (std::size_t k = 0; k < players; ++k)
            EXPECT_NE(seats[k].find(SeatOf(Name(static_cast<int>(k)))), std::string::npos)
                << seats[k];
        EXPECT_EQ(host[2 * (players - 1) + 1], kStartParty);
        for (std::size_t guest = 1; guest < players; ++guest) {
            const std::vector<std::string> noted = LinesOf(reports[guest], "note: ");
            const std::size_t at = 2 * (players - 1 - guest);
            ASSERT_GT(noted.size(), at + 1);
            EXPECT_EQ(SeatsOf(noted[at]), Rotated(seats, guest)) << "guest " << guest;
            EXPECT_EQ(noted[at + 1], kWaitParty);
        }
    }
}

// A fourth player comes while three play: he watches the running table, paying nothing, and
// plays the next party when the host's question about new players is answered "Да".
TEST_F(ComeAndGoTest, APlayerJoiningDuringAPartyWatchesItAndPlaysTheNextOne) {
    Session session;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(session.Start(Name(i), [i](Peer& peer) -> std::string {
            if (const std::string failed = UnderWay(peer, 3, i == 0); !failed.empty())
                return failed;
            if (!peer.PlayParty() || !peer.Barrier())
                return "the first party did not end: " + peer.State();
            peer.Note(peer.view.Digest(false));
            if (std::string failed = peer.StartAndPlay(i == 0, "second party"); !failed.empty())
                return failed;
            return peer.Barrier() ? Closes(peer) : "not let on";
        })) << Failures(session.Finish());
    ASSERT_TRUE(session.Step()) << Failures(session.Finish());
    ASSERT_TRUE(session.Step()) << Failures(session.Finish());
    ASSERT_TRUE(session.Start(Name(3), [](Peer& peer) -> std::string {
        if (!peer.Until([&] { return peer.Label() == kWaitEnd; }, 60s))
            return "never told to wait: " + peer.Label();
        // While the others play on he sees their table and cannot move, to its end. Nobody
        // waits for a watcher, so he sees that end before he lets the host start the next
        // party, whose end would look the same.
        const auto over = [&] { return peer.Label() == "Партия закончена!!!" && peer.Quiet(); };
        if (!peer.Until(over, 30s) || !peer.Barrier())
            return "the first party did not end: " + peer.Label();
        peer.Note(peer.view.Digest(false));
        peer.Note(std::to_string(peer.view.table.Player(1).GetMoney()));
        if (!peer.PlayParty())
            return "did not play the second party: " + peer.State();
        return peer.Barrier() ? Closes(peer) : "not let on";
    })) << Failures(session.Finish());
    ASSERT_TRUE(session.Step()) << Failures(session.Finish());
    ASSERT_TRUE(session.Step()) << Failures(session.Finish());
    const std::vector<std::string> reports = session.Finish();
    ASSERT_EQ(Failures(reports), "");
    const std::vector<std::string> host = LinesOf(reports[0], "note: ");
    const std::vector<std::string> watcher = LinesOf(reports[3], "note: ");
    ASSERT_EQ(host.size(), 1u);
    ASSERT_EQ(watcher.size(), 2u);
    EXPECT_EQ(watcher[0], host[0]);
    EXPECT_EQ(watcher[1], "100");
    const std::vector<std::string> party = LastParty(LinesOf(reports[0], ""));
    ASSERT_FALSE(party.empty());
    EXPECT_NE(party.front().find("[4 "), std::string::npos) << party.front();
    for (std::size_t peer = 1; peer < 4; ++peer)
        EXPECT_EQ(LastPartyMismatch(reports[0], reports[peer]), "") << "peer " << peer;
    // From a turn of the game he came in, the watcher applied every move of the players and
    // ended every game, each on the table they had.
    EXPECT_EQ(FollowedMismatch(reports[0], reports[3]), "");
}

// The host vanishes during a game: the two left are told, the session makes one of them the
// host, and a party that the new host starts plays to its end on both.
TEST_F(ComeAndGoTest, WhenTheHostVanishesTheNewHostStartsAPartyThatPlaysToItsEnd) {
    Session session;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(session.Start(Name(i), [i](Peer& peer) -> std::string {
            if (const std::string failed = UnderWay(peer, 3, i == 0); !failed.empty())
                return failed;
            const std::string left = "Игру покинул игрок " + Name(0) + "!\nПартия прервана!";
            if (!peer.Until([&] { return peer.HasShown(left) && peer.Seated(2, 2); }, 30s))
                return "not told of the leave: " + peer.Seats();
            const bool host = peer.view.directPlay.role == CDirectPlay::kHost;
            peer.Note(std::string(host ? "host " : "client ") + peer.Label());
            if (host != peer.view.IsCommandEnabled(CChildView::ID_NEW_PARTY))
                return "the new-party command does not follow the role";
            if (!peer.Barrier())
                return "not let on";
            if (std::string failed = peer.StartAndPlay(host, "new host's party"); !failed.empty())
                return failed;
            return peer.Barrier() ? Closes(peer) : "not let on";
        })) << Failures(session.Finish());
    ASSERT_TRUE(session.Step() && session.Step()) << Failures(session.Finish());
    session.Kill(0);
    ASSERT_TRUE(session.Step() && session.Step()) << Failures(session.Finish());
    const std::vector<std::string> reports = session.Finish();
    ASSERT_EQ(Failures(reports), "");
    EXPECT_EQ(FirstNotes(reports, {1, 2}),
              (std::vector<std::string>{std::string("client ") + kWaitParty,
                                        std::string("host ") + kStartParty}));
    EXPECT_EQ(LastPartyMismatch(reports[1], reports[2]), "");
}

// While two play, a third joins and leaves again, and one of the two takes a new name: the
// party goes on to its end with the new name on both tables. Then the last other player
// leaves and the host sits alone, waiting.
TEST_F(ComeAndGoTest,
       AWatcherLeavingAndARenameLeaveThePartyAsItIsAndTheLastToGoLeavesTheHostAlone) {
    const std::string renamed = "Новое имя";
    Session session;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(session.Start(Name(i), [i, renamed](Peer& peer) -> std::string {
            if (const std::string failed = UnderWay(peer, 2, i == 0); !failed.empty())
                return failed;
            // The third comes.
            if (!peer.Until(
                    [&] { return peer.view.directPlay.sessionPlayers == 3 && peer.Quiet(); }, 30s))
                return "the third did not come";
            if (i == 1) {
                CNameDlg::SetAnswerHook([&](CNameDlg& dialog) {
                    dialog.userNames[0] = renamed;
                    return platform::IDOK;
                });
                peer.view.OnCommand(CChildView::ID_PLAYERS);
                CNameDlg::SetAnswerHook({});
            }
            const auto named = [&] { return peer.Seats().find(renamed) != std::string::npos; };
            if (!peer.Until(named, 30s) || !peer.Barrier())
                return "the new name did not come: " + peer.Seats();
            // The third goes.
            if (!peer.Until([&] { return peer.Seated(2, 2); }, 30s))
                return "the third is still here";
            if (!peer.PlayParty())
                return "the party did not end: " + peer.State();
            peer.Note(peer.Seats());
            if (!peer.Barrier())
                return "not let on";
            if (i == 1) {
                return LeavesAndCloses(peer);
            }
            if (!peer.Until([&] { return peer.Seated(1, 1) && peer.Gathered(); }, 30s))
                return "not alone: " + peer.Seats();
            peer.Note(peer.Label());
            return Closes(peer);
        })) << Failures(session.Finish());
    ASSERT_TRUE(session.Step() && session.Step()) << Failures(session.Finish());
    ASSERT_TRUE(session.Start(Name(2), [](Peer& peer) -> std::string {
        if (!peer.Until([&] { return peer.Label() == kWaitEnd; }, 60s) || !peer.Barrier())
            return "never told to wait: " + peer.Label();
        return LeavesAndCloses(peer);
    })) << Failures(session.Finish());
    ASSERT_TRUE(session.Step()) << Failures(session.Finish());
    const std::string watcher = session.Leave(2);
    ASSERT_TRUE(session.Step()) << Failures(session.Finish());
    const std::string guest = session.Leave(1);
    const std::vector<std::string> reports = session.Finish();
    ASSERT_EQ(Failures(reports) + Failures({watcher, guest}), "");
    const std::vector<std::string> host = LinesOf(reports[0], "note: ");
    ASSERT_EQ(host.size(), 2u);
    EXPECT_NE(host[0].find(SeatOf(renamed)), std::string::npos) << host[0];
    const std::vector<std::string> guestNotes = LinesOf(guest, "note: ");
    ASSERT_EQ(guestNotes.size(), 1u);
    EXPECT_EQ(SeatsOf(guestNotes[0]), Rotated(SeatsOf(host[0]), 1));
    EXPECT_EQ(host[1], kWaitPlayers);
    // Neither the watcher's leaving nor the rename broke the party off or changed its course.
    EXPECT_EQ(reports[0].find("Партия прервана!"), std::string::npos);
    EXPECT_EQ(Mismatch(LinesOf(reports[0], ""), LinesOf(guest, "")), "");
}

// Two play and two watch. One watcher leaves, and the other leaves the box that tells him so
// open: a peer outside the party holds nobody, so the two play their party to its end
// meanwhile, and the watcher behind his box follows it move by move all the same.
TEST_F(ComeAndGoTest, AWatchersOpenBoxHoldsNeitherThePlayersNorHisOwnFollowingOfTheirParty) {
    Session session;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(session.Start(Name(i), [i](Peer& peer) -> std::string {
            if (const std::string failed = UnderWay(peer, 2, i == 0); !failed.empty())
                return failed;
            if (!peer.Until(
                    [&] { return peer.view.directPlay.sessionPlayers == 4 && peer.Quiet(); },
                    30s) ||
                !peer.Barrier())
                return "the watchers did not come";
            if (!peer.Until([&] { return peer.view.directPlay.sessionPlayers == 3; }, 60s))
                return "the first watcher did not go";
            if (!peer.PlayParty())
                return "the party did not end: " + peer.State();
            return peer.Barrier() ? Closes(peer) : "not let on";
        })) << Failures(session.Finish());
    ASSERT_TRUE(session.Step() && session.Step()) << Failures(session.Finish());
    for (int i = 2; i < 4; ++i)
        ASSERT_TRUE(session.Start(Name(i), [i](Peer& peer) -> std::string {
            if (!peer.Until([&] { return peer.view.directPlay.sessionPlayers == 4; }, 60s) ||
                !peer.Barrier())
                return "the watchers did not come";
            // Each has the other at his table.
            const std::string other = Name(i == 2 ? 3 : 2);
            const auto seated = [&] { return peer.Seats().find(other) != std::string::npos; };
            if (!peer.Until(seated, 60s, false))
                return "the other watcher is not seated: " + peer.Seats();
            if (i == 2) {
                if (!peer.Barrier())
                    return "not let on";
                return LeavesAndCloses(peer);
            }
            // While the box is open the view goes on taking the game's messages, as under a
            // modal window; the user closes it only once the players' party is over.
            const std::string left = "Игру покинул игрок " + other + "!";
            const auto over = [&] { return peer.Label() == "Партия закончена!!!" && peer.Quiet(); };
            CMessageBox::SetAnswerHook([&](const CMessageBox::Request& request, platform::Wnd*) {
                if (request.message == left)
                    peer.Note(peer.Until(over, 90s, false) ? "closed after the party"
                                                           : "closed: " + peer.State());
                return CMessageBox::kFirst;
            });
            const bool told =
                peer.Barrier() &&
                peer.Until([&] { return peer.view.directPlay.sessionPlayers == 3; }, 30s);
            if (!told || !peer.Until(over, 90s, false))
                return "the party did not end here: " + peer.State();
            CMessageBox::SetAnswerHook({});
            return peer.Barrier() ? Closes(peer) : "not let on";
        })) << Failures(session.Finish());
    ASSERT_TRUE(session.Step()) << Failures(session.Finish());
    // The players play on; the watchers go on once both have each other at the table.
    for (std::size_t peer = 0; peer < 4; ++peer)
        session.Go(peer);
    ASSERT_TRUE(session.Reached(2) && session.Reached(3)) << Failures(session.Finish());
    const std::string gone = session.Leave(2);
    session.Go(3);
    for (std::size_t peer : {0, 1, 3})
        ASSERT_TRUE(session.Reached(peer)) << Failures(session.Finish());
    const std::vector<std::string> reports = session.Finish();
    ASSERT_EQ(Failures(reports) + Failures({gone}), "");
    EXPECT_EQ(LinesOf(reports[3], "note: "), std::vector<std::string>{"closed after the party"});
    EXPECT_EQ(Mismatch(LinesOf(reports[0], ""), LinesOf(reports[1], "")), "");
    EXPECT_EQ(FollowedMismatch(reports[0], reports[3]), "");
}

enum class Leaving { InOrder, Killed };

class LeaveTest : public ::testing::TestWithParam<Leaving> {
protected:
    TestPace pace;
};

// A player of the party leaves during a game: the two left are told, their party is broken
// off with the cards gathered, and the host's next party plays to its end.
TEST_P(LeaveTest, APartyPlayerLeavingBreaksThePartyOffAndTheOthersPlayTheNextOne) {
    Session session;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(session.Start(Name(i), [i](Peer& peer) -> std::string {
            if (const std::string failed = UnderWay(peer, 3, i == 0); !failed.empty())
                return failed;
            if (i == 2) {
                return LeavesAndCloses(peer);
            }
            const std::string left = "Игру покинул игрок " + Name(2) + "!\nПартия прервана!";
            if (!peer.Until([&] { return peer.HasShown(left) && peer.Seated(2, 2); }, 30s))
                return "not told of the leave: " + peer.Seats();
            peer.Note(peer.Label());
            peer.Note(peer.Gathered() && peer.view.partyEnded ? "broken off" : "goes on");
            if (!peer.Barrier())
                return "not let on";
            if (std::string failed = peer.StartAndPlay(i == 0, "party after the leave");
                !failed.empty())
                return failed;
            return peer.Barrier() ? Closes(peer) : "not let on";
        })) << Failures(session.Finish());
    ASSERT_TRUE(session.Step()) << Failures(session.Finish());
    ASSERT_TRUE(session.Step()) << Failures(session.Finish());
    std::string leaver;
    if (GetParam() == Leaving::Killed)
        session.Kill(2);
    else
        leaver = session.Leave(2);
    ASSERT_TRUE(session.Step() && session.Step()) << Failures(session.Finish());
    const std::vector<std::string> reports = session.Finish();
    ASSERT_EQ(Failures(reports) + Failures({leaver}), "");
    EXPECT_EQ(LinesOf(reports[0], "note: "), (std::vector<std::string>{kStartParty, "broken off"}));
    EXPECT_EQ(LinesOf(reports[1], "note: "), (std::vector<std::string>{kWaitParty, "broken off"}));
    EXPECT_EQ(LastPartyMismatch(reports[0], reports[1]), "");
    if (GetParam() == Leaving::InOrder) {
        EXPECT_EQ(LinesOf(leaver, "shown: "), std::vector<std::string>{"Вы отключились от сети!"});
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest, ::testing::Values(Leaving::InOrder, Leaving::Killed),
                         [](const auto& info) {
                             return info.param == Leaving::InOrder ? "InOrder" : "Killed";
                         });

} // namespace
