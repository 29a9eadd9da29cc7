/*
 * Captures log lines by installing captureLine as the gxLog sink for a GXLogCapture's lifetime.
 * Lines go into one file-level list, which each new capture clears, and the sink in place before
 * is put back on destruction.
 */
#include "tests/harness/GXLogCapture.h"

#include "engine/platform/GXCommon.h"

namespace gx::test {

namespace {
std::vector<std::string> s_lines;
GXLogSink s_previous = nullptr;

void captureLine(const std::string& line)
{
    s_lines.push_back(line);
}
}  // namespace

GXLogCapture::GXLogCapture()
{
    s_lines.clear();
    s_previous = gxSetLogSink(captureLine);
}

GXLogCapture::~GXLogCapture()
{
    gxSetLogSink(s_previous);
}

const std::vector<std::string>& GXLogCapture::lines() const
{
    return s_lines;
}

int GXLogCapture::count(const std::string& text) const
{
    int found = 0;
    for (const auto& line : s_lines) {
        // A line that holds the text several times still counts once.
        found += line.find(text) != std::string::npos ? 1 : 0;
    }
    return found;
}

bool GXLogCapture::contains(const std::string& text) const
{
    for (const auto& line : s_lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace gx::test
