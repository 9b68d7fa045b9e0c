// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Font.h"
#include "platform/core/Wnd.h"

#include <functional>
#include <memory>
#include <string>

// The chat's input line: one line of at most kMaxChars characters, on its own background.
// Every change of its text is sent at once to its view (WM_CHAT_CHANGED, wParam: this line),
// and handled there before the change returns. The window keeps the text; the display shows
// it in an edit control of its own (the presenter). GUI thread only.
class CMyEdit : public platform::Wnd {
public:
    static constexpr int kMaxChars = 28;

    // What shows the line on the display and hands it what the user types.
    class Presenter {
    public:
        virtual ~Presenter() = default;
        // The line's font, colours or background changed.
        virtual void Update() = 0;
    };
    using PresenterFactory = std::function<std::unique_ptr<Presenter>(CMyEdit&)>;
    // Where none is set (no display), the line has no presenter.
    static void SetPresenterFactory(PresenterFactory factory);

    CMyEdit() = default;
    ~CMyEdit() override;

    // A child of parent at rect, whose changes go to view.
    bool Create(platform::Wnd* parent, const platform::Rect& rect, platform::Wnd* owner);
    void SetBackground(platform::Color colour);
    void SetFontFrom(const platform::Font& description);
    // The user changed the text to this: kept, cut to kMaxChars, and sent to the view.
    void OnTextChanged(const std::string& text);
    std::string GetText() const { return GetWindowText(); }

    platform::Color background = platform::RGB(255, 255, 255);
    // 12 points at 96 pixels per inch.
    platform::Font font{"Microsoft Sans Serif", -16, 400};
    platform::Color textColor = platform::RGB(0, 0, 0);
    platform::Wnd* view = nullptr;

private:
    void UpdatePresenter();

    std::unique_ptr<Presenter> presenter_;
};
