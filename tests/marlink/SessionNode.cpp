// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionNode.h"

#include "platform/core/Desktop.h"
#include "tarvel/dialogs/MessageBox.h"

#include <algorithm>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace marlinktest {

namespace {

struct Shown {
    const platform::Wnd* parent;
    std::string text;
};

std::mutex shownMutex;
std::vector<Shown> shown;

} // namespace

platform::LRESULT RecordingView::WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                            platform::LPARAM lParam) {
    Message m{msg, wParam, {}, {}, 0};
    if (msg == CDirectPlay::WM_NET_PLAYER_CREATED)
        m.record = *CDirectPlay::TakePlayer(wParam);
    if (msg == CDirectPlay::WM_NET_HANDSHAKE || msg == CDirectPlay::WM_NET_MESSAGE) {
        const std::unique_ptr<CDirectPlay::Received> received = CDirectPlay::TakeMessage(lParam);
        m.bytes = received->bytes;
        m.sender = received->sender;
    }
    if (msg >= CDirectPlay::WM_NET_CONNECTED && msg <= CDirectPlay::WM_NET_MESSAGE) {
        messages.push_back(std::move(m));
        return 0;
    }
    return platform::Wnd::WindowProc(msg, wParam, lParam);
}

std::vector<RecordingView::Message> RecordingView::Of(platform::UINT msg) const {
    std::vector<Message> of;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(of),
                 [msg](const Message& m) { return m.msg == msg; });
    return of;
}

SessionNode::SessionNode(const std::string& name) {
    view.CreateWnd(nullptr, {0, 0, 800, 600});
    table.numberPlayers = 1;
    table.messageWindow = std::make_unique<CMessageBox>(&view);
    table.Player(1).SetName(name);
    search.Create(&view);
    play = std::make_unique<CDirectPlay>();
    play->SetOwner(&view, &table, &search);
    play->SetPlayerData(table.Player(1).data);
}

SessionNode::~SessionNode() {
    table.CloseMessages();
    play.reset();
    if (platform::MessageLoop* loop = view.GetLoop())
        loop->ProcessPending();
}

void SessionNode::Connect(const std::function<void(CConnectDlg&)>& choose) {
    dialogRan = false;
    CConnectDlg::SetRunner([this, &choose](CConnectDlg& dialog) {
        opened = dialog;
        dialogRan = true;
        choose(dialog);
        return platform::IDOK;
    });
    play->DoGame();
    CConnectDlg::SetRunner({});
}

void SessionNode::Manual(bool create, int port, const std::string& address) {
    Connect([&](CConnectDlg& d) {
        d.automatic = 0;
        d.create = create ? 1 : 0;
        d.port = port;
        d.address = address;
    });
}

void SessionNode::Automatic() {
    Connect([](CConnectDlg& d) { d.automatic = 1; });
}

void SessionNode::OpenAndCancel() {
    dialogRan = false;
    CConnectDlg::SetRunner([this](CConnectDlg& dialog) {
        opened = dialog;
        dialogRan = true;
        return platform::IDCANCEL;
    });
    play->DoGame();
    CConnectDlg::SetRunner({});
}

std::vector<std::string> SessionNode::Shown() const {
    return ShownMessages::Of(&view);
}

int SessionNode::Count(const std::string& text) const {
    const std::vector<std::string> all = Shown();
    return static_cast<int>(std::count(all.begin(), all.end(), text));
}

ShownMessages::ShownMessages(platform::MessageLoop& loop) {
    CMessageBox::SetAnswerHook([&loop](const CMessageBox::Request& request, platform::Wnd* parent) {
        {
            const std::lock_guard lock(shownMutex);
            shown.push_back({parent, request.message});
        }
        loop.PostTask([] {});
        return CMessageBox::kFirst;
    });
}

ShownMessages::~ShownMessages() {
    CMessageBox::SetAnswerHook({});
    const std::lock_guard lock(shownMutex);
    shown.clear();
}

std::vector<std::string> ShownMessages::Of(const platform::Wnd* parent) {
    const std::lock_guard lock(shownMutex);
    std::vector<std::string> texts;
    for (const Shown& s : shown)
        if (s.parent == parent)
            texts.push_back(s.text);
    return texts;
}

bool Eventually(platform::MessageLoop& loop, const std::function<bool()>& pred,
                std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        loop.RunUntil(pred, 5ms);
    }
    return true;
}

CConnectDlg::Runner ManualAnswer(bool create, int port, const std::string& address) {
    return [=](CConnectDlg& d) {
        d.automatic = 0;
        d.create = create ? 1 : 0;
        d.port = port;
        d.address = address;
        return platform::IDOK;
    };
}

int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

} // namespace marlinktest
