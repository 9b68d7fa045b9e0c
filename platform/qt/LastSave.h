#pragma once

#include <functional>

namespace platform::qt {

// When the display goes away (the X server ends, the connection to it breaks), Qt's display
// plug-in ends the process itself, with exit() from inside the event loop, and the close
// never runs. While this object lives, an end by exit() first calls `save`, once, on the
// thread that ends the process. `save` may read what Qt keeps of a window but must ask
// nothing of the display, which is gone. Letting the object go stands it down, so it goes
// before what `save` reads. One per process.
// (Qt 6.4's Wayland plug-in ends with _exit() instead, from its reading thread as well as
// the GUI thread: no handler runs there.)
class LastSave {
public:
    explicit LastSave(std::function<void()> save);
    ~LastSave();
    LastSave(const LastSave&) = delete;
    LastSave& operator=(const LastSave&) = delete;

private:
    static void Run();

    std::function<void()> save_;
};

} // namespace platform::qt
