// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/qt/LookPageWidget.h"

#include "tarvel/dialogs/PageView.h"
#include "tarvel/dialogs/qt/DialogUnits.h"

#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <functional>

namespace tarvel::qt {
namespace {

struct Control {
    int id;
    const char* text;
    int x, y, cx, cy;
};

constexpr Control kLists[] = {
    {CPageView::IDC_LIST_SHIRTS, nullptr, 3, 6, 65, 64},
    {CPageView::IDC_LIST_TABLES, nullptr, 76, 6, 65, 64},
    {CPageView::IDC_LIST_BG, nullptr, 148, 6, 65, 64},
};
constexpr Control kButtons[] = {
    {CPageView::IDC_SETSHIRTIMAGE, "Выбор картинки", 3, 72, 65, 14},
    {CPageView::IDC_SETTABLEIMAGE, "Выбор картинки", 76, 72, 65, 14},
    {CPageView::IDC_SETBRUSHVIEW, "Выбор кисти", 148, 72, 65, 14},
};

// A list box that tells when it gets the input focus.
class FocusList : public QListWidget {
public:
    FocusList(std::function<void()> onFocus, QWidget* parent)
        : QListWidget(parent), onFocus(std::move(onFocus)) {}

protected:
    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        onFocus();
    }

private:
    std::function<void()> onFocus;
};

} // namespace

LookPageWidget::LookPageWidget(CPageView& page, const DialogUnits& units, QWidget* parent)
    : QWidget(parent), page(page) {
    setFixedSize(units.Size(217, 89));
    for (const Control& item : kLists) {
        const int id = item.id;
        auto* list = new FocusList([this, id] { this->page.Focus(id); }, this);
        list->setObjectName(QString::number(id));
        list->setGeometry(units.Rect(item.x, item.y, item.cx, item.cy));
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(list, &QListWidget::currentRowChanged, this, [this, id](int row) {
            this->page.Select(id, row);
            // A row the page refuses (none, -1) is not left shown.
            Update();
        });
        lists.push_back(list);
    }
    for (const Control& item : kButtons) {
        const int id = item.id;
        auto* button = new QPushButton(item.text, this);
        button->setObjectName(QString::number(id));
        button->setGeometry(units.Rect(item.x, item.y, item.cx, item.cy));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id] { this->page.Click(id); });
        buttons.push_back(button);
    }
    Update();
}

void LookPageWidget::Update() {
    for (QListWidget* list : lists) {
        const CPageView::ListBox* box = page.FindList(list->objectName().toInt());
        const QSignalBlocker quiet(list);
        if (list->count() != static_cast<int>(box->entries.size())) {
            list->clear();
            for (const std::string& entry : box->entries)
                list->addItem(QString::fromStdString(entry));
        }
        list->setCurrentRow(box->curSel);
        // Only the focused list is framed.
        list->setFrameShape(box->framed ? QFrame::Box : QFrame::NoFrame);
        list->setLineWidth(1);
    }
    for (QPushButton* button : buttons)
        button->setEnabled(page.IsEnabled(button->objectName().toInt()));
}

} // namespace tarvel::qt
