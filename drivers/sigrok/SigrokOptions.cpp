/*
 * Turns textual key=value options into libsigrok config entries. OptionValue looks the key up in
 * libsigrok's config key table and builds a GVariant of that key's data type. ScanOptions collects
 * these values into a GSList of sr_config, which FreeScanOptions releases. Only string, boolean,
 * uint64, int32 and float keys are accepted; any other type is refused with a reason.
 */
#include "SigrokOptions.h"

#include <libsigrok/libsigrok.h>

#include <cerrno>
#include <cstdlib>

namespace sorelsigrok {

namespace {

// Requires that strtod consumes the whole string and reports no range error, so "1e3" passes but
// "10k" and "" fail.
bool Number(const std::string& value, double* number)
{
    char* end = nullptr;
    errno = 0;
    *number = std::strtod(value.c_str(), &end);
    return !value.empty() && end && *end == '\0' && errno == 0;
}

} // namespace

GVariant* OptionValue(const std::string& key, const std::string& value, uint32_t* id, std::string* error)
{
    const sr_key_info* info = sr_key_info_name_get(SR_KEY_CONFIG, key.c_str());
    if (!info) {
        *error = "unknown sigrok option " + key;
        return nullptr;
    }
    *id = info->key;
    double number = 0;
    uint64_t size = 0;
    switch (info->datatype) {
    case SR_T_STRING:
        return g_variant_new_string(value.c_str());
    case SR_T_BOOL:
        // An empty value counts as true, so a bare key switches a flag on. Any value other than 1,
        // true or on gives false.
        return g_variant_new_boolean(value.empty() || value == "1" || value == "true" || value == "on");
    case SR_T_UINT64:
        // Uses libsigrok's size parser, which accepts sizes with unit suffixes as well as plain
        // numbers.
        if (sr_parse_sizestring(value.c_str(), &size) == SR_OK)
            return g_variant_new_uint64(size);
        break;
    case SR_T_INT32:
        // The range check precedes the cast so the conversion is defined. The fraction is
        // truncated, so 2.9 becomes 2.
        if (Number(value, &number) && number >= INT32_MIN && number <= INT32_MAX)
            return g_variant_new_int32(static_cast<int32_t>(number));
        break;
    case SR_T_FLOAT:
        if (Number(value, &number))
            return g_variant_new_double(number);
        break;
    default:
        *error = "the sigrok option " + key + " cannot be given here";
        return nullptr;
    }
    *error = "bad value for the sigrok option " + key + ": " + value;
    return nullptr;
}

bool ScanOptions(const std::vector<std::pair<std::string, std::string>>& options, GSList** list, std::string* error)
{
    *list = nullptr;
    for (const auto& [key, value] : options) {
        uint32_t id = 0;
        GVariant* data = OptionValue(key, value, &id, error);
        if (!data) {
            // On the first bad option the partial list is freed and *list reset to null, so a
            // caller frees nothing after a failure. *error then holds OptionValue's reason.
            FreeScanOptions(*list);
            *list = nullptr;
            return false;
        }
        auto* config = g_new0(sr_config, 1);
        config->key = id;
        // Sinking the floating reference makes the config own it, so the single unref in
        // FreeScanOptions releases the value.
        config->data = g_variant_ref_sink(data);
        *list = g_slist_append(*list, config);
    }
    return true;
}

void FreeScanOptions(GSList* list)
{
    for (GSList* l = list; l; l = l->next) {
        auto* config = static_cast<sr_config*>(l->data);
        g_variant_unref(config->data);
        g_free(config);
    }
    g_slist_free(list);
}

} // namespace sorelsigrok
