// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzedGame.h"

#include "tarvel/dialogs/MessageBox.h"
#include "tests/marlink/PinnedGame.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace marlinkfuzz {

using namespace gamemsg;

namespace {

// Ends the run at the broken rule: the text goes to stderr and the trap kills the process, so the
// fuzzer records the current input as a crash.
void Require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n", what);
    __builtin_trap();
}

// Reduced modulo kSenders, every byte value picks a player: 7 % 5 = 2 gives the watcher. The array
// must keep the order of the Sender enum, whose kNobody has the id 0.
std::uint32_t IdOf(std::uint8_t sender) {
    constexpr std::array<std::uint32_t, kSenders> ids{kHostId, kSelfId, kWatcherId, kStrangerId, 0};
    return ids[sender % kSenders];
}

} // namespace

// Makes the view and joins the sessions once; Reset then brings the same view back to the pinned
// point without connecting again.
FuzzedGame::FuzzedGame() {
    // Settings of a folder of the target's own, never the user's.
    char folder[] = "/tmp/marlink-fuzz-XXXXXX";
    // mkdtemp writes the real name over the X's in the array, so folder is the new path here. If
    // it fails, the environment stays as it was.
    if (mkdtemp(folder))
        setenv("XDG_CONFIG_HOME", folder, 1); // NOLINT(concurrency-mt-unsafe): no thread yet
    // Every message box is answered at once with its first choice, as nobody is there to close
    // one.
    CMessageBox::SetAnswerHook(
        [](const CMessageBox::Request&, platform::Wnd*) { return CMessageBox::kFirst; });
    frame.CreateWnd(nullptr, {0, 0, 800, 600});
    Require(view.Create(&frame, {0, 0, 800, 600}), "the view is made");
    Connect();
}

// The pending messages are run after the shutdown while the view still exists, and the answer hook
// goes last, so that a box raised by them still gets its answer.
FuzzedGame::~FuzzedGame() {
    view.Shutdown();
    loop.ProcessPending();
    CMessageBox::SetAnswerHook({});
}

// Each session joins only when the one before it has its role, since the ids follow the order of
// joining: host 1, view 2, watcher 3.
void FuzzedGame::Connect() {
    using marlinktest::Eventually;
    const int port = marlinktest::FreePort();
    host.Manual(true, port);
    Require(Eventually(loop, [&] { return host.play->role == CDirectPlay::kHost; }), "hosting");
    CConnectDlg::SetRunner(marlinktest::ManualAnswer(false, port));
    view.OnCommand(CChildView::ID_CONNECT);
    CConnectDlg::SetRunner({});
    Require(Eventually(loop, [&] { return view.directPlay.role == CDirectPlay::kClient; }),
            "the view joins");
    watcher = std::make_unique<marlinktest::SessionNode>("Watcher");
    watcher->Manual(false, port);
    Require(Eventually(loop,
                       [&] {
                           return watcher->play->role == CDirectPlay::kClient &&
                                  view.directPlay.GetPlayerInfo(kWatcherId).has_value();
                       }),
            "the watcher joins");
    // None may come late into a game that every input starts alike.
    Require(Eventually(loop,
                       [&] {
                           return host.play->sessionPlayers == 3 &&
                                  view.directPlay.sessionPlayers == 3 &&
                                  watcher->play->sessionPlayers == 3;
                       }),
            "every session knows every player");
    Require(host.play->localPlayerId == kHostId && view.directPlay.localPlayerId == kSelfId &&
                watcher->play->localPlayerId == kWatcherId,
            "the ids are given in the order the players came");
    loop.ProcessPending();
}

// Plays the opening through the same path as fuzzed messages, up to the view's turn on the host's
// nine of suit 4, then compares the whole state with that of the first call.
void FuzzedGame::Reset() {
    // The party was started by the two before the watcher came.
    view.directPlay.sessionPlayers = 2;
    // Digest prints every seat, so anything an earlier input left in a seat the two players do not
    // use would break the comparison below.
    for (int seat = 1; seat <= CDecoration::kMaxPlayers; ++seat)
        view.table.Player(seat).CopyDataPlayer(CDataPlayer());
    Players players{};
    players[0] = marlinktest::PartyRecord(kHostId, "Host");
    players[1] = marlinktest::PartyRecord(kSelfId, "Self");
    Deliver(kHostId, MsgInitPlayers{{players}});
    Deliver(kHostId, MsgNewParty{100});
    Deliver(kHostId, marlinktest::FaceOrderDeal(kHostId));
    Deliver(kHostId, MsgGoPlayer{kHostId});
    Deliver(kHostId, MsgGoCard{kHostId, 4, 4});
    Deliver(kHostId, MsgGoPlayer{kSelfId});
    view.directPlay.sessionPlayers = 3;
    // What the view sent its peers meanwhile is of no interest, and would pile up.
    host.view.messages.clear();
    watcher->view.messages.clear();
    const std::string digest = Digest();
    // The first call sets the reference. Later differences are printed before Require, which shows
    // only its fixed text.
    if (pinned.empty())
        pinned = digest;
    if (digest != pinned)
        std::fprintf(stderr, "pinned: %s\nnow:    %s\n", pinned.c_str(), digest.c_str());
    Require(digest == pinned, "every input starts from the same point of the game");
    money = Money();
}

// Receive lets the view drop a message; here a dropped one ends the run, as the opening would be
// incomplete.
void FuzzedGame::Deliver(std::uint32_t sender, const GameMessage& message) {
    Post(sender, Build(message));
    Require(view.lastApplied == CodeOf(message), "the pinned game's message is applied");
}

