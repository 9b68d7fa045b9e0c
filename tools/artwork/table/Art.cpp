// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/table/Art.h"

#include "tarvel/resources/ResourceIds.h"
#include "tools/artwork/table/Bank.h"
#include "tools/artwork/table/Button.h"
#include "tools/artwork/table/Coin.h"
#include "tools/artwork/table/Icon.h"
#include "tools/artwork/table/MoneyStack.h"
#include "tools/artwork/table/Patterns.h"
#include "tools/artwork/table/ToolbarTexts.h"

namespace tableart {

namespace {

// The shape of a picture is what its 1x picture shows.
Art Shaped(Group group, const MoneyStackArt& ids, const QString& label, QImage oneX, QImage twoX) {
    std::vector<Box> shape = ShapeOf(oneX);
    return {group,           ids.picture, label,           std::move(oneX),
            std::move(twoX), ids.shape,   std::move(shape)};
}

void MoneyStacks(std::vector<Art>& all) {
    for (const MoneyStackArt& stack : kMoneyStacks) {
        const Pile pile = PileFor(stack.highest);
        const QString amounts = stack.lowest == stack.highest
                                    ? QString::number(stack.lowest)
                                    : QString("%1-%2").arg(stack.lowest).arg(stack.highest);
        all.push_back(Shaped(Group::MoneyStack, stack, amounts, DrawMoneyStack(pile, 1),
                             DrawMoneyStack(pile, 2)));
    }
    all.push_back(Shaped(Group::MoneyStack, kNoMoney, "none", DrawMoneyStack({0, 0}, 1),
                         DrawMoneyStack({0, 0}, 2)));
}

void Bank(std::vector<Art>& all) {
    all.push_back(
        Shaped(Group::Bank, {0, 0, kBankBarrel, kBankShape}, "bank", DrawBarrel(1), DrawBarrel(2)));
    all.push_back(Shaped(Group::Bank, {0, 0, kBankGlitter, kGlitterShape}, "glitter",
                         DrawGlitter(1), DrawGlitter(2)));
}

void Coins(std::vector<Art>& all) {
    const unsigned pictures[kCoinFrames] = {kCoinFaceUp, kCoinTilted, kCoinSteep, kCoinEdgeOn};
    const unsigned shapes[kCoinFrames] = {kCoinFaceUpShape, kCoinTiltedShape, kCoinSteepShape,
                                          kCoinEdgeOnShape};
    for (int frame = 0; frame < kCoinFrames; ++frame) {
        const Rows rows = CoinFrameRows(frame);
        std::vector<Box> shape = EllipseShape(kFlyingCoinSize, rows.top, rows.bottom);
        all.push_back({Group::Coin, pictures[frame], QString("coin %1").arg(frame),
                       DrawFlyingCoin(frame, 1, shape), DrawFlyingCoin(frame, 2, shape),
                       shapes[frame], shape});
    }
}

Art Unshaped(Group group, unsigned id, const QString& label, QImage oneX, QImage twoX) {
    return {group, id, label, std::move(oneX), std::move(twoX), 0, {}};
}

} // namespace

std::vector<Art> DrawAll() {
    std::vector<Art> all;
    MoneyStacks(all);
    Bank(all);
    Coins(all);
    for (const PatternArt& pattern : Patterns()) {
        all.push_back(Unshaped(Group::Pattern, pattern.id, pattern.name, DrawPattern(pattern, 1),
                               DrawPattern(pattern, 2)));
    }
    all.push_back(Unshaped(Group::Button, kOkButton, "OK", DrawOkButton(1), DrawOkButton(2)));
    all.push_back(Unshaped(Group::Icon, kTableIcon, "icon", DrawIcon(1), DrawIcon(2)));
    all.push_back(Unshaped(Group::Icon, kProgramIcon, "program icon", DrawIcon(1), DrawIcon(2)));
    all.push_back(Unshaped(Group::Icon, kNetProgramIcon, "network program icon", DrawIcon(1, true),
                           DrawIcon(2, true)));
    const auto toolbar = [](int scale) {
        return DrawToolbarTexts(scale, kToolbarNames, kToolbarCellWidth);
    };
    all.push_back(Unshaped(Group::Toolbar, kToolbarTexts, "toolbar", toolbar(1), toolbar(2)));
    const auto netToolbar = [](int scale) {
        return DrawToolbarTexts(scale, kNetToolbarNames, kNetToolbarCellWidth);
    };
    all.push_back(Unshaped(Group::Toolbar, kNetToolbarTexts, "network toolbar", netToolbar(1),
                           netToolbar(2)));
    return all;
}

} // namespace tableart
