// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the card faces and backs of the card-face library.
// Usage: cardart <png folder> <generated source>
// Writes card_<id>@<scale>x.png for ids 1 .. 42 at scales 1 and 2, contact_sheet.png, and the
// source that carries the PNG files in the library.

#include "tools/artwork/cards/Backs.h"
#include "tools/artwork/cards/Embed.h"
#include "tools/artwork/cards/Faces.h"
#include "tools/artwork/cards/Sheet.h"

#include <QBuffer>
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFaceCount = 36;
constexpr int kPictureCount = kFaceCount + cardart::kBackCount;

QImage DrawPicture(int id, int scale) {
    if (id <= kFaceCount) {
        return cardart::DrawFace((id - 1) / 9 + 1, (id - 1) % 9 + 1, scale);
    }
    return cardart::DrawBack(id - kFaceCount - 1, scale);
}

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

bool Fail(const char* what, const QString& path) {
    std::fprintf(stderr, "cardart: %s %s\n", what, qPrintable(path));
    return false;
}

// The pictures must come out the same on every machine: no drawing with a stand-in font.
bool HasFont(const QString& family) {
    return QFontInfo(QFont(family)).family() == family;
}

bool Generate(const QDir& folder, const QString& sourcePath) {
    std::vector<QImage> images[2];
    std::vector<QByteArray> pngs;
    for (int id = 1; id <= kPictureCount; ++id) {
        for (int scale = 1; scale <= 2; ++scale) {
            const QImage image = DrawPicture(id, scale);
            const QByteArray png = EncodePng(image);
            const QString path = folder.filePath(QString("card_%1@%2x.png").arg(id).arg(scale));
            if (png.isEmpty() || !WriteFile(path, png)) {
                return Fail("cannot write", path);
            }
            images[scale - 1].push_back(image);
            pngs.push_back(png);
        }
    }
    const QString sheetPath = folder.filePath("contact_sheet.png");
    if (!cardart::ContactSheet(images[0], images[1]).save(sheetPath, "PNG")) {
        return Fail("cannot write", sheetPath);
    }
    if (!cardart::WriteSource(sourcePath, pngs)) {
        return Fail("cannot write", sourcePath);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: cardart <png folder> <generated source>\n");
        return 2;
    }
    if (!HasFont("Liberation Sans")) {
        std::fprintf(stderr, "cardart: the font Liberation Sans is not installed\n");
        return 1;
    }
    if (!QDir().mkpath(args[1])) {
        Fail("cannot create", args[1]);
        return 1;
    }
    return Generate(QDir(args[1]), args[2]) ? 0 : 1;
}
