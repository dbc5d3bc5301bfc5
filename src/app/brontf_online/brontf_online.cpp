#include "app/brontf_online/brontf_online.h"

namespace brontf_online {

TBrontf_Online* Brontf_Online = nullptr;

TBrontf_Online::TBrontf_Online() : forms::TForm("Brontf_Online") {}

}  // namespace brontf_online
