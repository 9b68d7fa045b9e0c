#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace platform {

enum class ResourceType { Bitmap, Region, Wave, Icon };

// Where bitmaps, shapes, sounds and icons are loaded from by numeric id: the table library's
// own resources or the card-face library. Bitmaps and icons exist at scale 1 and 2.
class ResourceModule {
public:
    using Bytes = std::span<const std::uint8_t>;
    using Lookup = std::function<Bytes(ResourceType type, unsigned id, int scale)>;

    explicit ResourceModule(Lookup lookup) : lookup_(std::move(lookup)) {}

    Bytes Find(ResourceType type, unsigned id, int scale = 1) const;

private:
    Lookup lookup_;
};

} // namespace platform
