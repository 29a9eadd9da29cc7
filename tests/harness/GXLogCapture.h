#pragma once

#include <string>
#include <vector>

namespace gx::test {

// Captures every gxLog line while it lives, and restores the previous sink after.
class GXLogCapture {
public:
    GXLogCapture();
    ~GXLogCapture();
    const std::vector<std::string>& lines() const;
    bool contains(const std::string& text) const;
    // How many lines hold the text.
    int count(const std::string& text) const;
};

}  // namespace gx::test
