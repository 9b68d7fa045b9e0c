// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/cards/Pack.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<int, int>; // (suit, rank)

std::time_t gSecond = 0;
std::time_t PinnedSecond() {
    return gSecond;
}

// The shuffle as this test understands it, over (suit, rank) pairs, with its own generator.
std::vector<Pair> ModelShuffle(std::vector<Pair> pack, std::uint32_t seed) {
    std::uint32_t state = seed;
    auto rand = [&] {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 32767);
    };
    const int n = static_cast<int>(pack.size());
    const int passes = rand() % 23 + 1;
    for (int p = 0; p < passes; ++p)
        for (int i = 0; i < 2 * n; ++i)
            std::swap(pack[0], pack[static_cast<std::size_t>(rand() % n)]);
    return pack;
}

std::vector<Pair> FreshOrder() {
    std::vector<Pair> v;
    for (int k = 0; k < 36; ++k)
        v.push_back({k / 9 + 1, k % 9 + 1});
    return v;
}

std::vector<Pair> Order(const CPack& pack) {
    std::vector<Pair> v;
    for (int i = 0; i < pack.GetNumberCardsInPack(); ++i)
        v.push_back({pack.GetCard(i)->suit, pack.GetCard(i)->rank});
    return v;
}

std::vector<CCard*> Cards(const CPack& pack) {
    std::vector<CCard*> v;
    for (int i = 0; i < pack.GetNumberCardsInPack(); ++i)
        v.push_back(pack.GetCard(i));
    return v;
}

class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateWnd(nullptr, {0, 0, 800, 600}));
        ASSERT_TRUE(pack.InitPack36(&parent));
        CPack::secondsClock = PinnedSecond;
        gSecond = 1700000000;
    }
    void TearDown() override { CPack::secondsClock = saved; }

    CPack::SecondsClock saved = CPack::secondsClock;
    platform::Wnd parent;
    CPack pack;
};

TEST_F(PackTest, FreshPackIsInFaceOrderWithBaseWeights) {
    ASSERT_EQ(pack.GetNumberCardsInPack(), 36);
    struct Expect {
        int index, suit, rank, faceId, weight;
    };
    for (const Expect& e : {Expect{0, 1, 1, 1, 0}, Expect{3, 1, 4, 4, 8}, Expect{8, 1, 9, 9, 0},
                            Expect{9, 2, 1, 10, 0}, Expect{35, 4, 9, 36, 0}}) {
        const CCard* c = pack.GetCard(e.index);
        EXPECT_EQ(c->suit, e.suit) << e.index;
        EXPECT_EQ(c->rank, e.rank) << e.index;
        EXPECT_EQ(c->FaceId(), e.faceId) << e.index;
        EXPECT_EQ(c->weight, e.weight) << e.index;
    }
    std::set<Pair> pairs;
    for (const CCard* c : Cards(pack)) {
        pairs.insert({c->suit, c->rank});
        EXPECT_EQ(c->weight == 8, c->rank == 4);
        EXPECT_EQ(c->state, CCard::kInPack);
        EXPECT_EQ(c->owner, 0);
        EXPECT_FALSE(c->open);
        EXPECT_EQ(c->GetParent(), &parent);
        EXPECT_EQ(c->GetWindowRect(), (platform::Rect{0, 0, 71, 96}));
        EXPECT_TRUE(c->IsWindowVisible());
    }
    EXPECT_EQ(pairs.size(), 36u);
}

TEST_F(PackTest, SecondInitKeepsThePack) {
    const std::vector<CCard*> before = Cards(pack);
    EXPECT_TRUE(pack.InitPack36(&parent));
    EXPECT_EQ(Cards(pack), before);
    EXPECT_EQ(parent.GetChildren().size(), 36u);
}

TEST_F(PackTest, KnownSecondGivesKnownPack) {
    pack.ShufflePack();
    const std::vector<Pair> got = Order(pack);
    EXPECT_EQ(got, ModelShuffle(FreshOrder(), 1700000000u));
    // Worked out once, apart from this test, for this second.
    EXPECT_EQ(got[0], (Pair{3, 6}));
    EXPECT_EQ(got[1], (Pair{1, 3}));
    EXPECT_EQ(got[17], (Pair{2, 6}));
    EXPECT_EQ(got[35], (Pair{1, 7}));
}

