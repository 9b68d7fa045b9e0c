#include "tarvel/cards/Card.h"

#include <array>

std::atomic<int> CCard::staticCountProcess{0};
std::atomic<bool> CCard::staticStopProcess{false};
std::atomic<bool> CCard::staticSound{true};

int CCard::BaseWeight(int rank) {
    static constexpr std::array<int, 9> kWeights = {0, 1, 2, 8, 4, 3, 2, 1, 0};
    return rank >= 1 && rank <= 9 ? kWeights[rank - 1] : 0;
}

bool CCard::CreateCard(const platform::Rect& rect, platform::Wnd* parent, unsigned /*faceId*/,
                       unsigned /*shirtId*/) {
    if (!CreateWnd(parent, rect, true))
        return false;
    ResetCardSize(0, 0);
    return true;
}

void CCard::CardClose(const bool& close) {
    open = !close;
    Invalidate();
}

void CCard::ResetCardSize(int width, int height) {
    int w = width == 0 ? kWidth : width;
    int h = height == 0 ? kHeight : height;
    SetWindowRgn(platform::Region::RoundRect({0, 0, w + 1, h + 1}, 4, 4));
}
