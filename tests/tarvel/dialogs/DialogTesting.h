// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Helpers of the dialog tests on the offscreen display.

// Acts on the first modal dialog of type D shown while run() runs, then closes it if act did
// not, so that a failed check never leaves the test waiting.
template <class D = QDialog, class R>
R WithModal(const std::function<void(D&)>& act, const std::function<R()>& run) {
    QTimer poll;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (done || !dialog)
            return;
        done = true;
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start(5);
    R result = run();
    EXPECT_TRUE(done) << "no modal dialog was shown";
    return result;
}

// Chooses the file in an open file dialog as a user would, by typing its name. Selecting it
// (`selectFile`) leaves the name line as it is once that line has the focus, which under load it
// may already have.
inline void ChooseFile(QFileDialog& files, const QString& path) {
    const QFileInfo file(path);
    files.setDirectory(file.absolutePath());
    auto* name = files.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(file.fileName());
    static_cast<QDialog&>(files).accept(); // QFileDialog's own, which takes the file
}

// Writes the widget's picture into the build tree's screenshot folder.
inline void Screenshot(QWidget& widget, const QString& name) {
    QDir().mkpath(VELKOR_SCREENSHOT_DIR);
    const QString path = QString(VELKOR_SCREENSHOT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(widget.grab().toImage().save(path)) << path.toStdString();
}

// Types text character by character, as a keyboard would (QTest::keyClicks takes ASCII only).
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Every text of the dialog fits the room its control leaves for it.
inline void ExpectTextsFit(QWidget& dialog) {
    for (auto* button : dialog.findChildren<QAbstractButton*>()) {
        if (qobject_cast<QTabBar*>(button->parentWidget()))
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle::SubElement contents = qobject_cast<QRadioButton*>(button)
                                                ? QStyle::SE_RadioButtonContents
                                                : QStyle::SE_CheckBoxContents;
        const int room = qobject_cast<QPushButton*>(button)
                             ? button->width() - 2 * button->style()->pixelMetric(
                                                         QStyle::PM_ButtonMargin, &option, button)
                             : button->style()->subElementRect(contents, &option, button).width();
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room)
            << button->text().toStdString();
    }
    for (auto* label : dialog.findChildren<QLabel*>())
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    for (auto* group : dialog.findChildren<QGroupBox*>())
        EXPECT_LE(group->fontMetrics().horizontalAdvance(group->title()), group->width() - 10)
            << group->title().toStdString();
}
