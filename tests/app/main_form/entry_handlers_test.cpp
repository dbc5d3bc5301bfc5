#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/main_form/entry_handlers_fixture.h"
#include "app/main_form/main_form.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"

namespace {

using main_form::TMain_Form;

class EntryTest : public EditTest {
 public:
  void SetUp() override {
    EditTest::SetUp();
    set_flow_decimals(2);
  }

  void set_flow_decimals(int d) {
    image::P(2014) = d;  // bits 0-1: flow decimals
    form->cmb_decp->set_item_index(d);
  }

  forms::TEdit& edit(const std::string& name) {
    auto* e = form->find_as<forms::TEdit>(name);
    if (!e) throw std::logic_error("no edit " + name);
    return *e;
  }

  using EditTest::reveal;
  forms::TEdit& reveal(const std::string& name) { return EditTest::reveal(&edit(name)); }

  // Types the text key by key and moves the focus to the read button, as a click there would.
  void enter(const std::string& name, const std::string& text) {
    forms::TEdit& e = reveal(name);
    app.user.retype(e, text);
    park();
  }
};

// ---- what a person types, modelled independently of the program ----

enum class Kind { scaled, pair, real };
enum class Filter { dp, int_, param };
constexpr int fd = -1;

struct EditSpec {
  std::string name;
  int reg;
  Kind kind;
  int dec;  // fd: flow decimals
  std::int32_t min, max;
  Filter filter;
  int limit;  // 0: none
};

// Every entry edit of the window, expanded from the rows of the register tables.
std::vector<EditSpec> all_entry_edits() {
  std::vector<EditSpec> v;
  auto one = [&](std::string n, int reg, Kind k, int dec, std::int32_t mn, std::int32_t mx,
                 Filter f, int limit = 6) {
    v.push_back({std::move(n), reg, k, dec, mn, mx, f, limit});
  };
  // A family: names in Tag order, registers reg + Tag, two words a member for pairs and floats.
  auto family = [&](std::vector<std::string> names, int reg, Kind k, int dec, std::int32_t mn,
                    std::int32_t mx, Filter f, int limit) {
    const int step = k == Kind::scaled ? 1 : 2;
    for (std::size_t i = 0; i < names.size(); ++i)
      one(names[i], reg + step * static_cast<int>(i), k, dec, mn, mx, f, limit);
  };
  auto five = [](const std::string& prefix, const std::string& suffix = "") {
    std::vector<std::string> n;
    for (int i = 1; i <= 5; ++i) n.push_back(prefix + std::to_string(i) + suffix);
    return n;
  };
  using enum Kind;
  using enum Filter;
  one("txt_filter", 2017, scaled, 1, 1, 9999, dp);
  one("txt_mes_anf", 2015, scaled, fd, 0, 9999, param);
  one("txt_mes_end", 2016, scaled, fd, 0, 9999, param);
  one("txt_lo_flow", 2022, scaled, 1, 0, 999, param);
  one("txt_quorin_buff", 2026, scaled, 0, 0, 20, param);
  one("txt_quorin_flim", 2027, scaled, 0, 0, 99, param);
  one("txt_al1val", 2030, scaled, fd, 0, 9999, param);
  one("txt_alflow_val", 2030, scaled, 0, 0, 1000, int_);
  one("txt_altemp_val", 2030, scaled, 1, -1000, 4000, int_);
  one("txt_al1hyst", 2031, scaled, 1, 1, 999, dp);
  one("txt_al1del", 2032, scaled, 1, 1, 999, dp);
  one("txt_aout_min", 2036, scaled, 1, 0, 220, dp);
  one("txt_aout_max", 2037, scaled, 1, 0, 220, dp);
  one("txt_aout_alarm", 2039, scaled, 1, 0, 220, dp);
  one("txt_imp", 2040, scaled, 2, 1, 9999, dp, 0);
  one("txt_imp_cycle", 2024, scaled, 0, 1, 600, int_);
  one("txt_imp_len", 2025, scaled, 0, 1, 60, int_);
  one("txt_inp1_filt", 2046, scaled, 1, 1, 999, dp, 0);
  one("txt_inp2_filt", 2047, scaled, 1, 1, 999, dp, 0);
  one("txt_backlight", 2011, scaled, 0, 0, 99, int_);
  one("txt_contrast_1", 2012, scaled, 0, 0, 100, int_);
  one("txt_9_1_1", 2051, scaled, fd, 0, 9999, param);
  one("txt_9_1_2", 2052, scaled, 0, 2, 999, int_);
  one("txt_9_1_3", 2053, scaled, 0, 1, 100, int_);
  one("txt_9_1_4", 2055, scaled, 0, 1, 100, int_);
  one("txt_rop_ka", 2056, scaled, 3, 1, 65535, dp);
  one("txt_rop_intens", 2058, scaled, 0, 1, 100, int_);
  one("txt_pass", 2059, scaled, 0, 0, 9999, int_);
  one("txt_vel_r0", 2063, pair, 3, 0, 99999, dp);
  one("txt_vel_r100", 2065, pair, 3, 0, 99999, dp);
  one("txt_temp_r0", 2068, scaled, 1, -1000, 4000, dp);
  one("txt_temp_r100", 2069, scaled, 1, -1000, 4000, dp);

  one("txt_brontf_kc", 3000, scaled, 3, 1, 65000, dp);
  one("txt_brontf_kd", 3001, scaled, 3, 1, 65000, dp);
  one("txt_cal_filt3", 3003, scaled, 0, 1, 9999, dp);
  one("txt_cal_faktor_3n", 3004, scaled, 2, 1, 999, dp);
  family(five("txt_cal_1_"), 3006, scaled, fd, 0, 9999, param, 6);
  family(five("txt_cal_"), 3006, scaled, fd, 0, 9999, param, 6);
  family(five("txt_cal_2_"), 3026, scaled, fd, 0, 9999, param, 6);
  family(five("txt_cal_3_"), 3046, scaled, fd, 0, 9999, param, 6);
  family(five("txt_raw_1_"), 3066, real, 0, 0, 0, dp, 10);
  family(five("txt_raw_"), 3066, real, 0, 0, 0, dp, 10);
  family(five("txt_raw_2_"), 3106, real, 0, 0, 0, dp, 10);
  family(five("txt_raw_3_"), 3146, real, 0, 0, 0, dp, 10);
  family({"txt_faktor_s1n", "txt_Faktor_s2n", "txt_faktor_s3n"}, 3186, scaled, 2, 1, 999, dp, 6);
  one("txt_td_factor", 3195, scaled, 2, 1, 999, dp);
  one("txt_bront_fall", 3200, scaled, 0, 1, 20000, dp);
  one("txt_q_limit", 3201, scaled, 0, 0, 100, int_);
  family(five("txt_td_val_"), 3208, scaled, fd, 0, 9999, param, 6);
  family(five("txt_td_raw_d_"), 3238, real, 0, 0, 0, dp, 10);
  family(five("txt_td_raw_q_"), 3248, real, 0, 0, 0, dp, 10);
  one("txt_unit_factor", 3274, real, 0, 0, 0, dp, 10);
  one("txt_d100_raw", 3276, real, 0, 0, 0, dp, 10);
  family(five("txt_cal_exp_v_"), 3278, pair, 3, 0, 99999, dp, 6);
  family(five("txt_cal_exp_d_"), 3288, scaled, 2, 0, 10000, dp, 6);
  family(five("txt_raw_exp_v_"), 3293, real, 0, 0, 0, dp, 10);
  family(five("txt_raw_exp_d_"), 3303, real, 0, 0, 0, dp, 10);
  one("txt_exp_d100", 3313, pair, 1, 1, 99999, dp);
  family(five("txt_cin_inp_"), 3316, scaled, 1, 40, 200, dp, 6);
  family(five("txt_cin_fact_"), 3321, scaled, 2, 1, 1000, dp, 6);
  return v;
}

std::int32_t pow10(int d) {
  std::int32_t p = 1;
  while (d-- > 0) p *= 10;
  return p;
}

// raw with d decimals and "," as the separator: (-5, 2) "-0,05".
std::string shown(std::int32_t raw, int d) {
  std::string s = raw < 0 ? "-" : "";
  std::int64_t a = raw < 0 ? -static_cast<std::int64_t>(raw) : raw;
  s += std::to_string(a / pow10(d));
  if (d > 0) {
    std::string frac = std::to_string(a % pow10(d));
    s += "," + std::string(d - frac.size(), '0') + frac;
  }
  return s;
}

// What the edit holds after the text was typed key by key: digits, "-" and control keys pass,
// the separator once where allowed, every other key is dropped; the text limit cuts the rest.
std::string typed(const std::string& text, bool sep_allowed, int limit) {
  std::string out;
  for (char c : text) {
    bool pass = (c >= '0' && c <= '9') || c == '-' ||
                (c == ',' && sep_allowed && out.find(',') == std::string::npos);
    if (pass && (limit == 0 || static_cast<int>(out.size()) < limit)) out += c;
  }
  return out;
}

// The raw value of a typed scaled text: surplus decimals are cut, not rounded.
std::int64_t parsed(const std::string& t, int d) {
  bool neg = !t.empty() && t[0] == '-';
  std::string body = neg ? t.substr(1) : t;
  std::size_t sep = body.find(',');
  std::string whole = body.substr(0, sep);
  std::string frac = sep == std::string::npos ? "" : body.substr(sep + 1);
  frac = (frac + std::string(d, '0')).substr(0, d);
  std::int64_t v =
      (whole.empty() ? 0 : std::stoll(whole)) * pow10(d) + (frac.empty() ? 0 : std::stoll(frac));
  return neg ? -v : v;
}

std::int32_t pair_at(const image::reg_image& img, int i) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(img[i]) & 0xFFFF) |
                                   (static_cast<std::uint32_t>(img[i + 1]) << 16));
}

