#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "app/brontf_online/brontf_online.h"
#include "app/calib_full/calib_full.h"
#include "app/calib_out/calib_out.h"
#include "app/calib_tandr/calib_tandr.h"
#include "app/granix_cfg/program.h"
#include "app/main_form/main_form.h"
#include "app/vkd_online3/vkd_online3.h"
#include "core/dp_util/container.h"
#include "core/image/shared.h"
#include "support/child.h"
#include "support/headless.h"
#include "support/program_fixture.h"

namespace {

class ProgramEntry : public support::ProgramTest {};

TEST_F(ProgramEntry, CreatesEveryWindowInOrderAndShowsOnlyTheMainWindow) {
  std::vector<std::string> shown;
  // The script has to be installed before program_main, which runs it. Visibility is noted here
  // because the main window is closed by the time the later assertions run.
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
  // The indexes 2 and 6 used further down are positions in this creation order.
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

// The program run by an ordinary user under a file-size limit (ulimit -f), as a child process
// that the limit's signal would end: a write past the limit fails as on a full disk. With room for
// the port's lock but not for the settings, the port is locked while the program runs; with none,
// the program runs without a lock of its own. Either way closing the main window shows the
// failure's box, the previous settings stay whole, no temporary file is left and the lock goes.
TEST_F(ProgramEntry, FileSizeLimitFailsTheWriteAsAFullDiskDoes) {
  namespace fs = std::filesystem;
  constexpr uid_t nobody = 65534;
  sim::RawPty pty;
  ASSERT_TRUE(pty.ok());
  fs::remove(ports / "COM1");
  ASSERT_TRUE(pty.link_as_com(ports.string(), 1));
  const fs::path locks = port_map.lock_dir();
  const fs::path settings = dir.path() / image::settings_file_name;
  // The baud field 7 is written back as 3: the settings at close differ from those before.
  write_settings("0|7|1|0||0|0||");
  const std::string previous = support::slurp(settings);
  for (const fs::path& p : {dir.path(), locks}) ASSERT_EQ(chmod(p.c_str(), 0777), 0);
  ASSERT_EQ(chmod(ports.c_str(), 0755), 0);
  ASSERT_EQ(chmod(pty.slave_path().c_str(), 0666), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(settings.c_str(), nobody, nobody), 0);
  }
  // The lock is eleven bytes; the settings container is longer.
  for (const rlim_t limit : {rlim_t{0}, rlim_t{12}}) {
    const int r = support::run_in_child(
        [&] {
          std::signal(SIGXFSZ, SIG_DFL);
          rlimit fsize{};
          getrlimit(RLIMIT_FSIZE, &fsize);
          fsize.rlim_cur = limit;
          if (setrlimit(RLIMIT_FSIZE, &fsize) != 0) return 100;
          bool locked = false;
          app.backend.main_loop_script = [&] {
            locked = !fs::is_empty(locks);
            app.user.close(*main_form::Main_Form);
          };
          granix_cfg::program_main();
          int failed = 0;
          const auto& boxes = app.user.boxes();
          if (boxes.size() != 1 || boxes[0].kind != forms::MsgKind::Plain ||
              boxes[0].text != "Disk full")
            failed |= 1;
          if (support::slurp(settings) != previous) failed |= 2;
          for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path() != settings) failed |= 4;
          if (!fs::is_empty(locks)) failed |= 8;
          if (locked != (limit >= 11)) failed |= 16;
          return failed;
        },
        true, 10000);
    EXPECT_EQ(r, 0) << "limit " << limit
                    << " (-1: ended by a signal; 1: no \"Disk full\" box; 2: settings changed; "
                       "4: a file left; 8: the lock stayed; 16: the port's lock while running)";
  }
}

}  // namespace
