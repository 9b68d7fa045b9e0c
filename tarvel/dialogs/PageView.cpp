// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/PageView.h"

#include "platform/core/Messages.h"
#include "platform/core/Wnd.h"
#include "tarvel/dialogs/Adjustment.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// The user's pictures: table and card back; the window brush. The dialog's filters are the
// patterns alone, in the file dialog's form (space-separated, in parentheses).
constexpr const char* kPictureFilter = "(*.bmp *.jpg *.gif)";
constexpr const char* kBrushFilter = "(*.bmp)";

std::vector<std::string> Numbered(const std::string& stem, int count) {
    std::vector<std::string> entries;
    for (int n = 1; n <= count; ++n)
        entries.push_back(stem + std::to_string(n));
    return entries;
}

} // namespace

void CPageView::OnInitDialog() {
    shirtList.entries = Numbered("Рубашка №", 6);
    shirtList.entries.push_back("Картинка");
    tableList.entries = Numbered("Стол №", 5);
    tableList.entries.insert(tableList.entries.begin(), "Без стола");
    tableList.entries.push_back("Картинка");
    backgroundList.entries = Numbered("Фон №", 7);
    shirtList.curSel = 0;
    tableList.curSel = 1;
    backgroundList.curSel = 0;
    for (ListBox* list : {&shirtList, &tableList, &backgroundList})
        list->framed = false;
    Changed();
}

void CPageView::SetShirt(int index) {
    Select(shirtList, index);
}

void CPageView::SetTable(int index) {
    Select(tableList, index);
}

void CPageView::SetBG(int index) {
    Select(backgroundList, index);
}

void CPageView::OnLbnSelchangeListShirts() {
    OnSelchange(shirtList);
}

void CPageView::OnLbnSelchangeListTables() {
    OnSelchange(tableList);
}

void CPageView::OnLbnSelchangeListBg() {
    OnSelchange(backgroundList);
}

void CPageView::OnLbnSetfocusListShirts() {
    SetGroupFocus(&shirtList);
}

void CPageView::OnLbnSetfocusListTables() {
    SetGroupFocus(&tableList);
}

void CPageView::OnLbnSetfocusListBg() {
    SetGroupFocus(&backgroundList);
}

void CPageView::SetGroupFocus(ListBox* list) {
    for (ListBox* each : {&shirtList, &tableList, &backgroundList})
        each->framed = each == list;
    Changed();
}

void CPageView::SendMainParent(unsigned wParam, long lParam) {
    if (mainWnd)
        mainWnd->SendMessage(platform::WM_PUBLIC_SETTING, wParam, lParam);
}

void CPageView::OnBnClickedSETSHIRTIMAGE() {
    ChooseFile(IDC_LIST_SHIRTS, "Выбрать картинку для рубашки карт", kPictureFilter,
               shirtImagePath);
}

void CPageView::OnBnClickedSETTABLEIMAGE() {
    ChooseFile(IDC_LIST_TABLES, "Выбрать картинку для игрового стола", kPictureFilter,
               tableImagePath);
}

void CPageView::OnBnClickedSETBRUSHVIEW() {
    ChooseFile(IDC_LIST_BG, "Выбрать кисть заполнения окна", kBrushFilter, brushPath);
}

void CPageView::Select(int listId, int index) {
    ListBox* list = FindList(listId);
    if (!list)
        return;
    const int left = list->curSel;
    Select(*list, index);
    if (list->curSel == kPictureEntry && left != kPictureEntry)
        list->beforePicture = left;
}

void CPageView::Focus(int listId) {
    switch (listId) {
    case IDC_LIST_SHIRTS:
        return OnLbnSetfocusListShirts();
    case IDC_LIST_TABLES:
        return OnLbnSetfocusListTables();
    case IDC_LIST_BG:
        return OnLbnSetfocusListBg();
    }
}

void CPageView::Click(int buttonId) {
    if (!IsEnabled(buttonId))
        return;
    switch (buttonId) {
    case IDC_SETSHIRTIMAGE:
        return OnBnClickedSETSHIRTIMAGE();
    case IDC_SETTABLEIMAGE:
        return OnBnClickedSETTABLEIMAGE();
    case IDC_SETBRUSHVIEW:
        return OnBnClickedSETBRUSHVIEW();
    }
}

bool CPageView::IsEnabled(int buttonId) const {
    for (const Button* button : {&shirtButton, &tableButton, &backgroundButton})
        if (button->id == buttonId)
            return button->enabled;
    return false;
}

CPageView::ListBox* CPageView::FindList(int listId) {
    for (ListBox* list : {&shirtList, &tableList, &backgroundList})
        if (list->id == listId)
            return list;
    return nullptr;
}

CPageView::Button& CPageView::ButtonOf(const ListBox& list) {
    if (&list == &shirtList)
        return shirtButton;
    return &list == &tableList ? tableButton : backgroundButton;
}

void CPageView::Select(ListBox& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.entries.size()))
        return;
    list.curSel = index;
    list.beforePicture = -1;
    switch (list.id) {
    case IDC_LIST_SHIRTS:
        return OnLbnSelchangeListShirts();
    case IDC_LIST_TABLES:
        return OnLbnSelchangeListTables();
    case IDC_LIST_BG:
        return OnLbnSelchangeListBg();
    }
}

void CPageView::OnSelchange(ListBox& list) {
    SendMainParent(static_cast<unsigned>(list.id), list.curSel + 1);
    ButtonOf(list).enabled = list.curSel == kPictureEntry;
    Changed();
}

void CPageView::ChooseFile(int listId, const char* title, const char* filter, std::string& path) {
    std::optional<std::string> file = sheet ? sheet->ChooseFile(title, filter) : std::nullopt;
    ListBox* list = FindList(listId);
    if (!file) {
        std::error_code error;
        if (list && list->curSel == kPictureEntry && list->beforePicture >= 0 &&
            !std::filesystem::exists(path, error))
            Select(*list, list->beforePicture);
        return;
    }
    path = *file;
    if (list)
        list->beforePicture = -1;
    SendMainParent(static_cast<unsigned>(listId), kFileChosen);
}

void CPageView::Changed() {
    if (sheet)
        sheet->OnPageChanged();
}
