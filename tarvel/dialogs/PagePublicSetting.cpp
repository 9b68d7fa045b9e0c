// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/PagePublicSetting.h"

#include "platform/core/Messages.h"
#include "platform/core/Wnd.h"
#include "tarvel/dialogs/Adjustment.h"

#include <algorithm>
#include <iterator>

namespace {

// The check box of each CheckButtons value, in its order.
constexpr int kCheckIds[] = {
    CPagePublicSetting::IDC_CHECK_ANIM,          CPagePublicSetting::IDC_CHECK_OPENCARDS,
    CPagePublicSetting::IDC_CHECK_SOUND,         CPagePublicSetting::IDC_CHECK_REQUESTNAME,
    CPagePublicSetting::IDC_CHECK_DIFFICULTGAME, CPagePublicSetting::IDC_CHECK_CHAT,
};

constexpr int kRadioIds[] = {CPagePublicSetting::IDC_RADIO_MONEY100,
                             CPagePublicSetting::IDC_RADIO_MONEY200,
                             CPagePublicSetting::IDC_RADIO_MONEY300};

// The control of that id among controls, or null; for the page and its const view alike.
template <class Controls> auto* FindIn(Controls& controls, int id) {
    auto found = std::find_if(std::begin(controls), std::end(controls),
                              [id](const auto& c) { return c.id == id; });
    return found == std::end(controls) ? nullptr : &*found;
}

} // namespace

void CPagePublicSetting::OnInitDialog() {
    sliderPos = kSliderStart;
    SetEnabled(IDC_SLIDER_RATE, !networkMode);
    SetEnabled(IDC_CHECK_OPENCARDS, !networkMode);
    SetEnabled(IDC_CHECK_DIFFICULTGAME, !networkMode);
    SetEnabled(IDC_CHECK_CHAT, networkMode);
    Changed();
}

void CPagePublicSetting::SetCheckButtons(CheckButtons b) {
    if (b < CheckAnim || b > CheckChat)
        return;
    Find(kCheckIds[b - CheckAnim])->checked = true;
    Changed();
}

void CPagePublicSetting::SetCheckRadioMoney(int money) {
    if (money != 100 && money != 200 && money != 300)
        return;
    for (int id : kRadioIds)
        Find(id)->checked = false;
    Find(kRadioIds[money / 100 - 1])->checked = true;
    Changed();
}

void CPagePublicSetting::SetSliderRate(int position) {
    sliderPos = std::clamp(position, 0, kSliderMax);
    Changed();
}

void CPagePublicSetting::DisabledSetting(bool disable) {
    for (int id : kRadioIds)
        SetEnabled(id, !disable);
    Changed();
}

void CPagePublicSetting::SendMainParent(unsigned wParam, long lParam) {
    platform::Wnd* main = sheet ? sheet->GetMainWnd() : nullptr;
    if (main)
        main->SendMessage(platform::WM_PUBLIC_SETTING, wParam, lParam);
}

void CPagePublicSetting::OnBnClickedCheckAnim() {
    SendCheck(IDC_CHECK_ANIM);
}

void CPagePublicSetting::OnBnClickedCheckOpencards() {
    SendCheck(IDC_CHECK_OPENCARDS);
}

void CPagePublicSetting::OnBnClickedCheckSound() {
    SendCheck(IDC_CHECK_SOUND);
}

void CPagePublicSetting::OnBnClickedRadioMoney100() {
    SendMainParent(IDC_RADIO_MONEY100, 1);
}

void CPagePublicSetting::OnBnClickedRadioMoney200() {
    SendMainParent(IDC_RADIO_MONEY200, 1);
}

void CPagePublicSetting::OnBnClickedRadioMoney300() {
    SendMainParent(IDC_RADIO_MONEY300, 1);
}

void CPagePublicSetting::OnBnClickedCheckDifficultgame() {
    SendCheck(IDC_CHECK_DIFFICULTGAME);
}

void CPagePublicSetting::OnBnClickedCheckRequestname() {
    SendCheck(IDC_CHECK_REQUESTNAME);
}

void CPagePublicSetting::OnBnClickedCheckChat() {
    SendCheck(IDC_CHECK_CHAT);
}

void CPagePublicSetting::OnHScroll() {
    SendMainParent(IDC_SLIDER_RATE, kSliderMax - sliderPos);
}

void CPagePublicSetting::Click(int id) {
    Control* control = Find(id);
    if (!control || !control->enabled || id == IDC_SLIDER_RATE)
        return;
    if (IsRadio(id)) {
        for (int radio : kRadioIds)
            Find(radio)->checked = radio == id;
    } else {
        control->checked = !control->checked;
    }
    Changed();
    switch (id) {
    case IDC_CHECK_ANIM:
        return OnBnClickedCheckAnim();
    case IDC_CHECK_OPENCARDS:
        return OnBnClickedCheckOpencards();
    case IDC_CHECK_SOUND:
        return OnBnClickedCheckSound();
    case IDC_RADIO_MONEY100:
        return OnBnClickedRadioMoney100();
    case IDC_RADIO_MONEY200:
        return OnBnClickedRadioMoney200();
    case IDC_RADIO_MONEY300:
        return OnBnClickedRadioMoney300();
    case IDC_CHECK_DIFFICULTGAME:
        return OnBnClickedCheckDifficultgame();
    case IDC_CHECK_REQUESTNAME:
        return OnBnClickedCheckRequestname();
    case IDC_CHECK_CHAT:
        return OnBnClickedCheckChat();
    }
}

void CPagePublicSetting::Scroll(int position) {
    if (!IsEnabled(IDC_SLIDER_RATE))
        return;
    sliderPos = std::clamp(position, 0, kSliderMax);
    Changed();
    OnHScroll();
}

bool CPagePublicSetting::IsChecked(int id) const {
    const Control* control = Find(id);
    return control && control->checked;
}

bool CPagePublicSetting::IsEnabled(int id) const {
    const Control* control = Find(id);
    return control && control->enabled;
}

CPagePublicSetting::Control* CPagePublicSetting::Find(int id) {
    return FindIn(controls, id);
}

const CPagePublicSetting::Control* CPagePublicSetting::Find(int id) const {
    return FindIn(controls, id);
}

bool CPagePublicSetting::IsRadio(int id) {
    return std::find(std::begin(kRadioIds), std::end(kRadioIds), id) != std::end(kRadioIds);
}

void CPagePublicSetting::SetEnabled(int id, bool enabled) {
    Find(id)->enabled = enabled;
}

void CPagePublicSetting::SendCheck(int id) {
    SendMainParent(static_cast<unsigned>(id), IsChecked(id) ? 1 : 0);
}

void CPagePublicSetting::Changed() {
    if (sheet)
        sheet->OnPageChanged();
}
