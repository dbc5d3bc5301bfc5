#pragma once

#include <cstdint>

namespace main_form {

// User-interface language: 0 German, 1 English, 2 French.
extern std::int32_t language;

}  // namespace main_form
