// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Wnd.h"

#include "platform/core/MessageLoop.h"

#include <algorithm>
#include <mutex>

namespace platform {
namespace {
// One lock for the whole window tree: restacking touches a parent and its children at once.
std::mutex gTreeMutex;
std::atomic<WndObserver*> gObserver{nullptr};
} // namespace

void Wnd::SetObserver(WndObserver* observer) {
    gObserver.store(observer);
}

Wnd::~Wnd() {
    DestroyWindow();
}

bool Wnd::CreateWnd(Wnd* parent, const Rect& rect, bool visible) {
    {
        std::lock_guard lock(gTreeMutex);
        if (created_ || parent == this)
            return false;
        created_ = true;
        parent_ = parent;
        rect_ = rect;
        visible_ = visible;
        if (parent)
            parent->children_.insert(parent->children_.begin(), this);
    }
    loop_.store(parent ? parent->GetLoop() : MessageLoop::ForThisThread());
    Notify(WndChange::Created);
    return true;
}

void Wnd::DestroyWindow() {
    {
        std::lock_guard lock(gTreeMutex);
        if (!created_)
            return;
        DetachLocked();
        for (Wnd* child : children_)
            child->parent_ = nullptr;
        children_.clear();
        created_ = false;
    }
    Notify(WndChange::Destroyed);
    if (MessageLoop* loop = loop_.exchange(nullptr))
        loop->Forget(this);
}

bool Wnd::IsWindow() const {
    std::lock_guard lock(gTreeMutex);
    return created_;
}

void Wnd::DetachLocked() {
    if (parent_)
        std::erase(parent_->children_, this);
    parent_ = nullptr;
}

Wnd* Wnd::GetParent() const {
    std::lock_guard lock(gTreeMutex);
    return parent_;
}

std::vector<Wnd*> Wnd::GetChildren() const {
    std::lock_guard lock(gTreeMutex);
    return children_;
}

int Wnd::GetStackIndex() const {
    std::lock_guard lock(gTreeMutex);
    if (!parent_)
        return -1;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

Rect Wnd::GetWindowRect() const {
    std::lock_guard lock(gTreeMutex);
    return rect_;
}

Point Wnd::GetPos() const {
    return GetWindowRect().TopLeft();
}
Size Wnd::GetSize() const {
    return GetWindowRect().GetSize();
}

Rect Wnd::GetClientRect() const {
    Size s = GetSize();
    return {0, 0, s.cx, s.cy};
}

void Wnd::MoveWindow(const Rect& r) {
    {
        std::lock_guard lock(gTreeMutex);
        rect_ = r;
    }
    Notify(WndChange::Geometry);
}

void Wnd::SetPos(Point p) {
    {
        std::lock_guard lock(gTreeMutex);
        rect_ = Rect::FromPosSize(p, rect_.GetSize());
    }
    Notify(WndChange::Geometry);
}

void Wnd::SetSize(Size s) {
    {
        std::lock_guard lock(gTreeMutex);
        rect_ = Rect::FromPosSize(rect_.TopLeft(), s);
    }
    Notify(WndChange::Geometry);
}

// where: index in the parent's children after removal; -1 for the bottom.
void Wnd::RestackLocked(int where) {
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    if (where < 0 || where > static_cast<int>(siblings.size()))
        siblings.push_back(this);
    else
        siblings.insert(siblings.begin() + where, this);
}

void Wnd::BringToTop() {
    {
        std::lock_guard lock(gTreeMutex);
        if (!parent_)
            return;
        RestackLocked(0);
    }
    Notify(WndChange::Stacking);
}

void Wnd::SendToBottom() {
    {
        std::lock_guard lock(gTreeMutex);
        if (!parent_)
            return;
        RestackLocked(-1);
    }
    Notify(WndChange::Stacking);
}

void Wnd::PlaceBelow(const Wnd& sibling) {
    {
        std::lock_guard lock(gTreeMutex);
        if (!parent_ || sibling.parent_ != parent_ || &sibling == this)
            return;
        std::erase(parent_->children_, this);
        auto& siblings = parent_->children_;
        auto at = std::find(siblings.begin(), siblings.end(), &sibling);
        siblings.insert(at + 1, this);
    }
    Notify(WndChange::Stacking);
}

void Wnd::ShowWindow(bool show) {
    {
        std::lock_guard lock(gTreeMutex);
        if (visible_ == show)
            return;
        visible_ = show;
    }
    Notify(WndChange::Visibility);
}

bool Wnd::IsWindowVisible() const {
    std::lock_guard lock(gTreeMutex);
    return visible_;
}

void Wnd::SetWindowText(const std::string& text) {
    {
        std::lock_guard lock(gTreeMutex);
        if (text_ == text)
            return;
        text_ = text;
    }
    Notify(WndChange::Text);
}

std::string Wnd::GetWindowText() const {
    std::lock_guard lock(gTreeMutex);
    return text_;
}

void Wnd::SetWindowRgn(std::optional<Region> shape) {
    {
        std::lock_guard lock(gTreeMutex);
        shape_ = std::move(shape);
    }
    Notify(WndChange::Shape);
}

std::optional<Region> Wnd::GetWindowRgn() const {
    std::lock_guard lock(gTreeMutex);
    return shape_;
}

void Wnd::Invalidate() {
    invalidates_.fetch_add(1);
    Notify(WndChange::Paint);
}

LRESULT Wnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    MessageLoop* loop = GetLoop();
    return loop ? loop->Send(this, msg, wParam, lParam) : WindowProc(msg, wParam, lParam);
}

bool Wnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    MessageLoop* loop = GetLoop();
    return loop && loop->Post(this, msg, wParam, lParam);
}

bool Wnd::PostToParent(UINT msg, WPARAM wParam, LPARAM lParam) {
    Wnd* parent = GetParent();
    return parent && parent->PostMessage(msg, wParam, lParam);
}

bool Wnd::SetTimer(std::uintptr_t id, unsigned elapseMs) {
    MessageLoop* loop = GetLoop();
    if (!loop)
        return false;
    loop->SetTimer(this, id, elapseMs);
    return true;
}

bool Wnd::KillTimer(std::uintptr_t id) {
    MessageLoop* loop = GetLoop();
    return loop && loop->KillTimer(this, id);
}

LRESULT Wnd::WindowProc(UINT msg, WPARAM wParam, LPARAM /*lParam*/) {
    if (msg == WM_TIMER)
        OnTimer(wParam);
    return 0;
}

void Wnd::OnContextMenu(Point screen) {
    if (Wnd* parent = GetParent())
        parent->OnContextMenu(screen);
}

void Wnd::OnClose() {
    ShowWindow(false);
}

void Wnd::Notify(WndChange what) {
    if (WndObserver* observer = gObserver.load())
        observer->OnWndChanged(*this, what);
}

} // namespace platform
