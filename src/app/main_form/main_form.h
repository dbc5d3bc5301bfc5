#pragma once
// The main window: link and file commands on the left, the numbered configuration pages, the status
// bar with its two menus and the progress bar of the sensor dump.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/serial_if/link.h"
#include "platform/forms/forms.h"

namespace window_design {
class row_stack;
}

namespace main_form {

class page_design;

class TMain_Form : public forms::TForm {
 public:
  // Builds every control in its design state (controls.inc, layout.cpp).
  TMain_Form();
  ~TMain_Form() override;

  // Creation handler, run once the global Main_Form is set and the link handed in.
  void form_create() override;

  // The program's link to the unit: its port follows the link selections, its device address is
  // the address choice (cmb_addr).
  serial_if::link* link = nullptr;

  // ---- controls, in the order of controls.inc ----
#define CTRL(type, name, parent) forms::type* name = nullptr;
#define MENU(name) forms::TPopupMenu* name = nullptr;
#define ITEM(name, menu, caption, tag) forms::TMenuItem* name = nullptr;
#include "app/main_form/controls.inc"

  // ---- page refresh from the register image ----
  void show_params();
  void fill_sens_types();
  void show_unit_labels();

  // ---- calibration page tables ----
  void show_cal_params();
  void show_cal_points();
  void show_cal_rows();
  void show_brontf_cal();
  void show_bront_rows();
  void mark_q_limit();

  // ---- sensor status pages ----
  void show_sens_status();
  void show_brontf_status();

  // ---- page layout by sensor type and firmware ----
  void adapt_form();
  void show_brontf_fields(bool q_limit, bool fall_height, bool density);
  void show_aout_range(bool velocity);
  void show_sens_select(bool avg1_enabled, bool sensor2, bool sensor3, bool cal_mode, bool total,
                        bool method);
  void show_imp_fields(bool full);
  // Item rows of a page or group box move up over rows whose controls are all hidden; group boxes
  // and the point tables' page controls shrink with their rows.
  void close_up_rows();

  // ---- selections back into the image ----
  void read_form();

  // ---- device commands ----
  void cmd_readClick();
  void cmd_writeClick();
  void cmd_srv_refreshClick();
  void bind_command_handlers();
  // Called once by the constructor.
  void bind_firmware_display();

  // ---- start-up, port, status-bar menus ----
  void FormCreate();
  void FormClose(forms::TCloseAction& action);
  // com_picked false (a pick of the baud rate or the address): the port is opened again on the
  // device it was chosen on, whatever the port map names now.
  void apply_port(bool com_picked = true);
  void set_language(int n);
  void set_fw_version(int v);

  // ---- value entry, selections, key filters, status-bar menus ----
  // Binds the handlers below and the exit handlers of the entry edits to their controls' events;
  // called once by the constructor, after the controls exist.
  void bind_edit_handlers();
  void check_key_dp(forms::TObject* sender, char32_t& key);
  void check_key_int(forms::TObject* sender, char32_t& key);
  void check_key_param(forms::TObject* sender, char32_t& key);
  void update_form_s(forms::TObject* sender);
  void cmb_al1typClick(forms::TObject* sender);
  void cmb_cal_modeClick(forms::TObject* sender);
  void cmb_sens_avg_1Click(forms::TObject* sender);
  void chk_ref_sensClick(forms::TObject* sender);
  void cmb_ref_modeChange(forms::TObject* sender);
  void cmb_imp_fun_2Click(forms::TObject* sender);
  void pagecontrol1Change(forms::TObject* sender);
  void cmb_decpChange(forms::TObject* sender);
  void cmb_imp_pChange(forms::TObject* sender);
  void cmb_unit_spChange(forms::TObject* sender);
  void cmb_unit_tempChange(forms::TObject* sender);
  void cmd_reset_acClick(forms::TObject* sender);
  void chk_init_scrClick(forms::TObject* sender);
  void cmb_cal_pts3Change(forms::TObject* sender);
  void cmb_bront_ptsChange(forms::TObject* sender);
  void txt_unit_pChange(forms::TObject* sender);
  void FormResize(forms::TObject* sender);
  void stb_statMouseUp(forms::TObject* sender, forms::TMouseButton button, int x, int y);
  void Deutsch1Click(forms::TObject* sender);
  void English1Click(forms::TObject* sender);
  void Francaise1Click(forms::TObject* sender);
  void men_ver_200Click(forms::TObject* sender);
  // ---- end of value entry, selections, key filters, status-bar menus ----

