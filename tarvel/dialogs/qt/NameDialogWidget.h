// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <vector>

class CNameDlg;
class QComboBox;
class QLineEdit;

namespace tarvel::qt {

class DialogUnits;

// The names dialog on screen, laid out from its template and fitted to the number of
// players: one row per other player, the height cut to match, the buttons centred near the
// bottom. "OK" hands the texts to the dialog and accepts; "Cancel" and Escape leave the
// dialog as it was. Each control's object name is its id.
class NameDialogWidget : public QDialog {
public:
    NameDialogWidget(CNameDlg& dialog, QWidget* parent);

private:
    void FillComboList();
    void PlaceButtons(QWidget* ok, QWidget* cancel);
    void OnOK();

    CNameDlg& dialog;
    QComboBox* combo;
    std::vector<QLineEdit*> edits;
};

} // namespace tarvel::qt
