// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Bitmap.h"
#include "platform/core/Font.h"
#include "platform/core/Point.h"
#include "platform/core/ResourceModule.h"
#include "platform/core/Status.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Wnd;

// What the desktop offers the programs. The display layer implements it; the build without
// a display has no decoder, no sound and no one to show a box to.

// A PNG bitmap with an optional second picture at twice the size for dense screens. With an
// expected size, a bitmap of any other size is null and a second picture that is not twice
// that size is left out; both are checked from the header. Each is decoded when it is first
// drawn at its scale, and bitmaps of the same files share one picture. The bytes are copied
// unless they are `lasting` (valid for the whole run).
Bitmap DecodeBitmap(std::span<const std::uint8_t> png1x, std::span<const std::uint8_t> png2x,
                    Size expected = {}, bool lasting = false);

// A null bitmap when the id is missing or its data is not a PNG file (of the expected size,
// when one is given).
inline Bitmap LoadBitmap(const ResourceModule& module, unsigned id, Size expected = {}) {
    return DecodeBitmap(module.Find(ResourceType::Bitmap, id, 1),
                        module.Find(ResourceType::Bitmap, id, 2), expected, module.IsLasting());
}

struct PictureResult {
    HRESULT status = E_FAIL;
    std::shared_ptr<const Picture> picture;
};
// How a user's picture is drawn, so that no more of it is kept than can show: stretched into
// at most `most` device pixels, or tiled, where only its top-left `most` can show. A `most`
// of 0 x 0 stands for the whole desktop (all screens together).
struct PictureUse {
    Size most;
    bool tiled = false;
};
// A picture file's contents (BMP, JPEG, GIF, recognised by their bytes), decoded once, and
// larger than its use only while it is decoded. Refuses damaged data and pictures too large
// to decode.
PictureResult DecodePicture(std::span<const std::uint8_t> bytes, PictureUse use = {});

// Starts playing a WAVE sound and returns at once; silent where there is no audio device.
void PlayWave(unsigned id, std::span<const std::uint8_t> wave);

// The size of one line of UTF-8 text in font, as the display draws it. Any thread.
Size MeasureText(const Font& font, std::string_view text);

// What MeasureText answers where there is no font engine (the build without a display, or
// before the application exists): a fixed pitch of 9/16 of the height, or the font's width,
// per character, and the height of the font.
inline Size EstimateTextExtent(const Font& font, std::string_view text) {
    const int height = font.height < 0 ? -font.height : font.height;
    const int pitch = font.width > 0 ? font.width : height * 9 / 16;
    int characters = 0;
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return {characters * pitch, height};
}

// Message box types and results.
enum : unsigned { MB_OK = 0x0, MB_YESNO = 0x4, MB_ICONWARNING = 0x30 };
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };
// Modal; from a worker thread it runs on the owner's thread and waits for the answer.
int MessageBox(Wnd* owner, const std::string& text, const std::string& caption, unsigned type);

// One line of a plain pop-up menu; an id of 0 is a separator.
struct MenuItem {
    unsigned id = 0;
    std::string text;
    bool enabled = true;
};
// Shows a plain pop-up menu at a point of the screen for owner, tracking the right button,
// and returns the id chosen, or 0 when none was; on the windows' thread. Without a display
// nothing is chosen.
unsigned TrackPopupMenu(const std::vector<MenuItem>& items, Point screen, Wnd* owner);

// Hands a document (the help, HTML) to the desktop's viewer for its kind; where the desktop
// has none, the display shows it in a window of its own over owner's. False when nobody can
// show it. On the thread of the windows.
bool OpenDocument(const std::string& path, Wnd* owner);
// The folder the running program was started from; empty when it cannot be told.
std::string ProgramDirectory();

} // namespace platform
