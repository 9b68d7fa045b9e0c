// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/game/QueuedMessage.h"
#include "platform/core/Messages.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class CDecoration;
class CDirectPlay;

namespace platform {
class Wnd;
}

// The view's game messages on their way out. Queued codes leave only when every other player
// of the party has said he is idle: the question goes as soon as this peer is idle itself with
// something queued, each awaited answer is counted, and the last one sends the whole queue,
// built from the state of that moment, to every peer including this one. A peer outside the
// party is asked too, but waited for by nobody: whatever holds him (a box he leaves open, a
// slow machine) must not hold the game, and he takes the messages in their order all the same.
// Chat lines and the stop go at once.
//
// Idle is an event, not a poll: the owner calls OnIdle on its thread whenever it may have
// become idle, and the queue asks and answers then. A question is answered as soon as this
// peer is idle, and only the latest question of each asker waits for it.
//
// Everything runs on the view's thread.
class CSendQueue {
public:
    // The view's part: its idle test, the values messages are built from, and what it does
    // when this peer has sent a question or an answer (its commands wait for the next game
    // message).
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

    // Posted to the window by QueueMessage, so that a code queued by a step is looked at even
    // when nothing else happens there.
    static constexpr platform::UINT WM_SEND_QUEUED = platform::WM_APP + 3;

    // Awaited answers counted for the question out now.
    int readyReplies = 0;

    CSendQueue(platform::Wnd& window, CDirectPlay& session, CDecoration& table, Owner& owner);
    ~CSendQueue();
    CSendQueue(const CSendQueue&) = delete;
    CSendQueue& operator=(const CSendQueue&) = delete;

    // Appends a code of 3 to 12 (others are ignored); a question is put at the next idle.
    void QueueMessage(int code);
    // The owner may have become idle: when it is, the questions waiting are answered, and a
    // question is put for what was queued since the last one. With nobody else to ask, the
    // queue goes at once.
    void OnIdle();
    // A player has left: a question out now may wait for his answer for ever, so it is put
    // again, to those who are left.
    void OnPlayerLeft();
    // A ready question or answer received from sender; anything else is dropped. A question
    // replaces the one of the same sender that waits for an answer still.
    void OnHandshake(std::span<const std::uint8_t> bytes, std::uint32_t sender);
    // A chat line to the other peers; this one shows it itself.
    void SendChat(const std::string& text);
    void SendStop();
    // No question is answered any more: the owner calls it before it goes.
    void StopAnswering();

    std::vector<int> Queued() const;

private:
    void Ask();
    void Answer(const gamemsg::MsgQueryReady& question);
    void OnReady(const gamemsg::MsgReady& answer, std::uint32_t sender);
    void Flush();
    void Send(const gamemsg::GameMessage& message, bool toOthersOnly);

    platform::Wnd& window;
    CDirectPlay& session;
    CDecoration& table;
    Owner& owner;

    std::vector<int> sendQueue;
    // Something was queued since the last question.
    bool askWanted = false;
    // The number of the question out now, carried in the question's reserved field, which
    // every answer gives back unchanged: an answer to an earlier question, given when that
    // peer was idle then, says nothing of now.
    std::uint32_t question = 0;
    // Who must still answer it.
    std::vector<std::uint32_t> awaited;
    // The questions not answered yet, the latest of each sender.
    std::map<std::uint32_t, gamemsg::MsgQueryReady> unanswered;
    bool stopping = false;
};
