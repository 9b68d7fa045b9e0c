// SPDX-License-Identifier: GPL-3.0-or-later
#include "Velkor/shell/ShellArt.h"

#include "tarvel/resources/Resources.h"

#include <QPixmap>

namespace shell {
namespace {

constexpr int kCellHeight = 15;

QPixmap Picture(platform::ResourceType type, unsigned id, int scale) {
    const auto bytes = TarvelResources().Find(type, id, scale);
    QPixmap pixmap;
    if (!bytes.empty())
        pixmap.loadFromData(bytes.data(), static_cast<unsigned>(bytes.size()), "PNG");
    return pixmap;
}

} // namespace

QIcon ProgramIcon(unsigned id) {
    QIcon icon;
    for (int scale : {1, 2})
        if (QPixmap pixmap = Picture(platform::ResourceType::Icon, id, scale); !pixmap.isNull())
            icon.addPixmap(pixmap);
    return icon;
}

QIcon ToolbarButtonIcon(unsigned strip, int cellWidth, int index) {
    QIcon icon;
    for (int scale : {1, 2}) {
        const QPixmap pictures = Picture(platform::ResourceType::Bitmap, strip, scale);
        if (pictures.isNull())
            continue;
        QPixmap cell =
            pictures.copy(index * cellWidth * scale, 0, cellWidth * scale, kCellHeight * scale);
        cell.setDevicePixelRatio(scale);
        icon.addPixmap(cell);
    }
    return icon;
}

} // namespace shell
