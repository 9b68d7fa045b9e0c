#include "tarvel/cards/Pack.h"

#include "tarvel/cards/CrtRandom.h"

#include <algorithm>

namespace {
std::time_t TimeNow() {
    return std::time(nullptr);
}
} // namespace

CPack::SecondsClock CPack::secondsClock = TimeNow;

bool CPack::InitPack36(platform::Wnd* parent) {
    if (!cards.empty())
        return true;
    int rank = 1;
    int suit = 1;
    for (int k = 0; k < packSize; ++k) {
        auto card = std::make_unique<CCard>();
        card->CreateCard({0, 0, CCard::kWidth, CCard::kHeight}, parent, k + 1, shirtId);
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
    CCard::staticStopProcess = false;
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
    return std::all_of(cards.begin(), cards.end(), [](const auto& card) { return card->animated; });
}

bool CPack::IsPackFull() const {
    return std::all_of(cards.begin(), cards.end(),
                       [](const auto& card) { return card->state == CCard::kInPack; });
}

bool CPack::SetShirt(int shirtNumber) {
    if (cards.empty())
        return false;
    shirtId = kFirstShirtId + std::clamp(shirtNumber, 0, kShirts - 1);
    // There is no card-face library to load the backs from yet, which counts as a library
    // that cannot be loaded: the id is kept for when the backs can be loaded, the result is
    // false.
    return false;
}
