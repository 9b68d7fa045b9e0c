// SPDX-License-Identifier: GPL-3.0-or-later
// The game messages: each is checked against the game, then applied on the view's thread in
// the order the session delivered them.
#include "Marlink/game/ChildView.h"
#include "Marlink/game/SeatMapping.h"

#include <algorithm>
#include <array>
#include <exception>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

using namespace gamemsg;

namespace {

constexpr const char* kWaitEndText = "Ждите окончания партии!";
constexpr const char* kStartGameBox = "CChildView::StartGame(void)";
constexpr const char* kCardsInitText = "Инициализация карт...";

// The box that names a game message whose handling failed, by its code.
const char* FailureBox(int code) {
    static constexpr std::array<const char*, kLastCode + 1> kBoxes = {
        "",
        "",
        "",
        "CDirectPlay::msgInitPlayers:",
        "CDirectPlay::msgInitNewPlayers:",
        "CDirectPlay::msgDataNewPlayers:",
        "CDirectPlay::msgReInitPlayers:",
        "CDirectPlay::msgNewParty:",
        "CDirectPlay::msgNextGame:",
        "CDirectPlay::msgDistrCards:",
        "CDirectPlay::msgGoPlayer:",
        "CDirectPlay::msgGoCard:",
        "CDirectPlay::msgRoll:",
        "CDirectPlay::msgPlayersChat:",
        "CDirectPlay::msgStopProcess:",
    };
    return kBoxes.at(static_cast<std::size_t>(code));
}

// How far a party has come: its game, the games won, then the cards laid and the rolls of
// this game, every one of which only grows while the party runs. Of the players only those of
// the party count: the others' records are whatever they brought.
using Progress = std::tuple<int, int, int>;

Progress ProgressOf(int gameNumber, const std::array<CDataPlayer, 4>& players,
                    const std::array<CardRecord, kCards>& cards) {
    int won = 0;
    int moves = 0;
    for (const CDataPlayer& p : players)
        if (p.flag == 1)
            won += p.numberVictory, moves += p.numberRoll;
    for (const CardRecord& c : cards)
        moves += c.state == CCard::kOnTable ? 1 : 0;
    return {gameNumber, won, moves};
}

// The moves of a game keep each sender's order; the players' lists, the host's table and the
// start of a party stand alone, each built from all its sender had.
bool KeepsOrder(const GameMessage& message) {
    return std::holds_alternative<MsgNextGame>(message) ||
           std::holds_alternative<MsgDistrCards>(message) ||
           std::holds_alternative<MsgGoPlayer>(message) ||
           std::holds_alternative<MsgGoCard>(message) || std::holds_alternative<MsgRoll>(message);
}

bool IsTurnOrMove(const GameMessage& message) {
    return std::holds_alternative<MsgGoPlayer>(message) ||
           std::holds_alternative<MsgGoCard>(message) || std::holds_alternative<MsgRoll>(message);
}

Progress ProgressOf(int gameNumber, const CDecoration& table) {
    std::array<CDataPlayer, 4> players;
    for (int seat = 1; seat <= CDecoration::kMaxPlayers; ++seat)
        players[static_cast<std::size_t>(seat - 1)] = table.Player(seat).data;
    std::array<CardRecord, kCards> cards{};
    for (int k = 0; k < std::min<int>(table.pack.GetNumberCardsInPack(), kCards); ++k)
        cards[static_cast<std::size_t>(k)].state =
            static_cast<std::uint8_t>(table.pack.GetCard(k)->state);
    return ProgressOf(gameNumber, players, cards);
}

} // namespace

CDirectPlay::PlayerId CChildView::IdAt(int seat) const {
    return seat >= 1 && seat <= table.numberPlayers && seat <= CDecoration::kMaxPlayers
               ? table.Player(seat).data.playerId
               : 0;
}

bool CChildView::IsHostPlayer(CDirectPlay::PlayerId id) const {
    const std::optional<CDirectPlay::PlayerInfo> info = directPlay.GetPlayerInfo(id);
    return info && (info->flags & platform::net::DPNPLAYER_HOST);
}

bool CChildView::IsPartyPlayer(CDirectPlay::PlayerId id) const {
    const std::optional<int> seat = seats::FindSeat(table, id);
    return seat && table.Player(*seat).data.flag == 1;
}

