// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/NameDlg.h"

#include "platform/core/Cp1251.h"
#include "platform/core/Desktop.h"
#include "tarvel/dialogs/DialogDisplay.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

std::mutex hookMutex;
CNameDlg::AnswerHook answerHook;

std::string Limited(const std::string& text) {
    return platform::Utf8Left(text, CNameDlg::kMaxChars);
}

} // namespace

void CNameDlg::SetNumberName(const int& n) {
    numberName = static_cast<std::uint8_t>(n);
}

void CNameDlg::SetAnswerHook(AnswerHook hook) {
    const std::lock_guard lock(hookMutex);
    answerHook = std::move(hook);
}

int CNameDlg::DoModal() {
    AnswerHook hook;
    {
        const std::lock_guard lock(hookMutex);
        hook = answerHook;
    }
    return hook ? hook(*this) : RunNameDialog(*this);
}

void CNameDlg::DoDataExchange(bool saveAndValidate) {
    std::string* names[] = {&leftName, &topName, &rightName};
    if (saveAndValidate) {
        userNames[0] = comboText;
        for (std::size_t k = 0; k < rows.size(); ++k)
            *names[k] = rows[k].text;
        return;
    }
    comboText = Limited(userNames[0]);
    for (std::size_t k = 0; k < rows.size(); ++k)
        rows[k].text = Limited(*names[k]);
}

void CNameDlg::OnInitDialog() {
    DoDataExchange(false);
    editsEnabled = namesLocked != 1;
    rows[0].label = "Игрок слева";
    rows[1].label = "Игрок сверху";
    rows[2].label = "Игрок справа";
    for (Row& row : rows)
        row.visible = true;
    switch (numberName) {
    case 1:
        rows[0].visible = rows[1].visible = rows[2].visible = false;
        heightFactor = {2, 3};
        break;
    case 2:
        rows[0].label = "Игрок сверху";
        rows[1].visible = rows[2].visible = false;
        heightFactor = {10, 13};
        break;
    case 3:
        rows[1].label = "Игрок справа";
        rows[2].visible = false;
        heightFactor = {5, 6};
        break;
    default:
        heightFactor = {1, 1};
    }
    comboList.clear();
    for (std::size_t k = 1; k < kNames; ++k)
        if (!userNames[k].empty())
            comboList.push_back(Limited(userNames[k]));
}

void CNameDlg::OnCbnSelchangeComboName() {
    const std::string& confirmed = confirmedNames[0];
    if (!confirmed.empty() &&
        std::find(comboList.begin(), comboList.end(), confirmed) == comboList.end())
        comboList.push_back(confirmed);
}

void CNameDlg::OnOK() {
    confirmedNames[0] = comboText.empty() ? kDefaultName : comboText;
    DoDataExchange(true);
}
