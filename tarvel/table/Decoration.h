// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Brush.h"
#include "platform/core/DC.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include "platform/core/RegistryKey.h"
#include "platform/core/Size.h"
#include "platform/core/Wnd.h"
#include "tarvel/cards/Pack.h"
#include "tarvel/dialogs/Adjustment.h"
#include "tarvel/dialogs/MessageBox.h"
#include "tarvel/dialogs/NameDlg.h"
#include "tarvel/players/BankGame.h"
#include "tarvel/players/Label.h"
#include "tarvel/players/Money.h"
#include "tarvel/players/Player.h"
#include "tarvel/table/MyImage.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

// The table: everything drawn on the game view except the view itself. It owns the pack and
// the four players, the flying coin, the bank, the message line, the settings sheet, the
// names dialog and the message window; it lays out the table slots, the seats and the hands
// for the view's client size, deals and checks the deal, paints the background and the table,
// and flies the coin between a seat and the bank.
//
// Everything runs on the view's thread: the coin flights and the deal's check are steps that a
// game step awaits on the view's loop.
class CDecoration {
public:
    static constexpr int kMaxPlayers = 4;
    // The table and background choices, 1 to 7.
    static constexpr int kNoTable = 1;
    static constexpr int kUserPicture = 7;
    static constexpr int kLooks = 7;

    // The help document, looked for where the program is installed and in the folder named
    // at build time.
    static std::string helpFileName;

    CDecoration() = default;
    // The sheet and the message window go first, then the rest in reverse order of set-up.
    ~CDecoration();
    CDecoration(const CDecoration&) = delete;
    CDecoration& operator=(const CDecoration&) = delete;

    // Builds the table's windows on the view: players, coin, cards, sheet, bank, message
    // window and message line. Once per view; numberPlayers must be set before.
    void InitDecoration(platform::Wnd* parentView, bool network);
    platform::Wnd* GetView() const { return view; }

    // Painting, from the view's background erase: background, table, the players' labels.
    void SetDC(platform::DC& dc);
    // The client area and a pixel around it, with the background brush.
    void SetBGGame(platform::DC& dc, int choice);
    // The table in style choice; a user's picture that cannot be drawn turns the table to
    // "Без стола" and asks the view for a new paint.
    void SetTableGame(platform::DC& dc, int choice);
    // numberBG and its brush for background 1 .. 6; false, changing nothing, for others and
    // for the background already shown.
    bool SetBackground(int choice);
    // From the slot of the first six to the end of the slot of the last ace.
    platform::Rect GetTableRect() const;

    // Shows the modal message window, ending one still open; returns its answer (0 when
    // there is no message window). From a worker it waits for the answer. Any thread.
    int MessageWnd(const std::string& text, int style);
    void EndMessageWnd();
    // Ends the message still shown and answers every later one with 0 at once, showing
    // nothing: for a view that goes while its steps may still ask.
    void CloseMessages();

    // The coin from the seat to the bank, and from the bank to the seat, as steps that end
    // when the coin has arrived. No money changes hands. A seat outside 1 .. 4 flies nothing.
    CStep CoinToBank(int seat);
    CStep CoinToPlayer(int seat);

    // Runs the names dialog; a new user's name becomes seat 1's and heads the history.
    void SetPlayersName();
    // The same without renaming anyone: the user's name as the dialog leaves it, the other
    // seats' in nameDlg.
    std::string AskPlayersName();
    // The history after the user's name changed from oldName to names[0]: the new name, the
    // old one, then the earlier names that are neither empty nor the new one, 11 at most.
    static void RebuildNameHistory(std::array<std::string, CNameDlg::kNames>& names,
                                   const std::string& oldName);
    // The sounds of cards and coin; the `sound` setting is left as it is.
    void SetSound(bool on);
    // Hurries every move, turn, flight and spin of this table's cards and coin to its end and
    // starts no more bank blinks (true), or lets them run again (false). Other tables go on.
    void StopAnimations(bool stop);
    // A move, turn, flight, spin or blink of this table is running.
    bool IsAnimating() const;
    // Opens the help document in the desktop's viewer, or in a window of the program's own
    // where the desktop has none; or says that it is missing.
    void HelpApp();
    // The help document's path; empty when it is nowhere.
    static std::string FindHelpFile();

