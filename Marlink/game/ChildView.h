// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/game/SendQueue.h"
#include "Marlink/game/WatchSync.h"
#include "Marlink/net/DirectPlay.h"
#include "Marlink/net/GameMessage.h"
#include "Marlink/ui/ChatTablo.h"
#include "Marlink/ui/SearchPlayers.h"
#include "game/TableView.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>

// The game view of Marlink and its controller: two to four people, each at his own machine,
// play one party. Nothing changes the game but a game message: every peer, the sender too,
// applies each one when it arrives, in the order the session delivers them, so all tables
// stay alike. Every peer sits itself at seat 1 and the others in the host's cyclic order.
//
// A peer sends its queued messages only once every other peer has said it is idle (the send
// queue's ready handshake), so the steps that a message starts never overlap the next one.
// Messages are checked against the game before they are applied: a message that no honest
// peer would send (a wrong sender, a card not in the mover's hand, not his turn) is dropped.
class CChildView : public CTableView, private CSendQueue::Owner {
public:
    // Commands.
    static constexpr unsigned ID_PLAYERS = 32775;
    static constexpr unsigned ID_NEW_PARTY = 32778;
    static constexpr unsigned ID_NEXT_GAME = 32779;
    static constexpr unsigned ID_SETTINGS = 32781;
    static constexpr unsigned ID_CONNECT = 32785;
    static constexpr unsigned ID_HELP = 32787;
    static constexpr unsigned ID_STATISTICS = 31000;

    // The next-game command tries again on this timer until every animation has stopped.
    static constexpr std::uintptr_t kNextGameTimer = 105;
    // A game message or a step failed and was abandoned; wParam: the text of its box, a
    // literal.
    static constexpr platform::UINT WM_NET_FAILED = platform::WM_APP + 2;

    static constexpr const char* kRegistryKey = "Software\\Velkor.0\\Net";
    // Shown by both the commands and the messages' handlers.
    static constexpr const char* kWaitPartyText = "Ждите начала партии!";
    // The winner's party-end pause, longer than Velkor's.
    static constexpr std::chrono::milliseconds kPartyOverPause{1000};

    CChildView();
    ~CChildView() override;

    // Makes the view a child of the frame and sets up the table, the statistics window, the
    // search window and the settings; false when the window cannot be made.
    bool Create(platform::Wnd* frame, const platform::Rect& rect);
    // The view is going away: its settings are saved.
    void OnDestroy();
    void SaveSettings();
    // Also ends the answers to the ready questions, which ask this view whether it is idle.
    void Shutdown();

    // Runs a command; false for an id that is not the view's.
    bool OnCommand(unsigned id);
    bool IsCommandEnabled(unsigned id) const;

    // Also no search progress runs.
    bool IsIdle() const override;
    // Also stops the search and its progress.
    void StopProcesses() override;
    void Release() override;

    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    void OnSize(int cx, int cy) override;
    void OnKeyDown(unsigned virtualKey) override;
    void OnContextMenu(platform::Point screen) override;

    // Game messages held until what they follow has come (see Deliver).
    std::size_t Held() const { return held.size(); }
    // This peer plays the running party (seat 1's flag); else it only watches.
    bool TakesPart() const { return table.Player(1).data.flag == 1; }

    // Before the session, whose search thread shows and hides it until the session goes.
    CSearchPlayers searchWindow;
    CDirectPlay directPlay;
    CCard* clickedCard = nullptr;
    gamemsg::MsgGoCard lastGoCard;
    bool dealDone = true;
    // This peer started the party or the game: it deals and opens play.
    bool initiator = false;
    int nextGameEnabled = 0;
    bool partyEnded = true;
    bool clickEnabled = true;
    // False from a ready question or answer of this peer until the next game message.
    bool commandsEnabled = true;
    // Declared after the session it sends through, so that it goes first.
    CSendQueue sendQueue{*this, directPlay, table, *this};
    // The chat board: the other players' lines and this one's input.
    CChatTablo chat;

protected:
    // A game message that passed its checks, just before it is applied; virtual so that a
    // test can follow the game message by message.
    virtual void OnGameMessageApplied(const gamemsg::GameMessage& /*message*/) {}
    // A step as it begins, named by its box; virtual so that a test can make one fail.
    virtual void OnStepBegun(const char* /*box*/) {}

private:
    platform::LRESULT HandleMessage(platform::UINT msg, platform::WPARAM wParam,
                                    platform::LPARAM lParam);
    // The send queue's view of this peer.
    FlushState StateAtFlush() const override;
    void OnHandshakeSent() override { SetCommandsEnabled(false); }
    // The other players of the party: a peer outside it holds nobody.
    std::vector<std::uint32_t> AwaitedPeers() const override;
    void RunOnFreeTable(std::function<void()> work) override { WhenTableFree(std::move(work)); }

    // The session's players.
    void OnPlayerCreated(const CDataPlayer& record);
    void OnPlayerDestroyed(CDirectPlay::PlayerId id);
    void OnPlayerChanged(CDirectPlay::PlayerId id);
    // What a player's leaving changes, with the number of players before he left.
    void RemovePlayer(CDirectPlay::PlayerId id, int playersBefore);
    void SitAlone(std::uint8_t ownFlag);
    void CompactSeats();
    void AfterPlayerLeft(const std::string& name, bool partyPlayer);
    void EndParty();

