#pragma once
// Text tables of the two live windows: one row per control, one column per language.

#include <span>

#include "core/vkd_messages/lang_main_tables.h"

namespace vkd_messages::lang_live {

using lang_main::caption_row;

// The window caption is the row named by the form itself.
std::span<const caption_row> vkd_online3_captions();
std::span<const caption_row> brontf_online_captions();

// lbl_raw_avg of the standard window: sensor type 4 shows the ratio S1/S2, every other the average.
extern const caption_row raw_ratio_caption;
extern const caption_row raw_average_caption;

}  // namespace vkd_messages::lang_live
