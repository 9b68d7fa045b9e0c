// SPDX-License-Identifier: GPL-3.0-or-later
// The message box of the build without a display: nobody can be asked, so it answers at once
// as a user who closes the box would, and is never open to be ended. Closed, it answers 0.
#include "tarvel/dialogs/MessageBox.h"

#include <atomic>

namespace {

class StandIn : public CMessageBox::Window {
public:
    int Run(const CMessageBox::Request& request, platform::Wnd* /*parent*/) override {
        return closed_ ? CMessageBox::kEnded : CMessageBox::UnattendedAnswer(request.flags);
    }
    void Ask(const CMessageBox::Request& request, platform::Wnd* parent,
             std::function<void(int)> answered) override {
        answered(Run(request, parent));
    }
    void End(int /*result*/) override {}
    void Close() override { closed_ = true; }

private:
    std::atomic<bool> closed_{false};
};

} // namespace

std::unique_ptr<CMessageBox::Window> CMessageBox::MakeWindow() {
    return std::make_unique<StandIn>();
}
