// SPDX-License-Identifier: GPL-3.0-or-later
// Compiles the generators' output into the table library's resource table.
// Usage: resembed <generated source> <manifest>...
// Every file the manifests name becomes one entry of tarvel::embeddedResources.

#include "tools/artwork/common/CArray.h"
#include "tools/artwork/embed/Manifest.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

namespace {

std::string ArrayName(const resembed::Entry& entry) {
    std::string name = entry.type;
    name[0] = char(name[0] - 'A' + 'a');
    return name + std::to_string(entry.id) + "x" + std::to_string(entry.scale);
}

bool ReadBytes(const std::filesystem::path& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bool(in);
}

bool Fail(const std::string& what) {
    std::fprintf(stderr, "resembed: %s\n", what.c_str());
    return false;
}

bool WriteTable(std::ostream& out, const std::vector<resembed::Entry>& entries) {
    out << "// Made by tools/artwork (resembed); rebuilt with the library, not edited by hand.\n"
        << "#include \"tarvel/resources/EmbeddedResource.h\"\n\nnamespace {\n";
    std::vector<unsigned char> bytes;
    for (const resembed::Entry& entry : entries) {
        if (!ReadBytes(entry.file, bytes) || bytes.empty()) {
            return Fail("cannot read, or empty: " + entry.file.string());
        }
        artwork::WriteCArray(out, ArrayName(entry), bytes);
    }
    out << "} // namespace\n\nnamespace tarvel {\n\nconst EmbeddedResource embeddedResources[] = "
           "{\n";
    for (const resembed::Entry& entry : entries) {
        out << "    {platform::ResourceType::" << entry.type << ", " << entry.id << ", "
            << entry.scale << ", " << ArrayName(entry) << ", sizeof " << ArrayName(entry) << "},\n";
    }
    out << "};\nconst std::size_t embeddedResourceCount = " << entries.size()
        << ";\n\n} // namespace tarvel\n";
    return true;
}

// Written aside and then renamed, so that a failed run leaves no half a source behind.
bool WriteSource(const std::filesystem::path& path, const std::vector<resembed::Entry>& entries) {
    std::filesystem::path part = path;
    part += ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    bool written = WriteTable(out, entries);
    out.close();
    std::error_code error;
    if (written && !out) {
        written = Fail("cannot write " + part.string());
    }
    if (written) {
        std::filesystem::rename(part, path, error);
        written = !error || Fail("cannot rename " + part.string() + " to " + path.string());
    }
    if (!written) {
        std::filesystem::remove(part, error);
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: resembed <generated source> <manifest>...\n");
        return 2;
    }
    std::vector<resembed::Entry> entries;
    std::string error;
    for (int i = 2; i < argc; ++i) {
        if (!resembed::ReadManifest(argv[i], entries, error)) {
            Fail(error);
            return 1;
        }
    }
    std::set<std::tuple<std::string, unsigned, int>> seen;
    for (const resembed::Entry& entry : entries) {
        if (!seen.emplace(entry.type, entry.id, entry.scale).second) {
            Fail("twice: " + ArrayName(entry));
            return 1;
        }
    }
    if (entries.empty()) {
        Fail("nothing to embed");
        return 1;
    }
    return WriteSource(argv[1], entries) ? 0 : 1;
}
