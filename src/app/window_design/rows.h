#pragma once
// Rows that close up: a window describes its columns of item rows once it is built, and each time
// its code has shown or hidden controls the rows move up over the rows whose controls are all
// hidden, in order, keeping their horizontal places. Group boxes and page controls shrink with
// what they hold.

#include <memory>
#include <utility>
#include <vector>

#include "platform/forms/forms.h"

namespace window_design {

// One column of item rows, top to bottom, with the design places of their controls.
class row_stack {
 public:
  // The controls of key's row: children of its parent in the columns from min_x to max_x whose
  // design top lies within a few pixels of key's (labels, edits and buttons of a row differ so).
  void row(forms::TControl* key, int min_x = 0, int max_x = 1 << 20);
  // A row of state labels that the window's polls show and hide: it keeps its place either way.
  void kept_row(forms::TControl* key);
  // A group box (with the rows inside it, which it shrinks with) or a page control.
  void block(forms::TControl* b, std::shared_ptr<row_stack> inner = nullptr);
  // Group boxes side by side at one top, each with its rows: they take one height, the one the
  // tallest shown of them needs, so that they stay in line.
  void blocks(std::vector<std::pair<forms::TControl*, std::shared_ptr<row_stack>>> side_by_side);
  // Ends the column: the distances to the next entry; the last one advances by last_advance.
  void finish(int last_advance);

  // What stands below this column and the one beside it, as far below the lower of the two as
  // the design put it: a control, or the rows of another column, which close up in turn. Given
  // once both columns are finished.
  void followed_by(forms::TControl* c, std::shared_ptr<const row_stack> beside = nullptr);
  void followed_by(std::shared_ptr<row_stack> rows,
                   std::shared_ptr<const row_stack> beside = nullptr);

  // Lays the rows out from the first one's design place moved down by shift, then what follows;
  // gives where a next row would go below the last column.
  int close_up(int shift = 0) const;
  int design_end() const { return entries_.back().design_y + entries_.back().advance; }

 private:
  struct block_entry {
    forms::TControl* box = nullptr;    // a group box or page control
    std::shared_ptr<row_stack> inner;  // the rows inside a group box
    int design_h = 0;
  };
  struct entry {
    std::vector<std::pair<forms::TControl*, int>> controls;  // a row's controls, design tops
    std::vector<block_entry> blocks;                         // or blocks side by side
    bool kept = false;
    int design_y = 0;
    int design_h = 0;  // of the tallest block
    int advance = 0;   // design distance to the next entry
  };
  static bool shown(const entry& e);
  // Where the next row would go, and the lowest edge of a shown control.
  std::pair<int, int> lay_out(int shift) const;
  void follow(std::shared_ptr<const row_stack> beside, int design_top);

  std::vector<entry> entries_;
  int design_bottom_ = 0;  // lowest edge of a control of the column as designed
  forms::TControl* follower_ = nullptr;
  std::shared_ptr<row_stack> rows_below_;
  std::shared_ptr<const row_stack> beside_;
  int follower_gap_ = 0;
};

// A page control ends a margin below the lowest shown control of its shown pages (a page control
// on a page fitted first), so a table of few points leaves no empty frame.
void fit_to_pages(forms::TPageControl& pc);

}  // namespace window_design
