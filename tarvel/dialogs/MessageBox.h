// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Font.h"
#include "platform/core/Rect.h"
#include "platform/core/Size.h"
#include "platform/core/Wnd.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// The system's own modal message box: an icon, a message of one or more lines ("\n" between
// them) and one button ("ОК") or two ("ОК" and "Отмена", or "Да" and "Нет"), under the
// caption "Внимание!", sized to its message and caption. The table keeps one and asks it for
// every message. Each request carries its own text and buttons and gets its own answer, from
// whichever thread it comes; at most one box is open at a time: a new request ends the one
// still open or on its way to the display (which answers 0) before it shows.
//
// The box's layout is plain arithmetic on its dialog template, in the pixels of the dialog
// font. Its window belongs to the build: the display's dialog, or in the build without a
// display a stand-in that answers at once, as a user who closes the box would: 1 for a box
// with one button, 2 for the others.
class CMessageBox {
public:
    // The values of flags.
    static constexpr unsigned kOneButton = 4; // "ОК" alone, centred
    static constexpr unsigned kOkCancel = 8;  // "ОК" and "Отмена"
    static constexpr unsigned kYesNo = 16;    // "Да" and "Нет"
    // The results: the first button, the second one or the close box, ended from outside.
    static constexpr int kFirst = 1;
    static constexpr int kSecond = 2;
    static constexpr int kEnded = 0;

    // Dialog template 9, in dialog units of its font ("MS Shell Dlg" 8, 11 pixels).
    static const platform::Font kDialogFont;
    static constexpr platform::Rect kTemplate{0, 0, 186, 90};
    static constexpr platform::Rect kOkTemplate{35, 69, 85, 83};
    static constexpr platform::Rect kCancelTemplate{100, 69, 150, 83};
    static constexpr platform::Rect kIconTemplate{7, 7, 27, 27};
    static constexpr platform::Rect kTextTemplate{31, 7, 80, 20};
    // The icon shows at its own size, whatever room the template gives it.
    static constexpr unsigned kIconId = 1012;
    static constexpr int kIconSize = 32;
    static constexpr int kMinWidth = 90;
    // The spacing around the text and the buttons, in pixels.
    static constexpr int kMargin = 10;
    // The font of window captions, which the caption is measured in.
    static const platform::Font kCaptionFont;

    // What one box shows.
    struct Request {
        std::string message;
        unsigned flags = 0;
        std::string caption = "Внимание!";
    };
    // The window around its client area, as the window reports it before the layout.
    struct Frame {
        platform::Size window;
        platform::Size client;
        int captionHeight = 0;
    };
    // What InitMessageBox decides: the window's new size and, in its client area, the text
    // and the buttons.
    struct Layout {
        platform::Size window;
        platform::Size client;
        platform::Rect text;
        platform::Rect ok;
        platform::Rect cancel;
        bool cancelShown = false;
        std::string okText;
        std::string cancelText;
    };

    // The box's window, which the build provides. Run, End and Close come from any thread.
    class Window {
    public:
        virtual ~Window() = default;
        virtual int Run(const Request& request, platform::Wnd* parent) = 0;
        // Shows request without waiting for it: answered gets its answer once, on any thread.
        virtual void Ask(const Request& request, platform::Wnd* parent,
                         std::function<void(int)> answered) = 0;
        virtual void End(int result) = 0;
        virtual void Close() = 0;
    };

    // Dialog units in pixels, from the dialog font's average character width and height as
    // the desktop platform converts them (rounded).
    static platform::Rect MapDialogRect(const platform::Rect& units);
    // The text block: the longest line by characters (the later one on a tie) measured in
    // the dialog font, as high as all the lines. A shorter line of wide letters may be wider.
    static platform::Size GetSizeText(const std::string& message);
    // The caption and one "W" in the caption font.
    static platform::Size GetSizeCaption(const std::string& caption);
    // The frame thickness on each side.
    static platform::Size GetBorder(const Frame& frame);
    // The layout of the box showing request, in the window described by frame.
    static Layout InitMessageBox(const Request& request, const Frame& frame);
    // The answer when nobody can be asked.
    static int UnattendedAnswer(unsigned flags);
    // For tests: every box of the process asks hook instead of a window, with the box's
    // parent, and the hook's answer is the box's (a closed box still answers 0). An empty hook
    // gives the windows back. Called on the asking thread.
    using AnswerHook = std::function<int(const Request&, platform::Wnd* parent)>;
    static void SetAnswerHook(AnswerHook hook);

    explicit CMessageBox(platform::Wnd* parent = nullptr);

    // Shows request modally, ending the box still open; 1 for "ОК"/"Да", 2 for "Отмена"/"Нет"
    // or the close box, 0 when it was ended from outside, replaced, or could not show. From
    // another thread than the display's it is shown there and the caller waits for the answer.
    int DoModal(const Request& request);
    // The same without waiting: answered gets the answer once, on any thread, when the box is
    // answered, ended, replaced or closed.
    void Ask(const Request& request, std::function<void(int)> answered);
    // Ends the box open or on its way with result; nothing when there is none.
    void EndDialog(int result);
    // Ends the box open with 0 and answers every later request with 0 at once, showing
    // nothing: for a table whose view goes while its steps may still ask.
    void Close();

    platform::Wnd* const parent;

private:
    static std::unique_ptr<Window> MakeWindow();

    const std::unique_ptr<Window> window_;
    std::atomic<bool> closed_{false};
};
