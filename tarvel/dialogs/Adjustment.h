// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/dialogs/PagePublicSetting.h"
#include "tarvel/dialogs/PageView.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Wnd;
}

// The modeless settings sheet "Настройки программы": page 0 "Общие настройки", page 1
// "Вид программы". It keeps its state (pages, visibility, active page) in the model; the
// display layer shows it. Without a display the sheet shows nothing and its setters still
// work. Closing the sheet only hides it. GUI thread only.
class CAdjustment {
public:
    static constexpr const char* kCaption = "Настройки программы";
    static constexpr int kPageCount = 2;

    // The sheet on screen, made by the display layer when the sheet is created.
    class Window {
    public:
        virtual ~Window() = default;
        virtual void Show(bool show) = 0;
        virtual void ShowPage(int index) = 0;
        // The pages' controls changed: show their state.
        virtual void Update() = 0;
        // An open-file dialog; the full path of the file the user confirmed, or nothing.
        virtual std::optional<std::string> ChooseFile(const std::string& title,
                                                      const std::string& filter) = 0;
    };

    // The caption is not shown: the sheet always reads kCaption. mainWnd (not owned, may be
    // null) receives the pages' messages.
    CAdjustment(const char* caption, platform::Wnd* mainWnd);
    CAdjustment(const CAdjustment&) = delete;
    CAdjustment& operator=(const CAdjustment&) = delete;

    CPageView pageView;
    CPagePublicSetting pagePublicSetting;
    // The page that was active when the sheet was last closed.
    int activePage = 0;

    // Initialises both pages, so that every control's state exists before the user first
    // opens the sheet, and makes its window, hidden; the display builds the window's widgets
    // when it is first shown. Once: false when already created.
    bool Create();
    bool IsCreated() const { return created; }

    void ShowWindow(bool show);
    bool IsWindowVisible() const { return visible; }
    // An index outside 0 .. kPageCount - 1 changes nothing and gives false.
    bool SetActivePage(int index);
    int GetActiveIndex() const { return activeIndex; }
    // The close message: hides the sheet and keeps the active page in activePage.
    void OnClose();

    platform::Wnd* GetMainWnd() const { return mainWnd; }
    // Asked by the pages; nothing without a window.
    std::optional<std::string> ChooseFile(const std::string& title, const std::string& filter);
    // Told by the pages when a control changed.
    void OnPageChanged();

private:
    platform::Wnd* mainWnd;
    // Last, so that it goes first: it mirrors the pages.
    std::unique_ptr<Window> window;
    bool created = false;
    bool visible = false;
    int activeIndex = 0;
};
