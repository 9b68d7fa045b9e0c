// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/ui/qt/MyEditWidget.h"

#include "platform/qt/Display.h"
#include "platform/qt/QtDC.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

namespace marlink::qt {

// Puts a QLineEdit into the widget of a CMyEdit's window and links the two: textChanged passes the
// text to the edit as UTF-8, and Update brings the edit's font and colours to the control.
// ShowInputLines registers the factory that makes these presenters.
MyEditWidget::MyEditWidget(CMyEdit& e) : edit(e) {
    const platform::qt::Display* display = platform::qt::Display::Instance();
    QWidget* host = display ? display->WidgetOf(&edit) : nullptr;
    // With no display or no widget, line stays null and Update does nothing.
    if (!host)
        return;
    line = new QLineEdit(host);
    line->setObjectName("chat-input");
    line->setMaxLength(CMyEdit::kMaxChars);
    // The sunken client edge and the border.
    line->setFrame(true);
    line->setGeometry(host->rect());
    host->installEventFilter(this);
    // A child made after its parent was shown stays hidden until told.
    line->show();
    QObject::connect(line, &QLineEdit::textChanged,
                     [this](const QString& text) { edit.OnTextChanged(text.toStdString()); });
    Update();
}

MyEditWidget::~MyEditWidget() {
    // The connected lambda captures this and has no context object, so Qt would not drop it when
    // the presenter dies before the control.
    if (line)
        QObject::disconnect(line, nullptr, nullptr, nullptr);
}

void MyEditWidget::Update() {
    if (!line)
        return;
    line->setFont(platform::qt::ToQFont(edit.font));
    QPalette palette = line->palette();
    const auto colour = [](platform::Color c) { return QColor(c.r, c.g, c.b); };
    palette.setColor(QPalette::Base, colour(edit.background));
    palette.setColor(QPalette::Text, colour(edit.textColor));
    line->setPalette(palette);
}

bool MyEditWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && line && watched == line->parentWidget())
        line->setGeometry(line->parentWidget()->rect());
    // False lets the host handle the event as well.
    return false;
}

void ShowInputLines() {
    CMyEdit::SetPresenterFactory(
        [](CMyEdit& edit) { return std::make_unique<MyEditWidget>(edit); });
}

} // namespace marlink::qt
