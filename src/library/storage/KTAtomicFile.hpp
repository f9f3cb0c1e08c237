#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary file
// in the same folder, which is flushed to the disk and then renamed over the target, and the folder
// itself is flushed so the rename survives a power cut. On any failure the old file is untouched,
// the temporary file is removed, and the reason is answered in `error`.
//
// Only regular files are replaced. A target that exists as anything else (a folder, a device, a
// FIFO, a socket) is refused, since renaming over it would silently swap a node that other
// programs rely on for a file of ours. A symbolic link to a regular file is written through: its
// target is replaced in the target's own folder and the link stays a link.
//
// Temporary files are named "<target>.tmp.XXXXXX" and hold an exclusive lock (flock) for as long
// as their writer lives, so a file of that name without a lock is left over from a writer that
// was killed, and removeStaleTemporaryFiles may delete it.
namespace KTAtomicFile {

bool write(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Whether write() would accept the path as a target: it does not exist, or it is a regular file
// or a symbolic link to one. Answers false with a reason otherwise.
bool isWritableTarget(const std::string& path, std::string* error = nullptr);

// Reads a whole file, refusing files larger than maxBytes and anything that is not a regular file
// (a FIFO or a device is refused without waiting for it). Answers false with a reason on failure.
bool read(const std::string& path, std::string& out, std::size_t maxBytes, std::string* error = nullptr);

// Whether a file name has the form of our temporary files: "<name>.tmp." and six letters or digits.
bool isTemporaryFilename(std::string_view filename);

// Deletes the temporary files in the folder (and its subfolders when recursive; links are not
// followed) that no living writer holds. Answers how many were deleted.
std::size_t removeStaleTemporaryFiles(const std::string& folder, bool recursive);

} // namespace KTAtomicFile
