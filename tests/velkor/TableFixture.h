// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/GameRules.h"
#include "platform/core/Wnd.h"
#include "tarvel/table/Decoration.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

// A table of four with the pack built in face order and every card in the pack; tests put
// cards into hands and onto the table by setting their state and owner.
class TableFixture : public ::testing::Test {
protected:
    using SuitRank = std::pair<int, int>;
    using Entry = std::array<int, 3>; // suit, rank, weight

    TableFixture() {
        parentWnd.CreateWnd(nullptr, {0, 0, 800, 600});
        table.numberPlayers = 4;
        table.pack.InitPack36(&parentWnd);
    }

    CCard& Card(int suit, int rank) {
        for (int i = 0; i < table.pack.GetNumberCardsInPack(); ++i) {
            CCard* card = table.pack.GetCard(i);
            if (card->suit == suit && card->rank == rank)
                return *card;
        }
        ADD_FAILURE() << "no card " << suit << "/" << rank;
        return *table.pack.GetCard(0);
    }

    void Give(int seat, std::initializer_list<SuitRank> cards) {
        for (auto [suit, rank] : cards) {
            Card(suit, rank).state = CCard::kInHand;
            Card(suit, rank).owner = seat;
        }
    }

    // Lays ranks low..high of the suit on the table, as seat 2 had played them.
    void Lay(int suit, int low, int high) {
        for (int rank = low; rank <= high; ++rank) {
            Card(suit, rank).state = CCard::kOnTable;
            Card(suit, rank).owner = 2;
        }
    }

    // Puts the pack into the order given (suit, rank per index).
    void Order(const std::vector<SuitRank>& order) {
        std::vector<std::int8_t> suits, ranks;
        for (auto [suit, rank] : order) {
            suits.push_back(static_cast<std::int8_t>(suit));
            ranks.push_back(static_cast<std::int8_t>(rank));
        }
        ASSERT_TRUE(table.pack.ArrayShuffle(suits, ranks));
    }

    // The entry a card of base weight makes.
    static Entry E(int suit, int rank) { return {suit, rank, CCard::BaseWeight(rank)}; }

    static std::vector<Entry> Entries(const std::vector<PlayableCard>& list) {
        std::vector<Entry> out;
        for (const PlayableCard& e : list)
            out.push_back({e.suit, e.rank, e.weight});
        return out;
    }

    std::vector<Entry> Entries() const { return Entries(rules.playableCards); }

    platform::Wnd parentWnd;
    CDecoration table;
    CGameRules rules{table};
};