  // ---- configuration file and report ----
  void save_config();
  void load_config();
  void cmd_saveClick();
  void cmd_LoadClick();
  void cmd_printClick();
  void bind_config_file_handlers();
  // ---- end of configuration file and report ----

  // ---- service commands: sensor dump, external program, data-logger settings ----
  void cmd_sensor_dumpClick();
  void cmd_execClick();
  void cmd_open_execClick();
  void cmd_file_selClick();
  void cmb_srateChange();
  void bind_service_handlers();
  // ---- end of service commands ----

  // ---- live view ----
  void bind_online_handlers();
  void cmd_onlineClick(forms::TObject* sender);
  // Shows or hides three row groups of the standard live window.
  void set_online_groups(bool total, bool temperature, bool filtered_raw);
  // ---- end of live view ----

  // ---- calibration commands ----
  // Binds the calibration buttons of every page; called by form_create.
  void bind_calib_handlers();
  void cmd_calib_4ma_1Click(forms::TObject* sender);
  void cmd_calib_20ma_1Click(forms::TObject* sender);
  // Calibration word i (335..340) takes the DAC value chosen for output register 1000 + n.
  void calib_aout_point(int i, int n);
  // The chosen DAC value, or -1 when nothing was chosen.
  std::int32_t run_aout_calib(int i, int n);
  void cmd_cal_1_1Click(forms::TObject* sender);
  void cmd_cal_2_1Click(forms::TObject* sender);
  void cmd_cal_3_1Click(forms::TObject* sender);
  void cmd_cal_1Click(forms::TObject* sender);
  void cmd_cal_exp_d_1Click(forms::TObject* sender);
  void cmd_cal_exp_v_1Click(forms::TObject* sender);
  void capture_cal_point(int selector, int target, int mask);
  void capture_exp_point(int target, bool velocity);
  void cmd_td_1Click(forms::TObject* sender);
  void capture_td_point(int a);
  void cmd_brontf_emptyClick(forms::TObject* sender);
  void cmd_cal_ain(forms::TObject* sender);
  void cmd_cal_d100Click(forms::TObject* sender);
  // ---- end of calibration commands ----

 private:
  std::vector<std::shared_ptr<window_design::row_stack>> row_stacks_;
  // The service pages' frame, fitted once its pages closed up, and the row below it.
  std::shared_ptr<window_design::row_stack> service_rows_;
  void collect_rows();
  void create_controls();
  void set_item_lists();
  void set_design_states();
  void layout_window();
  void layout_frame(page_design& d);
  void layout_left_panel(page_design& d);
  void layout_measuring_range(page_design& d);
  void layout_calib_sep(page_design& d);
  void layout_calib_brontf(page_design& d);
  void layout_alarm(page_design& d);
  void layout_analog_outputs(page_design& d);
  void layout_pulse_output(page_design& d);
  void layout_current_input(page_design& d);
  void layout_digital_inputs(page_design& d);
  void layout_system(page_design& d);
  void layout_service(page_design& d);
  void layout_sensor_status_std(page_design& d);
  void layout_sensor_status_brontf(page_design& d);
};

extern TMain_Form* Main_Form;

// The settings file's text: eight fields, each followed by "|"; the address is the link's.
std::string settings_text(const serial_if::link& link);

}  // namespace main_form
