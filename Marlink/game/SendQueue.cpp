// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/game/SendQueue.h"

#include "Marlink/net/DirectPlay.h"
#include "platform/core/Wnd.h"

#include <utility>
#include <variant>

using namespace gamemsg;

CSendQueue::CSendQueue(platform::Wnd& window, CDirectPlay& session, CDecoration& table,
                       Owner& owner)
    : window(window), session(session), table(table), owner(owner) {}

CSendQueue::~CSendQueue() {
    StopAnswering();
}

void CSendQueue::StopAnswering() {
    stopping = true;
    unanswered.clear();
}

void CSendQueue::QueueMessage(int code) {
    if (code < msgInitPlayers || code > msgRoll)
        return;
    sendQueue.push_back(code);
    askWanted = true;
    window.PostMessage(WM_SEND_QUEUED);
}

void CSendQueue::OnIdle() {
    if (stopping || !owner.IsIdle())
        return;
    // Answered first: a question of ours may wait for the asker, who waits for this answer.
    for (const auto& [sender, question] : std::exchange(unanswered, {}))
        Answer(question);
    if (std::exchange(askWanted, false))
        Ask();
}

void CSendQueue::Ask() {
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
    if (sendQueue.empty())
        return;
    askWanted = true;
    window.PostMessage(WM_SEND_QUEUED);
}

void CSendQueue::OnHandshake(std::span<const std::uint8_t> bytes, std::uint32_t sender) {
    const std::optional<GameMessage> message = Parse(bytes);
    if (!message)
        return;
    if (const auto* asked = std::get_if<MsgQueryReady>(&*message)) {
        if (!stopping)
            unanswered.insert_or_assign(sender, *asked);
    } else if (const auto* answer = std::get_if<MsgReady>(&*message)) {
        OnReady(*answer, sender);
    }
}

void CSendQueue::Answer(const MsgQueryReady& asked) {
    session.SendToPlayer(asked.askerId, Build(MsgReady{asked}));
    owner.OnHandshakeSent();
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
    const std::vector<int> codes = std::exchange(sendQueue, {});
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
    return sendQueue;
}

void CSendQueue::Send(const GameMessage& message, bool toOthersOnly) {
    session.SendToAll(Build(message), toOthersOnly);
}
