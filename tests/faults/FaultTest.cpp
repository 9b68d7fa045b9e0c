// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultLab.h"
#include "Peer.h"
#include "platform/net/PeerSettings.h"
#include "tests/Pace.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

// Marlink between machines whose network and processes misbehave: each peer in a process of
// its own on a namespace host of its own, the hosts joined through a hub by wires that can be
// slow, jittery, lossy or cut, the processes frozen and killed. Every table must stay alike,
// no card be lost or doubled, nobody hang, and the users be told what happened.
namespace {

using namespace marlinktest;
using faulttest::FaultLab;

std::string Name(int index) {
    return "Игрок " + std::to_string(index + 1);
}

std::string LeftText(int index) {
    return "Игру покинул игрок " + Name(index) + "!\nПартия прервана!";
}

// The digests of each party, from its start on.
std::vector<std::vector<std::string>> Parties(const std::vector<std::string>& digests) {
    std::vector<std::vector<std::string>> parties;
    for (const std::string& d : digests) {
        if (d.rfind("7 ", 0) == 0)
            parties.emplace_back();
        if (!parties.empty())
            parties.back().push_back(d);
    }
    return parties;
}

bool IsPrefix(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// The ends of the reports, for a test that failed before its peers said why.
std::string Tails(const std::vector<std::string>& reports) {
    std::string tails;
    for (const std::string& r : reports)
        tails += "--- " + r.substr(r.size() > 600 ? r.size() - 600 : 0) + "\n";
    return tails;
}

class FaultTest : public ::testing::Test {
protected:
    // Skipped here, the test's body does not run: a skip in a helper would only leave the helper.
    void SetUp() override {
        if (const std::string why = FaultLab::Unavailable(); !why.empty())
            GTEST_SKIP() << why;
    }

    // count hosts, the session's peers on them in turn, the first hosting.
    void Build(int count) {
        ASSERT_TRUE(lab.Build(count));
        for (int i = 0; i < count; ++i)
            session.hosts.push_back(lab.Host(i));
        session.address = FaultLab::Address(0);
    }

    TestPace pace;
    FaultLab lab;
    Session session;
};

// A whole party of four, every peer seated before it starts and nobody leaving before all
// are through: every peer's table at every game message is the host's.
// onceSeated runs while all sit at the table and nobody plays yet.
void PlayAWholeParty(Session& session, int players, const std::function<bool()>& onceSeated) {
    for (int i = 0; i < players; ++i)
        ASSERT_TRUE(session.Start(Name(i), [i, players](Peer& peer) -> std::string {
            if (!peer.Until([&] { return peer.Seated(players, players); }, 60s) || !peer.Barrier())
                return "never seated with all: " + peer.Seats();
            if (std::string failed = peer.StartAndPlay(i == 0, "party"); !failed.empty())
                return failed;
            if (!peer.Barrier())
                return "not let on at the end";
            return Closes(peer);
        })) << Failures(session.Finish());
    const bool stepped = session.Step() && onceSeated() && session.Step();
    const std::vector<std::string> reports = session.Finish();
    ASSERT_TRUE(stepped) << Failures(reports) << Tails(reports);
    ASSERT_EQ(Failures(reports), "");
    const std::vector<std::string> host = LinesOf(reports[0], "");
    ASSERT_FALSE(host.empty());
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_EQ(Mismatch(host, LinesOf(reports[i], "")), "") << "peer " << i;
}

struct Wires {
    const char* name;
    std::function<bool(FaultLab&)> set;
    // Set once all are seated rather than before anyone connects.
    bool whilePlaying;
};

class SlowOrLossyTest : public FaultTest, public ::testing::WithParamInterface<Wires> {};

TEST_P(SlowOrLossyTest, AWholePartyOfFourEndsWithEveryTableAlikeAtEveryStep) {
    Build(4);
    const Wires& wires = GetParam();
    ASSERT_TRUE(wires.whilePlaying || wires.set(lab));
    PlayAWholeParty(session, 4, [&] { return !wires.whilePlaying || wires.set(lab); });
}

// A wire's delay is half the way between two hosts, which crosses two wires.
INSTANTIATE_TEST_SUITE_P(Links, SlowOrLossyTest,
                         ::testing::Values(Wires{"Delay50Jitter20",
                                                 [](FaultLab& lab) {
                                                     bool all = true;
                                                     for (int i = 0; i < 4; ++i)
                                                         all = lab.Delay(i, 25, 10) && all;
                                                     return all;
                                                 },
                                                 false}),
                         [](const auto& info) { return std::string(info.param.name); });

// 5 % of the packets of one host's link lost from the moment all are seated (joining over it
// may take longer than a join is given): TCP sends again, and the moves it holds back reach
// the peers on that link after the later moves that follow them on the others.
INSTANTIATE_TEST_SUITE_P(Lossy, SlowOrLossyTest,
                         ::testing::Values(Wires{"FivePercentLossOnOneLink",
                                                 [](FaultLab& lab) { return lab.Loss(2, 5); },
                                                 true}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Fault { Freeze, Cut };

class TroubleTest : public FaultTest, public ::testing::WithParamInterface<Fault> {
protected:
    void Begin(std::size_t peer) {
        if (GetParam() == Fault::Freeze)
            session.Signal(peer, SIGSTOP);
        else
            ASSERT_TRUE(lab.Cut(static_cast<int>(peer)));
    }
    void End(std::size_t peer) {
        if (GetParam() == Fault::Freeze)
            session.Signal(peer, SIGCONT);
        else
            ASSERT_TRUE(lab.Mend(static_cast<int>(peer)));
    }
};

// A peer frozen or cut off in the middle of a game for a while shorter than the silence
// limit: once it is back the party goes on to its end, the same on every table, and nobody
// was told that anybody left. The fault lasts its time by nature; what follows waits for
// conditions only.
class ShortTroubleTest : public TroubleTest {};

TEST_P(ShortTroubleTest, APeerBackWithinTheLimitPlaysThePartyOn) {
    Build(3);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(session.Start(Name(i), [i](Peer& peer) -> std::string {
            if (const std::string failed = UnderWay(peer, 3, i == 0); !failed.empty())
                return failed;
            if (!peer.PlayParty())
                return "the party did not end: " + peer.State();
            // Before the barrier: past it the others leave as they end.
            for (int k = 0; k < 3; ++k)
                if (peer.HasShown(LeftText(k)))
                    peer.Note("told that " + Name(k) + " left");
            return peer.Barrier() ? Closes(peer) : "not let on";
        })) << Failures(session.Finish());
    ASSERT_TRUE(session.Step() && session.Step()) << Failures(session.Finish());
    for (std::size_t i = 0; i < 3; ++i)
        session.Go(i);
    Begin(2);
    std::this_thread::sleep_for(platform::net::kSilenceLimit / 3);
    End(2);
    bool reached = true;
    for (std::size_t i = 0; i < 3; ++i)
        reached = session.Reached(i) && reached;
    const std::vector<std::string> reports = session.Finish();
    ASSERT_TRUE(reached) << Failures(reports);
    ASSERT_EQ(Failures(reports), "");
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(LinesOf(reports[i], "note: "), std::vector<std::string>{}) << "peer " << i;
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_EQ(Mismatch(LinesOf(reports[0], ""), LinesOf(reports[i], "")), "") << "peer " << i;
}

// Ten seconds gone, over three times the silence limit, as a machine that sleeps or a cable
// pulled out for a while; longer still if the others take longer to be told.
constexpr auto kLongTrouble = std::chrono::seconds(10);

// Longer than the limit: the two others lose the third, are told, and their party is broken
// off with its cards gathered; the third, back, finds itself alone with its cards gathered
// too, having applied no message the others did not. It connects again, and the next party
// of all three plays to its end alike everywhere.
class LongTroubleTest : public TroubleTest {};

TEST_P(LongTroubleTest, APeerGoneLongerThanTheLimitIsDroppedAndComesBack) {
    Build(3);
    const int port = session.port;
    const std::string address = session.address;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(session.Start(Name(i), [i](Peer& peer) -> std::string {
            if (const std::string failed = UnderWay(peer, 3, i == 0); !failed.empty())
                return failed;
            if (!peer.Until([&] { return peer.HasShown(LeftText(2)) && peer.Seated(2, 2); }, 30s))
                return "not told of the leave: " + peer.Seats();
            peer.Note(peer.Gathered() && peer.view.partyEnded ? "broken off" : "goes on");
            if (!peer.Barrier())
                return "not let on after the leave";
            if (!peer.Until([&] { return peer.Seated(3, 3); }, 30s) || !peer.Barrier())
                return "the third did not come back";
            if (std::string failed = peer.StartAndPlay(i == 0, "party after the comeback");
                !failed.empty())
                return failed;
            if (!peer.Barrier())
                return "not let on at the end";
            return Closes(peer);
        })) << Failures(session.Finish());
    ASSERT_TRUE(session.Start(Name(2), [port, address](Peer& peer) -> std::string {
        if (const std::string failed = UnderWay(peer, 3, false); !failed.empty())
            return failed;
        const auto alone = [&] {
            return peer.view.directPlay.sessionPlayers == 1 && peer.Seated(1, 1);
        };
        if (!peer.Until(alone, 30s))
            return "never alone: " + peer.Seats();
        peer.Note(peer.Label());
        peer.Note(peer.Gathered() ? "gathered" : "cards out");
        // The way back is open once the others are told.
        if (!peer.Barrier())
            return "not let on when alone";
        peer.Disconnect();
        if (!peer.Until([&] { return peer.view.directPlay.sessionPlayers == 0; }, 30s, false) ||
            !peer.Connect(false, port, address))
            return "could not connect again";
        if (!peer.Until([&] { return peer.Seated(3, 3); }, 30s) || !peer.Barrier())
            return "not seated again";
        if (!peer.PlayParty() || !peer.Barrier())
            return "the party after the comeback did not end: " + peer.State();
        return Closes(peer);
    })) << Failures(session.Finish());
    ASSERT_TRUE(session.Step() && session.Step()) << Failures(session.Finish());
    for (std::size_t i = 0; i < 3; ++i)
        session.Go(i);
    const auto back = std::chrono::steady_clock::now() + kLongTrouble;
    Begin(2);
    const bool told = session.Reached(0) && session.Reached(1);
    std::this_thread::sleep_until(back);
    End(2);
    ASSERT_TRUE(told && session.Reached(2)) << Failures(session.Finish());
    ASSERT_TRUE(session.Step() && session.Step()) << Failures(session.Finish());
    const std::vector<std::string> reports = session.Finish();
    ASSERT_EQ(Failures(reports), "");
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(LinesOf(reports[i], "note: "), std::vector<std::string>{"broken off"});
    EXPECT_EQ(LinesOf(reports[2], "note: "),
              (std::vector<std::string>{"Ждем подключения игроков!", "gathered"}));
    // What the third applied before it was dropped the others applied too, in that order,
    // and the other way round, up to the messages still on their way when it went: no card
    // came to one side that did not come to the other, none was laid twice.
    const std::vector<std::vector<std::string>> host = Parties(LinesOf(reports[0], ""));
    const std::vector<std::vector<std::string>> third = Parties(LinesOf(reports[2], ""));
    ASSERT_EQ(host.size(), 2u);
    ASSERT_EQ(third.size(), 2u);
    EXPECT_TRUE(IsPrefix(third[0], host[0]) || IsPrefix(host[0], third[0]))
        << Mismatch(third[0], host[0]);
    EXPECT_GE(std::min(third[0].size(), host[0].size()), 10u);
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_EQ(Mismatch(host[1], Parties(LinesOf(reports[i], "")).back()), "") << "peer " << i;
}

std::string FaultName(const ::testing::TestParamInfo<Fault>& info) {
    return info.param == Fault::Freeze ? "Frozen" : "CutOff";
}

INSTANTIATE_TEST_SUITE_P(Ways, ShortTroubleTest, ::testing::Values(Fault::Freeze, Fault::Cut),
                         FaultName);
INSTANTIATE_TEST_SUITE_P(Ways, LongTroubleTest, ::testing::Values(Fault::Freeze, Fault::Cut),
                         FaultName);

struct Moment {
    const char* name;
    // On the host's table, when it dies: the last game message it applied and the table then.
    std::function<bool(const Peer&)> now;
};

class HostKilledTest : public FaultTest, public ::testing::WithParamInterface<Moment> {};

bool LastApplied(const Peer& peer, const char* code) {
    return !peer.view.digests.empty() && peer.view.digests.back().rfind(code, 0) == 0;
}

// A hand is empty: the game has ended, and its end runs.
bool GameOver(const Peer& peer) {
    for (int seat = 1; seat <= peer.view.table.numberPlayers; ++seat)
        if (peer.view.rules.HasNoCards(seat))
            return true;
    return false;
}

// The host's machine dies at a moment of the game: the two others are told, one of them
// becomes the host, and the party it starts plays to its end alike on both.
TEST_P(HostKilledTest, TheNewHostsPartyPlaysToItsEnd) {
    Build(3);
    const std::function<bool(const Peer&)> now = GetParam().now;
    ASSERT_TRUE(session.Start(Name(0), [now](Peer& peer) -> std::string {
        if (!peer.Until([&] { return peer.Seated(3, 3); }, 60s) || !peer.Barrier())
            return "not seated: " + peer.Seats();
        if (!peer.StartParty())
            return "no party";
        peer.Until(
            [&] {
                if (now(peer))
                    raise(SIGKILL);
                return false;
            },
            60s);
        return "the moment never came";
    })) << Failures(session.Finish());
    for (int i = 1; i < 3; ++i)
        ASSERT_TRUE(session.Start(Name(i), [](Peer& peer) -> std::string {
            if (!peer.Until([&] { return peer.Seated(3, 3); }, 60s) || !peer.Barrier())
                return "not seated: " + peer.Seats();
            if (!peer.Until([&] { return peer.HasShown(LeftText(0)) && peer.Seated(2, 2); }, 60s))
                return "not told of the host's end: " + peer.Seats();
            const bool host = peer.view.directPlay.role == CDirectPlay::kHost;
            peer.Note(host ? "host" : "client");
            if (!peer.Barrier())
                return "not let on";
            if (std::string failed = peer.StartAndPlay(host, "new host's party"); !failed.empty())
                return failed;
            if (!peer.Barrier())
                return "not let on at the end";
            return Closes(peer);
        })) << Failures(session.Finish());
    for (std::size_t i = 0; i < 3; ++i)
        session.Go(i);
    // The host ends at its moment and reaches no barrier.
    ASSERT_TRUE(session.Reached(1) && session.Reached(2)) << Failures(session.Finish());
    session.Kill(0);
    ASSERT_TRUE(session.Step() && session.Step()) << Failures(session.Finish());
    const std::vector<std::string> reports = session.Finish();
    ASSERT_EQ(Failures(reports), "");
    EXPECT_EQ(FirstNotes(reports, {1, 2}), (std::vector<std::string>{"client", "host"}));
    EXPECT_EQ(LastPartyMismatch(reports[1], reports[2]), "");
}

// Mid-deal: its own deal applied, the first turn not yet sent. Mid-move: a card of the party
// under way laid. Mid-payout: the card that ended a game laid, its end still running.
INSTANTIATE_TEST_SUITE_P(
    Moments, HostKilledTest,
    ::testing::Values(
        Moment{"MidDeal", [](const Peer& p) { return LastApplied(p, "9 "); }},
        Moment{"MidMove", [](const Peer& p) { return LastApplied(p, "11 ") && PartyUnderWay(p); }},
        Moment{"MidPayout",
               [](const Peer& p) {
                   return LastApplied(p, "11 ") && !p.view.IsIdle() && p.view.dealDone &&
                          GameOver(p);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
