// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/game/QueuedMessage.h"
#include "tarvel/players/AnimationThreads.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class CDecoration;
class CDirectPlay;

namespace platform {
class Wnd;
}

// The view's game messages on their way out. Queued codes leave only when every other player
// of the party has said he is idle: the asking timer puts the question once this peer is idle
// itself, each awaited answer is counted, and the last one sends the whole queue, built from
// the state of that moment, to every peer including this one. A peer outside the party is
// asked too, but waited for by nobody: whatever holds him (a box he leaves open, a slow
// machine) must not hold the game, and he takes the messages in their order all the same.
// Chat lines and the stop go at once.
//
// Threads: QueueMessage from any thread (the game's steps queue); the rest on the view's
// thread. The answers to questions wait for the idle test on workers of their own, which the
// destructor stops and joins; the object goes before the session it sends through.
class CSendQueue {
public:
    // The view's part: its idle test, the values messages are built from, and what it does
    // when this peer has sent a question or an answer (its commands wait for the next game
    // message), told on the thread that sent: the view's or an answering worker.
    class Owner {
    public:
        virtual bool IsIdle() const = 0;
        // currentPlayer, gameNumber and clickedCard; the rest is the queue's.
        virtual FlushState StateAtFlush() const = 0;
        virtual void OnHandshakeSent() = 0;
        // The other peers whose answers a batch waits for, all of them still in the session.
        virtual std::vector<std::uint32_t> AwaitedPeers() const = 0;
        // Runs work on the view's thread once no step writes the table: the flush reads it.
        virtual void RunOnFreeTable(std::function<void()> work) = 0;

    protected:
        ~Owner() = default;
    };

    static constexpr std::uintptr_t kAskTimer = 101;
    static constexpr std::chrono::milliseconds kAskPeriod{100};
    static constexpr std::chrono::milliseconds kIdlePoll{100};

    // Awaited answers counted for the question out now.
    std::atomic<int> readyReplies{0};

    CSendQueue(platform::Wnd& window, CDirectPlay& session, CDecoration& table, Owner& owner);
    ~CSendQueue();
    CSendQueue(const CSendQueue&) = delete;
    CSendQueue& operator=(const CSendQueue&) = delete;

    // Appends a code of 3 to 12 (others are ignored) and arms the asking timer.
    void QueueMessage(int code);
    // The asking timer's tick. With nobody else to ask, the queue goes at once.
    void OnAskTimer();
    // A player has left: a question out now may wait for his answer for ever, so it is put
    // again, to those who are left.
    void OnPlayerLeft();
    // A ready question or answer received from sender; anything else is dropped.
    void OnHandshake(std::span<const std::uint8_t> bytes, std::uint32_t sender);
    // A chat line to the other peers; this one shows it itself.
    void SendChat(const std::string& text);
    void SendStop();
    // No question is answered any more, and the answers under way end: the owner calls it on
    // its thread before it goes, since the answers ask it whether it is idle.
    void StopAnswering();

    std::vector<int> Queued() const;

private:
    void Answer(const gamemsg::MsgQueryReady& question);
    void OnReady(const gamemsg::MsgReady& answer, std::uint32_t sender);
    void Flush();
    void Send(const gamemsg::GameMessage& message, bool toOthersOnly);

    platform::Wnd& window;
    CDirectPlay& session;
    CDecoration& table;
    Owner& owner;

    mutable std::mutex mutex_;
    std::vector<int> sendQueue;
    // The number of the question out now, carried in the question's reserved field, which
    // every answer gives back unchanged: an answer to an earlier question, given when that
    // peer was idle then, says nothing of now. View's thread only.
    std::uint32_t question = 0;
    // Who must still answer it. View's thread only.
    std::vector<std::uint32_t> awaited;
    std::atomic<bool> stopping{false};
    // Last: the workers go before what they use.
    CAnimationThreads answerers;
};
