// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace platform {
class Wnd;
}
class CAdjustment;

// The page "Вид программы" of the settings sheet: the card back, the table and the window
// background, each a list of seven choices with a button that picks the user's own file.
// The page keeps its controls' state, which the display mirrors. A selection, whether the
// user's or the program's, is sent at once to the main window as WM_PUBLIC_SETTING
// (list id, index + 1); a picked file is stored in its path and sent as (list id, 1000).
class CPageView {
public:
    static constexpr int IDC_LIST_SHIRTS = 7001;
    static constexpr int IDC_LIST_TABLES = 7002;
    static constexpr int IDC_LIST_BG = 7003;
    static constexpr int IDC_SETTABLEIMAGE = 1001;
    static constexpr int IDC_SETBRUSHVIEW = 1002;
    static constexpr int IDC_SETSHIRTIMAGE = 1003;
    // The value sent when the user picked a file for a list.
    static constexpr long kFileChosen = 1000;
    // Every list has seven entries; the last one is the user's own file.
    static constexpr int kEntries = 7;
    static constexpr int kPictureEntry = kEntries - 1;

    // A list box: its entries, the selected one (-1: none) and whether it has the thin frame
    // that marks the focused list; and the entry the user left for the picture entry, which a
    // cancelled file dialog goes back to (-1: none).
    struct ListBox {
        int id;
        std::vector<std::string> entries;
        int curSel = -1;
        bool framed = false;
        int beforePicture = -1;
    };

    CPageView() = default;
    CPageView(const CPageView&) = delete;
    CPageView& operator=(const CPageView&) = delete;

    ListBox shirtList{IDC_LIST_SHIRTS, {}};
    ListBox tableList{IDC_LIST_TABLES, {}};
    ListBox backgroundList{IDC_LIST_BG, {}};
    platform::Wnd* mainWnd = nullptr; // not owned; set by the sheet
    std::string tableImagePath;
    std::string shirtImagePath;
    std::string brushPath;

    // Fills the lists and selects "Рубашка №1", "Стол №1" and "Фон №1" without sending
    // anything; no list is framed.
    void OnInitDialog();

    // Select index (0-based) and run the list's selection handler, which sends. An index
    // outside the list (or a list not filled yet) selects nothing and sends nothing.
    void SetShirt(int index);
    void SetTable(int index);
    void SetBG(int index);

    // Send the selection + 1, then enable the list's picture button only while the last
    // entry is selected.
    void OnLbnSelchangeListShirts();
    void OnLbnSelchangeListTables();
    void OnLbnSelchangeListBg();

    void OnLbnSetfocusListShirts();
    void OnLbnSetfocusListTables();
    void OnLbnSetfocusListBg();
    // Frames list alone (one of the three), so that only the focused list shows a border.
    void SetGroupFocus(ListBox* list);

    // WM_PUBLIC_SETTING to mainWnd; nothing when it is not set.
    void SendMainParent(unsigned wParam, long lParam);

    // Ask for a file; if the user confirms, store its full path and send (list id, 1000). If he
    // cancels after he moved to the picture entry himself, and its path names no file, the
    // list goes back to the entry he left, which is sent: the table never showed the picture.
    void OnBnClickedSETSHIRTIMAGE();
    void OnBnClickedSETTABLEIMAGE();
    void OnBnClickedSETBRUSHVIEW();

    // What the display reports of the user: a selection in a list (ignored outside it), the
    // input focus on a list, a click on an enabled button. Unknown ids are ignored. A selection
    // of the program's (SetShirt and the others) leaves no entry to go back to.
    void Select(int listId, int index);
    void Focus(int listId);
    void Click(int buttonId);

    // A picture button's state; an id the page does not have reads as disabled.
    bool IsEnabled(int buttonId) const;
    ListBox* FindList(int listId);

private:
    friend class CAdjustment;

    struct Button {
        int id;
        bool enabled = true;
    };
    // The picture button under a list.
    Button& ButtonOf(const ListBox& list);
    void Select(ListBox& list, int index);
    void OnSelchange(ListBox& list);
    // file: what the user confirmed, or nothing.
    void ChooseFile(int listId, const char* title, const char* filter, std::string& path);
    void Changed();

    CAdjustment* sheet = nullptr;
    Button shirtButton{IDC_SETSHIRTIMAGE};
    Button tableButton{IDC_SETTABLEIMAGE};
    Button backgroundButton{IDC_SETBRUSHVIEW};
};
