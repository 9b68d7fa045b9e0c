// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/cards/Card.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The 36 cards in pack order (index 0 is the front), the pack's place on the table and the
// current back picture.
class CPack {
public:
    static constexpr int kCards = 36;
    static constexpr int kFirstShirtId = 37;
    static constexpr int kShirts = 6;

    // The calendar time in whole seconds that every shuffle seeds from; std::time by default.
    // A test pins it to replay the deal of a known second.
    using SecondsClock = std::time_t (*)();
    static SecondsClock secondsClock;
    // The card-face library the faces and backs are loaded from, by name through the ordinary
    // library search, and unloaded again once they are.
    static std::string faceLibraryName;

    // Shared by this pack's cards; declared before them, so that it outlives them.
    CCardAnimations animations;

    CPack() = default;
    CPack(const CPack&) = delete;
    CPack& operator=(const CPack&) = delete;

    // Creates the 36 cards as children of parent, in face order, all in the pack at (0, 0),
    // with their faces and the current back from the card-face library. Without the library
    // a warning box owned by parent says so and the cards have no images. Always true; a pack
    // that already has its cards is left as it is.
    bool InitPack36(platform::Wnd* parent);

    // Reseeds from secondsClock and swaps the front card with random ones: the same second and
    // the same order always give the same pack.
    void ShufflePack();
    // Shuffles, then writes the new order as suits[i], ranks[i]. When either array is shorter
    // than the pack, the pack is still shuffled but nothing is written.
    void ShufflePack(std::span<std::int8_t> suits, std::span<std::int8_t> ranks);
    // Reorders the pack so that index k holds the card (suits[k], ranks[k]). Arrays that are
    // shorter than the pack or whose first entries do not name every card exactly once leave
    // the pack unchanged and give false.
    bool ArrayShuffle(std::span<const std::int8_t> suits, std::span<const std::int8_t> ranks);

    // The first card still in the pack and its index; null and -1 when none is left.
    CCard* TakeCard(int& index) const;
    // Null outside 0 .. GetNumberCardsInPack() - 1.
    CCard* GetCard(int index) const;
    int GetNumberCardsInPack() const;
    // Gathers every card face down at the pack position, index 0 on top, and lets card
    // animations run again.
    void CardsToPack();
    // Moves the cards still in the pack; sizes and stacking stay.
    void SetPackPos(int x, int y);
    platform::Point GetPackPos() const { return {packX, packY}; }
    void OpenAllCards(bool open);
    void ShowAinmationCards(bool show);
    bool IsShowAinmationCards() const;
    bool IsPackFull() const;
    // Chooses back number 0 .. 5 (others are clamped into that range): shirt id 37 + number,
    // loaded into every card from the card-face library. False for a pack without cards (the
    // shirt id then stays) and when the library cannot be loaded: a warning box says so and
    // the cards are left without a back. The back every card shows already is not loaded again.
    bool SetShirt(int shirtNumber);
    int GetShirt() const { return shirtId; }

private:
    int packX = 10;
    int packY = 10;
    std::vector<std::unique_ptr<CCard>> cards;
    std::uint8_t packSize = kCards;
    int shirtId = kFirstShirtId;
};
