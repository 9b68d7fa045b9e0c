// SPDX-License-Identifier: GPL-3.0-or-later
// The cards on the display: their pictures from the card-face library, the warning when the
// library is missing or broken, their painting and a real click.
#include "Zorbel/Zorbel.h"
#include "platform/core/Library.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/QtPicture.h"
#include "tarvel/cards/Pack.h"
#include "tarvel/table/MyImage.h"
#include "tests/tarvel/cards/FakeFaces.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <vector>

using platform::Rect;
using platform::qt::QtPicture;

namespace {

constexpr int kPictures = 42;
constexpr int kFirstBack = 37;

// Every picture of the card-face library at that scale, decoded here, index id - 1.
std::vector<QImage> LibraryPictures(int scale) {
    const platform::Library library("libZorbel.so");
    const auto pictures = reinterpret_cast<decltype(&ZorbelBitmap)>(library.Symbol("ZorbelBitmap"));
    std::vector<QImage> images;
    for (int id = 1; pictures && id <= kPictures; ++id) {
        unsigned long size = 0;
        const unsigned char* png = pictures(id, scale, &size);
        images.push_back(QImage::fromData(png, static_cast<int>(size), "PNG"));
    }
    return images;
}

QImage ImageOf(const platform::Bitmap& bitmap, bool twice = false) {
    const auto* picture = dynamic_cast<const QtPicture*>(bitmap.picture.get());
    return picture ? (twice ? picture->Image2x() : picture->Image()) : QImage();
}

bool FaceLibraryLoaded() {
    void* handle = dlopen("libZorbel.so", RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

struct Box {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QWidget* owner;
};

// Closes every message box as soon as it is shown and keeps what it said.
class BoxCatcher {
public:
    BoxCatcher() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(
                    {box->windowTitle(), box->text(), box->icon(), box->parentWidget()});
                box->done(QMessageBox::Ok);
            }
        });
        timer.start(5);
    }
    QTimer timer;
    std::vector<Box> boxes;
};

class CardQtTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600})); }
    void TearDown() override { CPack::faceLibraryName = "libZorbel.so"; }

    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    platform::Wnd view;
    CCardAnimations animations;
    BoxCatcher catcher;
};

TEST_F(CardQtTest, PackTakesEveryFaceAndTheBackFromTheLibraryAndUnloadsIt) {
    const std::vector<QImage> pictures = LibraryPictures(1);
    const std::vector<QImage> pictures2x = LibraryPictures(2);
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(kPictures));
    ASSERT_FALSE(FaceLibraryLoaded());

    CPack pack;
    ASSERT_TRUE(pack.InitPack36(&view));
    EXPECT_FALSE(FaceLibraryLoaded()) << "unloaded once the bitmaps are in";
    EXPECT_TRUE(catcher.boxes.empty());
    for (int k = 0; k < 36; ++k) {
        const CCard* card = pack.GetCard(k);
        EXPECT_EQ(card->faceBitmap.size, (platform::Size{71, 96})) << "card " << k;
        EXPECT_EQ(card->shirtBitmap.size, (platform::Size{71, 96})) << "card " << k;
        EXPECT_EQ(ImageOf(card->faceBitmap), pictures[k]) << "card " << k;
        EXPECT_EQ(ImageOf(card->faceBitmap, true), pictures2x[k]) << "card " << k;
        EXPECT_EQ(ImageOf(card->shirtBitmap), pictures[kFirstBack - 1]) << "card " << k;
    }

    // One back for all: the 36 cards share its picture.
    for (int k = 1; k < 36; ++k)
        EXPECT_EQ(pack.GetCard(k)->shirtBitmap.picture, pack.GetCard(0)->shirtBitmap.picture);

    std::vector<unsigned> paints;
    for (int k = 0; k < 36; ++k)
        paints.push_back(pack.GetCard(k)->GetInvalidateCount());
    // The back the cards show already: the library is not even looked for.
    CPack::faceLibraryName = "libNoSuch.so";
    EXPECT_TRUE(pack.SetShirt(0));
    CPack::faceLibraryName = "libZorbel.so";
    for (int k = 0; k < 36; ++k)
        EXPECT_EQ(pack.GetCard(k)->GetInvalidateCount(), paints[k]) << "card " << k;
    ASSERT_TRUE(pack.SetShirt(5));
    EXPECT_EQ(pack.GetShirt(), 42);
    EXPECT_FALSE(FaceLibraryLoaded());
    for (int k = 0; k < 36; ++k) {
        const CCard* card = pack.GetCard(k);
        EXPECT_EQ(ImageOf(card->shirtBitmap), pictures[41]) << "card " << k;
        EXPECT_EQ(ImageOf(card->faceBitmap), pictures[k]) << "card " << k << " keeps its face";
        EXPECT_GT(card->GetInvalidateCount(), paints[k]) << "card " << k << " repainted";
    }
    EXPECT_TRUE(catcher.boxes.empty());
}

