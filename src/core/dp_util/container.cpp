#include "core/dp_util/container.h"

#include "core/dp_util/boxes.h"
#include "core/image/shared.h"
#include "platform/forms/forms.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/text.h"

namespace dp_util {

using namespace image;

namespace {
constexpr char kSub = 26;
}

// The text "A" (65) gives 1511506856; "AA" doubles that past the signed range and gives
// -1271953584, whose 11 characters are the longest a sum can be.
std::int32_t container_checksum(const std::string& bytes) {
  std::uint32_t s = 0;
  for (char c : bytes)
    s += static_cast<std::uint32_t>(static_cast<unsigned char>(c)) ^ checksum_mask;
  return static_cast<std::int32_t>(s);
}

std::string sum_file_bytes(const std::string& text) {
  const std::string bytes = rtl::utf8_to_cp1252(text);
  return bytes + kSub + std::to_string(container_checksum(bytes));
}

bool write_sum_file(const std::string& file_name, const std::string& text) {
  const std::string err = rtl::write_file_bytes(file_name, sum_file_bytes(text));
  if (err.empty()) return true;
  show_plain_box(err);
  return false;
}

// An empty result also stands for a valid container of empty text, so callers cannot tell the two
// apart.
std::string read_sum_file(const std::string& file_name, std::size_t max_text) {
  if (rtl::no_such_file(file_name)) return {};
  std::string bytes;
  // The byte 26 and a checksum of at most 11 characters follow the text.
  const std::size_t max_size = max_text + 12;
  const std::string err = rtl::read_file_bytes(file_name, bytes, max_size);
  if (!err.empty()) {
    show_plain_box(err);
    return {};
  }
  if (bytes.size() > max_size) return {};
  // The first byte 26 ends the text, so one inside the text would cut it short and make the check
  // fail.
  const std::size_t p = bytes.find(kSub);
  if (p == std::string::npos) return {};
  const auto sum = rtl::parse_int32(std::string_view(bytes).substr(p + 1));
  if (!sum) return {};
  bytes.resize(p);
  if (container_checksum(bytes) != *sum) return {};
  return rtl::cp1252_to_utf8(bytes);
}

bool fits_path_field(const std::string& path) {
  const std::u32string chars = rtl::utf8_decode(path);
  // Counting characters is enough for a byte limit, because the loop below accepts only those that
  // take one Windows-1252 byte.
  if (chars.size() > max_path_field) return false;
  for (char32_t c : chars)
    if (c == U'|' || c == kSub || rtl::cp1252_from_char(c) < 0) return false;
  return true;
}

// With "|" as separator, "a||b" yields "a", "" and "b"; an empty result alone therefore does not
// mean that rest is used up.
std::string next_field(std::string& rest) {
  if (rest.empty()) return {};
  const std::size_t p = rest.find(field_sep);
  std::string field;
  if (p == std::string::npos) {
    field = std::move(rest);
    rest.clear();
  } else {
    field = rest.substr(0, p);
    rest.erase(0, p + 1);
  }
  return field;
}

TDP_Util* DP_Util = nullptr;

TDP_Util::TDP_Util() : forms::TDataModule("DP_Util") {
  set_visible(false);
  OpenDialog1 = make_component<forms::TOpenDialog>("OpenDialog1");
  SaveDialog1 = make_component<forms::TSaveDialog>("SaveDialog1");
}

std::string ask_save_file_name(const std::string& file_name, const std::string& initial_dir,
                               const std::string& filter_desc, const std::string& ext,
                               const std::string& title, forms::TExistingName existing) {
  forms::TSaveDialog* d = DP_Util->SaveDialog1;
  d->title = title;
  d->initial_dir = initial_dir;
  d->file_name = file_name;
  d->filter = filter_desc + "(*." + ext + ")|*." + ext + "|All Files(*.*)|*.*";
  d->filter_index = 1;
  d->default_ext = ext;
  d->existing_name = existing;
  // Leave the current directory alone and do not ask before overwriting.
  d->no_change_dir = true;
  d->overwrite_prompt = false;
  return d->execute() ? d->file_name : std::string();
}

std::string ask_open_file_name(const std::string& file_name, const std::string& initial_dir,
                               const std::string& filter, const std::string& title) {
  forms::TOpenDialog* d = DP_Util->OpenDialog1;
  d->title = title;
  d->initial_dir = initial_dir;
  d->file_name = file_name;
  // An empty filter adds no "|", which would otherwise put an empty entry first.
  d->filter = filter + (filter.empty() ? "" : "|") + "All Files(*.*)|*.*";
  return d->execute() ? d->file_name : std::string();
}

}  // namespace dp_util
