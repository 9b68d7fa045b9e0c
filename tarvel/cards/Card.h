// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Bitmap.h"
#include "platform/core/ResourceModule.h"
#include "platform/core/Status.h"
#include "platform/core/Wnd.h"
#include "tarvel/Step.h"
#include "tarvel/cards/CardAnimations.h"

#include <memory>

class CMyImage;

// One of the 36 cards: a card-shaped child window of the game view that carries the card's
// data. The data fields are read and written directly by the table and the programs.
//
// Moves and turns are written once as steps (tarvel/Step.h), which a game step awaits on the
// view's loop; CardMove and CardOpen run them inline, blocking for their short waits.
class CCard : public platform::Wnd {
public:
    static constexpr int kWidth = 71;
    static constexpr int kHeight = 96;

    // State codes.
    static constexpr int kConstructed = 0;
    static constexpr int kInPack = 10;
    static constexpr int kOnTable = 11;
    static constexpr int kInHand = 12;

    // The sound kinds of CardMoveSound.
    static constexpr int kSoundLaid = 1;
    static constexpr int kSoundReturned = 2;

    platform::Bitmap faceBitmap;
    platform::Bitmap shirtBitmap;
    bool open = false;
    int rank = 0;   // 1 six .. 9 ace
    int suit = 0;   // 1 .. 4
    int owner = 0;  // 0 or seat 1 .. 4
    int weight = 0; // base 0 .. 8, -2 .. 8 after a recomputation
    std::shared_ptr<CMyImage> shirtPicture;
    int state = kConstructed;
    bool forcedOpen = false;
    bool animated = true;

    // animations: what this card shares with the others of its pack; it outlives the card.
    explicit CCard(CCardAnimations& animations) : animations(animations) {}
    // The window goes before the bitmaps it paints with.
    ~CCard() override { DestroyWindow(); }

    // The base weight of a rank: how readily the computer lays it.
    static int BaseWeight(int rank);
    // (suit - 1) * 9 + rank: the id of the face bitmap in the card-face library.
    int FaceId() const { return (suit - 1) * 9 + rank; }

    // A visible child of parent at rect, card-shaped, with its face and back loaded from the
    // module (see SetBmp).
    bool CreateCard(const platform::Rect& rect, platform::Wnd* parent,
                    const platform::ResourceModule& from, unsigned faceId, unsigned shirtId);
    // Replaces the face and the back with the bitmaps of those ids in the given module (the
    // card-face library while the pack has it loaded); an id of 0 keeps that bitmap. An id
    // the module does not have leaves the card without that image.
    void SetBmp(const platform::ResourceModule& from, unsigned faceId, unsigned shirtId);

    void SetCardPos(int x, int y) { SetPos({x, y}); }
    void SetCardPos(platform::Point p) { SetPos(p); }
    platform::Point GetCardPos() const { return GetPos(); }
    void ShowCard(bool show) { ShowWindow(show); }
    // true shows the back, false the face.
    void CardClose(const bool& close);
    // The card shape (0, 0, width + 1, height + 1); 0 stands for the full card size. The
    // window's size stays.
    void ResetCardSize(int width, int height);

    // Glides to (x, y) in 8 steps, or 3 when fast; at once when the card is not animated or
    // every animation is being hurried. Always ends exactly at (x, y).
    void CardMove(int x, int y, bool fast) { Glide(x, y, fast).Run(); }
    // CardMove as a step; counted in the pack's animations until it ends or is destroyed.
    CStep Glide(int x, int y, bool fast);
    // CardMove, then the landing sound of that kind (kSoundLaid, kSoundReturned) when card
    // sounds are on; any other kind is silent.
    void CardMoveSound(int x, int y, int type) { GlideAndLand(x, y, type).Run(); }
    // CardMoveSound as a step.
    CStep GlideAndLand(int x, int y, int type);
    // Turns the card to that side (true: face) with a squeeze and leaves it width x height
    // (0 stands for the full card size) at the same top-left corner.
    void CardOpen(bool side, int width, int height) { TurnOver(side, width, height).Run(); }
    // CardOpen as a step, counted as Glide is.
    CStep TurnOver(bool side, int width, int height);

    // The user's back picture stretched into rect; E_UNEXPECTED without one.
    platform::HRESULT DrawImage(platform::DC& dc, const platform::Rect& rect);

    bool OnEraseBkgnd(platform::DC& dc) override;
    // Tells the parent (the game view) of the click with WM_CARD_CLICKED, synchronously.
    void OnLButtonDown(unsigned flags, platform::Point p) override;

private:
    bool Animating() const { return animated && !animations.staticStopProcess; }
    CStep Turn(bool side, int w, int h);
    // One half of a turn: the squeeze steps that place(i) puts the window at.
    template <class Place> CStep Squeeze(int w, Place place);
    void PaintFrame(platform::DC& dc, int w, int h);

    CCardAnimations& animations;
};
