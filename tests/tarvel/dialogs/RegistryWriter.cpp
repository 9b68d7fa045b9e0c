// SPDX-License-Identifier: GPL-3.0-or-later
// Saves one generation of settings after another into a key until it is killed, and says
// "ready" once the first is saved. Usage: tarvel_registry_writer <key path>
#include "tests/tarvel/dialogs/RegistryGeneration.h"

#include <QCoreApplication>
#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    for (std::uint32_t generation = 1;; ++generation) {
        auto key = platform::RegistryKey::Open(argv[1]);
        if (!key || !WriteGeneration(key.get(), generation) || !key->Flush())
            return 1;
        if (generation == 1)
            std::cout << "ready" << std::endl;
    }
}