// Two peers may send at the same moment, so a message can come while a step that an earlier
// one started still moves cards. The stop and the chat touch no table and act at once; every
// other message waits until no step writes the table, and is checked then, against the table
// the steps before it have left.
void CChildView::OnGameMessage(const CDirectPlay::Received& received) {
    const std::optional<GameMessage> message = Parse(received.bytes);
    if (!message)
        return;
    if (std::holds_alternative<MsgStopProcess>(*message) ||
        std::holds_alternative<MsgPlayersChat>(*message)) {
        if (IsTrusted(*message, received.sender))
            ApplyChecked(*message, received.sender);
        return;
    }
    WhenTableFree([this, m = *message, sender = received.sender] { Deliver(m, sender); });
}

// A sender's moves keep their order: behind one held, the next waits too. Past the bound,
// which a peer that sends what it may not can reach, the oldest is dropped. Nobody waits for a
// watcher, so one whose machine is slow holds what the players sent meanwhile: the bound keeps
// a few games of moves and the host's tables, a few hundred kilobytes.
void CChildView::Deliver(const GameMessage& message, CDirectPlay::PlayerId sender) {
    constexpr std::size_t kMaxHeld = 1024;
    // A watcher keeps the moves until he has found his place in the game, and then drops
    // those still on their way that the table he sat at holds.
    if (!TakesPart() && IsTurnOrMove(message)) {
        if (watch == Watch::ByTables) {
            placeFinder.OnMove(message, sender);
            TakePlace();
            return;
        }
        if (placeFinder.IsOld(message, sender))
            return;
    }
    const bool behind = KeepsOrder(message) && std::ranges::any_of(held, [&](const HeldMessage& h) {
                            return h.sender == sender && KeepsOrder(h.message);
                        });
    if (behind || IsEarly(message, sender)) {
        if (held.size() == kMaxHeld)
            held.pop_front();
        held.push_back({message, sender});
        CountHeld();
        return;
    }
    if (IsTrusted(message, sender))
        ApplyChecked(message, sender);
    if (!held.empty())
        WhenTableFree([this] { ReleaseHeld(); });
}

// A move by a player of the party who is not the mover here yet: the turn that makes him the
// mover was named by a third player, whose message may still be on its way. With two in the
// party there is no third, and such a move is false.
bool CChildView::IsEarly(const GameMessage& message, CDirectPlay::PlayerId sender) const {
    if (partyEnded)
        return false;
    if (!TakesPart())
        return IsEarlyToWatch(message, sender);
    const bool move =
        std::holds_alternative<MsgGoCard>(message) || std::holds_alternative<MsgRoll>(message);
    if (!move || !IsPartyPlayer(sender) || sender == IdAt(rules.currentPlayer))
        return false;
    int party = 0;
    for (int seat = 1; seat <= table.numberPlayers; ++seat)
        party += table.Player(seat).data.flag == 1 ? 1 : 0;
    return party >= 3;
}

// Nobody waits for a watcher, so the players' messages come to him in any order but each
// one's own: whatever a move follows may still be on its way, whatever the party's size.
bool CChildView::IsEarlyToWatch(const GameMessage& message, CDirectPlay::PlayerId sender) const {
    if (const auto* running = std::get_if<MsgDataNewPlayers>(&message))
        return IsAhead(*running);
    const bool move =
        std::holds_alternative<MsgGoCard>(message) || std::holds_alternative<MsgRoll>(message);
    switch (watch) {
    case Watch::AwaitingHands:
    case Watch::GameOver:
        return move || std::holds_alternative<MsgGoPlayer>(message);
    case Watch::ByMoves:
        return move && IsPartyPlayer(sender) && sender != IdAt(rules.currentPlayer);
    case Watch::ByTables:
        break;
    }
    return false;
}

// The host's table shows moves this watcher has not had yet.
bool CChildView::IsAhead(const MsgDataNewPlayers& m) const {
    switch (watch) {
    case Watch::AwaitingHands:
        // A watcher who came too late to see the game before has its number from this table.
        return recordsKnown && m.gameNumber > rules.gameNumber;
    case Watch::GameOver:
        return m.gameNumber > rules.gameNumber;
    case Watch::ByMoves:
        return ProgressOf(m.gameNumber, m.players, m.cards) > ProgressOf(rules.gameNumber, table);
    case Watch::ByTables:
        break;
    }
    return false;
}

