// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/players/Finance.h"

#include "platform/core/Desktop.h"
#include "tarvel/dialogs/Utilities.h"
#include "tarvel/players/Player.h"
#include "tarvel/resources/Resources.h"

#include <optional>

int CFinance::InitFinance(unsigned regionId, unsigned bitmapId, platform::Wnd* parent) {
    SetPicture(platform::LoadBitmap(TarvelResources(), bitmapId));
    const platform::Size size = GetPictureSize();
    if (!CreateWnd(parent, {0, 0, size.cx, size.cy}, false))
        return 0;
    std::optional<platform::Region> shape;
    CreateCustomRgn(shape, regionId);
    SetWindowRgn(std::move(shape));

    moneyLabel.InitText(this);
    moneyLabel.SetFontText(16, "Arial", 600);
    moneyLabel.SetColorText(platform::RGB(255, 255, 255));
    moneyLabel.ShowText(true);
    moneyLabel.SetPos(size.cx / 2, size.cy / 2 - 5, 1);
    SetMoney(0);
    return 1;
}

void CFinance::SetMoney(const int& money, unsigned* const /*ids*/, const int& /*count*/) {
    this->money = money;
    moneyLabel.SetText(CPlayer::MoneyText(money));
}

void CFinance::SetPos(const int& x, const int& y) {
    Wnd::SetPos({x, y});
    SendToBottom();
}

platform::Bitmap CFinance::GetPicture() const {
    return picture;
}

platform::Size CFinance::GetPictureSize() const {
    return {width, height};
}

unsigned CFinance::GetPictureId() const {
    return pictureId;
}

void CFinance::SetPicture(platform::Bitmap bitmap) {
    picture = std::move(bitmap);
    const platform::Size size = picture.IsNull() ? nominalSize : picture.size;
    width = size.cx;
    height = size.cy;
}

void CFinance::SetPicture(platform::Bitmap bitmap, unsigned id) {
    SetPicture(std::move(bitmap));
    pictureId = id;
}

void CFinance::DrawPicture(platform::DC& dc) const {
    dc.StretchBitmap(picture, {0, 0, width, height});
}
