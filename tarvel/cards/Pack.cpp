// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/cards/Pack.h"

#include "Zorbel/Zorbel.h"
#include "platform/core/Desktop.h"
#include "platform/core/Library.h"
#include "tarvel/cards/CrtRandom.h"

#include <algorithm>

namespace {
std::time_t TimeNow() {
    return std::time(nullptr);
}

using PictureLookup = decltype(&ZorbelBitmap);

// The card-face library's entry point; null when the library is not loaded or is not one.
PictureLookup FindPictures(const platform::Library& library) {
    return reinterpret_cast<PictureLookup>(library.Symbol("ZorbelBitmap"));
}

// A card's picture, even stored without compression, is far smaller; a longer length is a
// library's error and nothing of it is read.
constexpr unsigned long kMaxPictureBytes = 1024ul * 1024;

// The library's pictures as bitmap resources, valid while it stays loaded; a module without
// any resource when there is no library. What the library answers is checked as far as it
// can be: no picture, an empty one or one of an absurd length gives none, and the decoder
// checks the rest (the PNG's own length and size).
platform::ResourceModule FaceModule(PictureLookup pictures) {
    if (pictures == nullptr)
        return platform::ResourceModule(nullptr);
    return platform::ResourceModule([pictures](platform::ResourceType type, unsigned id,
                                               int scale) -> platform::ResourceModule::Bytes {
        unsigned long size = 0;
        const unsigned char* png = type == platform::ResourceType::Bitmap
                                       ? pictures(static_cast<int>(id), scale, &size)
                                       : nullptr;
        if (png == nullptr || size == 0 || size > kMaxPictureBytes)
            return {};
        return {png, size};
    });
}

// Whether every card got the picture: a library that loads but gives none, or not all, is
// as damaged as a missing one.
bool EveryCardHas(const std::vector<std::unique_ptr<CCard>>& cards, platform::Bitmap CCard::*side) {
    return std::all_of(cards.begin(), cards.end(),
                       [side](const auto& card) { return !(card.get()->*side).IsNull(); });
}

void WarnNoFaceLibrary(platform::Wnd* owner) {
    platform::MessageBox(owner,
                         "Не найдена или повреждена библиотека " + CPack::faceLibraryName +
                             "\n Вы можете загрузить игру на " VELKOR_HOME_URL ".",
                         "Внимание", platform::MB_OK | platform::MB_ICONWARNING);
}
} // namespace

CPack::SecondsClock CPack::secondsClock = TimeNow;
std::string CPack::faceLibraryName = "libZorbel.so";

bool CPack::InitPack36(platform::Wnd* parent) {
    if (!cards.empty())
        return true;
    const platform::Library library(faceLibraryName);
    const platform::ResourceModule faces = FaceModule(FindPictures(library));
    int rank = 1;
    int suit = 1;
    for (int k = 0; k < packSize; ++k) {
        auto card = std::make_unique<CCard>(animations);
        card->CreateCard({0, 0, CCard::kWidth, CCard::kHeight}, parent, faces,
                         static_cast<unsigned>(k + 1), static_cast<unsigned>(shirtId));
        card->state = CCard::kInPack;
        card->rank = rank;
        card->suit = suit;
        card->weight = CCard::BaseWeight(rank);
        cards.push_back(std::move(card));
        if (++rank > 9) {
            rank = 1;
            ++suit;
        }
    }
    if (!EveryCardHas(cards, &CCard::faceBitmap) || !EveryCardHas(cards, &CCard::shirtBitmap))
        WarnNoFaceLibrary(parent);
    return true;
}

void CPack::ShufflePack() {
    if (cards.empty())
        return;
    CCrtRandom::Seed(static_cast<unsigned>(secondsClock()));
    const int n = GetNumberCardsInPack();
    const int passes = CCrtRandom::Rand() % 23 + 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < 2 * n; ++i)
            std::swap(cards[0], cards[CCrtRandom::Rand() % n]);
    }
}

void CPack::ShufflePack(std::span<std::int8_t> suits, std::span<std::int8_t> ranks) {
    ShufflePack();
    if (suits.size() < cards.size() || ranks.size() < cards.size())
        return;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        suits[i] = static_cast<std::int8_t>(cards[i]->suit);
        ranks[i] = static_cast<std::int8_t>(cards[i]->rank);
    }
}

bool CPack::ArrayShuffle(std::span<const std::int8_t> suits, std::span<const std::int8_t> ranks) {
    const std::size_t n = cards.size();
    if (suits.size() < n || ranks.size() < n)
        return false;
    // A card is taken at most once, so a repeated pair finds nothing the second time.
    std::vector<bool> taken(n, false);
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i = 0;
        while (i < n && (taken[i] || cards[i]->suit != suits[k] || cards[i]->rank != ranks[k]))
            ++i;
        if (i == n)
            return false;
        taken[i] = true;
        order.push_back(i);
    }
    std::vector<std::unique_ptr<CCard>> reordered;
    for (std::size_t i : order)
        reordered.push_back(std::move(cards[i]));
    cards = std::move(reordered);
    return true;
}

CCard* CPack::TakeCard(int& index) const {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i]->state == CCard::kInPack) {
            index = static_cast<int>(i);
            return cards[i].get();
        }
    }
    index = -1;
    return nullptr;
}

CCard* CPack::GetCard(int index) const {
    if (index < 0 || index >= GetNumberCardsInPack())
        return nullptr;
    return cards[static_cast<std::size_t>(index)].get();
}

int CPack::GetNumberCardsInPack() const {
    return static_cast<int>(cards.size());
}

void CPack::CardsToPack() {
    for (auto& card : cards) {
        card->state = CCard::kInPack;
        card->owner = 0;
        card->ResetCardSize(0, 0);
        card->CardClose(true);
        card->ShowCard(true);
        card->SetSize({CCard::kWidth, CCard::kHeight});
        // In list order, so the front card ends on top.
        card->SendToBottom();
        card->SetCardPos(packX, packY);
    }
    animations.staticStopProcess = false;
}

void CPack::SetPackPos(int x, int y) {
    packX = x;
    packY = y;
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        if ((*it)->state == CCard::kInPack)
            (*it)->SetCardPos(x, y);
    }
}

void CPack::OpenAllCards(bool open) {
    for (auto& card : cards) {
        card->forcedOpen = open;
        card->Invalidate();
    }
}

void CPack::ShowAinmationCards(bool show) {
    for (auto& card : cards)
        card->animated = show;
}

bool CPack::IsShowAinmationCards() const {
    return std::all_of(cards.begin(), cards.end(),
                       [](const auto& card) -> bool { return card->animated; });
}

bool CPack::IsPackFull() const {
    return std::all_of(cards.begin(), cards.end(),
                       [](const auto& card) { return card->state == CCard::kInPack; });
}

bool CPack::SetShirt(int shirtNumber) {
    if (cards.empty())
        return false;
    const int id = kFirstShirtId + std::clamp(shirtNumber, 0, kShirts - 1);
    if (id == shirtId && EveryCardHas(cards, &CCard::shirtBitmap))
        return true;
    shirtId = id;
    const platform::Library library(faceLibraryName);
    const platform::ResourceModule faces = FaceModule(FindPictures(library));
    for (auto& card : cards) {
        card->SetBmp(faces, 0, static_cast<unsigned>(shirtId));
        card->Invalidate();
    }
    const bool backs = EveryCardHas(cards, &CCard::shirtBitmap);
    if (!backs)
        WarnNoFaceLibrary(nullptr);
    return backs;
}
