/*
 * Turns the command line into the run of one command and hands that command's status back as the
 * exit status. Parsing comes first, then help and version, then the tools, and the app runs when
 * none of them was asked for. An exception that escapes this path, or another thread, ends in one
 * reporter that prints the reason and exits with 1.
 */
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "scenes/app/commands.h"

namespace {

constexpr const char* USAGE =
    "usage:\n"
    "  tavrin                                   open the window and play\n"
    "  tavrin --user-data-dir DIR               use DIR as the user-data directory\n"
    "  tavrin --verbose                         also print the sound and display libraries'\n"
    "                                           messages, and the frames run and drawn\n"
    "  tavrin --headless [--replay FILE] [--record-output OUT.wav] [--trace]\n"
    "  tavrin --replay FILE                     run a replay in the window\n"
    "  tavrin --start-screen PATH ...           open PATH (scenes/...) instead of the guitar\n"
    "  tavrin --touch-screen ...                speak of fingers, as on a phone (the window\n"
    "                                           does where SDL finds a touch screen)\n"
    "  tavrin --apply-preset (--preset NAME | --preset-file FILE.json) --in IN.wav --out OUT.wav\n"
    "  tavrin --dump-document FILE              print a document of this device as JSON\n"
    "  tavrin --dump-chord-library              print the chord library as JSON\n"
    "  tavrin --help | --version\n";

// The last resort for what nothing else caught, also on another thread: the reason, and a
// failure status instead of an abort.
[[noreturn]] void report_and_exit() {
  const char* what = "unknown error";
  try {
    // Rethrowing is how the type is found out. Terminate can also be called with no exception in
    // flight; the pointer is then null and the text stays "unknown error".
    if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::fprintf(stderr, "tavrin: stopped by an unexpected error: %s\n", what);
  // _Exit runs no destructors or atexit handlers and need not flush stdio, so buffered output is
  // written out here first.
  std::fflush(nullptr);
  std::_Exit(1);
}

int run(int argc, char** argv) {
  using tavrin::shell::CommandLine;
  std::string error;
  // The list names the options that USAGE shows with a value; flags such as --trace stay out of
  // it. A new option with a value belongs in both places.
  auto cl =
      CommandLine::parse(argc, argv,
                         {"--user-data-dir", "--replay", "--record-output", "--preset",
                          "--preset-file", "--in", "--out", "--dump-document", "--start-screen"},
                         &error);
  if (!cl) {
    std::fprintf(stderr, "tavrin: %s\n%s", error.c_str(), USAGE);
    return 2;
  }
  if (cl->has("--help")) {
    std::fputs(USAGE, stdout);
    return 0;
  }
  if (cl->has("--version")) {
    std::printf("tavrin %s\n", TAVRIN_VERSION);
    return 0;
  }
  // The first match wins: with both --dump-document and --apply-preset given, only the dump runs.
  if (cl->has("--dump-document")) return tavrin::app::run_dump_document(*cl);
  if (cl->has("--dump-chord-library")) return tavrin::app::run_dump_chord_library(*cl);
  if (cl->has("--apply-preset")) return tavrin::app::run_apply_preset(*cl);
  return tavrin::app::run_app(*cl);
}

}  // namespace

int main(int argc, char** argv) {
  // An exception leaving another thread's function never reaches the catch below, only this
  // handler.
  std::set_terminate(report_and_exit);
  try {
    return run(argc, argv);
  } catch (...) {
    report_and_exit();
  }
}
