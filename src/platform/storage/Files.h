// File helpers of the storage layer. Every whole-file write is atomic: the bytes go to a temporary
// file in the same folder, are flushed to disk, and the temporary file is renamed over the target,
// so a crash at any moment leaves either the old file or the new one, never a torn mix.
// Failures raise IOException naming the path.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs {

struct IOException : std::runtime_error {
  explicit IOException(const std::string& m) : std::runtime_error(m) {}
};

namespace Files {

bool Exists(const std::string& path);  // a regular file
std::string ReadAllBytes(const std::string& path);
// Lines split at '\n' only, so every other byte of a line (a stray '\r' too) survives a rewrite.
// A final line without its break is still a line; a trailing break does not start one.
std::vector<std::string> ReadAllLines(const std::string& path);
// Each line followed by '\n'.
void WriteAllLines(const std::string& path, const std::vector<std::string>& lines);
void WriteAllBytes(const std::string& path, std::string_view bytes);
// Creates an empty file when none exists; an existing file is left as it is.
void Create(const std::string& path);
// Removes a file; a missing file is not an error.
void Delete(const std::string& path);
// Makes a create, rename or delete in the file's folder durable.
void SyncFolderOf(const std::string& path);
// Full paths of the regular files directly inside `folder`, sorted; empty when it does not exist.
std::vector<std::string> ListFiles(const std::string& folder);
// Creates the folder and its parents when missing.
void CreateFolder(const std::string& folder);

}  // namespace Files
}  // namespace fs
