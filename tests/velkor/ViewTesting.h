// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Velkor/game/ChildView.h"
#include "Velkor/game/ComputerPlayer.h"
#include "platform/core/Wnd.h"
#include "tarvel/Pause.h"
#include "tarvel/dialogs/BoxAnswer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// What the tests of the game view share: a view that looks at the table at every turn tick,
// when the step before has ended and the next has not begun, and the user's choices.

// The deals of a test: shuffle k after From(first) reseeds from the second first + k, as a
// clock that ticks once a shuffle, so a party replays exactly. Shuffles() counts them, the
// repeated deals included.
class PinnedDeals {
public:
    explicit PinnedDeals(std::time_t first) : saved(CPack::secondsClock) {
        From(first);
        CPack::secondsClock = Next;
    }
    ~PinnedDeals() { CPack::secondsClock = saved; }
    PinnedDeals(const PinnedDeals&) = delete;
    PinnedDeals& operator=(const PinnedDeals&) = delete;

    static void From(std::time_t first) {
        start = first;
        next = first;
    }
    static int Shuffles() { return static_cast<int>(next - start); }

private:
    static std::time_t Next() { return next++; }

    static inline std::atomic<std::time_t> start{0};
    static inline std::atomic<std::time_t> next{0};
    const CPack::SecondsClock saved;
};

// The second the pack of a new view is shuffled from, in every test of the view.
constexpr std::time_t kOpeningSecond = 1700000000;

// The money of the table between two steps. One step may move money only as the rules allow:
// a roll takes 10 from the roller, which reaches the bank only from money above 0; stakes
// and payouts move money between the seats and the bank and lose nothing.
class MoneyLedger {
public:
    void StartParty(int seatCount, int capital) {
        seats = seatCount;
        money.fill(0);
        rolls.fill(0);
        for (int s = 1; s <= seats; ++s)
            money[s] = capital;
        bank = 0;
    }

    void Check(const CChildView& view) {
        ++checks;
        std::array<int, 5> nowMoney{}, nowRolls{};
        // at(): the optimiser cannot see that there are at most four seats.
        for (int s = 1; s <= seats; ++s) {
            nowMoney.at(s) = view.table.Player(s).GetMoney();
            nowRolls.at(s) = view.table.Player(s).GetNumberRoll();
        }
        const int nowBank = view.table.bank.GetMoney();
        int roller = 0;
        for (int s = 1; s <= seats; ++s) {
            if (nowRolls[s] == rolls[s])
                continue;
            if (nowRolls[s] != rolls[s] + 1 || roller)
                Fail("more than one roll in a step");
            roller = s;
        }
        if (nowBank < 0 || nowBank % 10 != 0)
            Fail("bank " + std::to_string(nowBank));
        if (roller)
            CheckRoll(roller, nowMoney, nowBank);
        else if (Total(nowMoney, nowBank) != Total(money, bank))
            Fail("money changed without a roll");
        money = nowMoney;
        rolls = nowRolls;
        bank = nowBank;
    }

    std::string failure;
    int checks = 0;
    int rollsSeen = 0;

private:
    int Total(const std::array<int, 5>& m, int b) const {
        int total = b;
        for (int s = 1; s <= seats; ++s)
            total += m[s];
        return total;
    }

    void CheckRoll(int roller, const std::array<int, 5>& nowMoney, int nowBank) {
        ++rollsSeen;
        const int paid = money[roller] > 0 ? 10 : 0;
        if (nowMoney[roller] != money[roller] - 10 || nowBank != bank + paid)
            Fail("roll of seat " + std::to_string(roller));
        for (int s = 1; s <= seats; ++s)
            if (s != roller && nowMoney[s] != money[s])
                Fail("seat " + std::to_string(s) + " paid for another's roll");
    }

    void Fail(const std::string& what) {
        if (failure.empty())
            failure = "after step " + std::to_string(checks) + ": " + what;
    }

    int seats = 0;
    std::array<int, 5> money{};
    std::array<int, 5> rolls{};
    int bank = 0;
};

// Every place the cards are put, from any thread.
class MoveRecorder : public platform::WndObserver {
public:
    MoveRecorder() { platform::Wnd::SetObserver(this); }
    ~MoveRecorder() override { platform::Wnd::SetObserver(nullptr); }

    void OnWndChanged(platform::Wnd& wnd, platform::WndChange what) override {
        if (what != platform::WndChange::Geometry)
            return;
        std::lock_guard lock(mutex);
        places[&wnd].push_back(wnd.GetPos());
    }
    std::vector<platform::Point> Take(const platform::Wnd* wnd) {
        std::lock_guard lock(mutex);
        return std::exchange(places[wnd], {});
    }
    void Clear() {
        std::lock_guard lock(mutex);
        places.clear();
    }

private:
    std::mutex mutex;
    std::map<const platform::Wnd*, std::vector<platform::Point>> places;
};

// The card a user would lay now: the first of his playable list; null when it is not his
// turn or the view is busy.
inline CCard* PlayableUserCard(const CChildView& view) {
    if (!view.awaitingUser || !view.IsIdle() || view.rules.playableCards.empty())
        return nullptr;
    const PlayableCard& entry = view.rules.playableCards.front();
    return CGameRules::FindHandCard(view.table, 1, entry.suit, entry.rank);
}

