// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/MessageLoop.h"
#include "tests/Pace.h"
#include "tests/velkor/ViewTesting.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// The game view as a model, with the message loop driven by the test, the steps on it. The user's
// clicks are the card windows' own click messages; the message window answers as a user who closes
// it ("Нет" to the new-party question).

// The settings files of the build with a display go to a folder of this process.
inline const std::filesystem::path kConfig = [] {
    auto dir =
        std::filesystem::temp_directory_path() / ("velkor-view-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    return dir;
}();

struct RemoveConfig {
    ~RemoveConfig() {
        std::error_code ignored;
        std::filesystem::remove_all(kConfig, ignored);
    }
};
inline RemoveConfig removeConfig;

class ChildViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.CreateWnd(nullptr, {0, 0, 800, 650}));
        ASSERT_TRUE(view.Create(&frame, {0, 0, 800, 600}));
        view.OnSize(800, 600);
    }
    void TearDown() override { view.Shutdown(); }
    // Nothing runs any more: the steps are joined and the bank's blink is over.
    void Settle() {
        view.Shutdown();
        for (int slice = 0; slice < 1000 && !view.IsIdle(); ++slice)
            loop.RunUntil([this] { return view.IsIdle(); }, std::chrono::milliseconds(5));
        view.recorder = nullptr;
    }

    void Set(int control, int value) {
        view.SendMessage(platform::WM_PUBLIC_SETTING, static_cast<platform::WPARAM>(control),
                         value);
    }

    // Runs the loop, playing the user's first playable card whenever he is to move, until
    // done() holds; false when it did not within the time.
    // meanwhile() runs between the slices, as a user who does something else too.
    bool Play(const std::function<bool()>& done,
              std::chrono::seconds limit = std::chrono::seconds(240),
              const std::function<void()>& meanwhile = {}) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (done())
                return true;
            if (CCard* card = PlayableUserCard(view))
                card->OnLButtonDown(platform::MK_LBUTTON, {5, 5});
            if (meanwhile)
                meanwhile();
            loop.RunUntil(done, std::chrono::milliseconds(20));
        }
        return done();
    }

    bool PartyOver() { return view.partyEnded == 1 && view.IsIdle(); }

    // Plays the party to its end, going on to every next game.
    bool PlayParty(const std::function<void()>& meanwhile = {}) {
        return Play(
            [this] {
                if (view.nextGameEnabled == 1 && view.IsIdle())
                    view.OnCommand(CChildView::ID_NEXT_GAME);
                return PartyOver();
            },
            std::chrono::seconds(240), meanwhile);
    }

    void StartParty(int capital) {
        view.ledger.StartParty(4, capital);
        view.OnCommand(CChildView::ID_NEW_PARTY);
    }

    TestPace pace;
    PinnedDeals deals{kOpeningSecond};
    platform::MessageLoop loop;
    platform::Wnd frame;
    ObservedView view;
};
