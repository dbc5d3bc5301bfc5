/*
 * Defines the shared interface language number, which starts at 0, German.
 */
#include "app/main_form/language.h"

namespace main_form {

std::int32_t language = 0;

}  // namespace main_form