// A card of the user's hand that he may not lay now, or null.
inline CCard* RefusedUserCard(const CChildView& view) {
    if (!view.awaitingUser || !view.IsIdle())
        return nullptr;
    for (int k = 0; k < view.table.pack.GetNumberCardsInPack(); ++k) {
        CCard* card = view.table.pack.GetCard(k);
        if (card->state == CCard::kInHand && card->owner == 1 && !view.rules.IsPlayable(*card))
            return card;
    }
    return nullptr;
}

inline std::vector<CCard*> HandOf(const CChildView& view, int seat) {
    std::vector<CCard*> hand;
    for (int k = 0; k < view.table.pack.GetNumberCardsInPack(); ++k) {
        CCard* card = view.table.pack.GetCard(k);
        if (card->state == CCard::kInHand && card->owner == seat)
            hand.push_back(card);
    }
    return hand;
}

// A view that checks the table at every turn tick: the money of the step before, the hand of
// a seat that rolled, the label during the user's own roll, the title, and that a click
// during a computer's move is ignored.
class ObservedView : public CChildView {
public:
    MoneyLedger ledger;
    MoveRecorder* recorder = nullptr;
    std::map<int, std::string> titles; // by game number
    int userRolls = 0;
    int userRollsWithText = 0;
    int shakesChecked = 0;
    int ignoredClicks = 0;
    std::string shakeFailure;
    std::string clickFailure;
    // The table at every tick.
    struct Tick {
        int game;
        int bank;
        int rolls;
        int wins;
    };
    std::vector<Tick> ticks;
    // The answer of the box asked for by AskOnceStopped, when given.
    int lateBoxAnswer = -1;

    // A step that asks for a box once the view is stopping, as a deal that finds four nines
    // just then does.
    void AskOnceStopped() { RunStep(AskWhenStopped()); }

protected:
    CStep AskWhenStopped() {
        while (!stopRequested)
            co_await CPause(std::chrono::milliseconds(1));
        CBoxAnswer answer(*table.messageWindow, {"Сдать карты заново!", CMessageBox::kOneButton});
        lateBoxAnswer = co_await answer;
    }

    void OnTurnTimer() override {
        ledger.Check(*this);
        RecordTick();
        CheckLastShake();
        CheckIgnoredClick();
        titles[rules.gameNumber] = GetParent()->GetWindowText();
        WatchHands();
        const std::vector<CCard*> userHand = HandOf(*this, 1);
        CChildView::OnTurnTimer();
        if (busySteps == 0)
            return;
        if (rules.currentPlayer == 1) {
            ++userRolls;
            userRollsWithText += table.messageLine.IsTextShown();
            return;
        }
        if (!userHand.empty())
            ClickDuringComputerMove(*userHand.front());
    }

private:
    void RecordTick() {
        Tick t{rules.gameNumber, table.bank.GetMoney(), 0, 0};
        for (int s = 1; s <= table.numberPlayers; ++s) {
            t.rolls += table.Player(s).GetNumberRoll();
            t.wins += table.Player(s).GetNumberVictory();
        }
        ticks.push_back(t);
    }

    // The places of every hand before the step, to tell a roll's jumps afterwards.
    void WatchHands() {
        rollsBefore = table.Player(NextSeat()).GetNumberRoll();
        watchedSeat = NextSeat();
        watched.clear();
        for (CCard* card : HandOf(*this, watchedSeat))
            watched.push_back({card, card->GetCardPos()});
        if (recorder)
            recorder->Clear();
    }
    int NextSeat() const { return rules.currentPlayer % table.numberPlayers + 1; }

    // Each card of a seat that rolled went once towards the middle of the table and back,
    // the user's from left to right.
    void CheckLastShake() {
        if (!recorder || watched.empty() ||
            table.Player(watchedSeat).GetNumberRoll() != rollsBefore + 1)
            return;
        ++shakesChecked;
        const platform::Point offsets[] = {{0, -30}, {30, 0}, {0, 30}, {-30, 0}};
        const platform::Point offset = offsets[watchedSeat - 1];
        for (auto& [card, home] : watched) {
            const std::vector<platform::Point> seen = recorder->Take(card);
            const platform::Point away{home.x + offset.x, home.y + offset.y};
            if (seen.empty() || seen.back() != home ||
                std::find(seen.begin(), seen.end(), away) == seen.end())
                shakeFailure = "seat " + std::to_string(watchedSeat) + " card did not jump";
        }
    }

    // Clicks a card of the user's while a computer moves: it must stay in his hand. The card
    // was chosen before the move began, since the hands are the step's now.
    void ClickDuringComputerMove(CCard& card) {
        clicked = &card;
        clickedInGame = rules.gameNumber;
        clicked->OnLButtonDown(platform::MK_LBUTTON, {5, 5});
    }
    void CheckIgnoredClick() {
        if (!clicked)
            return;
        ++ignoredClicks;
        if (clicked->state != CCard::kInHand && rules.gameNumber == clickedInGame &&
            clickFailure.empty())
            clickFailure = "a click during a computer's move laid a card";
        clicked = nullptr;
    }

    int watchedSeat = 0;
    int rollsBefore = 0;
    std::vector<std::pair<CCard*, platform::Point>> watched;
    CCard* clicked = nullptr;
    int clickedInGame = 0;
};
