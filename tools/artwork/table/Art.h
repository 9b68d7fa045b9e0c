// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/artwork/table/Shape.h"

#include <QImage>
#include <QString>
#include <vector>

// Everything the table library carries as pictures: each at 1x and 2x, most with a shape.
namespace tableart {

enum class Group { MoneyStack, Bank, Coin, Pattern, Button, Icon, Toolbar };

struct Art {
    Group group;
    unsigned id;
    QString label;
    QImage oneX, twoX;
    unsigned shapeId = 0; // 0: the picture has no shape
    std::vector<Box> shape;
};

std::vector<Art> DrawAll();

} // namespace tableart
