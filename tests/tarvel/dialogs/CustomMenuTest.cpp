// SPDX-License-Identifier: GPL-3.0-or-later
// The owner-drawn menu's items and sizes, in the model.
#include "tarvel/dialogs/CustomMenu.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomMenuTest, ItemsAndSeparatorsKeepTheirOrder) {
    CCustomMenu menu;
    menu.AppendMenuA(101, "Новая партия", platform::RGB(200, 0, 0), true);
    menu.AppendSeparator();
    menu.AppendMenuA(102, "Выход", platform::RGB(0, 0, 200), false);

    const auto& entries = menu.Entries();
    ASSERT_EQ(entries.size(), 3u);
    ASSERT_EQ(menu.items.size(), 2u) << "separators have no record";
    EXPECT_EQ(entries[0].id, 101u);
    EXPECT_EQ(entries[0].item, menu.items[0].get());
    EXPECT_EQ(entries[0].item->itemText, "Новая партия");
    EXPECT_EQ(entries[0].item->textColor, platform::RGB(200, 0, 0));
    EXPECT_TRUE(entries[0].enabled);
    EXPECT_EQ(entries[1].item, nullptr);
    EXPECT_EQ(entries[2].item, menu.items[1].get());
    EXPECT_FALSE(entries[2].enabled);
}

TEST(CustomMenuTest, ItemsAre90By20AndSeparators90By5) {
    CCustomMenu menu;
    menu.AppendMenuA(1, "Пункт", platform::RGB(0, 0, 0), true);
    CCustomMenu::MeasureItemStruct item{menu.items[0].get()};
    CCustomMenu::MeasureItemStruct separator{nullptr};
    menu.MeasureItem(&item);
    menu.MeasureItem(&separator);
    EXPECT_EQ(item.itemWidth, 90);
    EXPECT_EQ(item.itemHeight, 20);
    EXPECT_EQ(separator.itemWidth, 90);
    EXPECT_EQ(separator.itemHeight, 5);
}

TEST(CustomMenuTest, LongTextsAreCutTo127Characters) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "Ж";
    CCustomMenu menu;
    menu.AppendMenuA(1, text, platform::RGB(0, 0, 0), true);
    menu.AppendMenuA(2, text.substr(0, 127 * 2), platform::RGB(0, 0, 0), true);
    EXPECT_EQ(menu.items[0]->itemText, text.substr(0, 127 * 2)) << "127 whole letters";
    EXPECT_EQ(menu.items[1]->itemText, text.substr(0, 127 * 2)) << "127 fit";
}

TEST(CustomMenuTest, NobodyChoosesWithoutADisplay) {
    CCustomMenu menu;
    menu.AppendMenuA(7, "Пункт", platform::RGB(0, 0, 0), true);
    EXPECT_EQ(menu.TrackPopupMenu({10, 10}, nullptr), 0u);
}

} // namespace
