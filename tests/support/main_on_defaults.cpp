/*
 * Puts the shared state into that of a fresh start, each later function building on the one
 * before.
 */
#include "support/main_on_defaults.h"

#include <algorithm>

#include "app/main_form/main_form.h"
#include "core/image/defaults.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"

namespace support {

void defaults_into_images() {
  // std::copy checks no bounds, so each image must be at least as long as its defaults.
  std::copy(image::param_defaults.begin(), image::param_defaults.end(), image::param_regs.begin());
  std::copy(image::calib_defaults.begin(), image::calib_defaults.end(), image::calib_regs.begin());
}

void image_on_defaults() {
  image::reset_shared_data();
  defaults_into_images();
  vkd_messages::fill_msg_table(1);
}

void main_on_defaults() {
  image_on_defaults();
  forms::Application().create_form(main_form::Main_Form, false);
}

}  // namespace support