// The first held message that is no longer early is applied, or dropped when it does not fit.
void CChildView::ReleaseHeld() {
    std::vector<CDirectPlay::PlayerId> waiting;
    for (auto at = held.begin(); at != held.end(); ++at) {
        const bool ordered = KeepsOrder(at->message);
        if (ordered && std::ranges::find(waiting, at->sender) != waiting.end())
            continue;
        if (IsEarly(at->message, at->sender)) {
            if (ordered)
                waiting.push_back(at->sender);
            continue;
        }
        const HeldMessage next = std::move(*at);
        held.erase(at);
        CountHeld();
        if (IsTrusted(next.message, next.sender))
            ApplyChecked(next.message, next.sender);
        // What it starts may move cards: the next is looked at on the table it leaves.
        if (!held.empty())
            WhenTableFree([this] { ReleaseHeld(); });
        return;
    }
}

// A player's peer that holds a message is not idle, and the party waits for it; nobody
// waits for a watcher's.
void CChildView::CountHeld() {
    heldCount = TakesPart() ? held.size() : 0;
}

void CChildView::ForgetHeld() {
    held.clear();
    placeFinder.Reset();
    CountHeld();
}

// A player's messages go with him: what they follow may never come now.
void CChildView::DropHeld(CDirectPlay::PlayerId sender) {
    std::erase_if(held, [sender](const HeldMessage& h) { return h.sender == sender; });
    CountHeld();
}

// A message whose handling fails is dropped where it failed; the next one is handled as usual.
void CChildView::ApplyChecked(const GameMessage& message, CDirectPlay::PlayerId sender) {
    try {
        OnGameMessageApplied(message);
        Apply(message, sender);
    } catch (const std::exception&) {
        Failed(FailureBox(CodeOf(message)));
    }
    // The message may have made a watcher a player, or a player a watcher.
    CountHeld();
    SetCommandsEnabled(true);
}

// Who may send what, and what it may say, from this peer's own copy of the game.
bool CChildView::IsTrusted(const GameMessage& message, CDirectPlay::PlayerId sender) const {
    // Each peer learns at a moment of its own that a leave has broken the party off, and a
    // move sent before its sender learned of it may come after: on a player's table whose
    // party has ended it comes too late. Applied here and not there, it would leave the
    // tables apart (a roll's stake in a bank that every other table has emptied).
    if (partyEnded && TakesPart() && KeepsOrder(message))
        return false;
    const CDirectPlay::PlayerId mover = IdAt(rules.currentPlayer);
    return std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, MsgInitPlayers> ||
                          std::is_same_v<M, MsgInitNewPlayers> ||
                          std::is_same_v<M, MsgDataNewPlayers>) {
                return IsHostPlayer(sender);
            } else if constexpr (std::is_same_v<M, MsgReInitPlayers> ||
                                 std::is_same_v<M, MsgNewParty> || std::is_same_v<M, MsgNextGame>) {
                return IsPartyPlayer(sender);
            } else if constexpr (std::is_same_v<M, MsgDistrCards>) {
                return m.dealerId == sender && IsPartyPlayer(sender);
            } else if constexpr (std::is_same_v<M, MsgGoPlayer>) {
                return sender == lastMover;
            } else if constexpr (std::is_same_v<M, MsgGoCard>) {
                const CCard* card =
                    CGameRules::FindHandCard(table, rules.currentPlayer, m.suit, m.rank);
                return sender == mover && mover != 0 && card && rules.IsPlayable(*card);
            } else if constexpr (std::is_same_v<M, MsgRoll>) {
                return sender == mover && mover != 0 && rules.playableCards.empty();
            } else if constexpr (std::is_same_v<M, MsgPlayersChat>) {
                return m.senderId == sender; // nobody speaks for another
            } else {
                return true;
            }
        },
        message);
}

void CChildView::Apply(const GameMessage& message, CDirectPlay::PlayerId sender) {
    std::visit(
        [this, sender](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, MsgInitPlayers>) {
                OnInitPlayers(m);
            } else if constexpr (std::is_same_v<M, MsgInitNewPlayers>) {
                OnInitNewPlayers(m);
            } else if constexpr (std::is_same_v<M, MsgDataNewPlayers>) {
                OnDataNewPlayers(m, sender);
            } else if constexpr (std::is_same_v<M, MsgReInitPlayers>) {
                OnReInitPlayers();
            } else if constexpr (std::is_same_v<M, MsgNewParty>) {
                OnNewPartyMessage(m);
            } else if constexpr (std::is_same_v<M, MsgNextGame>) {
                OnNextGameMessage();
            } else if constexpr (std::is_same_v<M, MsgDistrCards>) {
                OnDistrCards(m);
            } else if constexpr (std::is_same_v<M, MsgGoPlayer>) {
                TurnDecision(m);
            } else if constexpr (std::is_same_v<M, MsgGoCard>) {
                lastGoCard = m;
                lastMover = IdAt(rules.currentPlayer);
                RunGuarded("CChildView::GoCardForNet(void)", GoCardForNet());
            } else if constexpr (std::is_same_v<M, MsgRoll>) {
                lastMover = IdAt(rules.currentPlayer);
                RunGuarded("RollForNet(void)", RollForNet());
            } else if constexpr (std::is_same_v<M, MsgStopProcess>) {
                StopProcesses();
            } else if constexpr (std::is_same_v<M, MsgPlayersChat>) {
                OnChatLine(m);
            }
        },
        message);
}

