#include "app/granix_cfg/program.h"

#include "app/brontf_online/brontf_online.h"
#include "app/calib_full/calib_full.h"
#include "app/calib_out/calib_out.h"
#include "app/calib_tandr/calib_tandr.h"
#include "app/main_form/main_form.h"
#include "app/vkd_online3/vkd_online3.h"
#include "core/dp_util/container.h"
#include "platform/forms/forms.h"
#include "platform/process/end_signals.h"

namespace granix_cfg {

void program_main() {
  // Before the first write, the port's lock among them: a file-size limit then fails a write
  // instead of ending the program.
  process::ignore_file_size_signal();
  forms::TApplication& app = forms::Application();
  app.initialize();
  app.set_title("Olvani Vantrel - ZK Konfigurationsprogramm");
  // The one link to the unit, for the whole run.
  serial_if::link link;
  create_windows(link);
  // A signal to end the program that came while a box of the start was open has ended the program
  // already: its loop does not start.
  const bool ended = app.terminated();
  if (!ended) app.run();
  // The loop ended without the main window closing (a signal to end the program): it closes now,
  // as when the user closes it, once the windows in front of it have gone.
  if (forms::TForm* f = app.main_form(); f && (ended || f->visible())) f->close();
}

void create_main_window(serial_if::link& link) {
  forms::Application().create_form(main_form::Main_Form, false);
  main_form::Main_Form->link = &link;
  main_form::Main_Form->form_create();
}

void create_windows(serial_if::link& link) {
  forms::TApplication& app = forms::Application();
  // The main window comes first: its creation handler, which opens the link, runs before any
  // other window exists.
  create_main_window(link);
  app.create_form(dp_util::DP_Util);
  app.create_form(calib_out::Calib_Out);
  calib_out::Calib_Out->link = &link;
  app.create_form(vkd_online3::VKD_Online3);
  vkd_online3::VKD_Online3->link = &link;
  app.create_form(calib_full::Calib_Full);
  calib_full::Calib_Full->link = &link;
  app.create_form(calib_tandr::Calib_Tandr);
  calib_tandr::Calib_Tandr->link = &link;
  app.create_form(brontf_online::Brontf_Online);
  brontf_online::Brontf_Online->link = &link;
}

}  // namespace granix_cfg
