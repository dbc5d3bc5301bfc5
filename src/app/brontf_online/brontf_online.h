#pragma once

#include "platform/forms/forms.h"

namespace brontf_online {

// Created hidden at start-up; shown modally by the command that opens it.
class TBrontf_Online : public forms::TForm {
 public:
  TBrontf_Online();
};

extern TBrontf_Online* Brontf_Online;

}  // namespace brontf_online
