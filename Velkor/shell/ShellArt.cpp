#include "Velkor/shell/ShellArt.h"

#include "tarvel/resources/ResourceIds.h"
#include "tarvel/resources/Resources.h"

#include <QPixmap>

namespace velkor {
namespace {

// Every button takes a cell of this size in the toolbar strip.
constexpr int kCellWidth = 85;
constexpr int kCellHeight = 15;

QPixmap Picture(platform::ResourceType type, unsigned id, int scale) {
    const auto bytes = TarvelResources().Find(type, id, scale);
    QPixmap pixmap;
    if (!bytes.empty())
        pixmap.loadFromData(bytes.data(), static_cast<unsigned>(bytes.size()), "PNG");
    return pixmap;
}

} // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (int scale : {1, 2})
        if (QPixmap pixmap = Picture(platform::ResourceType::Icon, kProgramIcon, scale);
            !pixmap.isNull())
            icon.addPixmap(pixmap);
    return icon;
}

QIcon ToolbarButtonIcon(int index) {
    QIcon icon;
    for (int scale : {1, 2}) {
        const QPixmap strip = Picture(platform::ResourceType::Bitmap, kToolbarTexts, scale);
        if (strip.isNull())
            continue;
        QPixmap cell =
            strip.copy(index * kCellWidth * scale, 0, kCellWidth * scale, kCellHeight * scale);
        cell.setDevicePixelRatio(scale);
        icon.addPixmap(cell);
    }
    return icon;
}

} // namespace velkor
