#pragma once
// The bound controls of the main window, one row each: the control, its register, how a refresh
// shows the register, how leaving the control enters a value or who stores its selection, and the
// caption and unit labels of the control's row on its page. The refresh, the exit handlers and
// the read-back all read these rows, so a control's register is written down once.

#include <cstdint>
#include <span>
#include <variant>

#include "app/main_form/main_form.h"

namespace main_form {

// How a refresh shows the register.
enum class Show : std::uint8_t {
  none,        // nothing to show
  fix,         // scaled with dec implied decimals
  int_,        // plain signed decimal
  u16_fix,     // the register as an unsigned word, scaled with dec decimals
  pair_fix,    // the 32-bit pair (low word first), scaled with dec decimals
  float_pair,  // the float pair in magnitude format
  text,        // device text of `words` registers
  index,       // combo selection (register and mask) + offset, clamped to the list
  check,       // ticked when register and mask is not 0
  bar,         // bar position register - offset, limited to 0..limit
  fall_speed,  // the free-fall speed from the fall height in the register
  step,        // no control: a routine of the refresh runs here
};

// The entry routine of the exit handler.
enum class Entry : std::uint8_t { none, scaled, scaled_copy, scaled32, float_pair };
enum class Keys : std::uint8_t { none, dp, int_, param };
// What the exit handler does after the entry.
enum class After : std::uint8_t { none, fall_speed, q_limit };

// Who stores a list's selection in its register: the selection less the offset the refresh added,
// as the whole word, so bits the refresh masked off are cleared.
enum class Store : std::uint8_t {
  none,       // not a list, or one the read-back stores by its own code
  read_back,  // read_form
  picked,     // the list's change handler, at once; read_form leaves it
  both,       // the change handler at once, and read_form once more
};
inline bool reads_back(Store s) { return s == Store::read_back || s == Store::both; }

// Registers a value of the entry routine takes: two for pairs and floats.
inline int words_of(Entry e) { return e == Entry::scaled32 || e == Entry::float_pair ? 2 : 1; }

// Which refresh routine shows the row: show_params, show_cal_params, show_cal_points or
// show_brontf_cal.
enum class Group : std::uint8_t { params, cal_params, cal_points, brontf_cal };

// dec of the flow values: register 2014 bits 0-1 at the moment of the refresh or entry.
inline constexpr int flow_dec = -1;

using Control = std::variant<std::monostate, forms::TEdit * TMain_Form::*,
                             forms::TComboBox * TMain_Form::*, forms::TCheckBox * TMain_Form::*,
                             forms::TPanel * TMain_Form::*, forms::TProgressBar * TMain_Form::*>;
using Label = forms::TLabel* TMain_Form::*;

struct Binding {
  Group group = Group::params;
  Control control;
  int reg = 0;  // the register; the lower one of a pair; 0 with Show::none (shown by code)
  Show show = Show::none;
  int dec = 0;             // implied decimals of the shown and entered value, or flow_dec
  std::int32_t mask = -1;  // index, check: the bits of the register that count
  int offset = 0;          // index: added to the masked value; bar: taken off the register
  int limit = 0;           // bar: the highest position; text: the number of registers
  void (TMain_Form::*step)() = nullptr;

  Entry entry = Entry::none;
  std::int32_t min = 0, max = 0;  // raw register values, implied decimals included
  Keys keys = Keys::none;
  After after = After::none;
  Store store = Store::none;
  // A member of a family: the register of Tag 0. The members share one exit handler, which takes
  // the member from the sender's Tag, one register a member, two for pairs and floats.
  int family_reg = 0;

  // The caption of the control's row on its page, and its unit: the report prints these beside
  // the control's value.
  Label label = nullptr;
  Label unit = nullptr;             // its unit label
  const char* unit_text = nullptr;  // or a fixed unit text
};

// Every row, grouped by refresh routine, each group in the order of its refresh.
std::span<const Binding> bindings();
std::span<const Binding> bindings(Group g);

// Stores a list's selection in the row's register.
void store_selection(TMain_Form& form, const Binding& b);
// The change handler's store: the rows of the list that store when picked.
void store_picked(TMain_Form& form, forms::TComboBox* TMain_Form::*list);

// Shows one row: the register in its control, or the row's refresh step.
void show_binding(TMain_Form& form, const Binding& b);
inline void show_bindings(TMain_Form& form, Group g) {
  for (const Binding& b : bindings(g)) show_binding(form, b);
}

}  // namespace main_form
