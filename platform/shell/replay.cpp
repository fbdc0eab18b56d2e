/*
 * Turns replay text into timed events, refusing the whole text at its first malformed line.
 * load_replay reads a file and hands the text to parse_replay, which cuts it into lines, drops
 * blank ones and comments, and gives the others to parse_line. That splits a line into tokens and
 * checks the arguments its event kind wants. The order of times is checked in parse_replay, where
 * the previous event is known. A problem travels up as text: parse_line says what is wrong,
 * parse_replay adds the line number, load_replay the file.
 */
#include "platform/shell/replay.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/core/number_text.h"
#include "platform/core/read_real.h"
#include "platform/storage/file_reader.h"

namespace tavrin::shell {

namespace {

using Kind = ReplayEvent::Kind;

// Read in both directions: parse_line finds a kind by its name, event_name a name by its kind. A
// kind without an entry here cannot be written in a replay.
constexpr std::array<std::pair<std::string_view, Kind>, 13> NAMES{{
    {"down", Kind::Down},
    {"move", Kind::Move},
    {"up", Kind::Up},
    {"tap", Kind::Tap},
    {"press", Kind::Press},
    {"release", Kind::Release},
    {"accel", Kind::Accel},
    {"wheel", Kind::Wheel},
    {"back", Kind::Back},
    {"type", Kind::Type},
    {"shot", Kind::Shot},
    {"tree", Kind::Tree},
    {"quit", Kind::Quit},
}};

bool blank(char c) {
  return c == ' ' || c == '\t';
}

// Splits at runs of blanks, remembering where each token ends in the line.
struct Token {
  std::string_view text;
  // Index just past the token's last character; parse_line cuts the text of a type event from
  // there.
  size_t end;
};

std::vector<Token> tokens_of(std::string_view line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    // Blanks at the end of the line leave start at line.size(), which must not become an empty
    // token.
    if (i > start) out.push_back({line.substr(start, i - start), i});
  }
  return out;
}

// The token must be used up to its last character and be finite, so later comparisons of times
// never meet a NaN.
std::optional<double> number(std::string_view s) {
  double v = 0;
  auto [end, ec] = read_real(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> finger(std::string_view s) {
  int v = 0;
  // from_chars reports a number too large for an int as an error, so it is refused like any other
  // bad finger; "-1" parses and falls to the range check.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > REPLAY_MAX_FINGER)
    return std::nullopt;
  return v;
}

bool ends_with_png(std::string_view s) {
  // Five characters means at least one before the extension: "a.PNG" passes, ".png" alone does
  // not. The 0x20 bit folds upper case letters to lower case.
  if (s.size() < 5) return false;
  auto ext = s.substr(s.size() - 4);
  return ext[0] == '.' && (ext[1] | 0x20) == 'p' && (ext[2] | 0x20) == 'n' &&
         (ext[3] | 0x20) == 'g';
}

// What is wrong with one line, or the event it holds.
std::optional<ReplayEvent> parse_line(std::string_view line, std::string& problem) {
  auto tok = tokens_of(line);
  ReplayEvent e;
  // tok[0] exists only because parse_replay has already skipped blank lines; a caller must keep to
  // that.
  auto t = number(tok[0].text);
  if (!t || *t < 0) {
    problem = "the time '" + std::string(tok[0].text) + "' is not a number of seconds";
    return std::nullopt;
  }
  if (*t > REPLAY_MAX_SECONDS) {
    problem = "the time '" + std::string(tok[0].text) + "' is beyond 24 hours";
    return std::nullopt;
  }
  e.time = *t;
  if (tok.size() < 2) {
    problem = "an event is missing after the time";
    return std::nullopt;
  }
  auto name = tok[1].text;
  // e.kind starts as Quit, itself a real event, so a separate flag has to tell whether a name
  // matched.
  bool known = false;
  for (auto [n, k] : NAMES)
    if (n == name) e.kind = k, known = true;
  if (!known) {
    problem = "unknown event '" + std::string(name) + "'";
    return std::nullopt;
  }
  if (e.kind == Kind::Type) {
    // Everything after the one blank that follows "type", verbatim.
    size_t after = tok[1].end;
    // Cut from the line, not joined from tokens, so that runs of blanks survive: in "1 type  a b"
    // the token ends at 6 and the text is " a b". A bare "type" gives empty text.
    e.text = after < line.size() ? std::string(line.substr(after + 1)) : std::string();
    return e;
  }
  std::vector<std::string_view> args;
  for (size_t i = 2; i < tok.size(); ++i) args.push_back(tok[i].text);
  // The count must match exactly, so surplus arguments are refused as well as missing ones.
  auto want = [&](size_t n, const char* usage) {
    if (args.size() == n) return true;
    problem = std::string(name) + " takes " + usage;
    return false;
  };
  auto want_finger = [&](std::string_view s) {
    auto f = finger(s);
    if (!f)
      problem = "the finger '" + std::string(s) + "' is not a number from 0 to " +
                std::to_string(REPLAY_MAX_FINGER);
    else
      e.finger = *f;
    return f.has_value();
  };
  switch (e.kind) {
    case Kind::Down:
    case Kind::Move: {
      // want comes first: when it fails, || stops before args[0] is read, which may not exist. The
      // other cases rely on the same order.
      if (!want(3, "a finger and a position: F X Y") || !want_finger(args[0])) return std::nullopt;
      auto x = number(args[1]), y = number(args[2]);
      if (!x || !y) {
        problem = "the position '" + std::string(args[1]) + " " + std::string(args[2]) +
                  "' is not two numbers";
        return std::nullopt;
      }
      e.position = {*x, *y};
      return e;
    }
    case Kind::Up:
    case Kind::Release:
      if (!want(1, "a finger: F") || !want_finger(args[0])) return std::nullopt;
      return e;
    case Kind::Tap:
      // Arguments are split at blanks, so a path containing one counts as two arguments and is
      // refused; the same goes for file names.
      if (!want(1, "an element path")) return std::nullopt;
      e.text = args[0];
      return e;
    case Kind::Press:
      if (!want(2, "a finger and an element path: F PATH") || !want_finger(args[0]))
        return std::nullopt;
      e.text = args[1];
      return e;
    case Kind::Accel: {
      if (!want(1, "an acceleration in m/s^2")) return std::nullopt;
      auto v = number(args[0]);
      if (!v) {
        problem = "the acceleration '" + std::string(args[0]) + "' is not a number";
        return std::nullopt;
      }
      e.value = *v;
      return e;
    }
    case Kind::Wheel: {
      if (!want(3, "a position and notches: X Y STEPS")) return std::nullopt;
      auto x = number(args[0]), y = number(args[1]), steps = number(args[2]);
      if (!x || !y || !steps) {
        problem = "the wheel '" + std::string(args[0]) + " " + std::string(args[1]) + " " +
                  std::string(args[2]) + "' is not three numbers";
        return std::nullopt;
      }
      e.position = {*x, *y};
      e.value = *steps;
      return e;
    }
    case Kind::Back:
    case Kind::Quit:
      if (!want(0, "nothing")) return std::nullopt;
      return e;
    case Kind::Shot:
      if (!want(1, "a file name ending in .png")) return std::nullopt;
      if (!ends_with_png(args[0])) {
        problem = "shot takes a file name ending in .png";
        return std::nullopt;
      }
      e.text = args[0];
      return e;
    case Kind::Tree:
      if (!want(1, "a file name")) return std::nullopt;
      e.text = args[0];
      return e;
    // Type has returned before the switch; the case is here so that each kind is listed.
    case Kind::Type:
      break;
  }
  return e;
}

}  // namespace

std::string_view event_name(ReplayEvent::Kind kind) {
  for (auto [n, k] : NAMES)
    if (k == kind) return n;
  return "?";
}

long frame_at_or_after(double time) {
  // A tiny tolerance so that "0.05" lands on frame 3 although 3/60 is not exact in binary.
  // Beyond the longest replay (or not a number) is clamped, never converted out of range.
  if (!(time <= REPLAY_MAX_SECONDS)) time = time > 0 ? REPLAY_MAX_SECONDS : 0.0;
  // 0.051 s is 3.06 frames and gives 4. A negative time such as -0.5 s gives -30, raised to 0. The
  // longest time gives 5184000, which fits even a 32-bit long.
  return std::max(0L, long(std::ceil(time / REPLAY_FRAME - 1e-6)));
}

std::optional<Replay> parse_replay(std::string_view text, std::string* error) {
  Replay replay;
  int line_no = 0;
  size_t pos = 0;
  // The last line needs no line feed: pos then becomes text.size() + 1, which ends the loop. Text
  // that ends in a line feed yields one more empty line, which is skipped.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? text.npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++line_no;
    // Before the blank test, since blank does not count '\r': an empty line of a CRLF file would
    // otherwise reach parse_line, and typed text would end in a carriage return.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t first = 0;
    while (first < line.size() && blank(line[first])) ++first;
    if (first == line.size() || line[first] == '#') continue;
    std::string problem;
    auto e = parse_line(line, problem);
    // Equal times are allowed and keep their order in the file. The player relies on this sorting,
    // as it stops at the first event not yet due.
    if (e && !replay.events.empty() && e->time < replay.events.back().time) {
      problem = "the time goes back (the event before is at " +
                number_text(replay.events.back().time) + " s)";
      e.reset();
    }
    if (!e) {
      if (error)
        *error = "line " + std::to_string(line_no) + ": " + problem + ": " + std::string(line);
      return std::nullopt;
    }
    // Kept so that the player can name the line when the event fails during the run.
    e->line = line_no;
    replay.events.push_back(std::move(*e));
  }
  return replay;
}

std::optional<Replay> load_replay(const std::filesystem::path& path, std::string* error) {
  std::string why;
  const std::optional<std::string> text =
      storage::read_whole_file(path, storage::REPLAY_MAX_BYTES, &why);
  if (!text) {
    if (error) *error = path.string() + ": cannot read the replay: " + why;
    return std::nullopt;
  }
  std::string inner;
  // Parsed with a string of its own, since the caller's error may be null. The substr below counts
  // on each parse_replay error starting with the five characters "line ".
  auto r = parse_replay(*text, &inner);
  if (!r && error)
    *error = path.string() + ":" + inner.substr(5);  // "line N: ..." -> "FILE:N: ..."
  return r;
}

}  // namespace tavrin::shell
