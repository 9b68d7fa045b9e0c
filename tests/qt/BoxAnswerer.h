// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <vector>

// The boxes of the table and the desktop, answered as a user would while a test runs.

inline QString LabelText(QWidget& box) {
    for (QLabel* label : box.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            return label->text();
    return {};
}

inline QPushButton* Button(QWidget& box, const QString& text) {
    for (QPushButton* b : box.findChildren<QPushButton*>())
        if (b->text() == text && b->isVisibleTo(&box))
            return b;
    return nullptr;
}

inline QDialog* OpenBox() {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

// Answers every box that shows: a plain box with OK, the table's message window with the
// button named `answer`, another dialog with `other`; keeps what each said and its title.
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* plain = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(plain->text());
                plain->done(QMessageBox::Ok);
            } else if (QDialog* box = OpenBox(); box && on) {
                QPushButton* b = Button(*box, answer);
                if (!b)
                    b = Button(*box, other);
                if (b) {
                    texts.push_back(LabelText(*box));
                    titles.push_back(box->windowTitle());
                    b->click();
                }
            }
        });
        timer.start(5);
    }
    QTimer timer;
    bool on = true;
    QString answer = "ОК";
    QString other = "OK";
    std::vector<QString> texts;
    std::vector<QString> titles;
};
