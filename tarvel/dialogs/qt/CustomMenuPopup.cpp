// SPDX-License-Identifier: GPL-3.0-or-later
// The owner-drawn menu on the display: a QMenu whose items the menu object measures and
// draws.
#include "platform/qt/Display.h"
#include "platform/qt/QtDC.h"
#include "tarvel/dialogs/CustomMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

// The entry an item's style option was made for: the menu below puts the action in it.
const CCustomMenu::Entry* EntryOf(const CCustomMenu& menu, const QStyleOption* option) {
    const auto* action = qobject_cast<const QAction*>(option ? option->styleObject : nullptr);
    const auto& entries = menu.Entries();
    const int index = action ? action->data().toInt() : -1;
    return index >= 0 && index < static_cast<int>(entries.size()) ? &entries[index] : nullptr;
}

// Hands the sizes and the painting of the items to the menu object, and leaves no margins
// around them, so that the items fill the menu.
class OwnerDrawStyle : public QProxyStyle {
public:
    explicit OwnerDrawStyle(CCustomMenu& menu) : menu_(menu) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_MenuPanelWidth || metric == PM_MenuHMargin || metric == PM_MenuVMargin)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const CCustomMenu::Entry* entry = EntryOf(menu_, option);
        if (type != CT_MenuItem || !entry)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        CCustomMenu::MeasureItemStruct measure{entry->item};
        menu_.MeasureItem(&measure);
        return {measure.itemWidth, measure.itemHeight};
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const CCustomMenu::Entry* entry = EntryOf(menu_, option);
        if (element != CE_MenuItem || !entry) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QRect r = option->rect;
        const platform::Rect item{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        platform::qt::QtDC dc(*painter, item);
        unsigned state = 0;
        if (option->state & State_Selected)
            state |= CCustomMenu::ODS_SELECTED;
        if (!(option->state & State_Enabled))
            state |= CCustomMenu::ODS_DISABLED;
        // The menu repaints its items whole, also when the highlight moves.
        CCustomMenu::DrawItemStruct draw{CCustomMenu::ODA_DRAWENTIRE, state, &dc, item,
                                         entry->item};
        menu_.DrawItem(&draw);
    }

private:
    CCustomMenu& menu_;
};

// Marks every item's style option with its action, for the style to find the entry.
class OwnerDrawnMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenu::initStyleOption(option, action);
        option->styleObject = const_cast<QAction*>(action);
    }
};

} // namespace

unsigned CCustomMenu::TrackPopupMenu(platform::Point screen, platform::Wnd* owner) {
    platform::qt::Display* display = platform::qt::Display::Instance();
    if (!display || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    OwnerDrawStyle style(*this);
    OwnerDrawnMenu menu(owner ? display->WidgetOf(owner) : nullptr);
    menu.setStyle(&style);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const Entry& entry = entries[index];
        QAction* action = entry.item ? menu.addAction(QString::fromStdString(entry.item->itemText))
                                     : menu.addSeparator();
        action->setEnabled(entry.enabled);
        action->setData(static_cast<int>(index));
    }
    const QAction* chosen = menu.exec(QPoint(screen.x, screen.y));
    return chosen ? entries[static_cast<std::size_t>(chosen->data().toInt())].id : 0;
}
