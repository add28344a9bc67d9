/*
 * Passes int and bool preferences straight through to the preference store; both kinds share the
 * int slot of a key, so a flag set true reads back as int 1.
 */
#include "persistence/PrefManager.h"

#include "platform/storage/PreferenceStore.h"

namespace fs {

int PrefManager::GetInt(const std::string& key, int def) { return Preferences::GetInt(key, def); }
void PrefManager::SetInt(const std::string& key, int val) { Preferences::SetInt(key, val); }
bool PrefManager::HasKey(const std::string& key) { return Preferences::HasKey(key); }
bool PrefManager::GetBool(const std::string& key, bool def) { return Preferences::GetInt(key, def ? 1 : 0) == 1; }
void PrefManager::SetBool(const std::string& key, bool val) { Preferences::SetInt(key, val ? 1 : 0); }

}  // namespace fs
