// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/MessageBox.h"

#include "platform/core/Desktop.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

using platform::Rect;
using platform::Size;

const platform::Font CMessageBox::kDialogFont{"MS Shell Dlg", -11, 400};
const platform::Font CMessageBox::kCaptionFont{"Arial", -12, 400};

namespace {

// n * num / den rounded half away from zero, as the desktop platform scales.
int MulDiv(int n, int num, int den) {
    return static_cast<int>(std::lround(static_cast<double>(n) * num / den));
}

std::size_t Characters(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::vector<std::string> Lines(const std::string& message) {
    std::vector<std::string> lines(1);
    for (const char c : message) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

} // namespace

Rect CMessageBox::MapDialogRect(const Rect& units) {
    const Size letters =
        platform::MeasureText(kDialogFont, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int baseX = (letters.cx / 26 + 1) / 2;
    const int baseY = letters.cy;
    return {MulDiv(units.left, baseX, 4), MulDiv(units.top, baseY, 8),
            MulDiv(units.right, baseX, 4), MulDiv(units.bottom, baseY, 8)};
}

CMessageBox::CMessageBox(platform::Wnd* parent) : parent(parent), window_(MakeWindow()) {}

Size CMessageBox::GetSizeText(const std::string& message) {
    const std::vector<std::string> lines = Lines(message);
    const std::string* reference = &lines.front();
    for (const std::string& line : lines)
        if (Characters(line) >= Characters(*reference))
            reference = &line;
    const Size line = platform::MeasureText(kDialogFont, *reference);
    return {line.cx, line.cy * static_cast<int>(lines.size())};
}

Size CMessageBox::GetSizeCaption(const std::string& caption) {
    return platform::MeasureText(kCaptionFont, caption + "W");
}

Size CMessageBox::GetBorder(const Frame& frame) {
    return {(frame.window.cx - frame.client.cx) / 2,
            (frame.window.cy - frame.client.cy - frame.captionHeight) / 2};
}

CMessageBox::Layout CMessageBox::InitMessageBox(const Request& request, const Frame& frame) {
    const int m = kMargin;
    const unsigned flags = request.flags;
    const Size border = GetBorder(frame);
    const Size text = GetSizeText(request.message);
    const Size title = GetSizeCaption(request.caption);
    const Size ok = MapDialogRect(kOkTemplate).GetSize();
    const Size cancel = MapDialogRect(kCancelTemplate).GetSize();
    const bool twoButtons = (flags & (kOkCancel | kYesNo)) != 0;
    const bool buttonRow = (flags & (kOneButton | kOkCancel | kYesNo)) != 0;

    int width =
        std::max(3 * m + 2 * border.cx + kIconSize + std::max(text.cx, title.cx), kMinWidth);
    if (twoButtons)
        width = std::max(width, 2 * (border.cx + m) + 4 + ok.cx + cancel.cx);
    const int height = 2 * border.cy + frame.captionHeight + std::max(text.cy, kIconSize) +
                       (buttonRow ? ok.cy + 3 * m : 2 * m);
    Layout layout;
    layout.window = {width, height};
    layout.client = {width - (frame.window.cx - frame.client.cx),
                     height - (frame.window.cy - frame.client.cy)};
    layout.text = Rect::FromPosSize({2 * m + kIconSize, m}, text);

    const int cw = layout.client.cx;
    const int ch = layout.client.cy;
    layout.okText = "ОК";
    layout.cancelText = "Отмена";
    if (flags & kOneButton) {
        layout.ok = Rect::FromPosSize({cw / 2 - ok.cx / 2, ch - ok.cy - m}, ok);
        layout.cancel = MapDialogRect(kCancelTemplate);
        layout.cancelShown = false;
        return layout;
    }
    layout.ok = Rect::FromPosSize({cw / 2 - ok.cx - 2, ch - ok.cy - m}, ok);
    layout.cancel = Rect::FromPosSize({cw / 2 + 2, ch - cancel.cy - m}, cancel);
    layout.cancelShown = true;
    if (flags & kYesNo) {
        layout.okText = "Да";
        layout.cancelText = "Нет";
    }
    return layout;
}

int CMessageBox::UnattendedAnswer(unsigned flags) {
    return (flags & kOneButton) ? kFirst : kSecond;
}

namespace {

std::mutex answerHookMutex;
CMessageBox::AnswerHook answerHook;

CMessageBox::AnswerHook CurrentAnswerHook() {
    const std::lock_guard lock(answerHookMutex);
    return answerHook;
}

} // namespace

void CMessageBox::SetAnswerHook(AnswerHook hook) {
    const std::lock_guard lock(answerHookMutex);
    answerHook = std::move(hook);
}

int CMessageBox::DoModal(const Request& request) {
    if (const AnswerHook hook = CurrentAnswerHook())
        return closed_ ? kEnded : hook(request, parent);
    return window_->Run(request, parent);
}

void CMessageBox::Ask(const Request& request, std::function<void(int)> answered) {
    if (const AnswerHook hook = CurrentAnswerHook()) {
        answered(closed_ ? kEnded : hook(request, parent));
        return;
    }
    window_->Ask(request, parent, std::move(answered));
}

void CMessageBox::EndDialog(int result) {
    window_->End(result);
}

void CMessageBox::Close() {
    closed_ = true;
    window_->Close();
}
