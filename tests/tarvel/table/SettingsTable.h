// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Messages.h"
#include "platform/core/Wnd.h"
#include "tarvel/table/Decoration.h"

#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

// A game view as the programs make it: a top-level window whose table is set up on it, and
// which hands every WM_PUBLIC_SETTING of the sheet to the table.
class SettingsTable : public platform::Wnd {
public:
    SettingsTable() {
        EXPECT_TRUE(CreateWnd(nullptr, {0, 0, 800, 600}));
        table.numberPlayers = 4;
        table.InitDecoration(this, false);
        table.OnSize(800, 600);
    }

    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM w,
                                 platform::LPARAM l) override {
        if (msg != platform::WM_PUBLIC_SETTING)
            return Wnd::WindowProc(msg, w, l);
        received.emplace_back(w, l);
        return table.OnPublicSetting(static_cast<unsigned>(w), static_cast<std::int32_t>(l));
    }

    // A member, so it goes before the view's window: its cards are the view's children.
    CDecoration table;
    std::vector<std::pair<platform::WPARAM, platform::LPARAM>> received;
};

// What the settings change on the table, the cards, and the sounds of cards and coin.
struct TableSettings {
    int numberShirt, numberTable, numberBG, amountMoney, rateGame;
    bool difficultGame, requestName, sound, chatVisible;
    bool cardSound, coinSound;
    int animatedCards, openCards, cardsWithPicture;
    int shirtId;
    platform::Brush::Kind brush;

    static TableSettings Of(const CDecoration& t) {
        TableSettings s{t.numberShirt,
                        t.numberTable,
                        t.numberBG,
                        t.amountMoney,
                        t.rateGame,
                        t.difficultGame,
                        t.requestName,
                        t.sound,
                        t.chatVisible,
                        t.pack.animations.staticSound,
                        t.coin.staticSound,
                        0,
                        0,
                        0,
                        t.pack.GetShirt(),
                        t.backgroundBrush.kind};
        for (int k = 0; k < t.pack.GetNumberCardsInPack(); ++k) {
            const CCard* card = t.pack.GetCard(k);
            s.animatedCards += card->animated;
            s.openCards += card->forcedOpen;
            s.cardsWithPicture += card->shirtPicture != nullptr;
        }
        return s;
    }
    // The first start of the game: nothing stored, the pictures not found.
    static TableSettings FirstStart() {
        return {.numberShirt = 1,
                .numberTable = 2,
                .numberBG = 1,
                .amountMoney = 100,
                .rateGame = 500,
                .difficultGame = false,
                .requestName = true,
                .sound = true,
                .chatVisible = true,
                .cardSound = true,
                .coinSound = true,
                .animatedCards = 36,
                .openCards = 0,
                .cardsWithPicture = 0,
                .shirtId = 37,
                .brush = platform::Brush::Kind::Pattern};
    }
    bool operator==(const TableSettings&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TableSettings& s) {
    return out << "{shirt " << s.numberShirt << ", table " << s.numberTable << ", bg " << s.numberBG
               << ", money " << s.amountMoney << ", rate " << s.rateGame << ", difficult "
               << s.difficultGame << ", requestName " << s.requestName << ", sound " << s.sound
               << ", chat " << s.chatVisible << ", card sound " << s.cardSound << ", coin sound "
               << s.coinSound << ", animated " << s.animatedCards << ", open " << s.openCards
               << ", with picture " << s.cardsWithPicture << ", shirt id " << s.shirtId
               << ", brush " << static_cast<int>(s.brush) << "}";
}
