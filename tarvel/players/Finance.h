// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Bitmap.h"
#include "platform/core/Size.h"
#include "platform/core/Wnd.h"
#include "tarvel/players/Label.h"

// What the money displays share: a small child window of the table that shows a picture
// through its shape, an amount, and the amount as a label drawn inside the window.
//
// The amount and the picture are changed by the game's steps and painted on the window's
// thread.
class CFinance : public platform::Wnd {
public:
    // nominal: the size of the pictures of this kind, used where the build has no pictures.
    explicit CFinance(platform::Size nominal) : nominalSize(nominal) {}
    // The window goes before the picture and the label it paints with.
    ~CFinance() override { DestroyWindow(); }

    // A hidden child of parent as large as bitmap bitmapId, shaped by region regionId, with
    // the amount 0р. centred a little above its middle. Non-zero when the window was made.
    int InitFinance(unsigned regionId, unsigned bitmapId, platform::Wnd* parent);
    // The amount and its label. ids and count are kept for the callers and have no effect.
    void SetMoney(const int& money, unsigned* const ids = nullptr, const int& count = 0);
    int GetMoney() const { return money; }
    // Moves the top-left corner to (x, y) and puts the window below every sibling (the cards).
    void SetPos(const int& x, const int& y);
    void Show(bool show) { ShowWindow(show); }

    platform::Bitmap GetPicture() const;
    // The size of the picture: the bitmap's, or the nominal one where it has none.
    platform::Size GetPictureSize() const;
    // The resource id of the current money-stack picture; 0 until a stack has one.
    unsigned GetPictureId() const;

    CLabel moneyLabel;

protected:
    void SetPicture(platform::Bitmap bitmap);
    // A money-stack picture, with its id.
    void SetPicture(platform::Bitmap bitmap, unsigned id);
    // The picture stretched to its size at (0, 0).
    void DrawPicture(platform::DC& dc) const;

    int money = 0;
    const platform::Size nominalSize;

private:
    platform::Bitmap picture;
    int width = 0;
    int height = 0;
    unsigned pictureId = 0;
};
