// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/DC.h"
#include "platform/core/Desktop.h"
#include "platform/core/Picture.h"
#include "platform/core/Status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A picture loaded from a file the user chose (BMP, JPEG or GIF, told apart by content): the
// table picture or the card-back picture. Copies share the picture.
class CMyImage {
public:
    // Files larger than this are refused with E_OUTOFMEMORY before anything is read.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} * 1024 * 1024;

    // Loads the picture of a file (path in UTF-8). The current picture is released whatever
    // happens, and the path is kept even when loading fails. A failed open gives the
    // platform's file error: 0x80070002 for a missing file, 0x80070003 for a missing
    // folder, 0x80070005 for no access (also a directory or a device); damaged or
    // unrecognised data gives the decoder's failure. No more of the picture is kept than
    // its use can show (by default: stretched, at most the size of the desktop).
    platform::HRESULT LoadFileImage(const std::string& path, platform::PictureUse use = {});
    // The whole picture stretched into r; E_UNEXPECTED, drawing nothing, without a picture.
    platform::HRESULT DrawImage(platform::DC& dc, const platform::Rect& r) const;
    platform::HRESULT DeleteImage();
    // False without a picture; otherwise the file name is copied out.
    bool GetImageFileName(std::string& name) const;

    std::shared_ptr<const platform::Picture> picture;
    std::string fileName;

private:
    static platform::HRESULT FileToStream(const std::string& path,
                                          std::vector<std::uint8_t>& stream);
};
