// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Wnd;
}

// The modal dialog "Смена имен игроков": the user's name in a combo box that offers the names
// used before, and, below it, a row for each other player at the table. The table owns one
// for its whole life, fills it before each run and reads it back afterwards. The members
// below the data are the dialog's controls while it runs; the display mirrors them. Without
// a display the dialog is answered as a user who closes it with "Cancel". GUI thread only.
class CNameDlg {
public:
    static constexpr std::size_t kNames = 11;
    // What each field accepts, in characters.
    static constexpr std::size_t kMaxChars = 10;
    static constexpr const char* kCaption = "Смена имен игроков";
    // The name confirmed when the combo box was left empty.
    static constexpr const char* kDefaultName = "Товарищ";

    static constexpr int IDC_COMBO_NAME = 2007;
    static constexpr int IDC_EDIT_LEFT = 2008;
    static constexpr int IDC_EDIT_TOP = 2009;
    static constexpr int IDC_EDIT_RIGHT = 2010;
    static constexpr int IDC_STATIC_LEFT = 2011;
    static constexpr int IDC_STATIC_TOP = 2012;
    static constexpr int IDC_STATIC_RIGHT = 2013;
    static constexpr int IDC_STATIC_NAME = 2015;

    explicit CNameDlg(platform::Wnd* parent = nullptr) : parent(parent) {}

    // [0]: the user's name; [1] .. [10]: names used before (empty entries are skipped).
    std::array<std::string, kNames> userNames;
    std::string leftName;
    std::string topName;
    std::string rightName;
    // [0]: the combo box text at the last OK, kDefaultName when it was empty.
    std::array<std::string, kNames> confirmedNames;
    std::uint8_t numberName = 0;  // players at the table
    std::uint8_t namesLocked = 0; // 1: the other players' names cannot be edited

    // Stored in one byte, as the member is: values outside 0 .. 255 wrap.
    void SetNumberName(const int& n);
    // platform::IDOK or platform::IDCANCEL.
    int DoModal();
    // While set, a test answers every run in place of the display, as a user would: it
    // fills the fields and returns platform::IDOK or platform::IDCANCEL.
    using AnswerHook = std::function<int(CNameDlg&)>;
    static void SetAnswerHook(AnswerHook hook);

    // One row of another player: its label, its edit and the edit's text.
    struct Row {
        int labelId;
        int editId;
        std::string label;
        std::string text;
        bool visible = true;
    };
    // The part of the template's height the dialog keeps for numberName.
    struct HeightFactor {
        int numerator = 1;
        int denominator = 1;
    };

    std::string comboText;
    // The combo box's list in the order added; the display sorts it.
    std::vector<std::string> comboList;
    std::array<Row, 3> rows{{{IDC_STATIC_LEFT, IDC_EDIT_LEFT, "Игрок слева", {}},
                             {IDC_STATIC_TOP, IDC_EDIT_TOP, "Игрок сверху", {}},
                             {IDC_STATIC_RIGHT, IDC_EDIT_RIGHT, "Игрок справа", {}}}};
    HeightFactor heightFactor;
    bool editsEnabled = true;

    // false: members into the controls; true: controls into the members. Texts longer than
    // kMaxChars are cut to it on the way into the controls.
    void DoDataExchange(bool saveAndValidate);
    // The controls for this run: texts from the members, the rows, labels and height for
    // numberName, the edits locked when namesLocked is 1, the history in the combo list.
    void OnInitDialog();
    // Keeps confirmedNames[0] in the combo list (an empty one is not added).
    void OnCbnSelchangeComboName();
    // Records the combo box text in confirmedNames[0], then the controls into the members.
    void OnOK();

    platform::Wnd* GetParent() const { return parent; }

private:
    platform::Wnd* parent;
};
