#pragma once
// The checksummed container of the settings and configuration files: the text, the byte 26,
// then the checksum as signed decimal text. The text is Windows-1252 in the file.

#include <cstdint>
#include <string>

namespace dp_util {

// Folded into every byte of the checksum; files written with another mask read as damaged.
inline constexpr std::uint32_t checksum_mask = 0x5A17C3E9u;

// Sum of (byte xor checksum_mask) over the bytes, wrapping at 32 bits.
std::int32_t container_checksum(const std::string& bytes);

// Writes the container of text; true on failure, which has been shown in a plain box. A failed
// write leaves the previous file whole.
bool write_sum_file(const std::string& file_name, const std::string& text);
// The text of a valid container; empty for a missing, damaged or unreadable file (only a
// failure of the file system is shown).
std::string read_sum_file(const std::string& file_name);

// Takes the next "|"-terminated field off the front of rest.
std::string next_field(std::string& rest);

// The save and open dialogs of DP_Util; the chosen path, or empty when cancelled.
std::string ask_save_file_name(const std::string& file_name, const std::string& initial_dir,
                               const std::string& filter_desc, const std::string& ext,
                               const std::string& title);
std::string ask_open_file_name(const std::string& file_name, const std::string& initial_dir,
                               const std::string& filter, const std::string& title);

}  // namespace dp_util
