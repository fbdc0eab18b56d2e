/*
 * Turns scene nodes into plain records and a text dump: tree_dump() walks the subtree recursively
 * and builds each line from describe_node().
 */
#include "platform/ui/node_info.h"

#include "platform/core/number_text.h"
#include "platform/ui/control.h"

namespace tavrin::ui {

NodeInfo describe_node(const scene::Node& n) {
  NodeInfo info;
  info.type = std::string(n.type_name());
  info.visible = n.is_visible_in_tree();
  // Only a Control has a size, text and states. Other nodes report where their local origin lands
  // in the frame and keep the defaults: zero size, empty text, both flags false.
  if (auto* c = dynamic_cast<const Control*>(&n)) {
    render::Rect r = c->frame_rect();
    info.x = r.x;
    info.y = r.y;
    info.w = r.w;
    info.h = r.h;
    info.text = c->display_text();
    info.pressed = c->shows_pressed();
    info.disabled = c->disabled();
  } else {
    Vec2 origin = n.to_frame({0, 0});
    info.x = origin.x;
    info.y = origin.y;
  }
  return info;
}

namespace {

void escape_into(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      // Doubling the backslash keeps a typed backslash followed by t distinct from an escaped tab.
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
}

// The order of the fields is the line format documented in the header, so both must change
// together.
void dump_into(std::string& out, const scene::Node& n) {
  NodeInfo i = describe_node(n);
  out += n.path();
  out += '\t';
  out += i.type;
  out += '\t';
  out += i.visible ? '1' : '0';
  for (double v : {i.x, i.y, i.w, i.h}) {
    out += '\t';
    out += number_text(v);
  }
  out += '\t';
  escape_into(out, i.text);
  out += '\t';
  out += i.pressed ? '1' : '0';
  out += '\t';
  out += i.disabled ? '1' : '0';
  out += '\n';
  for (const auto& c : n.children()) dump_into(out, *c);
}

}  // namespace

std::string tree_dump(const scene::Node& root) {
  std::string out;
  dump_into(out, root);
  return out;
}

}  // namespace tavrin::ui
