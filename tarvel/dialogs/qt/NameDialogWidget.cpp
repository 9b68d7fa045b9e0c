// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/qt/NameDialogWidget.h"

#include "platform/core/Cp1251.h"
#include "platform/core/Desktop.h"
#include "platform/qt/Display.h"
#include "tarvel/dialogs/DialogDisplay.h"
#include "tarvel/dialogs/qt/DialogUnits.h"
#include "tarvel/dialogs/qt/TableIcon.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <algorithm>

namespace tarvel::qt {
namespace {

// Where a control of the template lies, in dialog units.
struct Place {
    int x, y, cx, cy;
};

constexpr Place kNameLabel = {7, 8, 57, 8};
constexpr Place kCombo = {72, 7, 92, 12};
constexpr Place kRowLabels[] = {{7, 24, 56, 8}, {7, 39, 60, 8}, {7, 54, 60, 8}};
constexpr Place kRowEdits[] = {{72, 22, 92, 12}, {72, 37, 92, 12}, {72, 52, 92, 12}};
constexpr Place kOk = {22, 74, 50, 14};
constexpr Place kCancel = {99, 74, 50, 14};

QWidget* Placed(QWidget* widget, int id, const Place& place, const DialogUnits& units) {
    widget->setGeometry(units.Rect(place.x, place.y, place.cx, place.cy));
    widget->setObjectName(QString::number(id));
    return widget;
}

QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

// The player record keeps a name in code page 1251: a character it cannot hold is refused
// as it is typed, so that what the user sees is what is kept.
QValidator* Cp1251Names(QObject* parent) {
    QString printable;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte != 0x7F && byte != 0x98) // delete, and the byte the code page leaves out
            printable += ToQ(platform::Cp1251ToUtf8(std::string(1, static_cast<char>(byte))));
    }
    const QRegularExpression names(
        QStringLiteral("[%1]*").arg(QRegularExpression::escape(printable)));
    return new QRegularExpressionValidator(names, parent);
}

} // namespace

NameDialogWidget::NameDialogWidget(CNameDlg& dialog, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      dialog(dialog) {
    dialog.OnInitDialog();
    setWindowTitle(CNameDlg::kCaption);
    setWindowIcon(TableIcon());
    setFont(DialogUnits::Font());
    const DialogUnits units;
    Placed(new QLabel("Ваше имя", this), CNameDlg::IDC_STATIC_NAME, kNameLabel, units);
    combo = new QComboBox(this);
    Placed(combo, CNameDlg::IDC_COMBO_NAME, kCombo, units);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(CNameDlg::kMaxChars);
    QValidator* names = Cp1251Names(this);
    combo->lineEdit()->setValidator(names);
    // The platform's combo box completes nothing as the user types.
    combo->setCompleter(nullptr);
    FillComboList();
    combo->setEditText(ToQ(dialog.comboText));
    connect(combo, &QComboBox::currentIndexChanged, this, [this] {
        this->dialog.comboText = combo->currentText().toStdString();
        this->dialog.OnCbnSelchangeComboName();
        FillComboList();
    });
    for (std::size_t k = 0; k < dialog.rows.size(); ++k) {
        const CNameDlg::Row& row = dialog.rows[k];
        QWidget* label =
            Placed(new QLabel(ToQ(row.label), this), row.labelId, kRowLabels[k], units);
        auto* edit = new QLineEdit(ToQ(row.text), this);
        Placed(edit, row.editId, kRowEdits[k], units);
        edit->setMaxLength(CNameDlg::kMaxChars);
        edit->setValidator(names);
        edit->setEnabled(dialog.editsEnabled);
        label->setVisible(row.visible);
        edit->setVisible(row.visible);
        edits.push_back(edit);
    }
    auto* ok = new QPushButton("OK", this);
    Placed(ok, platform::IDOK, kOk, units);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    Placed(cancel, platform::IDCANCEL, kCancel, units);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    const QSize client = units.Size(171, 94);
    setFixedSize(client.width(),
                 client.height() * dialog.heightFactor.numerator / dialog.heightFactor.denominator);
    PlaceButtons(ok, cancel);
    combo->setFocus();
}

// The list as the dialog holds it, sorted as a Russian reader expects; the text stays.
void NameDialogWidget::FillComboList() {
    QStringList names;
    for (const std::string& name : dialog.comboList)
        names.push_back(ToQ(name));
    QCollator order{QLocale(QLocale::Russian, QLocale::Russia)};
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), order);
    const QSignalBlocker quiet(combo);
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(names);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

// Centred about the middle of the dialog, 20 pixels apart from it on either side, their tops
// 1.4 button heights above the bottom.
void NameDialogWidget::PlaceButtons(QWidget* ok, QWidget* cancel) {
    const int middle = width() / 2;
    for (QWidget* button : {ok, cancel}) {
        const int left = button == ok ? middle - 20 - button->width() : middle + 20;
        button->move(left, height() - button->height() * 14 / 10);
    }
}

void NameDialogWidget::OnOK() {
    dialog.comboText = combo->currentText().toStdString();
    for (std::size_t k = 0; k < edits.size(); ++k)
        dialog.rows[k].text = edits[k]->text().toStdString();
    dialog.OnOK();
    accept();
}

} // namespace tarvel::qt

int RunNameDialog(CNameDlg& dialog) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return platform::IDCANCEL;
    const platform::qt::Display* display = platform::qt::Display::Instance();
    QWidget* parent = display ? display->WidgetOf(dialog.GetParent()) : nullptr;
    // On the heap: the parent may take the dialog with it while it runs.
    QPointer<tarvel::qt::NameDialogWidget> widget =
        new tarvel::qt::NameDialogWidget(dialog, parent);
    const int result = widget->exec();
    delete widget.data();
    return result == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}