    // Game messages: the checks, then the reactions.
    void OnGameMessage(const CDirectPlay::Received& received);
    // Applied when it fits the table, dropped when it does not, held while it may be early.
    void Deliver(const gamemsg::GameMessage& message, CDirectPlay::PlayerId sender);
    bool IsEarly(const gamemsg::GameMessage& message, CDirectPlay::PlayerId sender) const;
    bool IsEarlyToWatch(const gamemsg::GameMessage& message, CDirectPlay::PlayerId sender) const;
    bool IsAhead(const gamemsg::MsgDataNewPlayers& m) const;
    void ReleaseHeld();
    void ApplyChecked(const gamemsg::GameMessage& message, CDirectPlay::PlayerId sender);
    void DropHeld(CDirectPlay::PlayerId sender);
    void CountHeld();
    void ForgetHeld();
    bool IsTrusted(const gamemsg::GameMessage& message, CDirectPlay::PlayerId sender) const;
    bool IsHostPlayer(CDirectPlay::PlayerId id) const;
    bool IsPartyPlayer(CDirectPlay::PlayerId id) const;
    CDirectPlay::PlayerId IdAt(int seat) const;
    void Apply(const gamemsg::GameMessage& message, CDirectPlay::PlayerId sender);
    void OnInitPlayers(const gamemsg::MsgInitPlayers& m);
    void OnInitNewPlayers(const gamemsg::MsgInitNewPlayers& m);
    void OnDataNewPlayers(const gamemsg::MsgDataNewPlayers& m, CDirectPlay::PlayerId sender);
    // False, changing nothing, for a list without this peer.
    bool TakeSeats(const gamemsg::MsgDataNewPlayers& m);
    void TakeHands(const gamemsg::MsgDataNewPlayers& m, CDirectPlay::PlayerId sender);
    // A watcher who came during the game sits at the table the host's tables and the moves
    // that came show him his place in, once they do.
    void TakePlace();
    // The seats' player ids now; after the seats change, the cards and the mover follow their
    // players to where they sit.
    std::array<CDirectPlay::PlayerId, CDecoration::kMaxPlayers + 1> SeatIds() const;
    void FollowSeats(const std::array<CDirectPlay::PlayerId, CDecoration::kMaxPlayers + 1>& before);
    // The first seat of the party from seat on, round the table.
    int PartySeatFrom(int seat) const;
    void OnReInitPlayers();
    void OnNewPartyMessage(const gamemsg::MsgNewParty& m);
    void OnNextGameMessage();
    void OnDistrCards(const gamemsg::MsgDistrCards& m);
    void TurnDecision(const gamemsg::MsgGoPlayer& m);

    void OnCardClicked(CCard* card);
    void OnTimerMessage(std::uintptr_t id);
    void OnNewParty();
    void OnNextGame();
    void OnStatistics();
    void OnPlayers();
    void OnSettings();
    void ShowLabel(const std::string& text);
    void ShowSeats();
    // What the toolbar offers follows these at once.
    void SetCommandsEnabled(bool enabled);
    void SetNextGameEnabled(int enabled);

    void LoadSettings();

    // The chat: a line from another peer into its sender's row, the board's size and place and
    // the names of its rows.
    void OnChatLine(const gamemsg::MsgPlayersChat& m);
    void LayOutChat(int cx, int cy);

    // The steps and what they share.
    // Runs step as a step; an error in it abandons it and shows box, and the game goes on.
    void RunGuarded(const char* box, CStep step);
    CStep Guarded(const char* box, CStep step);
    // Tells the user, once the view's thread is free, of what failed.
    void Failed(const char* box);
    // The program's title with the number of the game.
    std::string GameTitle() const;
    void ResetParty();
    CStep StartGame();
    CStep Deal(gamemsg::MsgDistrCards m);
    CStep GoCardForNet();
    CStep RollForNet();
    CStep EndGame();
    CStep ShakeHand(int seat);
    // Where the party-end test starts, so that every peer takes it as the host does.
    int HostSeat() const;
    void UpdateStatistics();

    // The new-party command waits for the players it asked the host to seat again; only then
    // does the list that comes back start the party, so that a list sent for a join does not
    // start it a second time.
    bool awaitingPlayers = false;
    // The player who may name the next mover: the dealer, or who has just moved or rolled.
    CDirectPlay::PlayerId lastMover = 0;
    // Every link keeps its order, but the links none between them: a peer may move on a
    // message of a third that is still on its way here. Such a move waits here, in the order
    // messages came, until what it follows has been applied; while one waits a player's peer
    // is not idle, so it answers no ready question and nobody sends on until it has caught
    // up. Nobody waits for a watcher, who holds what he must without being busy.
    struct HeldMessage {
        gamemsg::GameMessage message;
        CDirectPlay::PlayerId sender = 0;
    };
    std::deque<HeldMessage> held;
    // How a peer outside the party follows it. Until he knows the turn and who moved last, he
    // takes the host's table whole, and keeps the moves that come to find them (placeFinder);
    // once he has, he takes every move as it comes from there. From a game's start on he takes
    // the hands from the owners of the cards in its first table, and then every move as it
    // comes, held while it is early as on a player's peer; a table of the host's that runs
    // ahead of those moves waits for them, an older one is dropped. Between the game's end
    // and the next one's hands, every move waits.
    enum class Watch { ByTables, AwaitingHands, ByMoves, GameOver };
    Watch watch = Watch::ByTables;
    CWatchSync placeFinder;
    // The watcher's money and scores were the party's when the game started: he followed the
    // game before it, or the party started while he watched.
    bool recordsKnown = false;
    // The messages held that keep this peer from being idle.
    std::size_t heldCount = 0;
    // The last line of each other player, by his id: a row shows the line of whoever sits at
    // it now, since the seats move when a player leaves.
    std::map<CDirectPlay::PlayerId, std::string> chatLines;
    bool destroyed = false;
};
