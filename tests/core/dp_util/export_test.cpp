#include "core/dp_util/export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dp_util/report.h"
#include "core/vkd_messages/messages.h"

namespace dp_util {
namespace {

using kind_t = report_item::kind_t;

class ExportLines : public ::testing::Test {
 protected:
  void SetUp() override { vkd_messages::fill_msg_table(0); }
  // The list of items; the title line, taken on either side of the build, is checked and cut off.
  static std::string body_of(const std::vector<report_item>& items) {
    const std::string before = report_heading();
    std::string text = "left over";
    build_config_export(items, text);
    const std::string after = report_heading();
    const std::size_t end = text.find("\r\n") + 2;
    const std::string title = text.substr(0, end);
    // The report's heading with its trailing blanks and the date, then two empty fields.
    EXPECT_TRUE(title == before + ";;\r\n" || title == after + ";;\r\n") << title;
    EXPECT_EQ(title.rfind(vkd_messages::msg_table.msg_cfg_print_header, 0), 0u) << title;
    return text.substr(end);
  }
};

TEST_F(ExportLines, AListOfNoItemsIsTheTitleLineAlone) { EXPECT_EQ(body_of({}), ""); }

// Each kind of row as one line: its texts ";"-separated and unquoted, CR LF at the end. What
// only paper has (the indent, the blank before a unit) stays out.
TEST_F(ExportLines, EachKindOfRowIsOneLineOfItsFields) {
  std::vector<std::string> header;
  for (int i = 0; i < 15; ++i) header.push_back("c" + std::to_string(i));
  std::vector<std::string> cells;
  for (int i = 0; i < 12; ++i) cells.push_back("v" + std::to_string(i));
  struct Case {
    const char* name;
    report_item row;
    std::string line;
  };
  const Case cases[] = {
      {"heading", {kind_t::heading, {"Messung"}}, "Messung;;\r\n"},
      {"indented heading", {kind_t::heading, {"Dichte"}, true}, "Dichte;;\r\n"},
      {"item", {kind_t::item, {"Filter", "2.0", "[s]"}}, "Filter;2.0;[s]\r\n"},
      {"item with a blank before the unit on paper",
       {kind_t::item, {"Anfang", "4", "[mA]"}, false, true},
       "Anfang;4;[mA]\r\n"},
      {"item whose unit stays out",
       {kind_t::item, {"Alarmwert", "12.5", "[°C]"}, false, false, false},
       "Alarmwert;12.5;\r\n"},
      {"item without a value or unit", {kind_t::item, {"Modus", "", ""}}, "Modus;;\r\n"},
      // A ";" in a text adds a field: nothing is quoted.
      {"tag", {kind_t::tag, {"Messstelle", "a;b       "}}, "Messstelle;a;b       ;\r\n"},
      {"factor", {kind_t::factor, {"Faktor", "1.02", "0.5", "0.25"}}, "Faktor;1.02;0.5;0.25;\r\n"},
      {"point",
       {kind_t::point, {"P1", "10", "[m3/h]", "Roh", "1234"}},
       "P1;10;[m3/h];Roh;1234\r\n"},
      {"expert point",
       {kind_t::expert, {"D2", "7", "[%]", "Rohwert", "88"}},
       "D2;7;[%];Rohwert;88\r\n"},
      // One line for both printed header lines, without the unit and percent captions.
      {"table header",
       {kind_t::table_header, header},
       ";c0;c1;c2;c3;c8;c9;c10;c11;c12;c13;c14\r\n"},
      {"table row", {kind_t::table_row, cells}, "v0;v1;v2;v3;v4;v5;v6;v7;v8;v9;v10;v11\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(body_of({c.row}), c.line) << c.name;
}

TEST_F(ExportLines, RowsFollowTheTitleInTheOrderHandedIn) {
  const std::vector<report_item> items = {
      {kind_t::heading, {"Kalibrierung"}},
      {kind_t::point, {"P2", "20", "[m3/h]", "Roh", "2"}},
      {kind_t::point, {"P1", "10", "[m3/h]", "Roh", "1"}},
      {kind_t::item, {"Strähnenkompensation", "aus", ""}},
  };
  EXPECT_EQ(body_of(items),
            "Kalibrierung;;\r\nP2;20;[m3/h];Roh;2\r\nP1;10;[m3/h];Roh;1\r\n"
            "Strähnenkompensation;aus;\r\n");
}

}  // namespace
}  // namespace dp_util