struct Typed {
  const char* what;
  std::string text;
};

// The texts a person might leave in a scaled edit: a value at the top of the range, one step
// above and below the range, nothing, one decimal too many, a minus sign and letters.
std::vector<Typed> scaled_texts(const EditSpec& s, int d, bool sep) {
  const std::int32_t step = sep || d == 0 ? 1 : pow10(d);  // the smallest typeable step
  auto text = [&](std::int64_t raw) {
    return sep || d == 0 ? shown(static_cast<std::int32_t>(raw), d)
                         : std::to_string(raw / pow10(d));
  };
  const std::int32_t one = std::max(s.min, pow10(d));
  return {{"in range", text(s.max)},
          {"above the range", text(std::int64_t{s.max} + step)},
          {"below the range", text(std::int64_t{s.min} - step)},
          {"empty", ""},
          {"too many decimals", shown(one, d) + (d == 0 ? ",9" : "9")},
          {"minus sign", "-" + shown(one, d)},
          {"letters", "a1b"}};
}

std::vector<Typed> float_texts() {
  return {{"in range", "12,5"}, {"above the range", "999999999"},
          {"empty", ""},        {"too many decimals", "1,23456789"},
          {"minus sign", "-5"}, {"lone minus", "-"},
          {"letters", "a7b"}};
}

