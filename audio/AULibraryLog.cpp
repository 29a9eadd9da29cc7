/*
 * Points the process's stderr descriptor at a temporary file for the object's lifetime. On
 * destruction it restores stderr and replays the captured text into the engine log, line by line.
 */
#include "audio/AULibraryLog.h"

#include <unistd.h>

#include <string>

#include "engine/platform/GXCommon.h"

namespace gxaudio {

AULibraryLog::AULibraryLog()
{
    // Flushing first keeps text already buffered for the terminal from landing in the file.
    std::fflush(stderr);
    m_pFile = std::tmpfile();
    if (!m_pFile) {
        return;
    }
    m_nSavedStderr = dup(STDERR_FILENO);
    if (m_nSavedStderr < 0 || dup2(fileno(m_pFile), STDERR_FILENO) < 0) {
        if (m_nSavedStderr >= 0) {
            close(m_nSavedStderr);
            m_nSavedStderr = -1;
        }
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

AULibraryLog::~AULibraryLog()
{
    if (!m_pFile) {
        return;
    }
    // Flushed before the descriptor is restored, so buffered library output still goes to the
    // file.
    std::fflush(stderr);
    dup2(m_nSavedStderr, STDERR_FILENO);
    close(m_nSavedStderr);
    std::rewind(m_pFile);
    std::string line;
    for (int c = std::fgetc(m_pFile);; c = std::fgetc(m_pFile)) {
        // EOF also ends the last line, so text without a trailing newline is still logged; empty
        // lines are dropped.
        if (c == EOF || c == '\n') {
            if (!line.empty()) {
                gx::gxLogDetail("%s", line.c_str());
            }
            line.clear();
            if (c == EOF) {
                break;
            }
        } else {
            line += static_cast<char>(c);
        }
    }
    std::fclose(m_pFile);
}

}  // namespace gxaudio
