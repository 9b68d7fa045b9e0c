// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Bitmap.h"
#include "platform/core/Point.h"
#include "platform/core/Wnd.h"
#include "tarvel/Step.h"

#include <list>

// The coin that flies between a player and the bank: a round 16 x 16 child window of the
// table that glides in small steps, spins about its horizontal axis and rings as it lands.
//
// The flight and the spin are written once as steps (tarvel/Step.h). MoneyMove runs the
// flight on the calling thread, which it blocks for its short waits; a game step awaits Fly.
// The spin runs beside the step that started it, on the window's loop, whose timers show its
// frames: each frame's picture and shape are put up as the window's state, and the paint draws
// the frame shown, or the resting coin once `stopped` holds. Spins are started and stopped on
// the window's thread.
class CMoney : public platform::Wnd {
public:
    static constexpr int kSize = 16;
    // The frames of one turn: face up, tilted, tilted further, edge-on, and back.
    static constexpr int kFrames = 6;

    // This coin's moves and spins running; "finish every move and stop every spin now";
    // landing sound on. The table has one coin, so they are the table's.
    int staticCountProcess = 0;
    bool staticStopProcess = false;
    bool staticSound = true;

    CMoney() = default;
    // Drops the spins where they are, then destroys the window they draw on.
    ~CMoney() override;

    // A hidden child of parent, 16 x 16 at (0, 0), square until the first StopRotate. The
    // result is always 0.
    int InitMoney(platform::Wnd* parent);
    // Only recorded; the window's parent is the one given to InitMoney.
    void SetParent(platform::Wnd* parent) { parentWnd = parent; }
    // Moves the top-left corner there and puts the coin above its siblings.
    void SetMoneyPos(const int& x, const int& y) { SetMoneyPos(platform::Point{x, y}); }
    void SetMoneyPos(const platform::Point& p);
    // (0, 0) without a parent.
    platform::Point GetMoneyPos() const;

    // Glides to (x, y) and returns when the coin is there: in 20 steps over at most 70 pixels
    // along the longer axis, otherwise in 8, the last jump taking what the steps left over.
    void MoneyMove(int x, int y) { Fly(x, y).Run(); }
    // MoneyMove as a step; counted in staticCountProcess until it ends or is destroyed.
    CStep Fly(int x, int y);
    // MoneyMove, then the landing sound when it is on; does not wait for the sound.
    void MoneyMoveSound(int x, int y) { FlyAndLand(x, y).Run(); }
    // MoneyMoveSound as a step.
    CStep FlyAndLand(int x, int y);
    // Shows the spin's first frame and returns; the window's loop shows the others until
    // StopRotate or the global stop. Counted in staticCountProcess from this call on. Without
    // a loop no frame is shown and nothing is counted.
    void RotateMoney();
    // Ends the spins within a frame, without waiting, and gives the coin its round shape.
    void StopRotate();
    // The frame shown now, 0 .. 5; 0 is the resting coin, face up.
    int GetFrame() const { return frame; }

    void OnPaint(platform::DC& dc) override;

    platform::Wnd* parentWnd = nullptr;
    bool stopped = true;

private:
    struct Frame;
    // The frames of a turn, one after another, until the spin is stopped.
    CStep Spin();
    void ShowFrame(int index, const Frame& f);

    platform::Bitmap framePicture_;
    platform::Bitmap restingPicture_;
    int frame = 0;
    // The spins started; a new spin drops those that have ended.
    std::list<CStep> spins;
};
