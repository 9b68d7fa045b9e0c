// SPDX-License-Identifier: GPL-3.0-or-later
// The table's settings: read from and written to the program's key, and every change of the
// settings sheet applied as it comes.
#include "tarvel/dialogs/Registry.h"
#include "tarvel/dialogs/Utilities.h"
#include "tarvel/table/Decoration.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

using platform::HKEY;

namespace {

constexpr const char* kDefaultUserName = "Товарищч";
constexpr const char* kDefaultTableImage = "1.jpg";
constexpr const char* kDefaultShirtImage = "2.jpg";
constexpr int kDefaultTable = 2;
constexpr int kDefaultLook = 1;
// Texts longer than these, in characters, are not the program's: the default is used.
constexpr std::size_t kNameChars = CPlayer::kMaxNameChars;
constexpr std::size_t kPathChars = 511;
constexpr int kCapitals[] = {100, 200, 300};

int ReadNumber(HKEY key, const char* name, int defaultValue) {
    std::uint32_t value = 0;
    Util_ReadIntRegKey(key, name, &value, static_cast<std::uint32_t>(defaultValue));
    return static_cast<int>(value);
}

// A look choice 1 .. 7; any other stored number gives the default.
int ReadChoice(HKEY key, const char* name, int defaultValue) {
    const int choice = ReadNumber(key, name, defaultValue);
    return choice >= 1 && choice <= CDecoration::kLooks ? choice : defaultValue;
}

// Every flag of the table is on when it was never stored.
bool ReadFlag(HKEY key, const char* name) {
    int value = 0;
    Util_ReadBoolRegKey(key, name, &value, 1);
    return BOOLTobool(value);
}

void WriteNumber(HKEY key, const char* name, int value) {
    Util_WriteIntRegKey(key, name, static_cast<std::uint32_t>(value));
}

void WriteFlag(HKEY key, const char* name, bool value) {
    Util_WriteBoolRegKey(key, name, boolToBOOL(value));
}

void WriteText(HKEY key, const char* name, const std::string& text) {
    Util_WriteStringRegKey(key, name, text.c_str());
}

// The value of name history entry n + 1: player0 .. player10.
std::string HistoryValue(std::size_t n) {
    return "player" + IntToStr(static_cast<int>(n));
}

// Entries 2 .. 11 from player1 .. player10, up to the first that is missing or empty, which
// is emptied. player0 is the name of the session that wrote them and is not read.
void ReadNameHistory(HKEY key, std::array<std::string, CNameDlg::kNames>& names) {
    for (std::size_t n = 1; n < names.size(); ++n) {
        std::optional<std::string> name =
            Util_ReadTextRegKey(key, HistoryValue(n).c_str(), kNameChars);
        names[n] = name.value_or("");
        if (!name)
            break;
    }
}

void WriteNameHistory(HKEY key, const std::array<std::string, CNameDlg::kNames>& names) {
    for (std::size_t n = 0; n < names.size(); ++n)
        Util_DeleteRegValue(key, HistoryValue(n).c_str());
    for (std::size_t n = 0; n < names.size() && !names[n].empty(); ++n)
        WriteText(key, HistoryValue(n).c_str(), names[n]);
}

// The user's file that the sheet holds for a list; none without a sheet.
std::string SheetPath(const CDecoration& table, std::string CPageView::*path) {
    return table.sheet ? table.sheet->pageView.*path : std::string();
}

void RepaintView(const CDecoration& table) {
    if (platform::Wnd* view = table.GetView())
        view->Invalidate();
}

// One picture shared by all cards, or none: each card then shows its back bitmap. A card that
// has it already is left alone.
void GiveShirtPicture(CPack& pack, const std::shared_ptr<CMyImage>& picture) {
    for (int k = 0; k < pack.GetNumberCardsInPack(); ++k) {
        CCard* card = pack.GetCard(k);
        if (card->shirtPicture == picture)
            continue;
        card->shirtPicture = picture;
        card->Invalidate();
    }
}

void ShowUserShirt(CDecoration& table, const std::string& path) {
    // Drawn on a card, at most at twice its size on a dense screen.
    table.shirtImage.LoadFileImage(path, {{2 * CCard::kWidth, 2 * CCard::kHeight}});
    GiveShirtPicture(table.pack, table.shirtImage.picture
                                     ? std::make_shared<CMyImage>(table.shirtImage)
                                     : nullptr);
}

// The window tiled with the user's bitmap file; no brush, so no fill, when it cannot be read.
platform::Brush UserBrush(const std::string& path) {
    CMyImage image;
    if (platform::FAILED(image.LoadFileImage(path, {{}, true})) || !image.picture)
        return {};
    return platform::Brush::Pattern({image.picture->GetSize(), image.picture});
}

// A numbered choice that is already shown changes nothing; the user's picture is loaded from
// its file each time it is chosen.
void ChooseShirt(CDecoration& table, int value) {
    if (value >= 1 && value <= CPack::kShirts) {
        table.numberShirt = value;
        GiveShirtPicture(table.pack, nullptr);
        table.pack.SetShirt(value - 1);
    } else if (value == CDecoration::kUserPicture || value == CPageView::kFileChosen) {
        table.numberShirt = CDecoration::kUserPicture;
        ShowUserShirt(table, SheetPath(table, &CPageView::shirtImagePath));
    }
}

void ChooseTable(CDecoration& table, int value) {
    if (value == CPageView::kFileChosen) {
        table.tableImage.LoadFileImage(SheetPath(table, &CPageView::tableImagePath));
        value = CDecoration::kUserPicture;
    } else if (value == table.numberTable) {
        return;
    }
    if (value < 1 || value > CDecoration::kLooks)
        return;
    table.numberTable = value;
    RepaintView(table);
}

void ChooseBackground(CDecoration& table, int value) {
    if (value == CDecoration::kUserPicture || value == CPageView::kFileChosen) {
        table.numberBG = CDecoration::kUserPicture;
        table.backgroundBrush = UserBrush(SheetPath(table, &CPageView::brushPath));
    } else if (!table.SetBackground(value)) {
        return;
    }
    RepaintView(table);
}

} // namespace