TEST_F(PackTest, ShuffleReseedsEveryTimeAndOnlyReorders) {
    CPack other;
    ASSERT_TRUE(other.InitPack36(&parent));
    std::vector<platform::Point> positions;
    std::vector<int> stacking;
    for (CCard* c : Cards(pack)) {
        c->SetCardPos({c->suit * 10, c->rank * 10});
        positions.push_back(c->GetCardPos());
        stacking.push_back(c->GetStackIndex());
    }
    const std::vector<CCard*> before = Cards(pack);

    pack.ShufflePack();
    other.ShufflePack();
    EXPECT_EQ(Order(pack), Order(other)) << "same second, same order";

    std::vector<CCard*> after = Cards(pack);
    EXPECT_NE(after, before);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i]->GetCardPos(), positions[i]);
        EXPECT_EQ(before[i]->GetStackIndex(), stacking[i]);
    }
    std::sort(after.begin(), after.end());
    std::vector<CCard*> sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(after, sortedBefore) << "the same 36 card objects";

    gSecond += 1;
    const std::vector<Pair> shuffled = Order(pack);
    pack.ShufflePack();
    EXPECT_EQ(Order(pack), ModelShuffle(shuffled, 1700000001u));
}

TEST_F(PackTest, ExportedOrderRebuildsTheSamePack) {
    CPack receiver;
    ASSERT_TRUE(receiver.InitPack36(&parent));
    gSecond = 1234567;
    receiver.ShufflePack(); // the receiver's own order does not matter
    gSecond = 1700000000;

    std::vector<std::int8_t> suits(36, 0), ranks(36, 0);
    pack.ShufflePack(suits, ranks);
    for (std::size_t i = 0; i < 36; ++i) {
        EXPECT_EQ(suits[i], pack.GetCard(static_cast<int>(i))->suit);
        EXPECT_EQ(ranks[i], pack.GetCard(static_cast<int>(i))->rank);
    }
    EXPECT_TRUE(receiver.ArrayShuffle(suits, ranks));
    EXPECT_EQ(Order(receiver), Order(pack));
    EXPECT_EQ(receiver.GetNumberCardsInPack(), 36);
}

TEST_F(PackTest, ShortExportArraysGetNothingButThePackIsShuffled) {
    for (auto [suitsSize, ranksSize] : {std::pair{35u, 36u}, {36u, 35u}, {0u, 0u}}) {
        CPack fresh;
        ASSERT_TRUE(fresh.InitPack36(&parent));
        std::vector<std::int8_t> suits(suitsSize, 99), ranks(ranksSize, 99);
        fresh.ShufflePack(suits, ranks);
        EXPECT_EQ(Order(fresh), ModelShuffle(FreshOrder(), 1700000000u));
        EXPECT_TRUE(std::all_of(suits.begin(), suits.end(), [](auto v) { return v == 99; }))
            << suitsSize << "/" << ranksSize;
        EXPECT_TRUE(std::all_of(ranks.begin(), ranks.end(), [](auto v) { return v == 99; }))
            << suitsSize << "/" << ranksSize;
    }
}

struct BadArrays {
    const char* what;
    std::size_t suitsSize;
    std::size_t ranksSize;
    std::size_t at; // entry to spoil
    int suit;       // -100: keep the entry's suit
    int rank;       // -100: keep the entry's rank
};

