// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimAcceptor.h"

#include <utility>

namespace platform::net::sim {

SimAcceptor::SimAcceptor(SimWorld& world, const asio::ip::tcp::endpoint& at,
                         Network::Accepted accepted)
    : world_(world), at_(at), accepted_(std::move(accepted)) {}

SimAcceptor::~SimAcceptor() {
    Close();
}

// False when somebody listens there already.
bool SimAcceptor::Register() {
    registered_ = world_.AddAcceptor(at_, this);
    return registered_;
}

void SimAcceptor::Accept(std::unique_ptr<Stream> stream) {
    accepted_(std::move(stream));
}

// Only a successful Register sets the flag, so closing an acceptor that found its address taken
// leaves the other one's entry alone. Clearing it lets the destructor call this again after an
// explicit Close.
void SimAcceptor::Close() {
    if (registered_)
        world_.RemoveAcceptor(at_);
    registered_ = false;
}

} // namespace platform::net::sim
