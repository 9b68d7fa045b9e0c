#include "tarvel/dialogs/qt/MessageBoxDialog.h"

#include "platform/qt/Display.h"
#include "platform/qt/QtDC.h"
#include "tarvel/resources/Resources.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <future>
#include <memory>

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

MessageBoxDialog::MessageBoxDialog(CMessageBox& box, QWidget* parent)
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
    box.frame = {client, client, 0};
    box.InitMessageBox();
    setWindowTitle(ToQString(box.caption));
    Apply(box.layout);
    text_->setText(ToQString(box.message));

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

// The dialog open for one box, if any; on the display's thread only.
struct Shown {
    QPointer<MessageBoxDialog> dialog;
};

// The answer a worker waits for, given once.
struct Reply {
    std::promise<int> promise;
    bool given = false;

    void Give(int result) {
        if (!given)
            promise.set_value(result);
        given = true;
    }
};

bool HasDisplay() {
    return Display::Instance() && qobject_cast<QApplication*>(QCoreApplication::instance());
}

QWidget* OwnerOf(const CMessageBox& box) {
    return box.parent ? Display::Instance()->WidgetOf(box.parent) : nullptr;
}

// The box for a worker: shown without a loop of its own, so that a box the display's thread
// is waiting in can end while this one stays.
void Open(CMessageBox& box, Shown& shown, const std::shared_ptr<Reply>& reply) {
    auto* dialog = new MessageBoxDialog(box, OwnerOf(box));
    shown.dialog = dialog;
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, reply](int result) {
        reply->Give(result);
        dialog->deleteLater();
    });
    QObject::connect(dialog, &QObject::destroyed, [reply] { reply->Give(CMessageBox::kEnded); });
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

class DialogWindow : public CMessageBox::Window {
public:
    ~DialogWindow() override { End(CMessageBox::kEnded); }

    int Run(CMessageBox& box) override {
        if (!HasDisplay())
            return box.UnattendedAnswer();
        platform::MessageLoop& loop = Display::Instance()->Loop();
        if (loop.IsLoopThread()) {
            // A parent that goes while the box is open takes the dialog with it.
            const QPointer<MessageBoxDialog> dialog = new MessageBoxDialog(box, OwnerOf(box));
            shown_->dialog = dialog;
            const int result = dialog->exec();
            delete dialog.data();
            return result;
        }
        auto reply = std::make_shared<Reply>();
        std::future<int> answer = reply->promise.get_future();
        loop.PostTask([&box, shown = shown_, reply] { Open(box, *shown, reply); });
        try {
            return answer.get();
        } catch (const std::future_error&) {
            return CMessageBox::kEnded; // the loop went before the box could show
        }
    }

    void End(int result) override {
        if (!HasDisplay())
            return;
        auto end = [shown = shown_, result] {
            if (shown->dialog)
                shown->dialog->done(result);
        };
        platform::MessageLoop& loop = Display::Instance()->Loop();
        if (loop.IsLoopThread())
            end();
        else
            loop.PostTask(end);
    }

private:
    const std::shared_ptr<Shown> shown_ = std::make_shared<Shown>();
};

} // namespace

std::unique_ptr<CMessageBox::Window> CMessageBox::MakeWindow() {
    return std::make_unique<DialogWindow>();
}
