#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A picture in memory: premultiplied ARGB32 pixels, row by row. Empty until loaded.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool IsNull() const { return width <= 0 || height <= 0; }
    void Reset() { *this = Bitmap{}; }
};

} // namespace platform
