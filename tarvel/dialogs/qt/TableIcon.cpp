// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/qt/TableIcon.h"

#include "tarvel/resources/ResourceIds.h"
#include "tarvel/resources/Resources.h"

#include <QPixmap>

namespace tarvel::qt {

QIcon TableIcon() {
    QIcon icon;
    for (platform::ResourceType type :
         {platform::ResourceType::Icon, platform::ResourceType::Bitmap}) {
        for (int scale : {1, 2}) {
            const auto bytes = TarvelResources().Find(type, kTableIcon, scale);
            QPixmap pixmap;
            if (!bytes.empty() && pixmap.loadFromData(bytes.data(), bytes.size()))
                icon.addPixmap(pixmap);
        }
        if (!icon.isNull())
            break;
    }
    return icon;
}

} // namespace tarvel::qt
