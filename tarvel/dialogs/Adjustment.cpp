// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/Adjustment.h"

#include "tarvel/dialogs/DialogDisplay.h"

CAdjustment::CAdjustment(const char* /*caption*/, platform::Wnd* mainWnd) : mainWnd(mainWnd) {
    pageView.mainWnd = mainWnd;
    pageView.sheet = this;
    pagePublicSetting.sheet = this;
}

bool CAdjustment::Create() {
    if (created)
        return false;
    created = true;
    pagePublicSetting.OnInitDialog();
    pageView.OnInitDialog();
    window = CreateSheetWindow(*this);
    return true;
}

void CAdjustment::ShowWindow(bool show) {
    if (!created)
        return;
    visible = show;
    if (window)
        window->Show(show);
}

bool CAdjustment::SetActivePage(int index) {
    if (index < 0 || index >= kPageCount)
        return false;
    activeIndex = index;
    if (window)
        window->ShowPage(index);
    return true;
}

void CAdjustment::OnClose() {
    ShowWindow(false);
    activePage = activeIndex;
}

std::optional<std::string> CAdjustment::ChooseFile(const std::string& title,
                                                   const std::string& filter) {
    return window ? window->ChooseFile(title, filter) : std::nullopt;
}

void CAdjustment::OnPageChanged() {
    if (window)
        window->Update();
}
