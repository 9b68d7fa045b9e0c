// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/net/GameMessage.h"

#include <optional>

class CCard;
class CDecoration;

// What a queued message is built from besides the table, as the view holds it when the queue
// is sent.
struct FlushState {
    int currentPlayer = 0;
    int gameNumber = 0;
    const CCard* clickedCard = nullptr;
    gamemsg::PlayerId localId = 0;
    bool host = false;
    int sessionPlayers = 0;
};

// The message of a queued code (3 to 12) from the state now; nothing for a code of the host's
// (3, 4, 5) on a client, for a card laid without a card clicked, and for any other code. The
// deal (9) shuffles the table's pack here: its new order is what the message carries.
std::optional<gamemsg::GameMessage> BuildQueued(int code, CDecoration& table,
                                                const FlushState& state);