TEST_F(CardQtTest, MissingLibraryIsReportedAndTheCardsHaveNoImages) {
    CPack::faceLibraryName = "libNoSuch.so";
    const QString text = "Не найдена или повреждена библиотека libNoSuch.so\n Вы можете "
                         "загрузить игру на " VELKOR_HOME_URL ".";
    CPack pack;
    ASSERT_TRUE(pack.InitPack36(&view));
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].caption, QString("Внимание"));
    EXPECT_EQ(catcher.boxes[0].text, text);
    EXPECT_EQ(catcher.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(catcher.boxes[0].owner, display.WidgetOf(&view)) << "owned by the view";
    ASSERT_EQ(pack.GetNumberCardsInPack(), 36);
    for (int k = 0; k < 36; ++k) {
        const CCard* card = pack.GetCard(k);
        EXPECT_TRUE(card->faceBitmap.IsNull() && card->shirtBitmap.IsNull()) << "card " << k;
        EXPECT_EQ(card->FaceId(), k + 1);
        EXPECT_EQ(card->state, CCard::kInPack);
    }

    EXPECT_FALSE(pack.SetShirt(2));
    EXPECT_EQ(pack.GetShirt(), 39) << "the choice is kept";
    ASSERT_EQ(catcher.boxes.size(), 2u);
    EXPECT_EQ(catcher.boxes[1].text, text);
    EXPECT_EQ(catcher.boxes[1].owner, nullptr) << "no owner";
}

TEST_F(CardQtTest, BacksGoWhenTheLibraryIsLostLater) {
    CPack pack;
    ASSERT_TRUE(pack.InitPack36(&view));
    CPack::faceLibraryName = "libNoSuch.so";
    EXPECT_FALSE(pack.SetShirt(1));
    EXPECT_EQ(catcher.boxes.size(), 1u);
    for (int k = 0; k < 36; ++k) {
        EXPECT_TRUE(pack.GetCard(k)->shirtBitmap.IsNull()) << "card " << k;
        EXPECT_FALSE(pack.GetCard(k)->faceBitmap.IsNull()) << "card " << k;
    }
}

