#pragma once

// Picks one of a list of texts: tapping it opens the list above everything (layer
// OptionButton::LIST_LAYER, node "option_list" at the root, items "item_0", "item_1", ...);
// tapping an item selects it and reports on_item_selected; tapping beside the list closes it.
// select() from code reports nothing.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/node_handle.h"
#include "platform/ui/button.h"

namespace tavrin::ui {

class OptionButton : public Button {
 public:
  static constexpr int LIST_LAYER = 80;
  static constexpr double ITEM_HEIGHT = 96;

  explicit OptionButton(std::string name = {}, render::Rect rect = {});
  ~OptionButton() override;
  std::string_view type_name() const override { return "OptionButton"; }

  void add_item(std::string text);
  void clear();
  int item_count() const { return int(items_.size()); }
  const std::string& item_text(int i) const;
  void set_item_text(int i, std::string text);
  // -1 when nothing is selected.
  int selected() const { return selected_; }
  void select(int i);
  const std::string& selected_text() const;

  std::function<void(int index)> on_item_selected;

  bool is_open() const { return static_cast<bool>(list_); }
  void open_list();
  void close_list();

  std::string display_text() const override { return selected_text(); }
  void activate() override;
  void draw(render::Canvas& canvas) override;

 protected:
  void _exit_tree() override;

 private:
  void choose(int i);
  std::vector<std::string> items_;
  int selected_ = -1;
  scene::NodeHandle<> list_;
};

}  // namespace tavrin::ui
