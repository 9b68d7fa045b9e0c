// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FuzzInput.h"
#include "Marlink/game/ChildView.h"
#include "platform/core/MessageLoop.h"
#include "tests/Pace.h"
#include "tests/marlink/SessionNode.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace marlinkfuzz {

// A view that tells which game message it applied last. Nobody here answers its ready
// questions, so nothing it queues is ever sent: what it sent would come back through the
// session at any later moment, into another input's game.
class WatchedView : public CChildView {
public:
    int lastApplied = 0;

    std::vector<std::uint32_t> AwaitedPeers() const override { return {kHostId}; }

protected:
    void OnGameMessageApplied(const gamemsg::GameMessage& message) override {
        lastApplied = gamemsg::CodeOf(message);
    }
};

// One process's game for the fuzz target: the session, the view and its table, built once.
// Any broken expectation ends the process at once (a trap), so that libFuzzer keeps the input.
class FuzzedGame {
public:
    FuzzedGame();
    ~FuzzedGame();
    FuzzedGame(const FuzzedGame&) = delete;
    FuzzedGame& operator=(const FuzzedGame&) = delete;

    // Brings the view to the pinned point of the game, through the host's own messages.
    void Reset();
    // Hands the message to the view as received from the sender; once its steps have ended,
    // the table must still pass its checks.
    void Receive(std::uint8_t sender, std::span<const std::uint8_t> bytes);

private:
    void Connect();
    void Deliver(std::uint32_t sender, const gamemsg::GameMessage& message);
    void Post(std::uint32_t sender, std::span<const std::uint8_t> bytes);
    // Runs the loop until no step runs and nothing they posted is left.
    void Settle();
    void CheckCards() const;
    long long Money() const;
    bool AtALimit() const;
    // What the pinned point is made of; the same after every reset.
    std::string Digest() const;

    TestPace pace;
    platform::MessageLoop loop;
    platform::Wnd frame;
    WatchedView view;
    marlinktest::SessionNode host{"Host"};
    std::unique_ptr<marlinktest::SessionNode> watcher;
    std::string pinned;
    // The money of the table: players at their seats and the bank.
    long long money = 0;
};

} // namespace marlinkfuzz
