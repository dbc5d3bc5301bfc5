#pragma once
// The checksummed container of the settings and configuration files: the text, the byte 26,
// then the checksum as signed decimal text. The text is Windows-1252 in the file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace dp_util {

// Folded into every byte of the checksum; files written with another mask read as damaged.
inline constexpr std::uint32_t checksum_mask = 0x5A17C3E9u;

// Sum of (byte xor checksum_mask) over the bytes, wrapping at 32 bits.
std::int32_t container_checksum(const std::string& bytes);

// The file's bytes for text: its Windows-1252 bytes, the byte 26, the checksum.
std::string sum_file_bytes(const std::string& text);

// Writes the container of text; true when it was written, else the failure has been shown in a
// plain box. A failed write leaves the previous file whole.
[[nodiscard]] bool write_sum_file(const std::string& file_name, const std::string& text);
// The text of a valid container; empty for a missing, damaged or unreadable file (only a
// failure of the file system is shown). A file whose text would be longer than max_text bytes
// is damaged and is not read whole; so is anything but a regular file (shown as a failure).
std::string read_sum_file(const std::string& file_name, std::size_t max_text = 65536);

// The longest path a field of the settings file holds, in bytes.
inline constexpr std::size_t max_path_field = 4095;
// The path can stand in a field of the settings file exactly: every character has a
// Windows-1252 byte, none is "|" or the byte 26, and it is at most max_path_field bytes long.
bool fits_path_field(const std::string& path);

// Takes the next "|"-terminated field off the front of rest.
std::string next_field(std::string& rest);

// The data module with the two file dialogs.
class TDP_Util : public forms::TDataModule {
 public:
  TDP_Util();
  forms::TOpenDialog* OpenDialog1;
  forms::TSaveDialog* SaveDialog1;
};

extern TDP_Util* DP_Util;

// The save and open dialogs of DP_Util; the chosen path, or empty when cancelled. A name
// without extension gets "." + ext, an existing one too unless existing says otherwise.
std::string ask_save_file_name(const std::string& file_name, const std::string& initial_dir,
                               const std::string& filter_desc, const std::string& ext,
                               const std::string& title,
                               forms::TExistingName existing = forms::TExistingName::gets_ext);
std::string ask_open_file_name(const std::string& file_name, const std::string& initial_dir,
                               const std::string& filter, const std::string& title);

}  // namespace dp_util
