// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NamespaceChild.h"
#include "PlayingView.h"
#include "SessionNode.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Wnd.h"

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace marlinktest {

// One peer of a session in a process of its own, as on a machine of its own: a real view on
// the real session over 127.0.0.1, played as a person would. What it notes, the digests of its
// table and the texts it was shown make its report for the test.
class Peer {
public:
    Peer(nettest::NamespaceChild& child, const std::string& name);
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Creates the game on port or joins it at address, by hand; false when no role comes.
    bool Connect(bool create, int port, const std::string& address = "127.0.0.1");
    // The connection command while connected: "Отключить".
    void Disconnect();
    // Runs the loop until done holds, false when it does not within timeout. While play is
    // on, the peer lays the first card it may when it is its turn and presses "Игра далее"
    // when that is offered; parties seen to end are counted.
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               bool play = true);
    // Nothing moves and nothing waits to be sent.
    bool Quiet() const;
    // session players in the session, atTable of them seated at the table, and quiet.
    bool Seated(int session, int atTable) const;
    // The new-party command once it is offered; then plays until the party has begun.
    bool StartParty();
    // Plays until one more party has ended.
    bool PlayParty();
    // The party, started here by the new-party command when starts, played to its end; what
    // went wrong ("no " party, "the " party " did not end" with where the game stood), or
    // empty.
    std::string StartAndPlay(bool starts, const std::string& party);
    // Tells the test it has come this far and waits until the test lets it go on.
    bool Barrier();
    // The close waits for this: idle, with no deal under way, within the close limit.
    bool CanClose();

    void Note(const std::string& line) { notes.push_back(line); }
    bool HasShown(const std::string& text) const;
    // Every card back in the pack.
    bool Gathered() const;
    // The seats 1 to 4 as "id:name:flag, ...", the empty ones left out.
    std::string Seats() const;
    std::string Label() const;
    // What the peer's game stands at, for a test that failed waiting on it.
    std::string State() const;
    // The notes ("note: "), the digests, then the texts shown ("shown: "), a line each.
    std::string Report() const;

    nettest::NamespaceChild& child;
    platform::MessageLoop loop;
    ShownMessages shown{loop};
    platform::Wnd frame;
    PlayingView view;
    int partiesEnded = 0;

private:
    void PlayACard();

    std::vector<std::string> notes;
    bool inParty = false;
};

// The lines of a report that start with prefix, without it; with an empty prefix the digests.
std::vector<std::string> LinesOf(const std::string& report, const std::string& prefix);
// Where two peers' lines first differ, or "" when they are alike.
std::string Mismatch(const std::vector<std::string>& a, const std::vector<std::string>& b);

// The game messages a peer has applied, with the party under way: the point at which a test
// holds its peers, the same on all of them since all apply the same messages.
bool PartyUnderWay(const Peer& peer);
// All players seated, the host starts a party and it gets under way; a barrier after each.
// What went wrong, or empty.
std::string UnderWay(Peer& peer, int players, bool host);
std::string Closes(Peer& peer);
// The connection command while connected, then the close once the session is left.
std::string LeavesAndCloses(Peer& peer);
// What the peers' reports say failed, a line each; empty when nothing did.
std::string Failures(const std::vector<std::string>& reports);
// The digests after the last start of a party. The start itself still shows the cards of
// the party before, whose owners' seats have moved for the new one.
std::vector<std::string> LastParty(const std::vector<std::string>& digests);
// Where the last parties of two reports first differ, or "" when they are alike; a first
// report without a party differs from any.
std::string LastPartyMismatch(const std::string& a, const std::string& b);
// The first note of each of those peers' reports, sorted: what each became, whoever it was.
std::vector<std::string> FirstNotes(const std::vector<std::string>& reports,
                                    std::initializer_list<std::size_t> peers);

// The processes of one test's peers, the host first. A peer's body runs in a child process
// that it starts; the test lets all of them go on from one barrier to the next.
class Session {
public:
    using Body = std::function<std::string(Peer&)>;

    Session();
    // Starts a peer called name that runs body once it has connected (the first creates the
    // game); false when it does not reach its first barrier.
    bool Start(const std::string& name, const Body& body);
    // Lets every running peer go on from its barrier, then waits until each has reached
    // its next; false when one does not.
    bool Step();
    // The same for one peer: let it go on, wait for its next barrier.
    void Go(std::size_t peer);
    bool Reached(std::size_t peer);
    void Kill(std::size_t peer);
    // A signal to a running peer's process: SIGSTOP and SIGCONT freeze and wake its machine.
    void Signal(std::size_t peer, int signal);
    // Lets a peer whose body has no more barriers go on, and gives its report.
    std::string Leave(std::size_t peer);
    // Every peer's report, in the order they started ("" for one killed or gone).
    std::vector<std::string> Finish();

    int port = 0;
    // Where the peers run: the namespace of the k-th peer started (none past the end), and
    // the address the others join at.
    std::vector<std::string> hosts;
    std::string address = "127.0.0.1";

private:
    std::vector<std::unique_ptr<nettest::NamespaceChild>> children;
    // Killed, or ended by Leave: no more barriers.
    std::vector<bool> killed;
};

} // namespace marlinktest
