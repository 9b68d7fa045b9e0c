// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/ui/qt/ConnectDialogWidget.h"

#include "platform/core/Desktop.h"
#include "tarvel/dialogs/qt/DialogUnits.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace marlink::qt {
namespace {

using tarvel::qt::DialogUnits;

// Where a control of the template lies, in dialog units.
struct Place {
    // cx and cy are extents, not the far corner: {4, 2, 152, 39} reaches from 4 to 156 across,
    // inside the client width of 160.
    int x, y, cx, cy;
};

// The client area the controls leave room in, in dialog units.
constexpr int kClientWidth = 160;
constexpr int kClientHeight = 162;

QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// Works in three stages: it builds the controls, connects them, then fills them from the dialog.
// The widget keeps a reference to the dialog, which must therefore outlive it. The controls are
// children of the widget and are deleted with it.
ConnectDialogWidget::ConnectDialogWidget(CConnectDlg& dialog, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      dialog(dialog) {
    setFont(DialogUnits::Font());
    const DialogUnits units;
    const auto place = [&](QWidget* widget, int id, const Place& p) {
        widget->setGeometry(units.Rect(p.x, p.y, p.cx, p.cy));
        // The id becomes the object name by which Control finds the widget. Id 0 gives no name,
        // for the inner frame that is never looked up.
        if (id)
            widget->setObjectName(QString::number(id));
        return widget;
    };
    place(new QGroupBox("Способ подключения", this), IDC_GROUP_MODE, {4, 2, 152, 39});
    place(new QGroupBox("Параметры ручного поключения", this), IDC_GROUP_MANUAL, {4, 46, 152, 89});
    place(new QGroupBox(this), 0, {9, 54, 140, 30});
    const auto radio = [&](const char* text, int id, const Place& p, QButtonGroup* group) {
        auto* button = new QRadioButton(text, this);
        place(button, id, p);
        // idClicked reports the id given here, so the handlers below can compare it with the same
        // constants.
        group->addButton(button, id);
        return button;
    };
    // Each pair is a group of its own, as the template's group starts make it.
    auto* modes = new QButtonGroup(this);
    auto* actions = new QButtonGroup(this);
    radio("Автоматическое подключение", IDC_RADIO_AUTOMATIC, {17, 14, 121, 10}, modes);
    radio("Ручное поключение", IDC_RADIO_MANUAL, {17, 25, 84, 10}, modes);
    radio("Создать игру", IDC_RADIO_CREATE, {17, 60, 62, 10}, actions);
    radio("Подключиться к игре", IDC_RADIO_JOIN, {17, 71, 90, 10}, actions);
    place(new QLabel("IP адрес хоста", this), IDC_STATIC_ADDRESS, {10, 97, 51, 8});
    address = new QComboBox(this);
    place(address, IDC_COMBO_ADDRESS, {65, 95, 83, 12});
    address->setEditable(true);
    // A typed address is neither added to the list nor, without a completer, altered to match an
    // entry of it.
    address->setInsertPolicy(QComboBox::NoInsert);
    address->setCompleter(nullptr);
    place(new QLabel("номер порта", this), IDC_STATIC_PORT, {18, 114, 43, 8});
    port = new QLineEdit(this);
    place(port, IDC_EDIT_PORT, {65, 113, 83, 14});
    port->setAlignment(Qt::AlignRight);
    ok = new QPushButton("ОК", this);
    place(ok, platform::IDOK, {21, 143, 50, 14});
    ok->setDefault(true);
    auto* cancel = new QPushButton("Отмена", this);
    place(cancel, platform::IDCANCEL, {87, 143, 50, 14});
    // Otherwise the button would become the default one when it gets the focus, and Enter would
    // cancel.
    cancel->setAutoDefault(false);
    setFixedSize(units.Size(kClientWidth, kClientHeight));

    // idClicked comes from clicks and not from setChecked, so filling in the controls below does
    // not write back to the dialog.
    connect(modes, &QButtonGroup::idClicked, this, [this](int id) {
        // Stored at the click, so the choice stays in the dialog even if the user then cancels;
        // the address and port are stored in OnOK. this-> is needed because plain dialog would
        // name the constructor's parameter, which the lambda does not capture.
        this->dialog.automatic = id == IDC_RADIO_AUTOMATIC ? 1 : 0;
        SetMode(id == IDC_RADIO_AUTOMATIC);
    });
    connect(actions, &QButtonGroup::idClicked, this,
            [this](int id) { this->dialog.create = id == IDC_RADIO_CREATE ? 1 : 0; });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // What the dialog shows when it opens, in the order the choices are applied.
    setWindowTitle(ToQ(dialog.title));
    address->setEditText(ToQ(dialog.address));
    port->setText(QString::number(dialog.port));
    SetMode(dialog.automatic != 0);
    SetAction(dialog.create != 0);
    if (!dialog.addressList.empty()) {
        for (const std::string& entry : dialog.addressList)
            address->addItem(ToQ(entry));
        // The first address of the list replaces the stored one set above; with an empty list the
        // stored one stays.
        address->setEditText(ToQ(dialog.addressList.front()));
        // Emptied once taken over, so the next run offers only what the caller fills in anew.
        dialog.addressList.clear();
    }
    // Last, because it overrides the steps before: in a session it disables what SetMode enabled,
    // and otherwise it applies the mode again, which settles the address box after SetAction
    // switched it off.
    SetConnected(dialog.connected);
}

QWidget* ConnectDialogWidget::Control(int id) const {
    // Gives null for an id that no control carries. The callers use the result unchecked, so each
    // id they pass must have been placed in the constructor.
    return findChild<QWidget*>(QString::number(id));
}

void ConnectDialogWidget::Enable(std::initializer_list<int> ids, bool enabled) {
    for (int id : ids)
        Control(id)->setEnabled(enabled);
}

// Checking one button clears the other, as the group is exclusive. The manual controls, labels
// included, are enabled only in manual mode.
void ConnectDialogWidget::SetMode(bool automatic) {
    qobject_cast<QAbstractButton*>(Control(automatic ? IDC_RADIO_AUTOMATIC : IDC_RADIO_MANUAL))
        ->setChecked(true);
    Enable({IDC_RADIO_CREATE, IDC_RADIO_JOIN, IDC_STATIC_ADDRESS, IDC_STATIC_PORT,
            IDC_COMBO_ADDRESS, IDC_EDIT_PORT},
           !automatic);
}

void ConnectDialogWidget::SetAction(bool create) {
    qobject_cast<QAbstractButton*>(Control(create ? IDC_RADIO_CREATE : IDC_RADIO_JOIN))
        ->setChecked(true);
    Enable({IDC_COMBO_ADDRESS}, false);
}

void ConnectDialogWidget::SetConnected(bool connected) {
    Enable({IDC_RADIO_AUTOMATIC, IDC_RADIO_MANUAL}, !connected);
    if (connected) {
        // Switches the manual controls off whatever the mode, which leaves the user the OK button,
        // renamed to say that it disconnects, and the cancel button.
        Enable({IDC_RADIO_CREATE, IDC_RADIO_JOIN, IDC_STATIC_ADDRESS, IDC_STATIC_PORT,
                IDC_COMBO_ADDRESS, IDC_EDIT_PORT},
               false);
        ok->setText("Отключить");
    } else {
        SetMode(dialog.automatic == 1);
        ok->setText("ОК");
    }
}

// A text that is no number is outside the range too.
void ConnectDialogWidget::OnOK() {
    bool number = false;
    const int value = port->text().trimmed().toInt(&number);
    // toInt fails on an empty text, on "80a" and on a number too large for an int; each becomes
    // port 0.
    dialog.port = number ? value : 0;
    dialog.address = address->currentText().toStdString();
    if (dialog.port < kFirstPort || dialog.port > kLastPort) {
        QMessageBox::warning(this, windowTitle(), kPortRangeText);
        // Returning without accept keeps the dialog open, so the user can correct the port.
        return;
    }
    accept();
}

} // namespace marlink::qt

int RunConnectDialog(CConnectDlg& dialog) {
    // Widgets need a QApplication: with none, or with a plain QCoreApplication, the cast gives
    // null and the dialog counts as cancelled.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return platform::IDCANCEL;
    // On the heap: the parent may take the dialog with it while it runs.
    QPointer<marlink::qt::ConnectDialogWidget> widget =
        new marlink::qt::ConnectDialogWidget(dialog, QApplication::activeWindow());
    const int result = widget->exec();
    // If the parent deleted the widget during exec, the QPointer is null by now and the delete
    // does nothing; a plain pointer would be deleted twice.
    delete widget.data();
    // Closing the window by its title bar rejects the dialog, so it counts as cancelling too.
    return result == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}