void CChildView::OnInitPlayers(const MsgInitPlayers& m) {
    // Seated for a party to come, nothing of the one before matters.
    ForgetHeld();
    if (directPlay.role != CDirectPlay::kHost) {
        if (!seats::SeatPlayers(table, m.players, directPlay.localPlayerId))
            return;
        ShowLabel(kWaitPartyText);
    }
    table.numberPlayers = std::min(directPlay.sessionPlayers.load(), CDecoration::kMaxPlayers);
    ShowSeats();
    if (initiator && std::exchange(awaitingPlayers, false))
        sendQueue.QueueMessage(msgNewParty);
}

void CChildView::OnInitNewPlayers(const MsgInitNewPlayers& m) {
    if (directPlay.role == CDirectPlay::kHost)
        return;
    if (!TakesPart()) {
        ShowLabel(kWaitEndText);
        return;
    }
    seats::CopyNewPlayers(table, m.players, directPlay.sessionPlayers);
    ShowSeats();
}

// The host builds the table when it sends it: a move sent meanwhile by another peer can reach
// this one first, and an older table would take it back.
void CChildView::OnDataNewPlayers(const MsgDataNewPlayers& m, CDirectPlay::PlayerId sender) {
    if (TakesPart() || directPlay.role == CDirectPlay::kHost)
        return;
    const bool older =
        ProgressOf(m.gameNumber, m.players, m.cards) < ProgressOf(rules.gameNumber, table);
    switch (watch) {
    case Watch::ByTables:
        if (!older && TakeSeats(m)) {
            seats::ApplyCards(table, m.cards, table.numberPlayers);
            // The host sends it while a party runs: the watcher watches it until its end.
            partyEnded = false;
        }
        placeFinder.OnTable(m);
        TakePlace();
        break;
    case Watch::AwaitingHands:
        if (m.gameNumber == rules.gameNumber || (!recordsKnown && m.gameNumber > rules.gameNumber))
            TakeHands(m, sender);
        break;
    case Watch::ByMoves:
        // Caught up, it has what the moves have brought; it mends nothing but the money.
        if (!older)
            TakeSeats(m);
        break;
    case Watch::GameOver:
        break;
    }
}

// The players, their money and the bank of the host's table.
bool CChildView::TakeSeats(const MsgDataNewPlayers& m) {
    const auto before = SeatIds();
    if (!seats::SeatPlayers(table, m.players, directPlay.localPlayerId))
        return false;
    rules.gameNumber = m.gameNumber;
    table.bank.SetMoney(m.bank);
    table.numberPlayers = std::min(directPlay.sessionPlayers.load(), CDecoration::kMaxPlayers);
    FollowSeats(before);
    ShowSeats();
    return true;
}

// A watcher deals nothing: each card goes to the hand of the player the host's table names as
// its owner, laid or not, and the moves lay them again here. When the table has moves in it
// already, it waits for them.
void CChildView::TakeHands(const MsgDataNewPlayers& m, CDirectPlay::PlayerId sender) {
    if (!recordsKnown && !TakeSeats(m))
        return;
    std::array<CardRecord, kCards> dealt = m.cards;
    for (CardRecord& card : dealt)
        card.state = static_cast<std::uint8_t>(card.ownerId != 0 ? CCard::kInHand : CCard::kInPack);
    table.pack.CardsToPack();
    seats::ApplyCards(table, dealt, table.numberPlayers);
    watch = Watch::ByMoves;
    ShowSeats();
    if (IsAhead(m)) {
        held.push_back({m, sender});
        CountHeld();
    }
}

