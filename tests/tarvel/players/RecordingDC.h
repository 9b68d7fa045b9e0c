// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/DC.h"
#include "platform/core/Desktop.h"

#include <string>
#include <vector>

// A drawing surface that keeps what was drawn on it: the pictures and the texts, in order.
class RecordingDC : public platform::DC {
public:
    struct Drawn {
        const platform::Picture* picture; // null for a bitmap the build could not decode
        platform::Rect area;
        std::string text; // empty for a picture
        platform::Font font;
        platform::Color color;
    };

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Drawn& d : drawn)
            if (!d.text.empty())
                texts.push_back(d.text);
        return texts;
    }

    void StretchBitmap(const platform::Bitmap& bitmap, const platform::Rect& dest) override {
        drawn.push_back({bitmap.picture.get(), dest, {}, {}, {}});
    }
    void DrawBitmap(const platform::Bitmap& bitmap, platform::Point p) override {
        StretchBitmap(bitmap, platform::Rect::FromPosSize(p, bitmap.size));
    }
    void DrawTransparentBitmap(const platform::Bitmap& bitmap, platform::Point p,
                               platform::Color) override {
        DrawBitmap(bitmap, p);
    }
    void StretchPicture(const platform::Picture& picture, const platform::Rect& dest) override {
        drawn.push_back({&picture, dest, {}, {}, {}});
    }
    int DrawText(std::string_view text, platform::Rect& r, unsigned) override {
        drawn.push_back({nullptr, r, std::string(text), font_, color_});
        return GetTextExtent(text).cy;
    }
    void TextOut(platform::Point p, std::string_view text) override {
        drawn.push_back({nullptr, platform::Rect::FromPosSize(p, GetTextExtent(text)),
                         std::string(text), font_, color_});
    }
    platform::Size GetTextExtent(std::string_view text) override {
        return platform::MeasureText(font_, text);
    }

    void FillSolidRect(const platform::Rect&, platform::Color) override {}
    void FillRect(const platform::Rect&, const platform::Brush&) override {}
    void FrameRect(const platform::Rect&, platform::Color) override {}
    void Rectangle(const platform::Rect&, const platform::Pen&, const platform::Brush&) override {}
    void RoundRect(const platform::Rect&, platform::Size, const platform::Pen&,
                   const platform::Brush&) override {}
    void Line(platform::Point, platform::Point, const platform::Pen&) override {}
    void SetPixel(platform::Point, platform::Color) override {}
    void ExcludeClipRect(const platform::Rect&) override {}
    void ResetClip() override {}
    void SetFont(const platform::Font& font) override { font_ = font; }
    platform::Font GetFont() const override { return font_; }
    void SetTextColor(platform::Color c) override { color_ = c; }
    platform::Color GetTextColor() const override { return color_; }
    void SetBkTransparent(bool transparent) override { transparent_ = transparent; }
    bool GetBkTransparent() const override { return transparent_; }
    void SetBkColor(platform::Color) override {}

    std::vector<Drawn> drawn;

private:
    platform::Font font_;
    platform::Color color_;
    bool transparent_ = false;
};
