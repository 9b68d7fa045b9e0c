// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/qt/GeneralPageWidget.h"

#include "tarvel/dialogs/PagePublicSetting.h"
#include "tarvel/dialogs/qt/DialogUnits.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

namespace tarvel::qt {
namespace {

using Page = CPagePublicSetting;

// A control of the template: id, text, position and size in dialog units.
struct Item {
    int id;
    const char* text;
    int x, y, cx, cy;
};

constexpr Item kChecks[] = {
    {Page::IDC_CHECK_REQUESTNAME, "Запрашивать имя", 5, 4, 75, 10},
    {Page::IDC_CHECK_CHAT, "Чат игроков", 108, 4, 58, 10},
    {Page::IDC_CHECK_ANIM, "Анимация карт", 5, 16, 67, 10},
    {Page::IDC_CHECK_OPENCARDS, "Открытые карты", 108, 16, 75, 10},
    {Page::IDC_CHECK_SOUND, "Звуковые эффекты", 5, 28, 83, 10},
    {Page::IDC_CHECK_DIFFICULTGAME, "Трудная игра", 108, 28, 62, 10},
};
constexpr Item kRadios[] = {
    {Page::IDC_RADIO_MONEY100, "100 р.", 15, 64, 37, 10},
    {Page::IDC_RADIO_MONEY200, "200р.", 54, 64, 35, 10},
    {Page::IDC_RADIO_MONEY300, "300р.", 90, 64, 32, 10},
};
constexpr Item kGroups[] = {
    {-1, "Начальный капитал игроков", 5, 55, 119, 25},
    {1000, "Темп игры", 129, 55, 76, 25},
};
constexpr Item kStatics[] = {
    {-1, "-", 138, 62, 8, 8},
    {-1, "+", 195, 62, 8, 8},
};
constexpr Item kSlider = {Page::IDC_SLIDER_RATE, nullptr, 135, 69, 67, 9};

template <class W> W* Place(W* widget, const Item& item, const DialogUnits& units) {
    widget->setGeometry(units.Rect(item.x, item.y, item.cx, item.cy));
    if (item.id >= 0)
        widget->setObjectName(QString::number(item.id));
    return widget;
}

// A frame whose top line runs through the middle of its title, as the template was drawn
// for: the buttons it frames sit inside it, not under a title laid above it.
QString GroupStyle(const DialogUnits& units) {
    return QString("QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
                   " margin-top: %1px; }"
                   "QGroupBox::title { subcontrol-origin: margin; left: %2px; padding: 0 2px; }")
        .arg(units.Y(4))
        .arg(units.X(3));
}

} // namespace

GeneralPageWidget::GeneralPageWidget(CPagePublicSetting& page, const DialogUnits& units,
                                     QWidget* parent)
    : QWidget(parent), page(page) {
    setFixedSize(units.Size(210, 86));
    // The group boxes first, so that they lie under the buttons they frame.
    for (const Item& item : kGroups) {
        QGroupBox* group = Place(new QGroupBox(item.text, this), item, units);
        group->setStyleSheet(GroupStyle(units));
        // A style sheet of its own would draw the title in the application's font.
        group->setFont(DialogUnits::Font());
    }
    for (const Item& item : kStatics)
        Place(new QLabel(item.text, this), item, units);
    for (const Item& item : kChecks)
        buttons.push_back(Place(new QCheckBox(item.text, this), item, units));
    for (const Item& item : kRadios)
        buttons.push_back(Place(new QRadioButton(item.text, this), item, units));
    for (QAbstractButton* button : buttons) {
        const int id = button->objectName().toInt();
        connect(button, &QAbstractButton::clicked, this, [this, id] { this->page.Click(id); });
    }
    slider = Place(new QSlider(Qt::Horizontal, this), kSlider, units);
    slider->setRange(0, Page::kSliderMax);
    slider->setSingleStep(Page::kSliderLine);
    slider->setPageStep(Page::kSliderPage);
    slider->setTickPosition(QSlider::NoTicks);
    connect(slider, &QSlider::valueChanged, this, [this](int value) { this->page.Scroll(value); });
    Update();
}

void GeneralPageWidget::Update() {
    for (QAbstractButton* button : buttons) {
        const int id = button->objectName().toInt();
        const QSignalBlocker quiet(button);
        // A checked radio button cannot be cleared while it is exclusive.
        button->setAutoExclusive(false);
        button->setChecked(page.IsChecked(id));
        button->setAutoExclusive(qobject_cast<QRadioButton*>(button) != nullptr);
        button->setEnabled(page.IsEnabled(id));
    }
    const QSignalBlocker quiet(slider);
    slider->setValue(page.GetSliderPos());
    slider->setEnabled(page.IsEnabled(Page::IDC_SLIDER_RATE));
}

} // namespace tarvel::qt
