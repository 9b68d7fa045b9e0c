// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/Utilities.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(UtilitiesTest, FlagsAreTrueOnlyWhenExactlyOne) {
    EXPECT_FALSE(BOOLTobool(0));
    EXPECT_TRUE(BOOLTobool(1));
    EXPECT_FALSE(BOOLTobool(2));
    EXPECT_FALSE(BOOLTobool(-1));
    EXPECT_EQ(boolToBOOL(true), 1);
    EXPECT_EQ(boolToBOOL(false), 0);
}

TEST(UtilitiesTest, IntToStrWritesDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(750), "750");
    EXPECT_EQ(IntToStr(-20), "-20");
    EXPECT_EQ(IntToStr(INT_MAX), "2147483647");
    EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
}

} // namespace
