#pragma once

// A replay written as a user's walk through the app: actions one after another, with the screens
// looked at (a tree dump and a shot) and the back requests whose landing is to be checked.

#include <string>
#include <vector>

namespace tavrin::test {

// Where a back request must land.
enum class Landing {
  Screen,       // another screen opens (the trace's last "screen" line soon after)
  ExitDialog,   // the screen stays and its exit dialog opens
  Ignored,      // the screen stays, nothing opens
  PanelClosed,  // the screen stays and the panel `path` closes
};

struct Look {
  std::string name;    // the files tour/NAME.tsv and tour/NAME.png
  std::string screen;  // the screen it shows, e.g. "scenes/guitar"
  double time = 0;
  bool played = false;  // the neck or the pad is being played: no button over its cells
};

struct BackCheck {
  std::string name;  // the tree dump after it: tour/NAME.back.tsv
  std::string from;  // the screen the request was made on
  Landing landing = Landing::Screen;
  std::string to;  // the screen landed on (Screen) or the panel that closes (PanelClosed)
  double time = 0;
};

class Tour {
 public:
  // How long a screen change, with the first frames of the new screen, takes at most.
  static constexpr double SETTLE = 0.5;

  // `line` at the present time, then `wait` seconds on.
  void act(const std::string& line, double wait = 0.3);
  // A look at the present screen, expected to be `screen`; `played` when the player is playing
  // it there (no panel or popup over the neck or the pad).
  void look(const std::string& name, const std::string& screen, bool played = false);
  // A back request on `from`, then its landing's tree dump.
  void back(const std::string& name, const std::string& from, Landing landing,
            const std::string& to = {});

  // The whole replay, ending with a quit a moment after the last action.
  std::string replay() const;
  const std::vector<Look>& looks() const { return looks_; }
  const std::vector<BackCheck>& backs() const { return backs_; }
  double now() const { return t_; }

 private:
  void line_at(double t, const std::string& line);

  double t_ = 0.1;
  std::string replay_;
  std::vector<Look> looks_;
  std::vector<BackCheck> backs_;
};

}  // namespace tavrin::test
