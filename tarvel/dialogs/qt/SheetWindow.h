// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/dialogs/Adjustment.h"

#include <QPointer>

class QWidget;

namespace tarvel::qt {

class SheetWidget;

// The sheet's window: its dialog, made when the sheet is first shown (from the pages' state
// then), owned by the main window's widget when there is one (so it stays above it), and
// deleted with the sheet. Once the main window's widget has gone, with the dialog or before
// it was made, there is nothing left to show.
class SheetWindow : public CAdjustment::Window {
public:
    SheetWindow(CAdjustment& sheet, QWidget* owner);
    ~SheetWindow() override;
    SheetWindow(const SheetWindow&) = delete;
    SheetWindow& operator=(const SheetWindow&) = delete;

    void Show(bool show) override;
    void ShowPage(int index) override;
    void Update() override;
    std::optional<std::string> ChooseFile(const std::string& title,
                                          const std::string& filter) override;

private:
    // The dialog, made on the first call; null once the main window's widget has gone.
    SheetWidget* Widget();

    CAdjustment& sheet;
    const bool owned;
    QPointer<QWidget> owner;
    bool made = false;
    QPointer<SheetWidget> widget;
};

} // namespace tarvel::qt
