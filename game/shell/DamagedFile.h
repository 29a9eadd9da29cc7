#pragma once

#include <cstdint>
#include <string>

// The files the game keeps for the player are never replaced blindly: one that
// cannot be read, or reads as nonsense, is moved aside whole and a new one is
// made beside it.

// Why the file at the path cannot be opened for reading (the system's
// words); empty when it can.
std::string UnreadableReason(const std::string& path);

// Why the file at the path is no file of the game's at all, judged before it
// is read: a size past maxBytes, which no file the game writes reaches. Empty
// when it may be read (or is not there).
std::string OversizedReason(const std::string& path, long long maxBytes);

// Reads a file the game keeps that is never more than maxBytes: it must be a
// plain file (a pipe, a device or a folder is refused at once, never waited
// on nor read without end) of at most maxBytes. False, with the reason, when
// it is not.
bool ReadSmallFile(const std::string& path, long long maxBytes, std::string& bytes, std::string& why);

// Renames the file to "<path>.damaged-<UTC time>", with "-2", "-3", ... for
// copies made within one second, keeping every byte, and removes all but the
// newest three such copies: the one just made and the two kept last before
// it, by the times the files were kept, whatever their names say. False, with the system's reason, when the file
// could not be moved.
bool KeepDamagedFile(const std::string& path, int64_t nowSeconds, std::string& keptAs, std::string& failure);
