// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

class CAdjustment;

// The page "Общие настройки" of the settings sheet: animation, open cards, sounds, difficulty,
// asking for names, chat, starting capital and tempo. The page keeps its controls' state, which
// the display mirrors. Every change the user makes is sent at once to the main window as
// WM_PUBLIC_SETTING (control id, new value); the setters, which restore the settings, send
// nothing, as setting a control from the program raises no click or scroll notification.
class CPagePublicSetting {
public:
    // The check boxes, as the table names them when it restores them.
    enum CheckButtons {
        CheckAnim = 1,
        CheckOpencards,
        CheckSound,
        CheckRequestname,
        CheckDifficultgame,
        CheckChat
    };

    static constexpr int IDC_CHECK_ANIM = 8002;
    static constexpr int IDC_CHECK_OPENCARDS = 8003;
    static constexpr int IDC_CHECK_SOUND = 8004;
    static constexpr int IDC_SLIDER_RATE = 8005;
    static constexpr int IDC_RADIO_MONEY100 = 8006;
    static constexpr int IDC_RADIO_MONEY200 = 8007;
    static constexpr int IDC_RADIO_MONEY300 = 8008;
    static constexpr int IDC_CHECK_DIFFICULTGAME = 8009;
    static constexpr int IDC_CHECK_REQUESTNAME = 8012;
    static constexpr int IDC_CHECK_CHAT = 8013;

    // The tempo slider: position 0 ("-") is the slowest tempo, kSliderMax ("+") the fastest;
    // the message carries kSliderMax minus the position.
    static constexpr int kSliderMax = 1500;
    static constexpr int kSliderLine = 215;
    static constexpr int kSliderPage = kSliderMax / 5; // the platform's default page size
    static constexpr int kSliderStart = 750;

    CPagePublicSetting() = default;
    CPagePublicSetting(const CPagePublicSetting&) = delete;
    CPagePublicSetting& operator=(const CPagePublicSetting&) = delete;

    // The sheet belongs to the network program; set before the page is initialised.
    bool networkMode = false;

    // Slider at kSliderStart; in network mode the slider, "Открытые карты" and "Трудная игра"
    // are disabled, otherwise "Чат игроков". Boxes and radio buttons stay as they are
    // (unchecked after construction).
    void OnInitDialog();

    // Checks the box of b; never unchecks; a value outside the enumeration does nothing.
    void SetCheckButtons(CheckButtons b);
    // 100, 200 or 300 checks that radio button alone; any other amount changes nothing.
    void SetCheckRadioMoney(int money);
    // A position outside 0 .. kSliderMax is clamped, as the slider itself does.
    void SetSliderRate(int position);
    // Disables (true) or enables (false) the three starting-capital radio buttons.
    void DisabledSetting(bool disable);
    // WM_PUBLIC_SETTING to the sheet's main window; nothing when there is none.
    void SendMainParent(unsigned wParam, long lParam);

    void OnBnClickedCheckAnim();
    void OnBnClickedCheckOpencards();
    void OnBnClickedCheckSound();
    void OnBnClickedRadioMoney100();
    void OnBnClickedRadioMoney200();
    void OnBnClickedRadioMoney300();
    void OnBnClickedCheckDifficultgame();
    void OnBnClickedCheckRequestname();
    void OnBnClickedCheckChat();
    void OnHScroll();

    // What the display reports of the user. A click on a check box toggles it, a click on a
    // radio button checks it and clears the other two; then the control's handler runs.
    // A scroll moves the slider (clamped) and runs the scroll handler. A disabled control,
    // or an id the page does not have, ignores both.
    void Click(int id);
    void Scroll(int position);

    // The controls' state; an id the page does not have reads as unchecked and disabled.
    bool IsChecked(int id) const;
    bool IsEnabled(int id) const;
    int GetSliderPos() const { return sliderPos; }

private:
    friend class CAdjustment;

    struct Control {
        int id;
        bool checked = false;
        bool enabled = true;
    };
    Control* Find(int id);
    const Control* Find(int id) const;
    static bool IsRadio(int id);
    void SetEnabled(int id, bool enabled);
    void SendCheck(int id);
    void Changed();

    CAdjustment* sheet = nullptr;
    std::array<Control, 10> controls{{{IDC_CHECK_REQUESTNAME},
                                      {IDC_CHECK_CHAT},
                                      {IDC_CHECK_ANIM},
                                      {IDC_CHECK_OPENCARDS},
                                      {IDC_CHECK_SOUND},
                                      {IDC_CHECK_DIFFICULTGAME},
                                      {IDC_RADIO_MONEY100},
                                      {IDC_RADIO_MONEY200},
                                      {IDC_RADIO_MONEY300},
                                      {IDC_SLIDER_RATE}}};
    int sliderPos = 0;
};
