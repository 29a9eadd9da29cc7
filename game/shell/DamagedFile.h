#pragma once

#include <cstdint>
#include <string>

// The files the game keeps for the player are never replaced blindly: one that
// cannot be read, or reads as nonsense, is moved aside whole and a new one is
// made beside it.

// Why the file at the path cannot be opened for reading (the system's
// words); empty when it can.
std::string UnreadableReason(const std::string& path);

// Renames the file to "<path>.damaged-<UTC time>", with "-2", "-3", ... for
// copies made within one second, keeping every byte, and removes all but the
// newest three such copies: the one just made and the two kept last before
// it, by the times the files were kept, whatever their names say. False, with the system's reason, when the file
// could not be moved.
bool KeepDamagedFile(const std::string& path, int64_t nowSeconds, std::string& keptAs, std::string& failure);
