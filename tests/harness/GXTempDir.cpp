/*
 * Makes folders for tests. GXTempDir creates a unique folder under the system temporary directory
 * and removes it, with its contents, on destruction. programDataFolder makes a per-process folder
 * that is left in place. Files are written in binary and read whole.
 */
#include "tests/harness/GXTempDir.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace gx::test {

GXTempDir::GXTempDir()
{
    // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy of the
    // pattern.
    std::string pattern = (std::filesystem::temp_directory_path() / "gx-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = buffer.data();
}

GXTempDir::~GXTempDir()
{
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, error);
}

std::string GXTempDir::file(const std::string& name) const
{
    return m_path + "/" + name;
}

std::string GXTempDir::write(const std::string& name, const std::string& contents) const
{
    const std::string full = file(name);
    writeAt(full, contents);
    return full;
}

void GXTempDir::writeAt(const std::string& path, const std::string& contents)
{
    // Any missing folders along the path are made before the file is opened.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

std::string programDataFolder(const std::string& name)
{
    const char* output = std::getenv("GX_TEST_OUTPUT");
    const auto path =
        std::filesystem::path(output && *output ? output : "/tmp") / (name + "-" + std::to_string(::getpid()));
    // Anything left by an earlier process with the same id is removed first.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

}  // namespace gx::test
