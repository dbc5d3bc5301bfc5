#pragma once
// Text tables of the calibration dialogs: one row per control; the empty name stands for the
// window caption.

#include <span>

#include "core/vkd_messages/lang_main_tables.h"

namespace vkd_messages::lang_calib {

using lang_main::caption_row;

std::span<const caption_row> calib_full_captions();
std::span<const caption_row> calib_out_captions();

}  // namespace vkd_messages::lang_calib
