// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/game/ChildView.h"
#include "platform/core/Desktop.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace marlinktest {

// A view that writes down its table, named by player ids so that every peer's agrees, each
// time it is about to apply a game message: then what the message before it started has
// ended on every peer. The cards are written in suit and rank order, since the dealer's pack
// takes its new order when it sends the deal; and a player list is where a client learns the
// seats, so none is written before one. The mover is left out before a message that names the
// next one, since the peer that has just moved passes the turn on before the others learn of
// it, and before a new party and its deal, which set it anew after a party broken off in
// mid-turn. The host's table for the players who wait is not written either: it changes only
// their tables, and the mover's card may cross it, so the peers apply the two in either order.
class PlayingView : public CChildView {
public:
    std::vector<std::string> digests;

    // The table now, named by player ids; of the players only those who take part in the
    // party, so that a peer who watches it has the same.
    std::string Digest(bool withMover = true) const {
        std::vector<std::tuple<CDirectPlay::PlayerId, int, int, int>> players;
        for (int seat = 1; seat <= table.numberPlayers; ++seat) {
            const CPlayer& p = table.Player(seat);
            if (p.data.flag != 1)
                continue;
            players.emplace_back(p.data.playerId, p.GetMoney(), p.GetNumberVictory(),
                                 p.GetNumberRoll());
        }
        std::sort(players.begin(), players.end());
        std::ostringstream out;
        out << "game " << rules.gameNumber << " bank " << table.bank.GetMoney();
        if (withMover)
            out << " mover " << IdOf(rules.currentPlayer);
        for (const auto& [id, money, wins, rolls] : players)
            out << " [" << id << " " << money << " " << wins << " " << rolls << "]";
        std::vector<std::tuple<int, int, int, CDirectPlay::PlayerId>> cards;
        for (int k = 0; k < table.pack.GetNumberCardsInPack(); ++k) {
            const CCard& c = *table.pack.GetCard(k);
            cards.emplace_back(c.suit, c.rank, c.state, IdOf(c.owner));
        }
        std::sort(cards.begin(), cards.end());
        for (const auto& [suit, rank, state, owner] : cards)
            out << " " << suit << rank << ":" << state << ":" << owner;
        return out.str();
    }

    CDirectPlay::PlayerId IdOf(int seat) const {
        return seat >= 1 && seat <= CDecoration::kMaxPlayers ? table.Player(seat).data.playerId : 0;
    }

protected:
    void OnGameMessageApplied(const gamemsg::GameMessage& message) override {
        if (std::holds_alternative<gamemsg::MsgInitPlayers>(message) ||
            std::holds_alternative<gamemsg::MsgDataNewPlayers>(message))
            return;
        const bool moverOpen = std::holds_alternative<gamemsg::MsgGoPlayer>(message) ||
                               std::holds_alternative<gamemsg::MsgNewParty>(message) ||
                               std::holds_alternative<gamemsg::MsgDistrCards>(message);
        digests.push_back(std::to_string(gamemsg::CodeOf(message)) + " " + Digest(!moverOpen));
    }
};

// Runs the view's connection command with the dialog answered by hand: a game created on
// port, or joined there at address.
inline void ConnectByHand(CChildView& view, bool create, int port,
                          const std::string& address = "127.0.0.1") {
    CConnectDlg::SetRunner([&](CConnectDlg& dialog) {
        dialog.automatic = 0;
        dialog.create = create ? 1 : 0;
        dialog.port = port;
        dialog.address = address;
        return platform::IDOK;
    });
    view.OnCommand(CChildView::ID_CONNECT);
    CConnectDlg::SetRunner({});
}

} // namespace marlinktest
