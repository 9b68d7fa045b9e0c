// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/common/CArray.h"

namespace artwork {

void WriteCArray(std::ostream& out, std::string_view name, std::span<const unsigned char> bytes) {
    out << "const unsigned char " << name << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % 24 == 0 ? "\n    " : "") << unsigned(bytes[i]) << ',';
    }
    out << "\n};\n";
}

} // namespace artwork
