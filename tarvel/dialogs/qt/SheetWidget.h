// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class CAdjustment;
class QTabWidget;

namespace tarvel::qt {

class GeneralPageWidget;
class LookPageWidget;

// The settings sheet on screen: a modeless dialog with the two pages as tabs, general page
// first. Closing it (its close button or Escape) tells the sheet, which hides it; it is never
// destroyed by closing.
class SheetWidget : public QDialog {
public:
    SheetWidget(CAdjustment& sheet, QWidget* parent);

    void ShowPage(int index);
    void Update();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    CAdjustment& sheet;
    QTabWidget* tabs;
    GeneralPageWidget* generalPage;
    LookPageWidget* lookPage;
};

} // namespace tarvel::qt
