// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/table/MyImage.h"

#include "platform/core/Desktop.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

using platform::HRESULT;

namespace {

// The platform's file errors, as status codes.
constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x80070002u);
constexpr HRESULT kPathNotFound = static_cast<HRESULT>(0x80070003u);
constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005u);

HRESULT FromFileError(const std::error_code& error) {
    if (error == std::errc::no_such_file_or_directory) {
        return kFileNotFound;
    }
    if (error == std::errc::not_a_directory) {
        return kPathNotFound;
    }
    if (error == std::errc::permission_denied) {
        return kAccessDenied;
    }
    return platform::E_FAIL;
}

} // namespace

HRESULT CMyImage::LoadFileImage(const std::string& path, platform::PictureUse use) {
    fileName = path;
    std::vector<std::uint8_t> stream;
    const HRESULT read = FileToStream(path, stream);
    picture.reset();
    if (platform::FAILED(read)) {
        return read;
    }
    platform::PictureResult decoded = platform::DecodePicture(stream, use);
    picture = std::move(decoded.picture);
    return decoded.status;
}

HRESULT CMyImage::DrawImage(platform::DC& dc, const platform::Rect& r) const {
    if (!picture) {
        return platform::E_UNEXPECTED;
    }
    dc.StretchPicture(*picture, r);
    return platform::S_OK;
}

HRESULT CMyImage::DeleteImage() {
    picture.reset();
    return platform::S_OK;
}

bool CMyImage::GetImageFileName(std::string& name) const {
    if (!picture) {
        return false;
    }
    name = fileName;
    return true;
}

HRESULT CMyImage::FileToStream(const std::string& path, std::vector<std::uint8_t>& stream) {
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error) {
        return FromFileError(error);
    }
    // Only a regular file has a size to read; opening a pipe would also wait for a writer.
    if (!std::filesystem::is_regular_file(status)) {
        return kAccessDenied;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return FromFileError(error);
    }
    if (size > kMaxFileBytes) {
        return platform::E_OUTOFMEMORY;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return kAccessDenied;
    }
    try {
        stream.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return platform::E_OUTOFMEMORY;
    }
    in.read(reinterpret_cast<char*>(stream.data()), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        stream.clear();
        return platform::E_FAIL;
    }
    return platform::S_OK;
}