// A picture of that size as a PNG file; of one bit a pixel, so that a huge one is cheap.
QByteArray Png(int width, int height) {
    QImage image(width, height, QImage::Format_Mono);
    image.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(CardQtTest, WhatABrokenLibraryAnswersIsRefusedAndWarnedOf) {
    // Kept loaded by the test, so that the pack loads this one with what it was told.
    const platform::Library fake(FAKE_FACES_LIBRARY);
    const auto answer =
        reinterpret_cast<decltype(&FakeFacesAnswer)>(fake.Symbol("FakeFacesAnswer"));
    ASSERT_NE(answer, nullptr);
    CPack::faceLibraryName = FAKE_FACES_LIBRARY;

    const QByteArray good = Png(71, 96), good2x = Png(142, 192);
    // More bytes after the picture, so that a length that runs past it stays in memory.
    const QByteArray padded = good + QByteArray(64, '\0');
    struct Reply {
        const QByteArray* bytes;
        unsigned long size;
    };
    auto whole = [](const QByteArray& bytes) {
        return Reply{&bytes, static_cast<unsigned long>(bytes.size())};
    };
    const QByteArray wider = Png(72, 96), huge = Png(4000, 4000), odd2x = Png(142, 193);
    struct Case {
        const char* what;
        Reply reply, reply2x;
        bool kept, kept2x; // whether the cards have the picture and its dense one
    };
    const unsigned long goodSize = whole(good).size;
    const Case cases[] = {
        {"a good library", whole(good), whole(good2x), true, true},
        {"no picture", {nullptr, 0}, {nullptr, 0}, false, false},
        {"a picture of no length", {&good, 0}, whole(good2x), false, false},
        {"an absurd length", {&good, 64ul << 20}, whole(good2x), false, false},
        {"a length past the picture's end", {&padded, goodSize + 64}, whole(good2x), false, false},
        {"a length short of the picture", {&good, goodSize - 1}, whole(good2x), false, false},
        {"a picture a pixel too wide", whole(wider), whole(good2x), false, false},
        {"a huge picture", whole(huge), whole(huge), false, false},
        {"the dense picture at scale 1", whole(good2x), whole(good2x), false, false},
        {"a dense picture of the wrong size", whole(good), whole(odd2x), true, false},
        {"no dense picture", whole(good), {nullptr, 0}, true, false},
    };
    for (const Case& c : cases) {
        for (const auto& [scale, reply] : {std::pair{1, c.reply}, std::pair{2, c.reply2x}})
            answer(scale,
                   reply.bytes ? reinterpret_cast<const unsigned char*>(reply.bytes->constData())
                               : nullptr,
                   reply.size);
        catcher.boxes.clear();
        CPack pack;
        ASSERT_TRUE(pack.InitPack36(&view)) << c.what;
        for (int k = 0; k < 36; ++k) {
            const CCard* card = pack.GetCard(k);
            EXPECT_EQ(card->faceBitmap.IsNull(), !c.kept) << c.what << ", card " << k;
            EXPECT_EQ(card->shirtBitmap.IsNull(), !c.kept) << c.what << ", card " << k;
            EXPECT_EQ(ImageOf(card->faceBitmap, true).isNull(), !c.kept2x) << c.what;
        }
        ASSERT_EQ(catcher.boxes.size(), c.kept ? 0u : 1u) << c.what;
        if (!c.kept) {
            EXPECT_EQ(catcher.boxes[0].owner, display.WidgetOf(&view)) << c.what;
        }

        EXPECT_EQ(pack.SetShirt(3), c.kept) << c.what;
        EXPECT_EQ(pack.GetShirt(), 40) << c.what;
        ASSERT_EQ(catcher.boxes.size(), c.kept ? 0u : 2u) << c.what;
        if (!c.kept) {
            EXPECT_EQ(catcher.boxes[1].owner, nullptr) << c.what;
        }
    }
}

constexpr QRgb kMarker = 0xFFFF00FF; // what the surface held before the card painted

// The card painted onto a surface of its size.
QImage Painted(CCard& card, bool* result = nullptr) {
    const platform::Size size = card.GetSize();
    QImage image(size.cx, size.cy, QImage::Format_RGB32);
    image.fill(kMarker);
    QPainter painter(&image);
    {
        platform::qt::QtDC dc(painter, {0, 0, size.cx, size.cy});
        const bool erased = card.OnEraseBkgnd(dc);
        if (result)
            *result = erased;
    }
    painter.end();
    return image;
}

// A picture stretched onto the marker, as the card should show it.
QImage Expected(const QImage& picture, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kMarker);
    QPainter painter(&image);
    painter.drawImage(QPoint(0, 0),
                      picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.end();
    return image;
}

// Mean absolute difference per channel, 0 .. 255.
double Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

TEST_F(CardQtTest, CardPaintsTheSideItShowsStretchedToItsSize) {
    const std::vector<QImage> pictures = LibraryPictures(1);
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(kPictures));
    CPack pack;
    ASSERT_TRUE(pack.InitPack36(&view));
    CCard& card = *pack.GetCard(12);
    auto userBack = std::make_shared<CMyImage>();
    QImage green(40, 30, QImage::Format_RGB32);
    green.fill(qRgb(0, 160, 0));
    userBack->picture = std::make_shared<QtPicture>(green);

    enum Shows { Face, Back };
    struct Case {
        const char* what;
        bool open, forcedOpen, withPicture;
        platform::Size size;
        Shows shows;
    };
    const Case cases[] = {
        {"open", true, false, false, {71, 96}, Face},
        {"open on the table", true, false, false, {50, 70}, Face},
        {"closed", false, false, false, {71, 96}, Back},
        {"closed on the table", false, false, false, {50, 70}, Back},
        {"forced open over the user's back", false, true, true, {71, 96}, Face},
        {"forced open and small", false, true, false, {50, 70}, Face},
    };
    for (const Case& c : cases) {
        card.open = c.open;
        card.forcedOpen = c.forcedOpen;
        card.shirtPicture = c.withPicture ? userBack : nullptr;
        card.SetSize(c.size);
        bool erased = false;
        const QImage painted = Painted(card, &erased);
        EXPECT_TRUE(erased) << c.what;
        const QSize size(c.size.cx, c.size.cy);
        const QImage& right = pictures[c.shows == Face ? card.FaceId() - 1 : kFirstBack - 1];
        const QImage& wrong = pictures[c.shows == Face ? kFirstBack - 1 : card.FaceId() - 1];
        EXPECT_LT(Difference(painted, Expected(right, size)), 3) << c.what;
        EXPECT_GT(Difference(painted, Expected(wrong, size)), 20) << c.what;
    }
}

