// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the table library's pictures and shapes.
// Usage: tableart <folder>
// Writes <id>@<scale>x.png for every picture at scales 1 and 2, shape_<id>.rgn for every
// shape, `manifest` (the list that resembed embeds) and contact_sheet.png; and the programs'
// icons at the sizes of the desktop's menus and software centres (icon_<id>_<size>.png), drawn
// at each size rather than scaled from another, which the library does not carry.

#include "tarvel/resources/ResourceIds.h"
#include "tools/artwork/table/Art.h"
#include "tools/artwork/table/Icon.h"
#include "tools/artwork/table/Sheet.h"

#include <QBuffer>
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <utility>

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool Fail(const char* what, const QString& path) {
    std::fprintf(stderr, "tableart: %s %s\n", what, qPrintable(path));
    return false;
}

// Writes one file and its manifest line: "<type> <id> <scale> <file>".
bool Emit(const QDir& folder, QTextStream& manifest, const char* type, unsigned id, int scale,
          const QString& name, const QByteArray& bytes) {
    if (bytes.isEmpty() || !WriteFile(folder.filePath(name), bytes)) {
        return Fail("cannot write", folder.filePath(name));
    }
    manifest << type << ' ' << id << ' ' << scale << ' ' << name << '\n';
    return true;
}

bool EmitArt(const QDir& folder, QTextStream& manifest, const tableart::Art& art) {
    const char* type = art.group == tableart::Group::Icon ? "Icon" : "Bitmap";
    const QString prefix = art.group == tableart::Group::Icon ? "icon_" : "";
    const QImage* images[] = {&art.oneX, &art.twoX};
    for (int scale = 1; scale <= 2; ++scale) {
        const QString name = QString("%1%2@%3x.png").arg(prefix).arg(art.id).arg(scale);
        if (!Emit(folder, manifest, type, art.id, scale, name, EncodePng(*images[scale - 1]))) {
            return false;
        }
    }
    return art.shapeId == 0 ||
           Emit(folder, manifest, "Region", art.shapeId, 1,
                QString("shape_%1.rgn").arg(art.shapeId), tableart::EncodeRegion(art.shape));
}

bool EmitDesktopIcons(const QDir& folder) {
    const std::pair<unsigned, bool> icons[] = {{kProgramIcon, false}, {kNetProgramIcon, true}};
    for (const auto& [id, network] : icons) {
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QString path = folder.filePath(QString("icon_%1_%2.png").arg(id).arg(size));
            const qreal scale = qreal(size) / tableart::kIconSize;
            if (!WriteFile(path, EncodePng(tableart::DrawIcon(scale, network))))
                return Fail("cannot write", path);
        }
    }
    return true;
}

bool Generate(const QDir& folder) {
    const std::vector<tableart::Art> all = tableart::DrawAll();
    QByteArray list;
    QTextStream manifest(&list);
    for (const tableart::Art& art : all) {
        if (!EmitArt(folder, manifest, art)) {
            return false;
        }
    }
    if (!EmitDesktopIcons(folder)) {
        return false;
    }
    const QString sheetPath = folder.filePath("contact_sheet.png");
    if (!tableart::ContactSheet(all).save(sheetPath, "PNG")) {
        return Fail("cannot write", sheetPath);
    }
    manifest.flush();
    // The manifest last: its time tells the build that everything it names is there.
    return WriteFile(folder.filePath("manifest"), list) ||
           Fail("cannot write", folder.filePath("manifest"));
}

// The pictures must come out the same on every machine: no drawing with a stand-in font.
bool HasFont(const QString& family) {
    return QFontInfo(QFont(family)).family() == family;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tableart <folder>\n");
        return 2;
    }
    if (!HasFont("Liberation Sans")) {
        std::fprintf(stderr, "tableart: the font Liberation Sans is not installed\n");
        return 1;
    }
    if (!QDir().mkpath(args[1])) {
        Fail("cannot create", args[1]);
        return 1;
    }
    return Generate(QDir(args[1])) ? 0 : 1;
}
