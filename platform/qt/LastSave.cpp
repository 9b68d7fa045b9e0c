#include "platform/qt/LastSave.h"

#include <atomic>
#include <cstdlib>

namespace platform::qt {
namespace {

std::atomic<LastSave*> armed{nullptr};

} // namespace

// The handler is registered when the object is made, after what the save uses has been set
// up: handlers and static objects made later are ended first at exit.
LastSave::LastSave(std::function<void()> save) : save_(std::move(save)) {
    static const bool registered = std::atexit(Run) == 0;
    if (registered)
        armed = this;
}

LastSave::~LastSave() {
    armed = nullptr;
}

void LastSave::Run() {
    if (LastSave* last = armed.exchange(nullptr))
        last->save_();
}

} // namespace platform::qt
