// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Color.h"
#include "platform/core/DC.h"
#include "platform/core/Font.h"
#include "platform/core/Rect.h"
#include "platform/core/Wnd.h"

#include <cstdint>
#include <string>

// A line of text drawn onto a window (it is no window itself): it measures itself, asks its
// window to repaint what it covers, and draws when the window's paint hands it a surface. A
// temporary text gives way to the permanent one on timer 5 of the window, which the window
// forwards to OnTimer. Texts are set and drawn on the window's thread.
//
// Before InitText, texts and position are kept and measured, but nothing is repainted and a
// temporary text has no timer to end it.
class CLabel {
public:
    // The parent window's timer that ends a temporary text; reserved on every such window.
    static constexpr std::uintptr_t kTempTextTimer = 5;

    void InitText(platform::Wnd* parent);

    // The font is used from the next text or position on: nothing is measured or repainted.
    void SetFontText(int height, const std::string& face, int weight);
    void SetFontText(const platform::Font& font);
    // The same font at this average character width.
    void SetWidthFont(int width);
    // Used from the next paint on: nothing is repainted.
    void SetColorText(const platform::Color& c);
    platform::Color GetColorText() const;
    void SetShade(bool on);
    void ShowText(bool show);
    bool IsTextShown() const;

    // An empty text changes neither text: the label is only re-measured and repainted.
    void SetText(const std::string& s);
    // Shows s until timer 5 of the parent fires; a second call restarts the wait.
    void SetTempText(const std::string& s);
    void OnTimer(std::uintptr_t id);
    // align 1: (x, y) is the top centre of the text; any other value: its top left.
    void SetPos(int x, int y, int align);

    platform::Rect GetTextRect() const;
    // The text shown now: the permanent one, or a temporary one.
    std::string GetText() const;
    void Draw(platform::DC& dc);

private:
    void ChangeText(const std::string& t, bool permanent);
    // r, widened by the shade when it is on.
    platform::Rect RepaintArea(const platform::Rect& r) const;
    void RepaintText(const platform::Rect& r);

    platform::Rect textRect;
    platform::Wnd* parent = nullptr;
    std::string savedText;
    std::string text;
    platform::Font font;
    platform::Color colorText;
    bool visible = true;
    bool shade = false;
    int shadeOffset = 4;
    int alignment = 0;
    int anchorX = 0;
    int anchorY = 0;
};
