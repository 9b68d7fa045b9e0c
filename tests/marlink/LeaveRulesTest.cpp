// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayingView.h"
#include "SessionNode.h"
#include "tests/Pace.h"

#include <gtest/gtest.h>

// What a peer's table does when the session says a player has gone, on one view in this
// process: a client of a running party of three with a fourth player waiting.
namespace {

using namespace marlinktest;

struct Case {
    const char* what;
    std::uint8_t ownFlag;
    std::vector<CDirectPlay::PlayerId> leaving;
    std::vector<std::string> shown;
    std::string seats; // ids from seat 1
    int atTable;
    bool partyEnded;
    std::string behind; // the names of the seats shown behind the last message
};

class LeaveRulesTest : public ::testing::TestWithParam<Case> {
protected:
    LeaveRulesTest() {
        frame.CreateWnd(nullptr, {0, 0, 800, 600});
        view.Create(&frame, {0, 0, 800, 600});
        view.directPlay.role = CDirectPlay::kClient;
        view.directPlay.sessionPlayers = 4;
        const char* names[] = {"A", "B", "C", "D"};
        for (int seat = 1; seat <= 4; ++seat) {
            CPlayer& p = view.table.Player(seat);
            p.SetName(names[seat - 1]);
            p.data.playerId = static_cast<CDirectPlay::PlayerId>(10 * seat);
            p.data.flag = seat < 4 ? 1 : 0;
        }
        view.table.Player(1).data.flag = GetParam().ownFlag;
        view.table.numberPlayers = 3;
        view.partyEnded = false;
        // The stakes of the game under way.
        view.table.bank.SetMoney(30);
        // Each message notes the seats the table shows behind it.
        CMessageBox::SetAnswerHook([this](const CMessageBox::Request& request, platform::Wnd*) {
            shown.push_back(request.message);
            seatsBehind.push_back(ShownSeats());
            return CMessageBox::kFirst;
        });
        // A click under way: its card's message has not come back yet.
        view.clickEnabled = false;
    }
    ~LeaveRulesTest() override {
        view.Shutdown();
        loop.ProcessPending();
        CMessageBox::SetAnswerHook({});
    }

    // The names of the seats shown, from seat 1.
    std::string ShownSeats() const {
        std::string names;
        for (int seat = 1; seat <= 4; ++seat)
            if (view.table.Player(seat).nameLabel.IsTextShown())
                names += view.table.Player(seat).GetName() + " ";
        return names;
    }

    std::string Seats() const {
        std::string ids;
        for (int seat = 1; seat <= 4; ++seat)
            ids += std::to_string(view.table.Player(seat).data.playerId) + " ";
        return ids;
    }

    TestPace pace;
    platform::MessageLoop loop;
    platform::Wnd frame;
    PlayingView view;
    std::vector<std::string> shown;
    std::vector<std::string> seatsBehind;
};

TEST_P(LeaveRulesTest, TheSeatsCloseUpAndThePlayersAreToldAsTheirPlaceInThePartyGives) {
    const Case& c = GetParam();
    for (CDirectPlay::PlayerId id : c.leaving)
        view.PostMessage(CDirectPlay::WM_NET_PLAYER_DESTROYED, id);
    loop.ProcessPending();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(Seats(), c.seats);
    // The last message finds the seats already closed up.
    EXPECT_EQ(seatsBehind.empty() ? "" : seatsBehind.back(), c.behind);
    // The bank of a party broken off, or of a peer left alone, is empty.
    EXPECT_EQ(view.table.bank.GetMoney(), c.partyEnded ? 0 : 30);
    EXPECT_EQ(view.table.numberPlayers, c.atTable);
    EXPECT_EQ(view.partyEnded, c.partyEnded);
    // A party broken off ends the click with it, or the next party could take no click.
    EXPECT_EQ(view.clickEnabled, c.partyEnded);
    EXPECT_EQ(view.directPlay.sessionPlayers, 4 - static_cast<int>(c.leaving.size()));
}

const std::string kBroken = "\nПартия прервана!";
const std::string kNewParty = "\nВозможно начало новой партии!";

INSTANTIATE_TEST_SUITE_P(
    Cases, LeaveRulesTest,
    ::testing::Values(Case{"NobodySeated", 0, {99}, {}, "10 20 30 40 ", 3, false, ""},
                      Case{"WaitingPlayer", 1, {40}, {}, "10 20 30 0 ", 3, false, ""},
                      Case{"PartyPlayer",
                           1,
                           {30},
                           {"Игру покинул игрок C!" + kBroken},
                           "10 20 40 0 ",
                           2,
                           true,
                           "A B "},
                      Case{"TwoAtOnce",
                           1,
                           {30, 20},
                           {"Игру покинул игрок C!" + kBroken, "Игру покинул игрок B!" + kBroken},
                           "10 40 0 0 ",
                           1,
                           true,
                           "A "},
                      Case{"PartyPlayerSeenByAWatcher",
                           0,
                           {30},
                           {"Игру покинул игрок C!" + kNewParty},
                           "10 20 40 0 ",
                           2,
                           true,
                           "A B "},
                      Case{"AllTheOthers",
                           1,
                           {40, 30, 20},
                           {"Игру покинул игрок C!" + kBroken},
                           "10 20 0 0 ",
                           1,
                           true,
                           "A B "},
                      Case{"WaitingPlayerSeenByAWatcher",
                           0,
                           {40},
                           {"Игру покинул игрок D!"},
                           "10 20 30 0 ",
                           3,
                           false,
                           "A B C "}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
