// PrefManager: int and bool access to the preference store. A bool is stored as 1 or 0 and reads
// true only when the stored int is exactly 1.
#pragma once

#include <string>

namespace fs {

class PrefManager {
 public:
  static int GetInt(const std::string& key, int def = 0);
  static void SetInt(const std::string& key, int val);
  static bool HasKey(const std::string& key);
  static bool GetBool(const std::string& key, bool def = false);
  static void SetBool(const std::string& key, bool val);
};

}  // namespace fs
