// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <vector>

class CPageView;
class QListWidget;
class QPushButton;

namespace tarvel::qt {

class DialogUnits;

// The page "Вид программы" on screen, laid out from its template: it reports the user's
// selections, the lists' input focus and the button clicks to the page, and shows the page's
// state. Each control's object name is its id.
class LookPageWidget : public QWidget {
public:
    LookPageWidget(CPageView& page, const DialogUnits& units, QWidget* parent);

    // Shows the page's state without reporting it back.
    void Update();
    // The template's size: the sheet fits its tabs to it.
    QSize sizeHint() const override { return minimumSize(); }

private:
    CPageView& page;
    std::vector<QListWidget*> lists;
    std::vector<QPushButton*> buttons;
};

} // namespace tarvel::qt