    // The settings, kept under the program's open key. Reading restores the table, the cards
    // and the sheet's controls; the sheet's lists send their choices to the view, which hands
    // them back to OnPublicSetting. Writing saves them. Both come after InitDecoration: before
    // it there is no sheet, and nothing is read or written.
    void ReadSettingFromReg(platform::HKEY key);
    void WriteSettingToReg(platform::HKEY key);
    // A change reported by the sheet as WM_PUBLIC_SETTING (control id, new value), applied at
    // once. Unknown ids, and list values that name no choice, are ignored; a flag is on only
    // for 1; a tempo outside 0 .. 1500 is clamped. Always 0.
    platform::LRESULT OnPublicSetting(unsigned id, std::int32_t value);

    // Geometry. A numberPlayers above 4 is laid out as 4: the table has four seats.
    void OnSize(int cx, int cy);
    void SetTableCoordinate();
    // (0, 0) for a suit outside 1 .. 4 or a rank outside 1 .. 9.
    platform::Point GetTableCardsPos(int suit, int rank) const;
    platform::Size GetTableCardSize() const;
    // (0, 0) for an empty hand (count 0 or less) and for a seat that has no place at the
    // table; (100, 100), after a warning box, while numberPlayers is below 1.
    platform::Point GetPlayersCardPos(int seat, int count, int index) const;
    platform::Point GetBankPos() const { return bankPos; }

    // Dealing and hand arrangement.
    // Deals the pack from seat first on. Deals nothing unless numberPlayers is 2 .. 4 and
    // first is one of its seats.
    void DoDistr(int first);
    // A seat without a place at the table keeps its cards where they are.
    void RightPlayerCards(int seat);
    int GetNumberPlayerCards(int seat) const;
    // True when the deal must be repeated (four nines or four aces in one hand): the hands
    // concerned are opened and the message has been shown and closed. Otherwise a message
    // still shown is closed. DealMessage() holds the text (empty when the deal stands).
    bool Check4Nine4Tuz();
    // The same as a step: the box is awaited; repeat tells whether the deal must be repeated.
    CStep CheckDeal(bool& repeat);
    const std::string& DealMessage() const { return dealMessage; }

    // Seats outside 1 .. 4 are taken as the nearest seat, so no caller reads past the table.
    CPlayer& Player(int seat) { return players[SeatIndex(seat)]; }
    const CPlayer& Player(int seat) const { return players[SeatIndex(seat)]; }

private:
    platform::Wnd* view = nullptr;
    std::array<platform::Point, CPack::kCards> tableSlots{};
    int tableCardWidth = CCard::kWidth;
    int tableCardHeight = CCard::kHeight;

public:
    CPack pack;
    int numberPlayers = 0;
    // The table's large text line; the programs draw it in their paint.
    CLabel messageLine;
    std::array<CPlayer, kMaxPlayers> players;
    CMoney coin;
    CBankGame bank;
    int numberBG = 1;
    int numberTable = 2;
    CNameDlg nameDlg;
    std::unique_ptr<CAdjustment> sheet;
    int amountMoney = 0;
    // Set by the sheet, read by the game's steps.
    int rateGame = 500;
    bool difficultGame = false;
    int numberShirt = 1;
    bool requestName = false;
    bool sound = false;
    std::unique_ptr<CMessageBox> messageWindow;
    CMyImage tableImage;
    CMyImage shirtImage;
    platform::Brush backgroundBrush;
    bool chatVisible = false;

private:
    static std::size_t SeatIndex(int seat) {
        return static_cast<std::size_t>(std::clamp(seat, 1, kMaxPlayers) - 1);
    }
    void RightUserCards();
    enum class Side { Bottom, Left, Top, Right };
    // The seats that have a place at the table: 1 .. SeatCount().
    int SeatCount() const;
    bool HasPlace(int seat) const { return seat >= 1 && seat <= SeatCount(); }
    Side SeatSide(int seat) const;
    void PlaceSeats(int cx, int cy);
    void OpenHand(int seat);

    void PaintSlots(platform::DC& dc, bool ranks) const;
    void PaintCloth(platform::DC& dc, int cloth) const;
    void PaintPicture(platform::DC& dc);
    platform::Rect SlotRect(int suit, int rank) const;
    platform::Rect ClientRect() const;

    int clientWidth = 0;
    int clientHeight = 0;
    platform::Point bankPos;
    std::string dealMessage;
    // The cloths of tables 4 to 6, loaded with the table.
    std::array<platform::Bitmap, 3> cloths;
};
