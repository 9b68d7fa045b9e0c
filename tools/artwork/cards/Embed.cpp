#include "tools/artwork/cards/Embed.h"

#include <QFile>
#include <QTextStream>

namespace cardart {

namespace {

QString ArrayName(std::size_t index) {
    return QString("png%1x%2").arg(index / 2 + 1, 2, 10, QChar('0')).arg(index % 2 + 1);
}

void WriteArray(QTextStream& out, const QString& name, const QByteArray& bytes) {
    out << "const unsigned char " << name << "[] = {";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out << (i % 24 == 0 ? "\n    " : "") << unsigned(static_cast<unsigned char>(bytes[i]))
            << ',';
    }
    out << "\n};\n";
}

} // namespace

bool WriteSource(const QString& path, const std::vector<QByteArray>& pngs) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QTextStream out(&file);
    out << "// Drawn by tools/artwork (cardart); rebuilt with the library, not edited by hand.\n"
        << "#include \"Zorbel/Pictures.h\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        WriteArray(out, ArrayName(i), pngs[i]);
    }
    out << "} // namespace\n\nnamespace zorbel {\n\nconst Png pictures[kPictureCount][2] = {\n";
    for (std::size_t i = 0; i + 1 < pngs.size(); i += 2) {
        out << "    {{" << ArrayName(i) << ", sizeof " << ArrayName(i) << "}, {" << ArrayName(i + 1)
            << ", sizeof " << ArrayName(i + 1) << "}},\n";
    }
    out << "};\n\n} // namespace zorbel\n";
    out.flush();
    return out.status() == QTextStream::Ok && file.error() == QFile::NoError;
}

} // namespace cardart
