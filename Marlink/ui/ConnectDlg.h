// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The modal dialog "Установка сети", in which the user chooses how to connect: automatically,
// or by hand, creating a game or joining the one at an address and port. The session object
// owns one for its whole life, fills it before each run and reads the choices afterwards; the
// choices, the address and the port are kept between runs, the address list is not. GUI
// thread only.
class CConnectDlg {
public:
    static constexpr const char* kCaption = "Установка сети";

    // How the dialog is run: the display's window, or a test's answer. Returns
    // platform::IDOK or platform::IDCANCEL.
    using Runner = std::function<int(CConnectDlg&)>;
    // Without a runner (no display) the dialog is answered as a user who cancels it.
    static void SetRunner(Runner runner);

    int DoModal();

    std::string title = kCaption;
    // This machine's addresses for the address box, filled by the caller before a run.
    std::vector<std::string> addressList;
    int automatic = 1; // 0: manual
    int create = 1;    // manual: 1 create a game, 0 join one
    // In a session: the dialog only offers to leave it.
    bool connected = false;
    std::string address = "127.0.0.1";
    std::int32_t port = 0;
};
