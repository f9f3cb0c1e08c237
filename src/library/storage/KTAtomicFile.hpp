#pragma once

#include <string>
#include <string_view>

// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary file
// in the same folder, which is flushed to the disk and then renamed over the target, and the folder
// itself is flushed so the rename survives a power cut. On any failure the old file is untouched,
// the temporary file is removed, and the reason is answered in `error`.
namespace KTAtomicFile {

bool write(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Reads a whole file, refusing files larger than maxBytes. Answers false with a reason on failure.
bool read(const std::string& path, std::string& out, std::size_t maxBytes, std::string* error = nullptr);

} // namespace KTAtomicFile
