// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/players/Label.h"

#include "platform/core/Desktop.h"
#include "tarvel/Timing.h"

using platform::Rect;

void CLabel::InitText(platform::Wnd* parent) {
    std::lock_guard lock(mutex_);
    this->parent = parent;
}

void CLabel::SetFontText(int height, const std::string& face, int weight) {
    SetFontText(platform::Font{face, height, weight});
}

void CLabel::SetFontText(const platform::Font& font) {
    std::lock_guard lock(mutex_);
    this->font = font;
}

void CLabel::SetWidthFont(int width) {
    std::lock_guard lock(mutex_);
    font.width = width;
}

void CLabel::SetColorText(const platform::Color& c) {
    std::lock_guard lock(mutex_);
    colorText = c;
}

platform::Color CLabel::GetColorText() const {
    std::lock_guard lock(mutex_);
    return colorText;
}

void CLabel::SetShade(bool on) {
    Rect r;
    {
        std::lock_guard lock(mutex_);
        shade = on;
        r = textRect;
    }
    RepaintText(r);
}

bool CLabel::IsTextShown() const {
    std::lock_guard lock(mutex_);
    return visible;
}

void CLabel::ShowText(bool show) {
    Rect r;
    {
        std::lock_guard lock(mutex_);
        visible = show;
        r = textRect;
    }
    RepaintText(r);
}

void CLabel::SetText(const std::string& s) {
    ChangeText(s, true);
}

void CLabel::SetTempText(const std::string& s) {
    ChangeText(s, false);
    if (platform::Wnd* window = Parent())
        window->SetTimer(kTempTextTimer, timing::TimerMs(timing::kTempTextShown));
}

void CLabel::OnTimer(std::uintptr_t id) {
    if (id != kTempTextTimer)
        return;
    if (platform::Wnd* window = Parent())
        window->KillTimer(kTempTextTimer);
    std::string permanent;
    {
        std::lock_guard lock(mutex_);
        permanent = savedText;
    }
    ChangeText(permanent, true);
}

void CLabel::SetPos(int x, int y, int align) {
    {
        std::lock_guard lock(mutex_);
        anchorX = x;
        anchorY = y;
        alignment = align;
    }
    ChangeText({}, true);
}

Rect CLabel::GetTextRect() const {
    std::lock_guard lock(mutex_);
    return textRect;
}

std::string CLabel::GetText() const {
    std::lock_guard lock(mutex_);
    return text;
}

void CLabel::ChangeText(const std::string& t, bool permanent) {
    Rect before;
    Rect after;
    {
        std::lock_guard lock(mutex_);
        before = textRect;
        if (!t.empty()) {
            text = t;
            if (permanent)
                savedText = t;
        }
        const platform::Size size = platform::MeasureText(font, text);
        const int left = alignment == 1 ? anchorX - size.cx / 2 : anchorX;
        textRect = {left, anchorY, left + size.cx, anchorY + size.cy};
        after = textRect;
    }
    RepaintText(before);
    RepaintText(after);
}

Rect CLabel::RepaintArea(const Rect& r) const {
    return shade ? Rect{r.left, r.top, r.right + shadeOffset, r.bottom + shadeOffset} : r;
}

platform::Wnd* CLabel::Parent() const {
    std::lock_guard lock(mutex_);
    return parent;
}

void CLabel::RepaintText(const Rect& r) {
    Rect area;
    {
        std::lock_guard lock(mutex_);
        area = RepaintArea(r);
    }
    if (platform::Wnd* window = Parent())
        window->InvalidateRect(area);
}

void CLabel::Draw(platform::DC& dc) {
    std::unique_lock lock(mutex_);
    if (!visible)
        return;
    const std::string shown = text;
    const Rect r = textRect;
    const platform::Font labelFont = font;
    const platform::Color color = colorText;
    const bool shaded = shade;
    const int offset = shadeOffset;
    lock.unlock();

    const platform::Font oldFont = dc.GetFont();
    const platform::Color oldColor = dc.GetTextColor();
    const bool oldTransparent = dc.GetBkTransparent();
    dc.SetFont(labelFont);
    dc.SetBkTransparent(true);
    constexpr unsigned kFormat = platform::DT_CENTER | platform::DT_SINGLELINE;
    if (shaded) {
        dc.SetTextColor(platform::RGB(0, 0, 0));
        Rect under = r.Offset({offset, offset});
        dc.DrawText(shown, under, kFormat);
    }
    dc.SetTextColor(color);
    Rect over = r;
    dc.DrawText(shown, over, kFormat);
    dc.SetBkTransparent(oldTransparent);
    dc.SetTextColor(oldColor);
    dc.SetFont(oldFont);
}
