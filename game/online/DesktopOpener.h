#pragma once

#include <string>

// Opens a file or a folder with the desktop's default program ("xdg-open"
// found on PATH), without waiting for it. The path reaches the program as
// its one argument, never through a shell, so any name is safe.
class DesktopOpener {
public:
    // False, with one log line, when there is no opener or it cannot start.
    static bool open(const std::string& path);
};