void sweep(EntryTest& t, int flow_decimals);

class EntrySweep : public EntryTest, public ::testing::WithParamInterface<int> {};

// Every entry edit, every kind of text: the register holds the value when it is in range and
// the old one otherwise, no other register changes, and the edit shows what is stored.
TEST_P(EntrySweep, EveryEntryEditStoresOnlyValuesInRangeAndShowsTheStoredValue) {
  sweep(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(FlowDecimals, EntrySweep, ::testing::Values(0, 2),
                         ::testing::PrintToStringParamName());

void sweep(EntryTest& t, int flow_decimals) {
  t.set_flow_decimals(flow_decimals);
  for (const EditSpec& s : all_entry_edits()) {
    const bool to_param = s.reg < 3000;
    image::reg_image& img = to_param ? image::param_regs : image::calib_regs;
    const int i = s.reg - (to_param ? 2000 : 3000);
    const int d = s.dec == fd ? flow_decimals : s.dec;
    const bool sep = s.filter == Filter::dp || (s.filter == Filter::param && flow_decimals != 0);
    forms::TEdit& e = t.reveal(s.name);
    ASSERT_EQ(e.max_length(), s.limit) << s.name;

    const auto texts = s.kind == Kind::real ? float_texts() : scaled_texts(s, d, sep);
    for (const Typed& c : texts) {
      SCOPED_TRACE(s.name + ", " + c.what + ": \"" + c.text + "\"");
      // A known old value in range, and the images as they stand.
      const std::int32_t old = s.min + 1;
      const float old_f = 3.25f;
      if (s.kind == Kind::scaled) img[i] = old;
      if (s.kind == Kind::pair) img[i] = old, img[i + 1] = 0;
      if (s.kind == Kind::real) image::set_calib32(i, std::bit_cast<std::int32_t>(old_f));
      const image::reg_image param_before = image::param_regs;
      const image::reg_image calib_before = image::calib_regs;
      t.app.user.clear_boxes();

      t.enter(s.name, c.text);

      const std::string in_edit = typed(c.text, sep, s.limit);
      bool stored = false;
      std::string expect_shown;
      if (s.kind == Kind::real) {
        const bool has_digit = in_edit.find_first_of("0123456789") != std::string::npos;
        std::string dotted = in_edit;
        for (char& ch : dotted)
          if (ch == ',') ch = '.';
        const float f = has_digit ? std::strtof(dotted.c_str(), nullptr) : 0.0f;
        stored = has_digit && f <= 99999999.0f;
        EXPECT_EQ(std::bit_cast<float>(pair_at(img, i)), stored ? f : old_f);
        expect_shown = image::format_float_reg(i, image::image_calib);
      } else {
        const std::int64_t v = parsed(in_edit, d);
        stored = v >= s.min && v <= s.max;
        const std::int32_t now = s.kind == Kind::pair ? pair_at(img, i) : img[i];
        EXPECT_EQ(now, stored ? v : old);
        expect_shown = shown(stored ? static_cast<std::int32_t>(v) : old, d);
        if (s.kind == Kind::pair) {
          // Both words as the unit keeps them: 16 bits each, sign-extended.
          EXPECT_EQ(img[i], static_cast<std::int16_t>(now & 0xFFFF));
          EXPECT_EQ(img[i + 1], static_cast<std::int16_t>(static_cast<std::uint32_t>(now) >> 16));
        }
      }
      EXPECT_EQ(e.text(), expect_shown);

      // Nothing but the target word(s) changed.
      for (int k = 0; k < static_cast<int>(img.size()); ++k) {
        const bool target = k == i || (s.kind != Kind::scaled && k == i + 1);
        if (!(to_param && target)) {
          EXPECT_EQ(image::param_regs[k], param_before[k]) << "register " << 2000 + k;
        }
        if (!(!to_param && target)) {
          EXPECT_EQ(image::calib_regs[k], calib_before[k]) << "register " << 3000 + k;
        }
      }

      // A refusal is one error box; scaled ranges name their limits.
      if (stored) {
        EXPECT_TRUE(t.app.user.boxes().empty());
      } else {
        ASSERT_EQ(t.app.user.boxes().size(), 1u);
        EXPECT_EQ(t.app.user.boxes()[0].kind, forms::MsgKind::Error);
        if (s.kind != Kind::real) {
          const std::string& msg = t.app.user.boxes()[0].text;
          EXPECT_NE(msg.find(shown(s.min, d)), std::string::npos) << msg;
          EXPECT_NE(msg.find(shown(s.max, d)), std::string::npos) << msg;
        }
      }
    }
  }
}

// The edits of the window that filter keys and store on exit are exactly the entry edits above;
// the text edits (tag, units) filter nothing.
TEST_F(EntryTest, EveryEntryEditAndNoOtherIsBound) {
  std::set<std::string> expected;
  for (const EditSpec& s : all_entry_edits()) expected.insert(s.name);
  std::set<std::string> bound;
  for (const auto& c : form->components())
    if (auto* e = dynamic_cast<forms::TEdit*>(c.get()); e && e->on_key_press)
      bound.insert(e->name());
  EXPECT_EQ(bound, expected);
  for (const std::string& n : expected) EXPECT_TRUE(edit(n).on_exit) << n;
  for (forms::TEdit* e : {form->txt_tag, form->txt_unit_p, form->txt_unit_l})
    EXPECT_FALSE(e->on_key_press) << e->name();
}

// The edge cases as a technician meets them, with the values written out.
TEST_F(EntryTest, TypedValuesAreCutToTheRowsDecimalsNotRounded) {
  struct Case {
    const char* edit;
    const char* text;
    int reg_index;
    bool param;
    std::int32_t raw;
    const char* shown;
  };
  const Case cases[] = {
      {"txt_filter", "12,345", 17, true, 123, "12,3"},
      {"txt_filter", "12,39", 17, true, 123, "12,3"},
      {"txt_cal_filt3", "12,7", 3, false, 12, "12"},
      {"txt_bront_fall", "12,7", 200, false, 12, "12"},
      // One decimal but no separator key: tenths cannot be typed.
      {"txt_altemp_val", "25", 30, true, 250, "25,0"},
      {"txt_altemp_val", "2,5", 30, true, 250, "25,0"},
      {"txt_temp_r0", "-100,0", 68, true, -1000, "-100,0"},
      {"txt_rop_ka", "65,535", 56, true, 65535, "65,535"},
      {"txt_brontf_kc", "65", 0, false, 65000, "65,000"},
      {"txt_imp", "0,05", 40, true, 5, "0,05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " \"" + c.text + "\"");
    enter(c.edit, c.text);
    EXPECT_EQ((c.param ? image::param_regs : image::calib_regs)[c.reg_index], c.raw);
    EXPECT_EQ(edit(c.edit).text(), c.shown);
  }
  EXPECT_TRUE(app.user.boxes().empty());
}

TEST_F(EntryTest, AnEmptyEditStoresZeroOnlyWhereZeroIsInRange) {
  image::param_regs[15] = 777;
  image::calib_regs[201] = 55;
  image::param_regs[17] = 50;
  enter("txt_mes_anf", "");
  enter("txt_q_limit", "");
  EXPECT_EQ(image::param_regs[15], 0);
  EXPECT_EQ(edit("txt_mes_anf").text(), "0,00");
  EXPECT_EQ(image::calib_regs[201], 0);
  EXPECT_EQ(edit("txt_q_limit").text(), "0");
  EXPECT_TRUE(app.user.boxes().empty());

  enter("txt_filter", "");
  EXPECT_EQ(image::param_regs[17], 50);
  EXPECT_EQ(edit("txt_filter").text(), "5,0");
  ASSERT_EQ(app.user.boxes().size(), 1u);
  const std::string& msg = app.user.boxes()[0].text;
  EXPECT_NE(msg.find("0,1"), std::string::npos) << msg;
  EXPECT_NE(msg.find("999,9"), std::string::npos) << msg;
}

TEST_F(EntryTest, PairsStoreBothWordsSignExtended) {
  enter("txt_vel_r0", "99,999");
  EXPECT_EQ(image::param_regs[63], -31073);
  EXPECT_EQ(image::param_regs[64], 1);
  enter("txt_cal_exp_v_3", "70");  // member Tag 2: registers 3282 and 3283
  EXPECT_EQ(image::calib_regs[282], 4464);
  EXPECT_EQ(image::calib_regs[283], 1);
  EXPECT_EQ(edit("txt_cal_exp_v_3").text(), "70,000");
}

// Register 2030 is one value with three editors: the decimals are the editor's own.
TEST_F(EntryTest, TheThreeEditorsOfTheAlarmValueWriteOneRegisterWithTheirOwnDecimals) {
  struct Case {
    const char* edit;
    const char* text;
  };
  for (Case c :
       {Case{"txt_altemp_val", "25"}, Case{"txt_alflow_val", "250"}, Case{"txt_al1val", "2,50"}}) {
    image::param_regs[30] = 0;
    enter(c.edit, c.text);
    EXPECT_EQ(image::param_regs[30], 250) << c.edit;
  }
  // Negative temperatures only in the temperature editor.
  enter("txt_altemp_val", "-100");
  EXPECT_EQ(image::param_regs[30], -1000);
  enter("txt_alflow_val", "-1");
  EXPECT_EQ(image::param_regs[30], -1000);
  EXPECT_EQ(app.user.boxes().size(), 1u);
}

// The averaged page edits the points of sensor 1; the page of sensor 1 keeps its text until the
// next refresh.
TEST_F(EntryTest, TheAveragedPageWritesTheRegistersOfSensorOne) {
  reveal("txt_cal_1_3").set_text("0,00");
  enter("txt_cal_3", "12,34");
  EXPECT_EQ(image::calib_regs[8], 1234);
  EXPECT_EQ(image::calib_regs[28], 0);
  EXPECT_EQ(image::calib_regs[48], 0);
  EXPECT_EQ(edit("txt_cal_1_3").text(), "0,00");

  enter("txt_raw_5", "-2,5");
  EXPECT_EQ(image::get_float_reg(74, image::image_calib), -2.5f);
  enter("txt_raw_1_5", "8");
  EXPECT_EQ(image::get_float_reg(74, image::image_calib), 8.0f);
}

TEST_F(EntryTest, FallHeightShowsTheFreeFallSpeedAtOnce) {
  enter("txt_bront_fall", "1000");
  EXPECT_EQ(image::calib_regs[200], 1000);
  EXPECT_EQ(form->txt_fix_speed->text(), "4,429");
  // A refused height leaves the speed of the stored one.
  enter("txt_bront_fall", "0");
  EXPECT_EQ(form->txt_fix_speed->text(), "4,429");
}

// The q-limit re-colours the Tandor qualities at once: Q and V below the limit in red.
TEST_F(EntryTest, QLimitRecoloursTheTandorQualitiesAtOnce) {
  image::calib_regs[218] = 50;  // Q of point 1
  image::calib_regs[223] = 90;  // V of point 1
  enter("txt_q_limit", "60");
  EXPECT_EQ(form->pnl_td_qq_1->font().color, forms::clRed);
  EXPECT_EQ(form->pnl_td_qv_1->font().color, forms::clBlack);
  enter("txt_q_limit", "40");
  EXPECT_EQ(form->pnl_td_qq_1->font().color, forms::clBlack);
  enter("txt_q_limit", "95");
  EXPECT_EQ(form->pnl_td_qv_1->font().color, forms::clRed);
}

// A value stored outside its range (a default, a unit's or a file's) is refused every time the
// edit is left without a new value, and stays.
TEST_F(EntryTest, AStoredValueOutsideItsRangeStaysUntilAValueInRangeIsEntered) {
  image::calib_regs[3] = 0;
  forms::TEdit& e = reveal("txt_cal_filt3");
  e.set_text("0");
  for (int k = 0; k < 2; ++k) {
    app.user.focus(e);
    park();
  }
  EXPECT_EQ(app.user.boxes().size(), 2u);
  EXPECT_EQ(image::calib_regs[3], 0);
  EXPECT_EQ(e.text(), "0");
  enter("txt_cal_filt3", "5");
  EXPECT_EQ(image::calib_regs[3], 5);
}

// Pasted text passes no key filter; the entry routine still checks it when the edit is left.
TEST_F(EntryTest, PastedTextIsCheckedOnExit) {
  forms::TEdit& e = reveal("txt_q_limit");
  image::calib_regs[201] = 40;
  app.user.paste(e, "abc");
  EXPECT_EQ(e.text(), "abc");
  park();
  EXPECT_EQ(image::calib_regs[201], 0);
  EXPECT_EQ(e.text(), "0");
}

}  // namespace
