// SPDX-License-Identifier: GPL-3.0-or-later
#include "Peer.h"

#include "platform/core/Cp1251.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <sstream>

namespace marlinktest {

using namespace std::chrono_literals;

namespace {

// Plays one seat of a networked card party in a child process, and steers a group of such children
// from the test's process. Session::Start gives each child a Peer, connects it (the first as host,
// the rest as clients) and runs the test's body on it. Peer::Until drives everything a peer does:
// it pumps the message loop, counts ended parties and plays. Peer::Barrier stops a peer until the
// session lets it on, so the barriers in the bodies and the test's Step calls must pair up.
// Reports come back as tagged text lines, which the free functions pick apart and compare.
constexpr std::size_t kNoPaceTraffic = 20;

// The shuffles of a process: one second after the other from a fixed first, so a test's
// parties replay.
std::time_t partySecond = 0;

// The settings the views read are a folder of the test's own, not the user's.
class OwnSettings : public ::testing::Environment {
public:
    void SetUp() override {
        // A writable array, because mkdtemp puts the folder's name over the six X's in place.
        char folder[] = "/tmp/marlink-party-XXXXXX";
        if (mkdtemp(folder))
            setenv("XDG_CONFIG_HOME", folder, 1);
    }
};
// Registered during static initialisation, so the folder is set before the first test runs.
// GoogleTest owns the object and deletes it.
const auto* const ownSettings = ::testing::AddGlobalTestEnvironment(new OwnSettings);

} // namespace

Peer::Peer(nettest::NamespaceChild& child, const std::string& name) : child(child) {
    // Set before the view is created, so a shuffle at creation would draw from it too. The first
    // reading gives 1700002000, the second 1700002001, whatever the real time.
    partySecond = 1700002000;
    CPack::secondsClock = [] { return partySecond++; };
    frame.CreateWnd(nullptr, {0, 0, 800, 600});
    view.Create(&frame, {0, 0, 800, 600});
    view.table.Player(1).SetName(name);
    view.directPlay.SetPlayerData(view.table.Player(1).data);
    // At no pace a party sends far more a second than any person's game.
    view.directPlay.peerSettings.readMessagesPerPeriod *= kNoPaceTraffic;
    view.directPlay.peerSettings.readBytesPerPeriod *= kNoPaceTraffic;
}

Peer::~Peer() {
    // Messages left over from the shutdown are delivered while the view and frame still exist.
    view.Shutdown();
    loop.ProcessPending();
}

bool Peer::Connect(bool create, int port, const std::string& address) {
    ConnectByHand(view, create, port, address);
    const int role = create ? CDirectPlay::kHost : CDirectPlay::kClient;
    return Until([&] { return view.directPlay.role == role; }, 30s, false);
}

void Peer::Disconnect() {
    // The runner answers the dialog in the user's place. It is taken off right after the command,
    // so the dialog has to run inside OnCommand. This does not wait for the leave to finish;
    // LeavesAndCloses does.
    CConnectDlg::SetRunner([](CConnectDlg&) { return platform::IDOK; });
    view.OnCommand(CChildView::ID_CONNECT);
    CConnectDlg::SetRunner({});
}

bool Peer::Until(const std::function<bool()>& done, std::chrono::milliseconds timeout, bool play) {
    return Eventually(
        loop,
        [&] {
            // An ended party counts only if it was seen running. A view that starts with
            // partyEnded true adds nothing; once it turns false and then true again the count goes
            // from 0 to 1, and later polls leave it there.
            if (!view.partyEnded)
                inParty = true;
            if (inParty && view.partyEnded)
                inParty = false, ++partiesEnded;
            // Tested after the count, so a party's end is seen in the same poll, and before the
            // play, so no further move is made once the condition holds.
            if (done())
                return true;
            if (play && Quiet() && view.nextGameEnabled == 1)
                view.OnCommand(CChildView::ID_NEXT_GAME);
            // Quiet is asked again because the command just above may have set a step going.
            if (play && Quiet())
                PlayACard();
            return false;
        },
        timeout);
}

bool Peer::Quiet() const {
    // Both are needed: a view with no step running may still have messages waiting to be sent.
    return view.IsIdle() && view.sendQueue.Queued().empty();
}

// The two numbers differ when somebody waits: a session of 4 with 3 at the table has one player
// outside the party.
bool Peer::Seated(int session, int atTable) const {
    if (!Quiet() || view.directPlay.sessionPlayers != session ||
        view.table.numberPlayers != atTable)
        return false;
    // The session counts a player before the view has seated him.
    for (int seat = 1; seat <= atTable; ++seat)
        if (view.table.Player(seat).data.playerId == 0)
            return false;
    return true;
}

bool Peer::StartParty() {
    if (!Until([&] { return Quiet() && view.IsCommandEnabled(CChildView::ID_NEW_PARTY); }, 30s))
        return false;
    view.OnCommand(CChildView::ID_NEW_PARTY);
    return Until([&] { return !view.partyEnded; }, 30s);
}

bool Peer::PlayParty() {
    const int before = partiesEnded;
    // Waits for a party to end after this call; one already counted does not satisfy it. Quiet
    // then lets the last messages out before the peer goes on.
    return Until([&] { return partiesEnded > before && Quiet(); }, 90s);
}

std::string Peer::StartAndPlay(bool starts, const std::string& party) {
    // Only the peer that starts gives the command; the others begin to play when the party reaches
    // their view. An empty string means success, as for every body given to Session::Start.
    if (starts && !StartParty())
        return "no " + party;
    if (!PlayParty())
        return "the " + party + " did not end: " + State();
    return {};
}

bool Peer::Barrier() {
    child.SignalReady();
    // The wait asks more than once; the word is read once.
    bool go = false;
    // Asks with no wait of its own, so the loop keeps running and the peer still applies what
    // others send. Play is off: a peer at a barrier lays no card.
    return Until([&] { return go || (go = child.WaitForGo(0ms)); }, 120s, false);
}

bool Peer::CanClose() {
    return Until([&] { return Quiet() && view.dealDone; }, 15s, false);
}

// Clicks the first card the user may lay, while it is his turn and nothing moves.
void Peer::PlayACard() {
    // Seat 1 is the peer's own in its view. clickEnabled stays false while an earlier click is
    // under way, which keeps the next poll from clicking a second time.
    if (!view.TakesPart() || view.rules.currentPlayer != 1 || view.rules.playableCards.empty() ||
        !view.clickEnabled)
        return;
    // Taking the first entry each time, with the fixed shuffles, keeps the play repeatable.
    const PlayableCard& entry = view.rules.playableCards.front();
    if (CCard* card = CGameRules::FindHandCard(view.table, 1, entry.suit, entry.rank))
        view.PostMessage(platform::WM_CARD_CLICKED, reinterpret_cast<platform::WPARAM>(card));
}

std::string Peer::Seats() const {
    std::string seats;
    for (int seat = 1; seat <= CDecoration::kMaxPlayers; ++seat) {
        const CPlayer& p = view.table.Player(seat);
        if (p.data.playerId == 0)
            continue;
        // Gives "10:A:1, 20:B:1" for two seated players: id, name, flag. Empty seats are left out.
        seats += (seats.empty() ? "" : ", ") + std::to_string(p.data.playerId) + ":" + p.GetName() +
                 ":" + std::to_string(p.data.flag);
    }
    return seats;
}

bool Peer::HasShown(const std::string& text) const {
    // The whole text must match, with real line breaks, not the \n that Report writes.
    const std::vector<std::string> all = ShownMessages::Of(&view);
    return std::find(all.begin(), all.end(), text) != all.end();
}

bool Peer::Gathered() const {
    for (int k = 0; k < view.table.pack.GetNumberCardsInPack(); ++k)
        if (view.table.pack.GetCard(k)->state != CCard::kInPack)
            return false;
    return true;
}

std::string Peer::Label() const {
    return view.table.messageLine.GetText();
}

// A stream, not a chain of +: GCC 12's optimiser warns falsely on long string sums.
std::string Peer::State() const {
    std::ostringstream out;
    out << "idle " << view.IsIdle() << " (steps " << view.busySteps << ", held " << view.Held()
        << "), queued [";
    for (int code : view.sendQueue.Queued())
        out << " " << code;
    out << " ], session " << view.directPlay.sessionPlayers << ", role " << view.directPlay.role
        << ", mover " << view.rules.currentPlayer << ", playable "
        << view.rules.playableCards.size() << ", click " << view.clickEnabled << ", party ended "
        << view.partyEnded << ", deal done " << view.dealDone << ", next game "
        << view.nextGameEnabled << ", commands " << view.commandsEnabled << ", label \"" << Label()
        << "\", seats " << Seats();
    return out.str();
}

std::string Peer::Report() const {
    std::string all;
    for (const std::string& n : notes)
        all += "note: " + n + "\n";
    // Digests go out untagged; LinesOf finds them by the absence of a tag.
    for (const std::string& d : view.digests)
        all += d + "\n";
    // A text of two lines stays on one, with its break written as \n.
    for (std::string m : ShownMessages::Of(&view)) {
        for (std::size_t at = m.find('\n'); at != std::string::npos; at = m.find('\n', at))
            m.replace(at, 1, "\\n");
        all += "shown: " + m + "\n";
    }
    return all;
}

std::vector<std::string> LinesOf(const std::string& report, const std::string& prefix) {
    std::istringstream in(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        const bool tagged = line.rfind("note: ", 0) == 0 || line.rfind("shown: ", 0) == 0 ||
                            line.rfind("FAILED: ", 0) == 0;
        // An empty prefix selects the digests, any other the lines that begin with it, cut off:
        // "note: x" gives "x" for "note: ".
        if (prefix.empty() ? !tagged : line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

std::string Mismatch(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
        const std::string x = k < a.size() ? a[k] : "(none)";
        const std::string y = k < b.size() ? b[k] : "(none)";
        if (x != y)
            return "line " + std::to_string(k) + " of " + std::to_string(a.size()) + "/" +
                   std::to_string(b.size()) + ":\n" + x + "\n" + y;
    }
    return {};
}

bool PartyUnderWay(const Peer& peer) {
    return !peer.view.partyEnded && peer.view.digests.size() >= 12;
}

std::string UnderWay(Peer& peer, int players, bool host) {
    // Two barriers follow one another here, so the test needs a step for each: nobody starts
    // before all are seated, and nobody goes on before the party runs everywhere.
    if (!peer.Until([&] { return peer.Seated(players, players); }, 60s) || !peer.Barrier())
        return "not seated: " + peer.Seats();
    if (host && !peer.StartParty())
        return "no party";
    if (!peer.Until([&] { return PartyUnderWay(peer); }, 60s) || !peer.Barrier())
        return "the party did not get under way";
    return {};
}

std::string Closes(Peer& peer) {
    return peer.CanClose() ? "" : "cannot close";
}

// The count falls to 0 just before the box that tells of the leave, on the view's thread:
// the box is the end of it.
std::string LeavesAndCloses(Peer& peer) {
    peer.Disconnect();
    const auto left = [&] {
        return peer.view.directPlay.sessionPlayers == 0 && peer.HasShown("Вы отключились от сети!");
    };
    return peer.Until(left, 30s, false) ? Closes(peer) : "did not leave";
}

std::string Failures(const std::vector<std::string>& reports) {
    std::string failures;
    for (const std::string& r : reports) {
        for (const std::string& line : LinesOf(r, "FAILED: "))
            failures += line + "\n";
        // A peer that did not end as planned.
        if (r.rfind("the child", 0) == 0)
            failures += r.substr(0, 300) + "\n";
    }
    return failures;
}

std::vector<std::string> LastParty(const std::vector<std::string>& digests) {
    std::size_t from = 0;
    // Keeps what follows the last digest beginning with "7 ": from "7 a", "1 b", "7 c", "2 d" only
    // "2 d" remains. Without such a digest the whole list is kept.
    for (std::size_t k = 0; k < digests.size(); ++k)
        if (digests[k].rfind("7 ", 0) == 0)
            from = k + 1;
    return {digests.begin() + static_cast<std::ptrdiff_t>(from), digests.end()};
}

std::string LastPartyMismatch(const std::string& a, const std::string& b) {
    const std::vector<std::string> party = LastParty(LinesOf(a, ""));
    // Two empty lists would compare as equal, so an absent party is reported by itself.
    return party.empty() ? "no party" : Mismatch(party, LastParty(LinesOf(b, "")));
}

std::vector<std::string> FirstNotes(const std::vector<std::string>& reports,
                                    std::initializer_list<std::size_t> peers) {
    std::vector<std::string> firsts;
    for (std::size_t peer : peers) {
        const std::vector<std::string> notes = LinesOf(reports.at(peer), "note: ");
        firsts.push_back(notes.empty() ? "(no note)" : notes.front());
    }
    // Sorted, so a test can compare the notes without knowing which peer wrote which. The
    // placeholder keeps one entry for each peer asked.
    std::sort(firsts.begin(), firsts.end());
    return firsts;
}

Session::Session() : port(FreePort()) {}

bool Session::Start(const std::string& name, const Body& body) {
    const bool first = children.empty();
    const int at = port;
    // Children take the hosts in order of starting; past the end of the list the name is empty.
    const std::string netns = children.size() < hosts.size() ? hosts[children.size()] : "";
    children.push_back(std::make_unique<nettest::NamespaceChild>(
        netns, [&, first, at, name](nettest::NamespaceChild& c) -> std::string {
            Peer peer(c, name);
            std::string failed;
            if (!peer.Connect(first, at, address))
                failed = "no role";
            else if (!peer.Barrier())
                failed = "not let on after connecting";
            else
                failed = body(peer);
            // The report is built before the peer is destroyed, and follows a failure too, so the
            // digests up to that point are kept.
            return (failed.empty() ? "" : "FAILED: " + name + ": " + failed + "\n") + peer.Report();
        }));
    killed.push_back(false);
    // Waits for the barrier after connecting, so the host has its role before the test starts a
    // client.
    return children.back()->WaitReady(60s);
}

bool Session::Step() {
    // All are let on before any is waited for, since a peer may need the others to reach its next
    // barrier.
    for (std::size_t i = 0; i < children.size(); ++i)
        Go(i);
    bool all = true;
    // Reached stands first so that every child is waited for even after one has failed.
    for (std::size_t i = 0; i < children.size(); ++i)
        all = Reached(i) && all;
    return all;
}

void Session::Go(std::size_t peer) {
    if (!killed[peer])
        children[peer]->Go();
}

bool Session::Reached(std::size_t peer) {
    return killed[peer] || children[peer]->WaitReady(120s);
}

std::string Session::Leave(std::size_t peer) {
    children[peer]->Go();
    // Marks the peer as done with, so later steps and Finish pass it over; its report is returned
    // only here.
    killed[peer] = true;
    return children[peer]->Finish(60s);
}

void Session::Kill(std::size_t peer) {
    children[peer]->Kill();
    killed[peer] = true;
}

void Session::Signal(std::size_t peer, int signal) {
    // kill with a pid of 0 or below would address a whole group of processes, the test's own among
    // them.
    if (!killed[peer] && children[peer]->Pid() > 0)
        kill(children[peer]->Pid(), signal);
}

std::vector<std::string> Session::Finish() {
    // Gives the go for the last barrier to all before collecting. Three barriers, counting the one
    // after connecting, thus take two steps and this call.
    for (std::size_t i = 0; i < children.size(); ++i)
        if (!killed[i])
            children[i]->Go();
    std::vector<std::string> reports;
    for (std::size_t i = 0; i < children.size(); ++i)
        reports.push_back(killed[i] ? std::string() : children[i]->Finish(60s));
    return reports;
}

} // namespace marlinktest
