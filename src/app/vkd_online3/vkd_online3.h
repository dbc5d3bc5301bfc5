#pragma once

#include "platform/forms/forms.h"

namespace vkd_online3 {

// Created hidden at start-up; shown modally by the command that opens it.
class TVKD_Online3 : public forms::TForm {
 public:
  TVKD_Online3();
};

extern TVKD_Online3* VKD_Online3;

}  // namespace vkd_online3
