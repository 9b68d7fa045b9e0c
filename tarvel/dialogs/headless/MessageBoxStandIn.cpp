// The message box of the build without a display: nobody can be asked, so it answers at once
// as a user who closes the box would, and is never open to be ended.
#include "tarvel/dialogs/MessageBox.h"

namespace {

class StandIn : public CMessageBox::Window {
public:
    int Run(CMessageBox& box) override { return box.UnattendedAnswer(); }
    void End(int /*result*/) override {}
};

} // namespace

std::unique_ptr<CMessageBox::Window> CMessageBox::MakeWindow() {
    return std::make_unique<StandIn>();
}