void CDecoration::ReadSettingFromReg(HKEY key) {
    if (!sheet)
        return;
    CPagePublicSetting& general = sheet->pagePublicSetting;
    CPageView& look = sheet->pageView;

    const int page = ReadNumber(key, "ActiveProperty", 0);
    sheet->activePage = page >= 0 && page < CAdjustment::kPageCount ? page : 0;
    sheet->SetActivePage(sheet->activePage);

    amountMoney = ReadNumber(key, "AmountMoney", kCapitals[0]);
    if (std::find(std::begin(kCapitals), std::end(kCapitals), amountMoney) == std::end(kCapitals))
        amountMoney = kCapitals[0];
    general.SetCheckRadioMoney(amountMoney);

    const bool animated = ReadFlag(key, "AnimationCards");
    pack.ShowAinmationCards(animated);
    if (animated)
        general.SetCheckButtons(CPagePublicSetting::CheckAnim);
    requestName = ReadFlag(key, "RequestName");
    if (requestName)
        general.SetCheckButtons(CPagePublicSetting::CheckRequestname);
    sound = ReadFlag(key, "Sound");
    SetSound(sound);
    if (sound)
        general.SetCheckButtons(CPagePublicSetting::CheckSound);
    chatVisible = ReadFlag(key, "ChatVisible");
    if (chatVisible)
        general.SetCheckButtons(CPagePublicSetting::CheckChat);

    Player(1).SetName(Util_ReadTextRegKey(key, "UserName", kNameChars).value_or(kDefaultUserName));
    ReadNameHistory(key, nameDlg.userNames);
    // Entry 1 is the user's current name; without it a session in which the names dialog
    // never runs would write an empty history and lose the stored one.
    nameDlg.userNames[0] = Player(1).GetName();

    // Each list sends its choice, which the view hands back to OnPublicSetting: that applies
    // it, once. A user's file is read before the choice that shows it.
    look.SetTable(ReadChoice(key, "NumberTable", kDefaultTable) - 1);
    look.tableImagePath =
        Util_ReadTextRegKey(key, "TableImage", kPathChars).value_or(kDefaultTableImage);
    tableImage.LoadFileImage(look.tableImagePath);

    look.brushPath = Util_ReadTextRegKey(key, "BrushBG", kPathChars).value_or("");
    look.SetBG(ReadChoice(key, "NumberBG", kDefaultLook) - 1);

    look.shirtImagePath =
        Util_ReadTextRegKey(key, "ShirtImage", kPathChars).value_or(kDefaultShirtImage);
    look.SetShirt(ReadChoice(key, "NumberShirt", kDefaultLook) - 1);
}

void CDecoration::WriteSettingToReg(HKEY key) {
    if (!sheet)
        return;
    const CPageView& look = sheet->pageView;
    WriteNumber(key, "ActiveProperty", sheet->activePage);
    WriteNumber(key, "AmountMoney", amountMoney);
    if (const CCard* first = pack.GetCard(0))
        WriteFlag(key, "AnimationCards", first->animated);
    WriteFlag(key, "RequestName", requestName);
    WriteFlag(key, "Sound", sound);
    WriteFlag(key, "ChatVisible", chatVisible);
    WriteText(key, "UserName", Player(1).GetName());
    WriteNameHistory(key, nameDlg.userNames);
    WriteNumber(key, "NumberTable", numberTable);
    WriteText(key, "TableImage", look.tableImagePath);
    WriteNumber(key, "NumberBG", numberBG);
    WriteText(key, "BrushBG", look.brushPath);
    WriteNumber(key, "NumberShirt", numberShirt);
    WriteText(key, "ShirtImage", look.shirtImagePath);
}

platform::LRESULT CDecoration::OnPublicSetting(unsigned id, std::int32_t value) {
    const bool on = value == 1;
    switch (id) {
    case CPageView::IDC_LIST_SHIRTS:
        ChooseShirt(*this, value);
        break;
    case CPageView::IDC_LIST_TABLES:
        ChooseTable(*this, value);
        break;
    case CPageView::IDC_LIST_BG:
        ChooseBackground(*this, value);
        break;
    case CPagePublicSetting::IDC_CHECK_ANIM:
        pack.ShowAinmationCards(on);
        break;
    case CPagePublicSetting::IDC_CHECK_OPENCARDS:
        pack.OpenAllCards(on);
        break;
    case CPagePublicSetting::IDC_CHECK_SOUND:
        sound = on;
        SetSound(on);
        break;
    case CPagePublicSetting::IDC_SLIDER_RATE:
        rateGame = std::clamp(value, 0, CPagePublicSetting::kSliderMax);
        break;
    case CPagePublicSetting::IDC_RADIO_MONEY100:
        amountMoney = kCapitals[0];
        break;
    case CPagePublicSetting::IDC_RADIO_MONEY200:
        amountMoney = kCapitals[1];
        break;
    case CPagePublicSetting::IDC_RADIO_MONEY300:
        amountMoney = kCapitals[2];
        break;
    case CPagePublicSetting::IDC_CHECK_DIFFICULTGAME:
        difficultGame = on;
        break;
    case CPagePublicSetting::IDC_CHECK_REQUESTNAME:
        requestName = on;
        break;
    case CPagePublicSetting::IDC_CHECK_CHAT:
        chatVisible = on;
        break;
    default:
        break;
    }
    return 0;
}
