#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace gx::test {

// A program started in the background by a shell command line (which should
// `exec` the program, so that signals reach it rather than the shell), its
// stdout and stderr gathered through one pipe. Waits are bounded: a program
// that never says what is awaited, or never ends, fails the wait instead of
// holding the test for ever, and is killed when the object goes.
class GXChildProcess {
public:
    explicit GXChildProcess(const std::string& command);
    ~GXChildProcess();
    GXChildProcess(const GXChildProcess&) = delete;
    GXChildProcess& operator=(const GXChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    // The program's process (the shell's, had it not used exec).
    pid_t pid() const { return m_pid; }
    // Reads what the program prints until the text appears at or after the
    // offset `from` of the output; false when the program ends or the time
    // runs out first.
    bool waitForOutput(const std::string& text, int timeoutSeconds = 60, std::size_t from = 0);
    void signal(int signalNumber);
    // Reads to the end of the output and reaps the program; false when it
    // did not end in time.
    bool wait(int timeoutSeconds = 60);

    // After wait: how the program ended.
    bool exited() const;
    int exitStatus() const;
    bool killedBySignal(int signalNumber) const;
    const std::string& output() const { return m_output; }

private:
    // Reads what is there within the time left; false at the end of the output.
    bool readSome(int timeoutMilliseconds);

    pid_t m_pid = -1;
    int m_fd = -1;
    int m_status = 0;
    bool m_bReaped = false;
    std::string m_output;
};

// How a program run by the host answers a first signal: it ends after the
// frame, with this status.
struct GXEndingSignal {
    const char* what;
    int signal;
    int status;
};
extern const GXEndingSignal kGXEndingSignals[2];

}  // namespace gx::test
