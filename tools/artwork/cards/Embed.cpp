// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/cards/Embed.h"

#include "tools/artwork/common/CArray.h"

#include <fstream>
#include <span>
#include <string>

namespace cardart {

namespace {

std::string ArrayName(std::size_t index) {
    return QString("png%1x%2")
        .arg(index / 2 + 1, 2, 10, QChar('0'))
        .arg(index % 2 + 1)
        .toStdString();
}

std::span<const unsigned char> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size())};
}

} // namespace

bool WriteSource(const QString& path, const std::vector<QByteArray>& pngs) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out << "// Drawn by tools/artwork (cardart); rebuilt with the library, not edited by hand.\n"
        << "#include \"Zorbel/Pictures.h\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        artwork::WriteCArray(out, ArrayName(i), Bytes(pngs[i]));
    }
    out << "} // namespace\n\nnamespace zorbel {\n\nconst Png pictures[kPictureCount][2] = {\n";
    for (std::size_t i = 0; i + 1 < pngs.size(); i += 2) {
        out << "    {{" << ArrayName(i) << ", sizeof " << ArrayName(i) << "}, {" << ArrayName(i + 1)
            << ", sizeof " << ArrayName(i + 1) << "}},\n";
    }
    out << "};\n\n} // namespace zorbel\n";
    out.close();
    return bool(out);
}

} // namespace cardart
