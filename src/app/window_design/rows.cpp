/*
 * Records where the rows of a column were designed to stand and works out new places from that
 * whenever the visibility of controls has changed. Entries are added from top to bottom, finish
 * turns their tops into distances, and only then can a follower be attached and close_up be
 * called. Each pass starts from the recorded places, so repeated passes do not drift.
 */
#include "app/window_design/rows.h"

#include <algorithm>
#include <cstdlib>

namespace window_design {

using forms::TControl;

void row_stack::row(TControl* key, int min_x, int max_x) {
  entry e;
  e.design_y = key->top();
  // With a key at 130, siblings with tops from 126 to 134 join the row, whether visible or not.
  // Each keeps its own top, so small offsets within the row survive a move.
  for (TControl* c : key->parent()->children())
    if (std::abs(c->top() - key->top()) <= 4 && c->left() >= min_x && c->left() < max_x)
      e.controls.emplace_back(c, c->top());
  entries_.push_back(std::move(e));
}

void row_stack::kept_row(TControl* key) {
  row(key);
  entries_.back().kept = true;
}

void row_stack::block(TControl* b, std::shared_ptr<row_stack> inner) {
  blocks({{b, std::move(inner)}});
}

void row_stack::blocks(std::vector<std::pair<TControl*, std::shared_ptr<row_stack>>> side_by_side) {
  entry e;
  // The list must not be empty: its first box sets the top for all of them.
  e.design_y = side_by_side.front().first->top();
  for (auto& [b, inner] : side_by_side) {
    e.design_h = std::max(e.design_h, b->height());
    e.blocks.push_back({b, std::move(inner), b->height()});
  }
  entries_.push_back(std::move(e));
}

void row_stack::finish(int last_advance) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    entry& e = entries_[i];
    // Tops 20, 48 and 76 with a last advance of 30 give the advances 28, 28 and 30.
    e.advance = i + 1 < entries_.size() ? entries_[i + 1].design_y - e.design_y : last_advance;
    if (!e.blocks.empty()) design_bottom_ = std::max(design_bottom_, e.design_y + e.design_h);
    for (const auto& [c, top] : e.controls)
      design_bottom_ = std::max(design_bottom_, top + c->height());
  }
}

void row_stack::follow(std::shared_ptr<const row_stack> beside, int design_top) {
  beside_ = std::move(beside);
  // With designed bottoms of 200 here and 230 beside, a follower at 245 keeps a gap of 15.
  follower_gap_ =
      design_top - std::max(design_bottom_, beside_ ? beside_->design_bottom_ : design_bottom_);
}

void row_stack::followed_by(TControl* c, std::shared_ptr<const row_stack> beside) {
  follower_ = c;
  follow(std::move(beside), c->top());
}

void row_stack::followed_by(std::shared_ptr<row_stack> rows,
                            std::shared_ptr<const row_stack> beside) {
  rows_below_ = std::move(rows);
  follow(std::move(beside), rows_below_->entries_.front().design_y);
}

bool row_stack::shown(const entry& e) {
  if (e.kept) return true;
  for (const block_entry& b : e.blocks)
    if (b.box->visible()) return true;
  for (const auto& [c, top] : e.controls)
    if (c->visible()) return true;
  return false;
}

// y is the place for the next shown entry. A hidden one is moved there too but does not advance y,
// so the next takes the same place: with tops 20, 48 and 76 and the middle row hidden, the third
// moves up by 28 to 48. Needs at least one entry.
std::pair<int, int> row_stack::lay_out(int shift) const {
  int y = entries_.front().design_y + shift, bottom = y;
  for (const entry& e : entries_) {
    const bool on = shown(e);
    const int delta = y - e.design_y;
    int advance = e.advance;
    if (!e.blocks.empty()) {
      // The height of the tallest shown block (of the tallest at all while none is shown).
      int h = 0, shown_h = 0;
      for (const block_entry& b : e.blocks) {
        int bh = b.box->height();
        if (b.inner) {
          // A group box ends as far below its last row as it was designed to.
          const int next = b.inner->close_up();
          // A box designed 110 high whose rows ended at 104 and now end at 76 becomes 82 high.
          bh = b.design_h - (b.inner->design_end() - next);
        }
        // A page control keeps the height it was fitted to.
        h = std::max(h, bh);
        if (b.box->visible()) shown_h = std::max(shown_h, bh);
      }
      // A hidden box does not count here, or it would stretch the shown ones next to it.
      if (on) h = shown_h;
      // What follows moves with the blocks' end.
      advance = e.advance - (e.design_h - h);
      for (const block_entry& b : e.blocks)
        b.box->set_bounds(b.box->left(), e.design_y + delta, b.box->width(), h);
      if (on) bottom = std::max(bottom, e.design_y + delta + h);
    } else {
      for (const auto& [c, top] : e.controls) {
        c->set_top(top + delta);
        if (c->visible() || e.kept) bottom = std::max(bottom, top + delta + c->height());
      }
    }
    if (on) y += advance;
  }
  return {y, bottom};
}

int row_stack::close_up(int shift) const {
  const auto [next, bottom] = lay_out(shift);
  if (!follower_ && !rows_below_) return next;
  // The neighbouring column is laid out here as well, so its bottom is current whichever of the
  // two closes up first.
  const int below = beside_ ? std::max(bottom, beside_->lay_out(shift).second) + follower_gap_
                            : bottom + follower_gap_;
  if (follower_) {
    follower_->set_top(below);
    return next;
  }
  return rows_below_->close_up(below - rows_below_->entries_.front().design_y);
}

void fit_to_pages(forms::TPageControl& pc) {
  constexpr int tabs = 30, margin = 12;
  int bottom = 0;
  for (forms::TTabSheet* sheet : pc.pages()) {
    if (!sheet->tab_visible()) continue;
    for (TControl* c : sheet->children()) {
      if (!c->visible()) continue;
      // The inner page control has to be fitted before its height is read in the next step.
      if (auto* inner = dynamic_cast<forms::TPageControl*>(c)) fit_to_pages(*inner);
      bottom = std::max(bottom, c->top() + c->height());
    }
  }
  // With nothing shown the height stays as it was. Otherwise a lowest edge of 200 gives a control
  // 242 high with sheets of 212.
  if (bottom == 0) return;
  pc.set_height(tabs + bottom + margin);
  for (forms::TTabSheet* sheet : pc.pages()) sheet->set_height(bottom + margin);
}

}  // namespace window_design