TEST_F(PackTest, MalformedArraysLeaveThePackAsItIs) {
    pack.ShufflePack();
    const std::vector<CCard*> before = Cards(pack);
    const std::vector<Pair> reversed = [] {
        std::vector<Pair> v = FreshOrder();
        std::reverse(v.begin(), v.end());
        return v;
    }();
    const BadArrays cases[] = {
        {"suits too short", 35, 36, 0, -100, -100},
        {"ranks too short", 36, 35, 0, -100, -100},
        {"both empty", 0, 0, 0, -100, -100},
        {"pair repeated, another missing", 36, 36, 20, reversed[19].first, reversed[19].second},
        {"suit 0", 36, 36, 7, 0, -100},
        {"suit 5", 36, 36, 7, 5, -100},
        {"suit -1", 36, 36, 35, -1, -100},
        {"rank 0", 36, 36, 0, -100, 0},
        {"rank 10", 36, 36, 12, -100, 10},
        {"rank 127", 36, 36, 12, -100, 127},
        {"rank -1", 36, 36, 35, -100, -1},
    };
    for (const BadArrays& c : cases) {
        std::vector<std::int8_t> suits, ranks;
        for (const Pair& p : reversed) {
            suits.push_back(static_cast<std::int8_t>(p.first));
            ranks.push_back(static_cast<std::int8_t>(p.second));
        }
        if (c.suit != -100)
            suits[c.at] = static_cast<std::int8_t>(c.suit);
        if (c.rank != -100)
            ranks[c.at] = static_cast<std::int8_t>(c.rank);
        suits.resize(c.suitsSize);
        ranks.resize(c.ranksSize);
        EXPECT_FALSE(pack.ArrayShuffle(suits, ranks)) << c.what;
        EXPECT_EQ(Cards(pack), before) << c.what;
    }
}

TEST_F(PackTest, ValidArraysReorderAndExtraEntriesAreIgnored) {
    std::vector<Pair> reversed = FreshOrder();
    std::reverse(reversed.begin(), reversed.end());
    std::vector<std::int8_t> suits, ranks;
    for (const Pair& p : reversed) {
        suits.push_back(static_cast<std::int8_t>(p.first));
        ranks.push_back(static_cast<std::int8_t>(p.second));
    }
    suits.push_back(-1);
    ranks.push_back(127);
    EXPECT_TRUE(pack.ArrayShuffle(suits, ranks));
    EXPECT_EQ(Order(pack), reversed);
}

