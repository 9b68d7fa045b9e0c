// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailingAccept.h"

#include <cerrno>
#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <sys/socket.h>

namespace nettest {

namespace {

std::mutex mutex;
std::condition_variable called;
int calls = 0;
int failing = 0;

// Counts the call; true when it is to fail.
bool CountCall() {
    bool fail = false;
    {
        std::lock_guard lock(mutex);
        ++calls;
        if (failing > 0) {
            --failing;
            fail = true;
        }
    }
    called.notify_all();
    return fail;
}

} // namespace

void FailNextAccepts(int count) {
    std::lock_guard lock(mutex);
    failing = count;
}

int AcceptCalls() {
    std::lock_guard lock(mutex);
    return calls;
}

bool WaitForAcceptCalls(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return called.wait_for(lock, timeout, [count] { return calls >= count; });
}

} // namespace nettest

// The session's acceptor calls accept() (asio does), which the linker binds to this one; the
// system's is the next one of that name.
extern "C" int accept(int fd, sockaddr* address, socklen_t* length) {
    using Accept = int (*)(int, sockaddr*, socklen_t*);
    static auto next = reinterpret_cast<Accept>(dlsym(RTLD_NEXT, "accept"));
    if (nettest::CountCall()) {
        errno = EMFILE;
        return -1;
    }
    return next(fd, address, length);
}
