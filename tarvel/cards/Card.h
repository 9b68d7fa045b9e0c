#pragma once

#include "platform/core/Bitmap.h"
#include "platform/core/Wnd.h"

#include <atomic>
#include <memory>

class CMyImage;

// One of the 36 cards: a card-shaped child window of the game view that carries the card's
// data. The data fields are read and written directly by the table and the programs.
class CCard : public platform::Wnd {
public:
    static constexpr int kWidth = 71;
    static constexpr int kHeight = 96;

    // State codes.
    static constexpr int kConstructed = 0;
    static constexpr int kInPack = 10;
    static constexpr int kOnTable = 11;
    static constexpr int kInHand = 12;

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

    // Animations running, "finish every animation now", card sounds on.
    static std::atomic<int> staticCountProcess;
    static std::atomic<bool> staticStopProcess;
    static std::atomic<bool> staticSound;

    // The base weight of a rank: how readily the computer lays it.
    static int BaseWeight(int rank);
    // (suit - 1) * 9 + rank: the id of the face bitmap in the card-face library.
    int FaceId() const { return (suit - 1) * 9 + rank; }

    bool CreateCard(const platform::Rect& rect, platform::Wnd* parent, unsigned faceId,
                    unsigned shirtId);
    void SetCardPos(int x, int y) { SetPos({x, y}); }
    void SetCardPos(platform::Point p) { SetPos(p); }
    platform::Point GetCardPos() const { return GetPos(); }
    void ShowCard(bool show) { ShowWindow(show); }
    // true shows the back, false the face.
    void CardClose(const bool& close);
    // The card shape (0, 0, width + 1, height + 1); 0 stands for the full card size.
    void ResetCardSize(int width, int height);
};