// From here every move is laid, rolled and named here as on the players' peers.
void CChildView::TakePlace() {
    std::optional<CWatchSync::Place> place = placeFinder.Take();
    if (!place || !TakeSeats(place->table))
        return;
    seats::ApplyCards(table, place->table.cards, table.numberPlayers);
    ShowSeats();
    rules.playableCards.clear();
    if (const std::optional<int> seat = seats::FindSeat(table, place->lastMover))
        rules.currentPlayer = *seat;
    lastMover = place->lastMover;
    partyEnded = false;
    watch = Watch::ByMoves;
    for (CWatchSync::Entry& entry : place->newer)
        held.push_back({std::move(entry.message), entry.sender});
    CountHeld();
    if (!held.empty())
        WhenTableFree([this] { ReleaseHeld(); });
}

std::array<CDirectPlay::PlayerId, CDecoration::kMaxPlayers + 1> CChildView::SeatIds() const {
    std::array<CDirectPlay::PlayerId, CDecoration::kMaxPlayers + 1> ids{};
    for (int seat = 1; seat <= CDecoration::kMaxPlayers; ++seat)
        ids[static_cast<std::size_t>(seat)] = table.Player(seat).data.playerId;
    return ids;
}

void CChildView::FollowSeats(
    const std::array<CDirectPlay::PlayerId, CDecoration::kMaxPlayers + 1>& before) {
    const auto now = [&](int seat) {
        if (seat < 1 || seat > CDecoration::kMaxPlayers)
            return seat;
        const CDirectPlay::PlayerId id = before[static_cast<std::size_t>(seat)];
        for (int at = 1; at <= CDecoration::kMaxPlayers; ++at)
            if (id != 0 && table.Player(at).data.playerId == id)
                return at;
        return 0;
    };
    for (int k = 0; k < table.pack.GetNumberCardsInPack(); ++k)
        if (CCard* card = table.pack.GetCard(k); card->owner != 0)
            card->owner = now(card->owner);
    rules.currentPlayer = now(rules.currentPlayer);
}

int CChildView::PartySeatFrom(int seat) const {
    for (int step = 0; step < table.numberPlayers; ++step) {
        if (seat >= 1 && seat <= table.numberPlayers && table.Player(seat).data.flag == 1)
            return seat;
        seat = seat % std::max(table.numberPlayers, 1) + 1;
    }
    return seat;
}

void CChildView::OnReInitPlayers() {
    if (directPlay.role != CDirectPlay::kHost)
        return;
    table.numberPlayers = std::min(directPlay.sessionPlayers.load(), CDecoration::kMaxPlayers);
    for (int seat = 1; seat <= table.numberPlayers; ++seat)
        table.Player(seat).data.flag = 1;
    sendQueue.QueueMessage(msgInitPlayers);
}

void CChildView::OnNewPartyMessage(const MsgNewParty& m) {
    table.amountMoney = m.amountMoney;
    ForgetHeld();
    // A watcher sees the party start: its money and scores are the capital and none.
    watch = Watch::GameOver;
    recordsKnown = true;
    partyEnded = false;
    // A click of the party before whose card never came back would keep this one from
    // taking any.
    clickEnabled = true;
    table.EndMessageWnd();
    table.pack.CardsToPack();
    ResetParty();
    RunGuarded(kStartGameBox, StartGame());
}

void CChildView::OnNextGameMessage() {
    if (!TakesPart()) {
        placeFinder.Reset();
        table.pack.CardsToPack();
        ShowLabel(kCardsInitText);
    }
    RunGuarded(kStartGameBox, StartGame());
}

// The turn is named after the deal: until then the dealer, who is the mover meanwhile, may
// lay nothing from the list of the game before.
void CChildView::OnDistrCards(const MsgDistrCards& m) {
    lastMover = m.dealerId;
    rules.playableCards.clear();
    if (!TakesPart()) {
        // A watcher deals nothing, but the turn goes on from the dealer here too.
        if (const std::optional<int> dealer = seats::FindSeat(table, m.dealerId))
            rules.currentPlayer = *dealer;
        return;
    }
    RunGuarded(FailureBox(msgDistrCards), Deal(m));
}

// A line from a player who sits at no seat here is dropped.
void CChildView::OnChatLine(const MsgPlayersChat& m) {
    for (int seat = 2; seat <= CDecoration::kMaxPlayers; ++seat)
        if (table.Player(seat).data.playerId == m.senderId) {
            chatLines[m.senderId] = m.text;
            chat.SetLine(seat - 1, m.text);
            return;
        }
}
