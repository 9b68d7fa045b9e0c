// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/ui/MyEdit.h"

#include <utility>

namespace {

// Keeps the chat line's text in the window and leaves showing it to a presenter, which Create
// makes if a factory is set by then. Typed text comes in through OnTextChanged; font and
// background changes go out through UpdatePresenter.
CMyEdit::PresenterFactory presenterFactory;

// The first `count` characters of UTF-8 text.
std::string FirstCharacters(const std::string& text, int count) {
    std::size_t end = 0;
    for (int n = 0; end < text.size(); ++end) {
        // Bytes of the form 10xxxxxx continue a character, others start one. Stopping at the start
        // of the first surplus character never splits one: "Привет" with count 2 ends at byte 4.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && n++ == count)
            break;
    }
    return text.substr(0, end);
}

} // namespace

void CMyEdit::SetPresenterFactory(PresenterFactory factory) {
    presenterFactory = std::move(factory);
}

// The presenter's control goes with the window's widget.
CMyEdit::~CMyEdit() {
    presenter_.reset();
}

bool CMyEdit::Create(platform::Wnd* parent, const platform::Rect& rect, platform::Wnd* owner) {
    view = owner;
    if (!CreateWnd(parent, rect))
        return false;
    if (presenterFactory)
        presenter_ = presenterFactory(*this);
    return true;
}

void CMyEdit::SetBackground(platform::Color colour) {
    background = colour;
    UpdatePresenter();
    Invalidate();
}

void CMyEdit::SetFontFrom(const platform::Font& description) {
    font = description;
    UpdatePresenter();
}

void CMyEdit::OnTextChanged(const std::string& text) {
    SetWindowText(FirstCharacters(text, kMaxChars));
    // Sent after the text is stored, so the view already reads the new one through GetText.
    if (view)
        view->SendMessage(platform::WM_CHAT_CHANGED, reinterpret_cast<platform::WPARAM>(this));
}

void CMyEdit::UpdatePresenter() {
    if (presenter_)
        presenter_->Update();
}
