// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/tarvel/cards/FakeFaces.h"

#include <array>

namespace {

struct Answer {
    const unsigned char* bytes = nullptr;
    unsigned long size = 0;
};
std::array<Answer, 2> gAnswers;

Answer& At(int scale) {
    return gAnswers[scale == 2 ? 1 : 0];
}

} // namespace

void FakeFacesAnswer(int scale, const unsigned char* bytes, unsigned long size) {
    At(scale) = {bytes, size};
}

const unsigned char* ZorbelBitmap(int, int scale, unsigned long* size) {
    const Answer& answer = At(scale);
    if (size)
        *size = answer.size;
    return answer.bytes;
}
