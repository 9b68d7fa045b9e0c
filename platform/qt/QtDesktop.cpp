// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Desktop.h"
#include "platform/qt/Display.h"

#include <QApplication>
#include <QMessageBox>
#include <future>

namespace platform {
namespace {

int ShowBox(Wnd* owner, const std::string& text, const std::string& caption, unsigned type) {
    QWidget* parent = owner ? qt::Display::Instance()->WidgetOf(owner) : nullptr;
    bool question = (type & MB_YESNO) != 0;
    QMessageBox box((type & MB_ICONWARNING) ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QString::fromStdString(caption), QString::fromStdString(text),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    int answer = box.exec();
    if (!question)
        return IDOK;
    return answer == QMessageBox::Yes ? IDYES : IDNO;
}

} // namespace

int MessageBox(Wnd* owner, const std::string& text, const std::string& caption, unsigned type) {
    qt::Display* display = qt::Display::Instance();
    // Without a display there is no one to ask.
    if (!display || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return (type & MB_YESNO) ? IDNO : IDOK;
    if (display->Loop().IsLoopThread())
        return ShowBox(owner, text, caption, type);
    std::promise<int> answer;
    display->Loop().PostTask([&] { answer.set_value(ShowBox(owner, text, caption, type)); });
    return answer.get_future().get();
}

} // namespace platform
