// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <functional>

namespace platform::qt {

// When the display goes away (the X server ends, the connection to it breaks), Qt's display
// plug-in ends the process itself and the close never runs. While this object lives, such an
// end first calls `save`, once, on the GUI thread. The X11 plug-in ends with exit() from the
// event loop: an exit handler saves. Qt 6.4's Wayland plug-in says so in a warning and ends
// with _exit(), from its reading thread or from the GUI thread: the warning saves, and one
// from the reading thread waits a little for the GUI thread to save. `save` may read what Qt
// keeps of a window but must ask nothing of the display, which is gone. Letting the object go
// stands it down, so it goes before what `save` reads. One per process, made on the GUI thread.
class LastSave {
public:
    explicit LastSave(std::function<void()> save);
    ~LastSave();
    LastSave(const LastSave&) = delete;
    LastSave& operator=(const LastSave&) = delete;

private:
    static void Run();
    static void OnMessage(QtMsgType type, const QMessageLogContext& context,
                          const QString& message);
    static void SaveOnGuiThread();

    std::function<void()> save_;
};

} // namespace platform::qt
