/*
 * Runs a shell command in a forked child whose stdout and stderr share one pipe, then reads that
 * pipe with poll against a steady-clock deadline. Both waitForOutput and wait loop on readSome;
 * wait then reaps the child with waitpid and sets m_bReaped. The status accessors only report once
 * the child has been reaped. The destructor kills and reaps any child not yet reaped, then closes
 * the read end.
 */
#include "tests/harness/GXChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace gx::test {

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point deadline)
{
    // A deadline already passed counts as 0 milliseconds left, which the callers treat as the time
    // running out.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

// Ctrl+C ends with status 0, and SIGTERM with 128 + SIGTERM.
const GXEndingSignal kGXEndingSignals[2] = {
    {"Ctrl+C", SIGINT, 0},
    {"SIGTERM", SIGTERM, 128 + SIGTERM},
};

GXChildProcess::GXChildProcess(const std::string& command)
{
    int fds[2];
    // If the pipe cannot be made, m_pid stays -1, so started() is false and m_fd stays -1.
    if (pipe(fds) != 0) {
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        // In the child, both streams go to the write end; the original descriptors are then closed
        // so only the copies remain open.
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Status 127 is what the child ends with when the shell cannot be run.
        _exit(127);
    }
    // The parent closes its write end, so reads see the end of the output once every writer in the
    // child has closed.
    close(fds[1]);
    m_fd = fds[0];
}

GXChildProcess::~GXChildProcess()
{
    if (m_pid > 0 && !m_bReaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
    }
    if (m_fd >= 0) {
        close(m_fd);
    }
}

bool GXChildProcess::readSome(int timeoutMilliseconds)
{
    pollfd ready = {m_fd, POLLIN, 0};
    if (poll(&ready, 1, timeoutMilliseconds) <= 0) {
        // Nothing arrived in time: a positive timeout returns true so the caller can check its
        // deadline again, while a timeout of 0 returns false.
        return timeoutMilliseconds > 0;
    }
    char buffer[4096];
    const ssize_t count = read(m_fd, buffer, sizeof(buffer));
    // 0 bytes means the output has ended and a negative count means the read failed; both stop the
    // reading.
    if (count <= 0) {
        return false;
    }
    m_output.append(buffer, static_cast<size_t>(count));
    return true;
}

bool GXChildProcess::waitForOutput(const std::string& text, int timeoutSeconds, std::size_t from)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    // The search starts at from, so text printed earlier is not matched again.
    while (m_output.find(text, from) == std::string::npos) {
        const int left = millisecondsLeft(deadline);
        if (m_fd < 0 || left == 0 || !readSome(left)) {
            return false;
        }
    }
    return true;
}

void GXChildProcess::signal(int signalNumber)
{
    if (m_pid > 0 && !m_bReaped) {
        kill(m_pid, signalNumber);
    }
}

bool GXChildProcess::wait(int timeoutSeconds)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    // The loop reads until the output ends or the deadline passes; only after the end of the
    // output does the blocking waitpid run.
    while (m_fd >= 0) {
        const int left = millisecondsLeft(deadline);
        if (left == 0) {
            return false;
        }
        if (!readSome(left)) {
            break;
        }
    }
    // The output is closed: the program is ending, if it has not ended.
    m_bReaped = m_pid > 0 && waitpid(m_pid, &m_status, 0) == m_pid;
    return m_bReaped;
}

bool GXChildProcess::exited() const
{
    return m_bReaped && WIFEXITED(m_status);
}

int GXChildProcess::exitStatus() const
{
    // -1 when the child has not been reaped or did not exit normally, for example when it was
    // killed by a signal.
    return exited() ? WEXITSTATUS(m_status) : -1;
}

bool GXChildProcess::killedBySignal(int signalNumber) const
{
    return m_bReaped && WIFSIGNALED(m_status) && WTERMSIG(m_status) == signalNumber;
}

}  // namespace gx::test
