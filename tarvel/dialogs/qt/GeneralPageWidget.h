// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <vector>

class CPagePublicSetting;
class QAbstractButton;
class QSlider;

namespace tarvel::qt {

class DialogUnits;

// The page "Общие настройки" on screen, laid out from its template: it reports the user's
// clicks and scrolls to the page and shows the page's state. Each control's object name is
// its id.
class GeneralPageWidget : public QWidget {
public:
    GeneralPageWidget(CPagePublicSetting& page, const DialogUnits& units, QWidget* parent);

    // Shows the page's state without reporting it back.
    void Update();
    // The template's size: the sheet fits its tabs to it.
    QSize sizeHint() const override { return minimumSize(); }

private:
    CPagePublicSetting& page;
    std::vector<QAbstractButton*> buttons;
    QSlider* slider;
};

} // namespace tarvel::qt
