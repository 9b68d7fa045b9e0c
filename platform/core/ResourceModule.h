// SPDX-License-Identifier: GPL-3.0-or-later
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

    // A lasting module's bytes stay valid for the whole run (they are compiled into a library
    // that is never unloaded).
    explicit ResourceModule(Lookup lookup, bool lasting = false)
        : lookup_(std::move(lookup)), lasting_(lasting) {}

    Bytes Find(ResourceType type, unsigned id, int scale = 1) const;
    bool IsLasting() const { return lasting_; }

private:
    Lookup lookup_;
    bool lasting_;
};

} // namespace platform
