#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resources {

// Where the bundle is written. Every writer takes a path relative to it and
// creates the folders it needs; a failed write throws, so that the build stops.
class Output {
public:
    explicit Output(std::string root) : m_root(std::move(root)) {}

    // The absolute path for a bundle-relative name, its folder created.
    std::string prepare(const std::string& name) const;
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::string m_root;
};

}  // namespace resources
