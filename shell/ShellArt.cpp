// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ShellArt.h"

#include "platform/core/Desktop.h"
#include "platform/qt/QtPicture.h"
#include "tarvel/resources/Resources.h"

#include <QPixmap>
#include <algorithm>
#include <utility>

namespace shell {
namespace {

// Height in the strip's normal picture; the 2x picture is cut at twice this, 30 pixels.
constexpr int kCellHeight = 15;

// The result is a null pixmap when the resource is missing or does not decode as PNG, so callers
// test isNull.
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

std::vector<QIcon> ToolbarButtonIcons(unsigned strip, int cellWidth, int count) {
    // A negative count gives an empty vector. Otherwise there is one entry for each button even
    // when the strip fails to load, its icons then null.
    std::vector<QIcon> icons(static_cast<std::size_t>(std::max(count, 0)));
    const platform::Bitmap bitmap = platform::LoadBitmap(TarvelResources(), strip);
    const auto* pictures = dynamic_cast<const platform::qt::QtPicture*>(bitmap.picture.get());
    if (!pictures)
        return icons;
    const std::pair<const QImage&, int> scales[] = {{pictures->Image(), 1},
                                                    {pictures->Image2x(), 2}};
    for (const auto& [image, scale] : scales) {
        if (image.isNull())
            continue;
        for (int index = 0; index < count; ++index) {
            // With cellWidth 24, index 2 at scale 2 is cut from x = 96, 48 x 30 pixels.
            QPixmap cell = QPixmap::fromImage(
                image.copy(index * cellWidth * scale, 0, cellWidth * scale, kCellHeight * scale));
            // Set before the cell joins the icon, so that 48 x 30 pixels at ratio 2 count as the
            // same 24 x 15 picture.
            cell.setDevicePixelRatio(scale);
            icons[static_cast<std::size_t>(index)].addPixmap(cell);
        }
    }
    return icons;
}

} // namespace shell
