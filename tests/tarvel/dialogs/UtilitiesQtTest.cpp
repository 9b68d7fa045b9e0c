// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing and box utilities on the display.
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/QtPicture.h"
#include "tarvel/dialogs/Utilities.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(UtilitiesQtTest, TransparentBitmapLeavesTheKeyColourUndrawn) {
    const QRgb key = qRgb(255, 0, 255);
    const QRgb ink = qRgb(0, 0, 200);
    const QRgb table = qRgb(0, 120, 0);
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(ink);
    picture.setPixel(0, 0, key);
    picture.setPixel(3, 2, key);
    picture.setPixel(1, 1, key);
    const platform::Bitmap bitmap{{4, 3}, std::make_shared<platform::qt::QtPicture>(picture)};

    QImage canvas(10, 10, QImage::Format_RGB32);
    canvas.fill(table);
    QPainter painter(&canvas);
    {
        platform::qt::QtDC dc(painter, {0, 0, 10, 10});
        DrawTransparentBitmap(dc, bitmap, 2, 5, platform::RGB(255, 0, 255));
    }
    painter.end();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 5 && y < 8;
            const bool keyed = inside && picture.pixel(x - 2, y - 5) == key;
            EXPECT_EQ(canvas.pixel(x, y), inside && !keyed ? ink : table) << x << "," << y;
        }
    }
}

TEST(UtilitiesQtTest, AfxMessageBoxShowsTheNumber) {
    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    QString text;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    poll.start(5);
    AfxMessageBox(-42);
    EXPECT_EQ(text, "-42");
}

} // namespace
