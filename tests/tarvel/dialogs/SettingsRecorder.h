// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Wnd.h"

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

// A main window that keeps every WM_PUBLIC_SETTING it receives, as (control id, value).
class SettingsRecorder : public platform::Wnd {
public:
    struct Message {
        platform::WPARAM id;
        platform::LPARAM value;
        bool operator==(const Message&) const = default;
    };

    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM w,
                                 platform::LPARAM l) override {
        if (msg != platform::WM_PUBLIC_SETTING)
            return Wnd::WindowProc(msg, w, l);
        messages.push_back({w, l});
        if (onMessage)
            onMessage(messages.back());
        return 0;
    }
    // The messages received since the last call.
    std::vector<Message> Take() { return std::exchange(messages, {}); }

    std::vector<Message> messages;
    std::function<void(const Message&)> onMessage;
};

inline std::ostream& operator<<(std::ostream& out, const SettingsRecorder::Message& m) {
    return out << "(" << m.id << ", " << m.value << ")";
}
