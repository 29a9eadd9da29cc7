#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/harness/GXChildProcess.h"

// The room host program on a free port of 127.0.0.1, started with the
// options given; its log (stderr) and its banner (stdout) come through one pipe.
class RoomServerProcess {
public:
    explicit RoomServerProcess(const std::string& options = "")
        : m_process("exec " + std::string(GX_ROOM_SERVER_PROGRAM) + " --bind 127.0.0.1 --port 0 " + options)
    {
        const std::string banner = "listening on 127.0.0.1:";
        if (m_process.waitForOutput(banner, 30)) {
            const std::string& said = m_process.output();
            m_nPort = static_cast<uint16_t>(std::atoi(said.c_str() + said.find(banner) + banner.size()));
        }
    }

    // 0 when the program did not start listening.
    uint16_t port() const { return m_nPort; }
    gx::test::GXChildProcess& process() { return m_process; }

private:
    gx::test::GXChildProcess m_process;
    uint16_t m_nPort = 0;
};
