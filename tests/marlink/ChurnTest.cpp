// SPDX-License-Identifier: GPL-3.0-or-later
#include "Peer.h"
#include "tarvel/dialogs/NameDlg.h"
#include "tests/Pace.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// Parties played while the people at them do what people do meanwhile, each peer in a process
// of its own over the real session: every peer's window is resized every ~2 ms and every peer
// types in the chat, and one renames again and again. None of it is a move, so every peer's
// table goes through the same states as in a party left alone, and the party ends.
namespace {

using namespace marlinktest;

constexpr const char* kLastLine = "пока";
constexpr const char* kRenamed = "Новое имя";
// A line every fifth resize, as fast as anyone types, and a new name every tenth.
constexpr int kTicksPerLine = 5;
constexpr int kTicksPerName = 10;

// The names dialog, answered with name.
void Rename(PlayingView& view, const std::string& name) {
    CNameDlg::SetAnswerHook([&](CNameDlg& dialog) {
        dialog.userNames[0] = name;
        return platform::IDOK;
    });
    view.OnCommand(CChildView::ID_PLAYERS);
    CNameDlg::SetAnswerHook({});
}

// What one peer does on its own loop while it plays, until the object goes: the view resized
// every ~2 ms to sizes on either side of the chat board's size classes; while its party is on,
// a chat line every few resizes and, on the one that renames, a new name every few more, so
// that some come while a step shows or counts the names.
class Churn {
public:
    Churn(Peer& peer, bool renames) : state(std::make_shared<State>(peer, renames)) { Tick(state); }
    ~Churn() { state->on = false; }
    Churn(const Churn&) = delete;
    Churn& operator=(const Churn&) = delete;

    // A line of another player was on this peer's board while its party was on.
    bool SawALineInPlay() const { return state->sawALineInPlay; }

private:
    struct State {
        State(Peer& p, bool r) : peer(p), renames(r) {}
        Peer& peer;
        const bool renames;
        bool on = true;
        int ticks = 0;
        bool sawALineInPlay = false;
    };

    static void Tick(const std::shared_ptr<State>& s) {
        if (!s->on)
            return;
        PlayingView& view = s->peer.view;
        const bool wide = s->ticks++ % 2 == 0;
        view.OnSize(wide ? 1130 : 880, wide ? 720 : 600);
        if (!view.partyEnded) {
            if (s->ticks % kTicksPerLine == 0)
                view.chat.input.OnTextChanged("строка " + std::to_string(s->ticks / kTicksPerLine));
            if (s->renames && s->ticks % kTicksPerName == 0)
                Rename(view, "Имя " + std::to_string(s->ticks / kTicksPerName));
            s->sawALineInPlay = s->sawALineInPlay || AnotherLineShown(view, "строка ");
        }
        s->peer.loop.PostTaskAfter(std::chrono::milliseconds(2), [s] { Tick(s); });
    }

    static bool AnotherLineShown(const PlayingView& view, const std::string& prefix) {
        for (int seat = 2; seat <= view.table.numberPlayers; ++seat)
            if (view.chat.lines[static_cast<std::size_t>(seat - 1)].rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    std::shared_ptr<State> state;
};

// Every other player's row on this peer's board shows text.
bool EveryRowShows(const PlayingView& view, const std::string& text) {
    for (int seat = 2; seat <= view.table.numberPlayers; ++seat)
        if (view.chat.lines[static_cast<std::size_t>(seat - 1)] != text)
            return false;
    return true;
}

// A report without the digests written at chat lines: a line is applied as it comes, while a
// step may still be moving cards, and never on the peer that typed it, so what the table was
// then is not the same on every peer.
std::string WithoutChat(const std::string& report) {
    const std::string chat = std::to_string(gamemsg::msgPlayersChat) + " ";
    std::string kept;
    for (const std::string& line : LinesOf(report, ""))
        if (line.rfind(chat, 0) != 0)
            kept += line + "\n";
    return kept;
}

class ChurnTest : public ::testing::TestWithParam<int> {
protected:
    TestPace pace;
};

TEST_P(ChurnTest, ResizesChatAndRenamesDuringPlayLeaveEveryTableTheSameAndThePartyEnds) {
    const int players = GetParam();
    Session session;
    for (int i = 0; i < players; ++i)
        ASSERT_TRUE(session.Start("Игрок " + std::to_string(i + 1), [&, i](Peer& peer) {
            if (!peer.Until([&] { return peer.Seated(players, players); }, 60s))
                return "never seated with all: " + peer.Seats();
            if (!peer.Barrier())
                return std::string("not let on");
            std::string failed;
            {
                const Churn churn(peer, i == players - 1);
                failed = peer.StartAndPlay(i == 0, "party");
                if (failed.empty() && !churn.SawALineInPlay())
                    failed = "no line of another came during play";
            }
            if (!failed.empty())
                return failed;
            // The last lines and the last name reach every peer after the party.
            peer.view.chat.input.OnTextChanged(kLastLine);
            if (i == players - 1)
                Rename(peer.view, kRenamed);
            const auto through = [&] {
                return EveryRowShows(peer.view, kLastLine) &&
                       peer.Seats().find(kRenamed) != std::string::npos;
            };
            if (!peer.Until(through, 30s))
                return "lines or name missing: " + peer.Seats();
            if (!peer.Barrier())
                return std::string("not let on at the end");
            return Closes(peer);
        })) << Failures(session.Finish());
    const bool stepped = session.Step() && session.Step();
    const std::vector<std::string> reports = session.Finish();
    ASSERT_TRUE(stepped) << Failures(reports);
    ASSERT_EQ(Failures(reports), "");
    for (int i = 1; i < players; ++i)
        EXPECT_EQ(LastPartyMismatch(WithoutChat(reports[0]),
                                    WithoutChat(reports[static_cast<std::size_t>(i)])),
                  "")
            << "peer " << i;
}

INSTANTIATE_TEST_SUITE_P(Peers, ChurnTest, ::testing::Values(2, 3, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Peers"; });

} // namespace