TEST_F(PackTest, TakeCardAndGetCardStayInBounds) {
    EXPECT_EQ(pack.GetCard(-1), nullptr);
    EXPECT_EQ(pack.GetCard(36), nullptr);
    EXPECT_NE(pack.GetCard(35), nullptr);

    int index = 99;
    EXPECT_EQ(pack.TakeCard(index), pack.GetCard(0));
    EXPECT_EQ(index, 0);
    for (int i = 0; i < 3; ++i)
        pack.GetCard(i)->state = CCard::kInHand;
    EXPECT_EQ(pack.TakeCard(index), pack.GetCard(3));
    EXPECT_EQ(index, 3);
    for (CCard* c : Cards(pack))
        c->state = CCard::kInHand;
    EXPECT_EQ(pack.TakeCard(index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(pack.GetNumberCardsInPack(), 36);

    CPack empty;
    index = 99;
    EXPECT_EQ(empty.TakeCard(index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(empty.GetCard(0), nullptr);
    EXPECT_EQ(empty.GetNumberCardsInPack(), 0);
    empty.ShufflePack(); // nothing to draw for
    EXPECT_TRUE(empty.IsPackFull());
    EXPECT_TRUE(empty.IsShowAinmationCards());
}

TEST_F(PackTest, CardsToPackGathersEveryCardFaceDownWithTheFrontOnTop) {
    pack.ShufflePack();
    std::vector<CCard*> cards = Cards(pack);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        CCard* c = cards[i];
        c->state = i % 2 ? CCard::kOnTable : CCard::kInHand;
        c->owner = static_cast<int>(i % 4) + 1;
        c->open = true;
        c->MoveWindow({300, 200, 350, 263});
        c->ResetCardSize(50, 63);
        c->ShowCard(i % 3 != 0);
        c->BringToTop(); // the last card ends on top
    }
    std::vector<unsigned> paints;
    for (CCard* c : cards)
        paints.push_back(c->GetInvalidateCount());
    pack.SetPackPos(5, -100);
    pack.animations.staticStopProcess = true;

    pack.CardsToPack();
    const platform::Region fullShape = platform::Region::RoundRect({0, 0, 72, 97}, 4, 4);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const CCard* c = cards[i];
        EXPECT_EQ(c->state, CCard::kInPack);
        EXPECT_EQ(c->owner, 0);
        EXPECT_FALSE(c->open);
        EXPECT_GT(c->GetInvalidateCount(), paints[i]) << "repainted face down";
        EXPECT_TRUE(c->IsWindowVisible());
        EXPECT_EQ(c->GetWindowRect(), (platform::Rect{5, -100, 76, -4}));
        EXPECT_EQ(c->GetWindowRgn(), fullShape);
        EXPECT_EQ(c->GetStackIndex(), static_cast<int>(i)) << "index 0 on top";
    }
    EXPECT_FALSE(pack.animations.staticStopProcess);
    EXPECT_TRUE(pack.IsPackFull());
    int index = -1;
    EXPECT_EQ(pack.TakeCard(index), cards[0]);
    EXPECT_EQ(index, 0);
}

TEST_F(PackTest, SetPackPosMovesOnlyTheCardsInThePack) {
    CCard* dealt = pack.GetCard(4);
    dealt->state = CCard::kInHand;
    dealt->SetCardPos(300, 400);
    dealt->SetSize({50, 63});
    std::vector<int> stacking;
    for (CCard* c : Cards(pack))
        stacking.push_back(c->GetStackIndex());

    pack.SetPackPos(5, -100);
    EXPECT_EQ(pack.GetPackPos(), (platform::Point{5, -100}));
    for (int i = 0; i < 36; ++i) {
        const CCard* c = pack.GetCard(i);
        EXPECT_EQ(c->GetCardPos(), (i == 4 ? platform::Point{300, 400} : platform::Point{5, -100}));
        EXPECT_EQ(c->GetSize(), (i == 4 ? platform::Size{50, 63} : platform::Size{71, 96}));
        EXPECT_EQ(c->GetStackIndex(), stacking[static_cast<std::size_t>(i)]);
    }
}

TEST_F(PackTest, PackWideSwitches) {
    EXPECT_TRUE(pack.IsPackFull());
    pack.GetCard(20)->state = CCard::kInHand;
    EXPECT_FALSE(pack.IsPackFull());

    EXPECT_TRUE(pack.IsShowAinmationCards());
    pack.GetCard(7)->animated = false;
    EXPECT_FALSE(pack.IsShowAinmationCards());
    pack.ShowAinmationCards(true);
    EXPECT_TRUE(pack.IsShowAinmationCards());
    pack.ShowAinmationCards(false);
    for (const CCard* c : Cards(pack))
        EXPECT_FALSE(c->animated);

    const unsigned paints = pack.GetCard(0)->GetInvalidateCount();
    pack.OpenAllCards(true);
    for (const CCard* c : Cards(pack))
        EXPECT_TRUE(c->forcedOpen);
    EXPECT_GT(pack.GetCard(0)->GetInvalidateCount(), paints);
    pack.OpenAllCards(false);
    for (const CCard* c : Cards(pack))
        EXPECT_FALSE(c->forcedOpen);
}

TEST_F(PackTest, SetShirtStoresTheClampedIdButCannotLoadBacks) {
    // Without the card-face library, whether or not this build has one.
    const std::string saved = CPack::faceLibraryName;
    CPack::faceLibraryName = "libNoSuch.so";
    CPack empty;
    EXPECT_FALSE(empty.SetShirt(3));
    EXPECT_EQ(empty.GetShirt(), 37) << "an empty pack keeps its shirt";

    EXPECT_EQ(pack.GetShirt(), 37);
    const std::pair<int, int> cases[] = {{5, 42}, {3, 40}, {-1, 37}, {0, 37}, {6, 42}, {1000, 42}};
    for (auto [number, id] : cases) {
        EXPECT_FALSE(pack.SetShirt(number)) << "no card-face library to load from";
        EXPECT_EQ(pack.GetShirt(), id) << number;
    }
    CPack::faceLibraryName = saved;
}

} // namespace
