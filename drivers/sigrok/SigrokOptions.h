// sigrok options given as text (key=value, sigrok-cli's names) turned into
// libsigrok's typed values.
#pragma once
#include <glib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sorelsigrok {

// The value of the option key (a floating reference) and its id, or null
// with the reason in *error (an unknown key, a malformed value).
GVariant* OptionValue(const std::string& key, const std::string& value, uint32_t* id, std::string* error);

// The scan options as libsigrok takes them (a list of struct sr_config),
// or FALSE with the reason; free the list with FreeScanOptions.
bool ScanOptions(const std::vector<std::pair<std::string, std::string>>& options, GSList** list, std::string* error);
void FreeScanOptions(GSList* list);

} // namespace sorelsigrok
