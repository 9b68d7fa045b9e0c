// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/table/MyImage.h"

#include "platform/qt/QtDC.h"
#include "tests/qt/TestPictures.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using platform::E_FAIL;
using platform::E_OUTOFMEMORY;
using platform::E_UNEXPECTED;
using platform::HRESULT;
using platform::S_OK;

namespace {

constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x80070002u);
constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005u);

struct MyImageTest : ::testing::Test {
    // A file of the temporary folder with these contents; its path in UTF-8.
    std::string Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }
    std::string Good() { return Write("стол.bmp", testpictures::Encode(quarters, "BMP")); }

    QTemporaryDir dir;
    const QImage quarters = testpictures::Quarters(40, 30);
    CMyImage image;
};

TEST_F(MyImageTest, LoadsEachFormatAndDrawsItStretched) {
    for (const char* format : {"BMP", "JPEG", "GIF"}) {
        const std::string path =
            Write(QString("picture.") + format, testpictures::Encode(quarters, format));
        ASSERT_EQ(image.LoadFileImage(path), S_OK) << format;
        ASSERT_NE(image.picture, nullptr);
        EXPECT_EQ(image.picture->GetSize(), (platform::Size{40, 30})) << format;
        std::string name;
        EXPECT_TRUE(image.GetImageFileName(name));
        EXPECT_EQ(name, path);

        QImage canvas(120, 100, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            platform::qt::QtDC dc(painter, {0, 0, 120, 100});
            EXPECT_EQ(image.DrawImage(dc, {10, 20, 110, 80}), S_OK);
        }
        // Upright and stretched to 100 x 60: each quarter is 50 x 30.
        const QPoint middles[4] = {{35, 35}, {85, 35}, {35, 65}, {85, 65}};
        for (int q = 0; q < 4; ++q) {
            const QColor got = canvas.pixelColor(middles[q]);
            const QColor want(testpictures::kQuarterColors[q]);
            EXPECT_NEAR(got.red(), want.red(), 12) << format << " quarter " << q;
            EXPECT_NEAR(got.green(), want.green(), 12) << format << " quarter " << q;
            EXPECT_NEAR(got.blue(), want.blue(), 12) << format << " quarter " << q;
        }
        for (const QPoint outside :
             {QPoint(9, 50), QPoint(110, 50), QPoint(60, 19), QPoint(60, 80)}) {
            EXPECT_EQ(canvas.pixel(outside), qRgb(255, 255, 255)) << format;
        }
    }
}

TEST_F(MyImageTest, AMissingFileEmptiesTheObjectAndKeepsItsName) {
    ASSERT_EQ(image.LoadFileImage(Good()), S_OK);
    const std::string missing = dir.filePath("нет.jpg").toStdString();
    EXPECT_EQ(image.LoadFileImage(missing), kFileNotFound);
    EXPECT_EQ(image.picture, nullptr);
    EXPECT_EQ(image.fileName, missing);
    std::string name = "unchanged";
    EXPECT_FALSE(image.GetImageFileName(name));
    EXPECT_EQ(name, "unchanged");
}

TEST_F(MyImageTest, RefusesFilesThatHoldNoWholePicture) {
    const QByteArray jpeg = testpictures::Encode(quarters, "JPEG");
    const QByteArray bmp = testpictures::Encode(quarters, "BMP");
    const QByteArray gif = testpictures::Encode(quarters, "GIF");
    struct Case {
        QString name;
        QByteArray bytes;
        HRESULT status;
    };
    const Case cases[] = {
        {"empty.jpg", {}, E_FAIL},
        {"text.jpg", "Просто текст, а не картинка.\n", E_FAIL},
        {"cut.jpg", jpeg.left(jpeg.size() * 3 / 4), E_FAIL},
        {"cut.bmp", bmp.left(bmp.size() * 3 / 4), E_FAIL},
        {"cut.gif", gif.left(gif.size() * 3 / 4), E_FAIL},
        {"huge.bmp", testpictures::ClaimSize(bmp, "BMP", 60000, 60000), E_OUTOFMEMORY},
        {"huge.gif", testpictures::ClaimSize(gif, "GIF", 60000, 60000), E_OUTOFMEMORY},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(image.LoadFileImage(Good()), S_OK);
        const std::string path = Write(c.name, c.bytes);
        EXPECT_EQ(image.LoadFileImage(path), c.status) << c.name.toStdString();
        EXPECT_EQ(image.picture, nullptr) << c.name.toStdString();
        EXPECT_EQ(image.fileName, path);
    }
}

TEST_F(MyImageTest, RefusesWhatIsNoReadableFile) {
    // Too large: refused from its size alone (a sparse file takes no disk space).
    const std::string large = Write("large.bmp", testpictures::Encode(quarters, "BMP"));
    std::filesystem::resize_file(large, CMyImage::kMaxFileBytes + 1);
    EXPECT_EQ(image.LoadFileImage(large), E_OUTOFMEMORY);
    EXPECT_EQ(image.LoadFileImage(dir.path().toStdString()), kAccessDenied);
    EXPECT_EQ(image.LoadFileImage(Good() + "/inside.bmp"), static_cast<HRESULT>(0x80070003u));
    EXPECT_EQ(image.picture, nullptr);
}

TEST_F(MyImageTest, DrawsNothingWithoutAPicture) {
    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const QImage before = canvas;
    {
        QPainter painter(&canvas);
        platform::qt::QtDC dc(painter, {0, 0, 20, 20});
        EXPECT_EQ(image.DrawImage(dc, {0, 0, 20, 20}), E_UNEXPECTED);
        ASSERT_EQ(image.LoadFileImage(Good()), S_OK);
        image.DeleteImage();
        EXPECT_EQ(image.picture, nullptr);
        EXPECT_EQ(image.DrawImage(dc, {0, 0, 20, 20}), E_UNEXPECTED);
    }
    EXPECT_EQ(canvas, before);
}

TEST_F(MyImageTest, ACopySharesThePicture) {
    ASSERT_EQ(image.LoadFileImage(Good()), S_OK);
    const CMyImage copy = image;
    EXPECT_EQ(copy.picture, image.picture);
    EXPECT_EQ(image.picture.use_count(), 2);
    EXPECT_EQ(copy.fileName, image.fileName);
    image.DeleteImage();
    EXPECT_EQ(copy.picture.use_count(), 1);
    std::string name;
    EXPECT_TRUE(copy.GetImageFileName(name));
}

} // namespace