TEST_F(CardQtTest, UserBackPictureIsFramed) {
    CCard card(animations);
    ASSERT_TRUE(card.CreateCard({0, 0, 71, 96}, &view, platform::ResourceModule(nullptr), 0, 0));
    auto userBack = std::make_shared<CMyImage>();
    QImage green(40, 30, QImage::Format_RGB32);
    green.fill(qRgb(0, 160, 0));
    userBack->picture = std::make_shared<QtPicture>(green);
    card.shirtPicture = userBack;

    const QImage painted = Painted(card);
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), inside = qRgb(0, 160, 0);
    auto at = [&](int x, int y) { return painted.pixel(x, y) | 0xFF000000u; };
    for (int x = 0; x < 71; ++x) {
        EXPECT_EQ(at(x, 0), black) << x;
        EXPECT_EQ(at(x, 95), black) << x;
    }
    for (int y = 0; y < 96; ++y) {
        EXPECT_EQ(at(0, y), black) << y;
        EXPECT_EQ(at(70, y), black) << y;
    }
    for (int x = 1; x < 70; ++x) {
        EXPECT_EQ(at(x, 1), white) << x;
        EXPECT_EQ(at(x, 94), white) << x;
    }
    for (int y = 1; y < 95; ++y) {
        EXPECT_EQ(at(1, y), white) << y;
        EXPECT_EQ(at(69, y), white) << y;
    }
    for (auto [x, y] : {std::pair{2, 2}, {68, 2}, {2, 93}, {68, 93}})
        EXPECT_EQ(at(x, y), white) << x << ", " << y;
    for (auto [x, y] : {std::pair{3, 2}, {2, 3}, {67, 3}, {3, 92}, {35, 48}, {68, 92}})
        EXPECT_EQ(at(x, y), inside) << x << ", " << y;
}

TEST_F(CardQtTest, CardWithoutImagesPaintsNothing) {
    CCard card(animations);
    ASSERT_TRUE(card.CreateCard({0, 0, 71, 96}, &view, platform::ResourceModule(nullptr), 0, 0));
    for (bool open : {false, true}) {
        card.open = open;
        bool erased = false;
        const QImage painted = Painted(card, &erased);
        EXPECT_TRUE(erased);
        QImage untouched(71, 96, QImage::Format_RGB32);
        untouched.fill(kMarker);
        EXPECT_EQ(painted, untouched) << "open " << open;
    }
}

// Records the clicks that reach the game view.
class View : public platform::Wnd {
public:
    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override {
        if (msg == platform::WM_CARD_CLICKED && lParam == 0)
            clicked.push_back(reinterpret_cast<CCard*>(wParam));
        return Wnd::WindowProc(msg, wParam, lParam);
    }
    std::vector<CCard*> clicked;
};

TEST_F(CardQtTest, ClickOnTheCardsWidgetReachesTheView) {
    View game;
    ASSERT_TRUE(game.CreateWnd(nullptr, {0, 0, 400, 300}));
    CCard card(animations);
    ASSERT_TRUE(
        card.CreateCard({30, 20, 101, 116}, &game, platform::ResourceModule(nullptr), 0, 0));
    QWidget* widget = display.WidgetOf(&card);
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(game.clicked, std::vector<CCard*>{&card});
}

// A step on the loop glides and turns the whole pack while the display keeps painting and
// handling events; when it is done every widget stands where its card does.
TEST_F(CardQtTest, AStepAnimatesThePackWhileTheDisplayPaints) {
    CPack pack;
    pack.InitPack36(&view);
    display.WidgetOf(&view)->show();
    bool done = false;
    const auto animate = [&]() -> CStep {
        for (int i = 0; i < pack.GetNumberCardsInPack(); ++i) {
            CCard* card = pack.GetCard(i);
            card->BringToTop();
            co_await card->Glide(100 + 15 * (i % 9), 50 + 100 * (i / 9), i % 2 == 0);
            co_await card->TurnOver(true, 50, 63);
        }
        done = true;
    };
    CStep step = animate();
    step.Start(loop);
    QEventLoop events;
    QTimer paint;
    int frames = 0;
    QObject::connect(&paint, &QTimer::timeout, [&] {
        display.WidgetOf(&view)->grab();
        ++frames;
        if (done)
            events.quit();
    });
    paint.start(4);
    QTimer::singleShot(30000, &events, &QEventLoop::quit);
    events.exec();
    loop.ProcessPending();
    ASSERT_TRUE(done);
    EXPECT_GT(frames, 10);
    EXPECT_EQ(pack.animations.staticCountProcess, 0);
    for (int i = 0; i < pack.GetNumberCardsInPack(); ++i) {
        CCard* card = pack.GetCard(i);
        platform::Rect r = card->GetWindowRect();
        EXPECT_EQ(display.WidgetOf(card)->geometry(), QRect(r.left, r.top, r.Width(), r.Height()));
        EXPECT_EQ(r.GetSize(), (platform::Size{50, 63}));
        EXPECT_TRUE(card->open);
    }
}

} // namespace
