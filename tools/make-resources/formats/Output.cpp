/*
 * Resolves bundle-relative names under the root and writes whole files, creating each file's
 * folder first.
 */
#include "formats/Output.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace resources {

std::string Output::prepare(const std::string& name) const
{
    // If name is absolute, operator/ replaces the root instead of appending to it.
    std::filesystem::path path = std::filesystem::path(m_root) / name;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

void Output::writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    std::string path = prepare(name);
    // trunc makes sure no tail is left over from a longer earlier file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // This one check catches both a failed open and a failed write, because a stream stays failed
    // once it fails.
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace resources