void FuzzedGame::Receive(std::uint8_t sender, std::span<const std::uint8_t> bytes) {
    // The session hands over no empty message.
    if (bytes.empty())
        return;
    // Cleared so that a dropped message is not judged by the code of the one applied before it:
    // after a player list it would escape the money check.
    view.lastApplied = 0;
    Post(IdOf(sender), bytes);
    CheckCards();
    const long long now = Money();
    // For example, a seat at the lowest int plus 5 that pays 10 for a roll loses only 5 while the
    // bank gains 10, so the sum grows by 5.
    if (AtALimit()) {
        // The rules stop money at the limits of an int; what is cut off there is gone.
        money = now;
        return;
    }
    switch (view.lastApplied) {
    case msgInitPlayers:
    case msgInitNewPlayers:
    case msgDataNewPlayers:
        // The host's player list brings the players' money.
        break;
    case msgNewParty:
        // Two seats at a capital of 100 must sum to 200, however much of it is already staked. The
        // cast comes before the product, so that it cannot overflow an int.
        Require(now == static_cast<long long>(view.table.numberPlayers) * view.table.amountMoney,
                "a new party starts every seat at the capital, with the stakes in the bank");
        break;
    default:
        Require(now == money, "money only moves between the players and the bank");
    }
    money = now;
}

// Hands the view a message as if the session had received it, so any sender id can be used, even
// one never given. The bytes must not be empty, as the first is read as the signed message code:
// 0xFF gives -1.
void FuzzedGame::Post(std::uint32_t sender, std::span<const std::uint8_t> bytes) {
    auto received = std::make_unique<CDirectPlay::Received>(
        CDirectPlay::Received{sender, {bytes.begin(), bytes.end()}});
    const auto type = static_cast<std::int8_t>(bytes.front());
    // The view owns the message only if the post succeeds; otherwise the unique_ptr still frees
    // it.
    if (view.PostMessage(CDirectPlay::WM_NET_MESSAGE, static_cast<platform::WPARAM>(type),
                         reinterpret_cast<platform::LPARAM>(received.get())))
        static_cast<void>(received.release()); // the view's now
    Settle();
}

void FuzzedGame::Settle() {
    for (;;) {
        while (loop.ProcessOne()) {
        }
        // An idle view may still have a message that arrived after the queue was drained. If one
        // is found it is run and the loop starts over, since it may have made the view busy again.
        if (view.IsIdle() && !loop.ProcessOne())
            return;
        std::this_thread::yield();
    }
}

void FuzzedGame::CheckCards() const {
    Require(view.table.pack.GetNumberCardsInPack() == kCards, "the pack holds 36 cards");
    std::array<bool, kCards> seen{};
    for (int k = 0; k < kCards; ++k) {
        const CCard* c = view.table.pack.GetCard(k);
        Require(c && c->suit >= 1 && c->suit <= 4 && c->rank >= 1 && c->rank <= 9,
                "every card is of a suit and a rank");
        Require(c->state == CCard::kInPack || c->state == CCard::kOnTable ||
                    c->state == CCard::kInHand,
                "every card is in the pack, on the table or in a hand");
        Require(c->owner >= 0 && c->owner <= CDecoration::kMaxPlayers, "every owner is a seat");
        // Suit 2, rank 3 gives 1 * 9 + 3 - 1 = 11. The range checks above keep the index within 0
        // to 35, and 36 cards without a repeat mean that none is missing.
        bool& once = seen[static_cast<std::size_t>((c->suit - 1) * 9 + c->rank - 1)];
        Require(!once, "no card is there twice");
        once = true;
    }
    // Money and AtALimit loop over this many seats, so Receive calls CheckCards before them.
    Require(view.table.numberPlayers >= 1 && view.table.numberPlayers <= CDecoration::kMaxPlayers,
            "the players fit the table");
    Require(view.rules.currentPlayer >= 0 && view.rules.currentPlayer <= CDecoration::kMaxPlayers,
            "the mover is a seat");
}

// Summed as long long, since several amounts near the limits of an int would overflow one.
long long FuzzedGame::Money() const {
    long long sum = view.table.bank.GetMoney();
    for (int seat = 1; seat <= view.table.numberPlayers; ++seat)
        sum += view.table.Player(seat).GetMoney();
    return sum;
}

bool FuzzedGame::AtALimit() const {
    const auto limit = [](int amount) {
        return amount == std::numeric_limits<int>::min() ||
               amount == std::numeric_limits<int>::max();
    };
    bool any = limit(view.table.bank.GetMoney());
    for (int seat = 1; seat <= view.table.numberPlayers; ++seat)
        any = any || limit(view.table.Player(seat).GetMoney());
    return any;
}

// Cards are written in pack order, so the same cards in another order give another digest. The
// nine of suit 4 starts with 44, then its state and owner.
std::string FuzzedGame::Digest() const {
    std::ostringstream out;
    out << view.rules.gameNumber << ' ' << view.rules.currentPlayer << ' '
        << view.table.numberPlayers << ' ' << view.table.bank.GetMoney() << ' '
        << view.rules.playableCards.size() << ' ' << view.partyEnded << view.dealDone
        << view.initiator << view.nextGameEnabled << view.clickEnabled << view.stopRequested;
    for (int seat = 1; seat <= CDecoration::kMaxPlayers; ++seat) {
        const CDataPlayer& d = view.table.Player(seat).data;
        out << " [" << d.playerId << ' ' << d.money << ' ' << d.numberVictory << ' ' << d.numberRoll
            << ' ' << int{d.flag} << ']';
    }
    for (int k = 0; k < view.table.pack.GetNumberCardsInPack(); ++k) {
        const CCard& c = *view.table.pack.GetCard(k);
        out << ' ' << c.suit << c.rank << ':' << c.state << ':' << c.owner;
    }
    return out.str();
}

} // namespace marlinkfuzz
