// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/players/Label.h"

#include "platform/core/Desktop.h"
#include "tarvel/Timing.h"

using platform::Rect;

void CLabel::InitText(platform::Wnd* parent) {
    this->parent = parent;
}

void CLabel::SetFontText(int height, const std::string& face, int weight) {
    SetFontText(platform::Font{face, height, weight});
}

void CLabel::SetFontText(const platform::Font& font) {
    this->font = font;
}

void CLabel::SetWidthFont(int width) {
    font.width = width;
}

void CLabel::SetColorText(const platform::Color& c) {
    colorText = c;
}

platform::Color CLabel::GetColorText() const {
    return colorText;
}

void CLabel::SetShade(bool on) {
    shade = on;
    RepaintText(textRect);
}

bool CLabel::IsTextShown() const {
    return visible;
}

void CLabel::ShowText(bool show) {
    visible = show;
    RepaintText(textRect);
}

void CLabel::SetText(const std::string& s) {
    ChangeText(s, true);
}

void CLabel::SetTempText(const std::string& s) {
    ChangeText(s, false);
    if (parent)
        parent->SetTimer(kTempTextTimer, timing::TimerMs(timing::kTempTextShown));
}

void CLabel::OnTimer(std::uintptr_t id) {
    if (id != kTempTextTimer)
        return;
    if (parent)
        parent->KillTimer(kTempTextTimer);
    ChangeText(savedText, true);
}

void CLabel::SetPos(int x, int y, int align) {
    anchorX = x;
    anchorY = y;
    alignment = align;
    ChangeText({}, true);
}

Rect CLabel::GetTextRect() const {
    return textRect;
}

std::string CLabel::GetText() const {
    return text;
}

void CLabel::ChangeText(const std::string& t, bool permanent) {
    const Rect before = textRect;
    if (!t.empty()) {
        text = t;
        if (permanent)
            savedText = t;
    }
    const platform::Size size = platform::MeasureText(font, text);
    const int left = alignment == 1 ? anchorX - size.cx / 2 : anchorX;
    textRect = {left, anchorY, left + size.cx, anchorY + size.cy};
    RepaintText(before);
    RepaintText(textRect);
}

Rect CLabel::RepaintArea(const Rect& r) const {
    return shade ? Rect{r.left, r.top, r.right + shadeOffset, r.bottom + shadeOffset} : r;
}

void CLabel::RepaintText(const Rect& r) {
    if (parent)
        parent->InvalidateRect(RepaintArea(r));
}

void CLabel::Draw(platform::DC& dc) {
    if (!visible)
        return;
    const platform::Font oldFont = dc.GetFont();
    const platform::Color oldColor = dc.GetTextColor();
    const bool oldTransparent = dc.GetBkTransparent();
    dc.SetFont(font);
    dc.SetBkTransparent(true);
    constexpr unsigned kFormat = platform::DT_CENTER | platform::DT_SINGLELINE;
    if (shade) {
        dc.SetTextColor(platform::RGB(0, 0, 0));
        Rect under = textRect.Offset({shadeOffset, shadeOffset});
        dc.DrawText(text, under, kFormat);
    }
    dc.SetTextColor(colorText);
    Rect over = textRect;
    dc.DrawText(text, over, kFormat);
    dc.SetBkTransparent(oldTransparent);
    dc.SetTextColor(oldColor);
    dc.SetFont(oldFont);
}
