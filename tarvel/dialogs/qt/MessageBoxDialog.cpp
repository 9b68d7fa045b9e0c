// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/qt/MessageBoxDialog.h"

#include "platform/qt/Display.h"
#include "platform/qt/QtDC.h"
#include "tarvel/resources/Resources.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <utility>

namespace {

QRect ToQRect(const platform::Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QString ToQString(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QPixmap LoadIcon(int scale) {
    const auto bytes =
        TarvelResources().Find(platform::ResourceType::Icon, CMessageBox::kIconId, scale);
    QPixmap pixmap;
    if (!bytes.empty())
        pixmap.loadFromData(bytes.data(), static_cast<uint>(bytes.size()));
    return pixmap;
}

// The box's icon at its size on screen, sharp on dense screens; empty while the library
// carries no icon.
QPixmap IconPixmap() {
    const int size = CMessageBox::kIconSize;
    QPixmap twice = LoadIcon(2);
    if (!twice.isNull()) {
        twice = twice.scaled(2 * size, 2 * size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        twice.setDevicePixelRatio(2);
        return twice;
    }
    const QPixmap once = LoadIcon(1);
    return once.isNull() ? once
                         : once.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

MessageBoxDialog::MessageBoxDialog(const CMessageBox::Request& request, QWidget* parent)
    : QDialog(parent), ok_(new QPushButton(QStringLiteral("ОК"), this)),
      cancel_(new QPushButton(QStringLiteral("Отмена"), this)), icon_(new QLabel(this)),
      text_(new QLabel(QStringLiteral("Static"), this)) {
    setFont(platform::qt::ToQFont(CMessageBox::kDialogFont));
    ok_->setGeometry(ToQRect(CMessageBox::MapDialogRect(CMessageBox::kOkTemplate)));
    ok_->setDefault(true);
    cancel_->setGeometry(ToQRect(CMessageBox::MapDialogRect(CMessageBox::kCancelTemplate)));
    const platform::Point iconAt = CMessageBox::MapDialogRect(CMessageBox::kIconTemplate).TopLeft();
    icon_->setGeometry(iconAt.x, iconAt.y, CMessageBox::kIconSize, CMessageBox::kIconSize);
    icon_->setPixmap(IconPixmap());
    text_->setTextFormat(Qt::PlainText);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setGeometry(ToQRect(CMessageBox::MapDialogRect(CMessageBox::kTextTemplate)));
    const platform::Size client = CMessageBox::MapDialogRect(CMessageBox::kTemplate).GetSize();
    resize(client.cx, client.cy);

    // The window manager draws the frame and tells its size only once the box shows: the
    // layout sizes the client area, with no frame around it.
    setWindowTitle(ToQString(request.caption));
    Apply(CMessageBox::InitMessageBox(request, {client, client, 0}));
    text_->setText(ToQString(request.message));

    connect(ok_, &QPushButton::clicked, this, [this] { done(CMessageBox::kFirst); });
    connect(cancel_, &QPushButton::clicked, this, [this] { done(CMessageBox::kSecond); });
}

void MessageBoxDialog::reject() {
    done(CMessageBox::kSecond);
}

void MessageBoxDialog::Apply(const CMessageBox::Layout& layout) {
    setFixedSize(layout.client.cx, layout.client.cy);
    text_->setGeometry(ToQRect(layout.text));
    ok_->setGeometry(ToQRect(layout.ok));
    ok_->setText(ToQString(layout.okText));
    cancel_->setGeometry(ToQRect(layout.cancel));
    cancel_->setText(ToQString(layout.cancelText));
    cancel_->setVisible(layout.cancelShown);
}

namespace {

// Here, not at file scope, where the X11 headers behind <QApplication> have a Display of their
// own.
using platform::qt::Display;

bool HasDisplay() {
    return Display::Instance() && qobject_cast<QApplication*>(QCoreApplication::instance());
}

// Runs task on the display's thread: at once there, posted from elsewhere.
void OnDisplay(std::function<void()> task) {
    platform::MessageLoop& loop = Display::Instance()->Loop();
    if (loop.IsLoopThread())
        task();
    else
        loop.PostTask(std::move(task));
}

// One request and its way to the display and back: its own text and buttons, the dialog that
// shows it and the answer its asker waits for, given once. Only the task carrying it to the
// display and the dialog's connections own it: a request dropped on its way breaks its
// promise, which answers 0 too.
struct Asked {
    explicit Asked(const CMessageBox::Request& request, std::function<void(int)> answered = {})
        : request(request), answered(std::move(answered)) {}
    // An asker that does not wait hears of a request dropped on its way as of one ended.
    ~Asked() {
        if (answered)
            Give(CMessageBox::kEnded);
    }

    void Give(int result) {
        if (given.exchange(true))
            return;
        if (answered)
            answered(result);
        else
            promise.set_value(result);
    }
    // Answers result and closes the dialog if it shows.
    static void End(const std::shared_ptr<Asked>& asked, int result) {
        asked->Give(result);
        if (HasDisplay())
            OnDisplay([asked, result] {
                if (asked->dialog)
                    asked->dialog->done(result);
            });
    }

    const CMessageBox::Request request;
    // The asker that does not wait, or else the promise of the one that does.
    const std::function<void(int)> answered;
    std::promise<int> promise;
    std::atomic<bool> given{false};
    QPointer<MessageBoxDialog> dialog; // on the display's thread only
};

// The dialog for asked, answering it when it ends or goes with its owner.
MessageBoxDialog* Open(const std::shared_ptr<Asked>& asked, platform::Wnd* parent) {
    auto* dialog = new MessageBoxDialog(asked->request,
                                        parent ? Display::Instance()->WidgetOf(parent) : nullptr);
    asked->dialog = dialog;
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, asked](int result) {
        asked->Give(result);
        dialog->deleteLater();
    });
    QObject::connect(dialog, &QObject::destroyed, [asked] { asked->Give(CMessageBox::kEnded); });
    return dialog;
}

// A worker's box, shown without a loop of its own so that a box the display's thread is
// waiting in can end while this one stays; nothing when it was ended on its way.
void Show(const std::shared_ptr<Asked>& asked, platform::Wnd* parent) {
    if (asked->given)
        return;
    MessageBoxDialog* dialog = Open(asked, parent);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

class DialogWindow : public CMessageBox::Window {
public:
    ~DialogWindow() override { End(CMessageBox::kEnded); }

    int Run(const CMessageBox::Request& request, platform::Wnd* parent) override {
        auto asked = std::make_shared<Asked>(request);
        std::future<int> answer = asked->promise.get_future();
        if (!Take(asked))
            return CMessageBox::kEnded;
        if (!HasDisplay())
            return CMessageBox::UnattendedAnswer(request.flags);
        platform::MessageLoop& loop = Display::Instance()->Loop();
        if (loop.IsLoopThread()) {
            // A parent that goes while the box is open takes the dialog with it.
            const QPointer<MessageBoxDialog> dialog = Open(asked, parent);
            dialog->exec();
            delete dialog.data();
            return answer.get();
        }
        loop.PostTask([asked = std::move(asked), parent] { Show(asked, parent); });
        try {
            return answer.get();
        } catch (const std::future_error&) {
            return CMessageBox::kEnded; // dropped before the box could show
        }
    }

    void Ask(const CMessageBox::Request& request, platform::Wnd* parent,
             std::function<void(int)> answered) override {
        auto asked = std::make_shared<Asked>(request, std::move(answered));
        if (!Take(asked)) {
            asked->Give(CMessageBox::kEnded);
            return;
        }
        if (!HasDisplay()) {
            asked->Give(CMessageBox::UnattendedAnswer(request.flags));
            return;
        }
        OnDisplay([asked = std::move(asked), parent] { Show(asked, parent); });
    }

    void End(int result) override { EndCurrent(result, false); }
    void Close() override { EndCurrent(CMessageBox::kEnded, true); }

private:
    // Makes asked the current request, ending the one before with 0; false once closed.
    bool Take(const std::shared_ptr<Asked>& asked) {
        std::shared_ptr<Asked> previous;
        {
            const std::lock_guard lock(mutex_);
            if (closed_)
                return false;
            previous = current_.lock();
            current_ = asked;
        }
        if (previous)
            Asked::End(previous, CMessageBox::kEnded);
        return true;
    }
    // Ends the current request, if any, with result; with close, the box asks nobody after.
    void EndCurrent(int result, bool close) {
        std::shared_ptr<Asked> current;
        {
            const std::lock_guard lock(mutex_);
            closed_ = closed_ || close;
            current = current_.lock();
        }
        if (current)
            Asked::End(current, result);
    }

    std::mutex mutex_;
    // The request open or on its way to the display. Not owned, so that one whose task is
    // dropped goes and answers.
    std::weak_ptr<Asked> current_;
    bool closed_ = false;
};

} // namespace

std::unique_ptr<CMessageBox::Window> CMessageBox::MakeWindow() {
    return std::make_unique<DialogWindow>();
}
