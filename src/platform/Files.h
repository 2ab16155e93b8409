#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class FileReadResult { Ok, Missing, Failed };

// Reads a whole regular file of at most maxBytes (paths in UTF-8). Anything else in its place (a
// folder, a FIFO, a device) fails without waiting; a file growing past the limit while read fails.
FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& text);

// Replaces a file's content atomically: written to a new file beside it, flushed to disk, then put
// in its place, so that a reader sees either the old or the new content and a crash loses neither.
// The file's permissions are kept and a link is followed rather than replaced. False when nothing
// was written (and then the old file is as it was).
bool ReplaceFileContent(const std::string& path, std::string_view content);

// The folder of the running program's executable (UTF-8), whatever the working directory; empty
// when the system does not say.
std::string ExecutableFolder();
