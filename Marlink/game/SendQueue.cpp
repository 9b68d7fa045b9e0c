// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/game/SendQueue.h"

#include "Marlink/net/DirectPlay.h"
#include "platform/core/Wnd.h"
#include "tarvel/Timing.h"

#include <thread>
#include <variant>

using namespace gamemsg;

namespace {

// The pause between two looks at the idle test; at least a millisecond even at a test's pace
// of 0, so that an answer waiting for a long step never spins a core.
void PollPause() {
    timing::Wait(CSendQueue::kIdlePoll);
    if (timing::TimerMs(CSendQueue::kIdlePoll) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

CSendQueue::CSendQueue(platform::Wnd& window, CDirectPlay& session, CDecoration& table,
                       Owner& owner)
    : window(window), session(session), table(table), owner(owner) {}

CSendQueue::~CSendQueue() {
    StopAnswering();
}

void CSendQueue::StopAnswering() {
    stopping = true;
    answerers.JoinAll();
}

void CSendQueue::QueueMessage(int code) {
    if (code < msgInitPlayers || code > msgRoll)
        return;
    {
        const std::lock_guard lock(mutex_);
        sendQueue.push_back(code);
    }
    window.SetTimer(kAskTimer, timing::TimerMs(kAskPeriod));
}

void CSendQueue::OnAskTimer() {
    if (!owner.IsIdle())
        return;
    window.KillTimer(kAskTimer);
    ++question;
    // A new question: the answers to the ones before it no longer count.
    readyReplies = 0;
    awaited.clear();
    if (session.sessionPlayers > 1)
        awaited = owner.AwaitedPeers();
    if (awaited.empty()) {
        Flush();
        return;
    }
    Send(MsgQueryReady{{question, session.localPlayerId}}, true);
    owner.OnHandshakeSent();
}

void CSendQueue::OnPlayerLeft() {
    if (!Queued().empty())
        window.SetTimer(kAskTimer, timing::TimerMs(kAskPeriod));
}

void CSendQueue::OnHandshake(std::span<const std::uint8_t> bytes, std::uint32_t sender) {
    const std::optional<GameMessage> message = Parse(bytes);
    if (!message)
        return;
    if (const auto* question = std::get_if<MsgQueryReady>(&*message))
        Answer(*question);
    else if (const auto* answer = std::get_if<MsgReady>(&*message))
        OnReady(*answer, sender);
}

void CSendQueue::Answer(const MsgQueryReady& question) {
    if (stopping)
        return;
    answerers.Start([this, question] {
        while (!owner.IsIdle()) {
            if (stopping)
                return;
            PollPause();
        }
        const std::vector<std::uint8_t> bytes = Build(MsgReady{question});
        session.SendToPlayer(question.askerId, bytes);
        owner.OnHandshakeSent();
    });
}

void CSendQueue::OnReady(const MsgReady& answer, std::uint32_t sender) {
    if (answer.reserved != question || std::erase(awaited, sender) == 0)
        return;
    ++readyReplies;
    // Every awaited peer was idle, but a move that one of them sent at the same time may have
    // started a step here since this peer asked.
    if (awaited.empty())
        owner.RunOnFreeTable([this] { Flush(); });
}

void CSendQueue::Flush() {
    std::vector<int> codes;
    {
        const std::lock_guard lock(mutex_);
        codes.swap(sendQueue);
    }
    FlushState state = owner.StateAtFlush();
    state.localId = session.localPlayerId;
    state.host = session.role == CDirectPlay::kHost;
    state.sessionPlayers = session.sessionPlayers;
    for (int code : codes)
        if (const std::optional<GameMessage> message = BuildQueued(code, table, state))
            Send(*message, false);
    readyReplies = 0;
}

void CSendQueue::SendChat(const std::string& text) {
    Send(MsgPlayersChat{session.localPlayerId, text}, true);
}

void CSendQueue::SendStop() {
    Send(MsgStopProcess{}, false);
}

std::vector<int> CSendQueue::Queued() const {
    const std::lock_guard lock(mutex_);
    return sendQueue;
}

void CSendQueue::Send(const GameMessage& message, bool toOthersOnly) {
    session.SendToAll(Build(message), toOthersOnly);
}
