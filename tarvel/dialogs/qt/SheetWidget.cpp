// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/qt/SheetWidget.h"

#include "tarvel/dialogs/Adjustment.h"
#include "tarvel/dialogs/qt/DialogUnits.h"
#include "tarvel/dialogs/qt/GeneralPageWidget.h"
#include "tarvel/dialogs/qt/LookPageWidget.h"
#include "tarvel/dialogs/qt/TableIcon.h"

#include <QCloseEvent>
#include <QSignalBlocker>
#include <QTabWidget>

namespace tarvel::qt {
namespace {

// The margin around the tabs, in dialog units.
constexpr int kMargin = 7;

} // namespace

SheetWidget::SheetWidget(CAdjustment& sheet, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      sheet(sheet) {
    setModal(false);
    setWindowTitle(CAdjustment::kCaption);
    setWindowIcon(TableIcon());
    setFont(DialogUnits::Font());
    const DialogUnits units;
    tabs = new QTabWidget(this);
    generalPage = new GeneralPageWidget(sheet.pagePublicSetting, units, nullptr);
    lookPage = new LookPageWidget(sheet.pageView, units, nullptr);
    tabs->addTab(generalPage, "Общие настройки");
    tabs->addTab(lookPage, "Вид программы");
    tabs->setCurrentIndex(sheet.GetActiveIndex());
    tabs->move(units.X(kMargin), units.Y(kMargin));
    tabs->resize(tabs->sizeHint());
    setFixedSize(tabs->width() + 2 * units.X(kMargin), tabs->height() + 2 * units.Y(kMargin));
    connect(tabs, &QTabWidget::currentChanged, this,
            [this](int index) { this->sheet.SetActivePage(index); });
}

void SheetWidget::ShowPage(int index) {
    const QSignalBlocker quiet(tabs);
    tabs->setCurrentIndex(index);
}

void SheetWidget::Update() {
    generalPage->Update();
    lookPage->Update();
}

void SheetWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    sheet.OnClose();
}

void SheetWidget::reject() {
    sheet.OnClose();
}

} // namespace tarvel::qt
