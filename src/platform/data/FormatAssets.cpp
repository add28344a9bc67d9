/*
 * Walks a folder tree for .json files, parses each one and writes back those whose FormatFileJson
 * text differs from the bytes on disk. Sorting the paths first gives the report a steady order. A
 * file that does not parse or cannot be written becomes a problem in the report, and the loop goes
 * on with the next.
 */
#include "platform/data/FormatAssets.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/data/JsonReader.h"

namespace fs {

FormatReport FormatAssetFiles(const std::filesystem::path& root) {
  FormatReport report;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != decltype(it)(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  if (ec) report.problems.push_back({root.string(), "", "", "cannot read the folder: " + ec.message()});
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::string name = std::filesystem::relative(path, root).generic_string();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json doc;
    // duplicate keys are kept as they are found: the asset check reports them, formatting must not hide them
    if (auto problems = ReadJson(text.str(), doc, DuplicateKeys::Refuse); !problems.empty()) {
      for (auto& p : problems) report.problems.push_back({name, "", p.field, p.message + " (line " + std::to_string(p.line) + ")"});
      continue;
    }
    std::string formatted = FormatFileJson(doc);
    if (formatted == text.str()) {
      ++report.unchanged;
      continue;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << formatted;
    // Flushing brings out errors of buffered writes before the file is counted; a stream that
    // failed to open fails this test too.
    if (!out.flush()) {
      report.problems.push_back({name, "", "", "cannot write the file"});
      continue;
    }
    ++report.rewritten;
  }
  return report;
}

}  // namespace fs
