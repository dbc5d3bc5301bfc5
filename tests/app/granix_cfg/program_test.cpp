#include <gtest/gtest.h>

#include "app/brontf_online/brontf_online.h"
#include "app/calib_full/calib_full.h"
#include "app/calib_out/calib_out.h"
#include "app/calib_tandr/calib_tandr.h"
#include "app/granix_cfg/program.h"
#include "app/main_form/main_form.h"
#include "app/vkd_online3/vkd_online3.h"
#include "core/dp_util/container.h"
#include "support/headless.h"
#include "support/program_fixture.h"

namespace {

class ProgramEntry : public support::ProgramTest {};

TEST_F(ProgramEntry, CreatesEveryWindowInOrderAndShowsOnlyTheMainWindow) {
  std::vector<std::string> shown;
  app.backend.main_loop_script = [&] {
    for (const auto& f : forms::Application().forms())
      if (f->visible()) shown.push_back(f->name());
    app.user.close(*main_form::Main_Form);
  };
  granix_cfg::program_main();
  EXPECT_EQ(forms::Application().title(),
            "Olvani Vantrel ZK - Konfigurationsprogramm - Sensor Granix");
  // Closing the main window wrote the settings into the current folder.
  EXPECT_EQ(read_settings(), "0|1|1|0||0|0||");

  std::vector<std::string> order;
  for (const auto& f : forms::Application().forms()) order.push_back(f->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Main_Form", "DP_Util", "Calib_Out", "VKD_Online3",
                                             "Calib_Full", "Calib_Tandr", "Brontf_Online"}));
  EXPECT_EQ(shown, std::vector<std::string>{"Main_Form"});
  EXPECT_EQ(forms::Application().main_form(), main_form::Main_Form);
  EXPECT_TRUE(forms::Application().terminated());
  // The globals name the same objects for the whole run.
  EXPECT_EQ(forms::Application().forms()[2].get(), calib_out::Calib_Out);
  EXPECT_EQ(forms::Application().forms()[6].get(), brontf_online::Brontf_Online);
  EXPECT_NE(dp_util::DP_Util->OpenDialog1, nullptr);
}

}  // namespace
