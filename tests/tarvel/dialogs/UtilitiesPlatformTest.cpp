// SPDX-License-Identifier: GPL-3.0-or-later
// The utilities over the platform: window shapes from region resources, releasing drawing
// objects, and handling one message.
#include "platform/core/MessageLoop.h"
#include "platform/core/Wnd.h"
#include "tarvel/dialogs/Utilities.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using platform::Rect;
using platform::Region;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutRect(Bytes& b, const Rect& r) {
    for (int v : {r.left, r.top, r.right, r.bottom})
        Put32(b, static_cast<std::uint32_t>(v));
}

// Region data: the header as given, then the rectangles.
Bytes RegionData(const std::vector<Rect>& rects, std::uint32_t count, std::uint32_t listSize,
                 std::uint32_t headerSize = 32, std::uint32_t kind = 1) {
    Bytes b;
    Put32(b, headerSize);
    Put32(b, kind);
    Put32(b, count);
    Put32(b, listSize);
    PutRect(b, Region(rects).Bounds());
    for (const Rect& r : rects)
        PutRect(b, r);
    return b;
}

Bytes RegionData(const std::vector<Rect>& rects) {
    const auto n = static_cast<std::uint32_t>(rects.size());
    return RegionData(rects, n, 16 * n);
}

// A library that carries one region resource, as exactly that many bytes, at id 1000.
struct OneShape {
    Bytes bytes;
    platform::ResourceModule module{[this](platform::ResourceType type, unsigned id, int scale) {
        const bool found = type == platform::ResourceType::Region && id == 1000 && scale == 1;
        return found ? platform::ResourceModule::Bytes{bytes} : platform::ResourceModule::Bytes{};
    }};
};

std::optional<Region> ShapeOf(const Bytes& bytes, unsigned id = 1000) {
    OneShape library{bytes};
    std::optional<Region> region = Region({{0, 0, 5, 5}}); // replaced, whatever comes
    CreateCustomRgn(region, id, library.module);
    return region;
}

TEST(CreateCustomRgnTest, ShapeIsTheUnionOfTheRectangles) {
    const std::vector<Rect> rects = {{4, 0, 64, 1}, {0, 1, 68, 59}, {-3, 59, INT_MAX, 60}};
    const std::optional<Region> shape = ShapeOf(RegionData(rects));
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(shape->Rects(), rects);
    EXPECT_TRUE(shape->Contains({0, 30}));
    EXPECT_FALSE(shape->Contains({0, 0}));
}

TEST(CreateCustomRgnTest, NoRectanglesShapeTheWindowToNothing) {
    const std::optional<Region> shape = ShapeOf(RegionData({}));
    ASSERT_TRUE(shape.has_value());
    EXPECT_TRUE(shape->IsEmpty());
    EXPECT_FALSE(shape->Contains({0, 0}));
}

TEST(CreateCustomRgnTest, MissingResourceShowsTheWholeWindow) {
    EXPECT_FALSE(ShapeOf(RegionData({{0, 0, 10, 10}}), 1001).has_value());
}

TEST(CreateCustomRgnTest, MalformedResourceGivesNoShapeAndIsNotReadPastItsEnd) {
    const std::vector<Rect> two = {{0, 0, 10, 10}, {10, 0, 20, 5}};
    Bytes cutList = RegionData(two);
    cutList.pop_back();
    const Bytes whole = RegionData(two);
    const Bytes cutHeader(whole.begin(), whole.begin() + 31);
    const Bytes headerOnly(whole.begin(), whole.begin() + 32);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header cut", cutHeader},
        {"header only, count 2", headerOnly},
        {"last rectangle cut", cutList},
        {"count above the data", RegionData(two, 3, 48)},
        {"list size not 16 n", RegionData(two, 2, 40)},
        {"16 n overflowing 32 bits", RegionData(two, 0x10000000, 0)},
        {"count at its largest", RegionData(two, 0xFFFFFFFF, 0xFFFFFFF0)},
        {"header size 28", RegionData(two, 2, 32, 28)},
        {"kind 2", RegionData(two, 2, 32, 32, 2)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ShapeOf(c.bytes).has_value()) << c.what;
}

TEST(CreateCustomRgnTest, BytesAfterTheListAreLeftAlone) {
    Bytes bytes = RegionData({{1, 2, 3, 4}});
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF});
    const std::optional<Region> shape = ShapeOf(bytes);
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(shape->Rects(), (std::vector<Rect>{{1, 2, 3, 4}}));
}

struct Dummy : platform::Picture {
    platform::Size GetSize() const override { return {1, 1}; }
};

TEST(UtilDeleteGdiObjectTest, ReleasesWhatTheObjectHolds) {
    const auto picture = std::make_shared<const Dummy>();
    platform::Bitmap bitmap{{1, 1}, picture};
    platform::Brush brush = platform::Brush::Pattern(bitmap);
    std::optional<Region> shape = Region({{0, 0, 1, 1}});
    ASSERT_EQ(picture.use_count(), 3);

    Util_DeleteGdiObject(bitmap);
    Util_DeleteGdiObject(brush);
    Util_DeleteGdiObject(shape);
    EXPECT_TRUE(bitmap.IsNull());
    EXPECT_EQ(brush.kind, platform::Brush::Kind::Null);
    EXPECT_FALSE(shape.has_value());
    EXPECT_EQ(picture.use_count(), 1) << "both shares of the picture released";

    Util_DeleteGdiObject(bitmap); // an empty one stays empty
    EXPECT_TRUE(bitmap.IsNull());
}

class Counter : public platform::Wnd {
public:
    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM, platform::LPARAM) override {
        if (msg == platform::WM_USER)
            ++handled;
        return 0;
    }
    int handled = 0;
};

TEST(AppProcessMessageTest, HandlesAtMostOneMessage) {
    platform::MessageLoop loop;
    Counter window;
    ASSERT_TRUE(window.CreateWnd(nullptr, {0, 0, 10, 10}));
    window.PostMessage(platform::WM_USER);
    window.PostMessage(platform::WM_USER);
    AppProcessMessage();
    EXPECT_EQ(window.handled, 1);
    AppProcessMessage();
    EXPECT_EQ(window.handled, 2);
    AppProcessMessage(); // nothing pending: returns at once
    EXPECT_EQ(window.handled, 2);
}

TEST(AppProcessMessageTest, ThreadWithoutALoopReturnsAtOnce) {
    platform::MessageLoop loop;
    Counter window;
    ASSERT_TRUE(window.CreateWnd(nullptr, {0, 0, 10, 10}));
    window.PostMessage(platform::WM_USER);
    std::thread other([] { AppProcessMessage(); });
    other.join();
    EXPECT_EQ(window.handled, 0) << "another thread's queue is not touched";
    EXPECT_EQ(loop.ProcessPending(), 1);
}

} // namespace
