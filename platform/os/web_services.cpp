#include "platform/os/web_services.h"

#include <emscripten.h>

#include <string>

namespace tavrin::os {

namespace {

// clang-format off
EM_JS(int, open_address, (const char* address), {
  const w = window.open(UTF8ToString(address), "_blank");
  if (!w) return 0;
  w.opener = null;
  return 1;
});

// What the system clipboard holds, asked for now and answered later (the browser may ask the
// player first): the next read gets it.
EM_JS(void, ask_for_clipboard, (), {
  try {
    if (navigator.clipboard && navigator.clipboard.readText)
      navigator.clipboard.readText().then((t) => { Module.tavrinPasted = t; }, () => {});
  } catch (e) {}
});
EM_JS(int, clipboard_answer_length, (), {
  return typeof Module.tavrinPasted === "string" ? lengthBytesUTF8(Module.tavrinPasted) : -1;
});
EM_JS(void, take_clipboard_answer, (char* buf, int size), {
  stringToUTF8(Module.tavrinPasted, buf, size);
  Module.tavrinPasted = undefined;
});

// The copy a user's touch allows, answered at once (the asynchronous clipboard would answer
// after the app has said what happened).
EM_JS(int, copy_text, (const char* text), {
  const field = document.createElement("textarea");
  field.value = UTF8ToString(text);
  field.setAttribute("readonly", "");
  field.style.position = "fixed";
  field.style.opacity = "0";
  document.body.appendChild(field);
  const focused = document.activeElement;
  field.select();
  let copied = false;
  try {
    copied = document.execCommand("copy");
  } catch (e) {
  }
  field.remove();
  if (focused && focused.focus) focused.focus();
  return copied ? 1 : 0;
});

// The take to the phone's share sheet where the browser shares files, else downloaded; either
// way the page says what became of it once the browser has answered (a share sheet the browser
// would not open downloads the take instead).
// `paths` and `names` list the files one a line, the take first; its MIDI file goes with it.
EM_JS(void, share_file_in_page, (const char* paths, const char* names, const char* title), {
  const tell = (text) => {
    console.info("Tavrin: " + text);
    if (Module.onNotice) Module.onNotice(text);
  };
  const typeOf = (name) => name.toLowerCase().endsWith(".mid") ? "audio/midi" : "audio/wav";
  let files;
  try {
    const nameList = UTF8ToString(names).split("\n");
    files = UTF8ToString(paths).split("\n").map(
        (p, i) => new File([FS.readFile(p)], nameList[i], {type: typeOf(nameList[i])}));
  } catch (e) {
    tell("The take could not be shared (" + e + ").");
    return;
  }
  const file = files[0];
  const named = files.map((f) => f.name).join(" and ");
  const download = () => {
    for (const f of files) {
      const url = URL.createObjectURL(f);
      const link = document.createElement("a");
      link.href = url;
      link.download = f.name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    }
  };
  // A sheet that takes the take but not its MIDI file shares the take alone, and says so.
  if (navigator.canShare && navigator.share && !navigator.canShare({files: files}) &&
      navigator.canShare({files: [file]}) && files.length > 1) {
    navigator.share({files: [file], title: UTF8ToString(title)}).then(
        () => tell(file.name + " was shared; this browser shares no MIDI file, so " +
                   files[1].name + " stays in the app."),
        (e) => tell(file.name + " was not shared" + (e && e.name === "AbortError" ? "." : " (" + e + ").")));
    return;
  }
  if (navigator.canShare && navigator.share && navigator.canShare({files: files})) {
    navigator.share({files: files, title: UTF8ToString(title)}).then(
      () => tell(named + (files.length > 1 ? " were shared." : " was shared.")),
      (e) => {
        // Closed by the player: nothing was sent, and they know why.
        if (e && e.name === "AbortError")
          return tell(named + (files.length > 1 ? " were not shared." : " was not shared."));
        download();
        tell("The share sheet did not open (" + ((e && e.name) || e) + "): " + named +
             (files.length > 1 ? " were downloaded instead." : " was downloaded instead."));
      });
    return;
  }
  download();
  tell("This browser shares no files: " + named +
       (files.length > 1 ? " were downloaded." : " was downloaded."));
});

EM_JS(int, share_text_in_page, (const char* title, const char* text), {
  if (!navigator.share) return 0;
  navigator.share({title: UTF8ToString(title), text: UTF8ToString(text)}).catch(() => {});
  return 1;
});
// clang-format on

class WebServices final : public SystemServices {
 public:
  explicit WebServices(std::function<void()> on_quit) : on_quit_(std::move(on_quit)) {}
  void quit() override {
    if (on_quit_) on_quit_();
  }
  bool open_url(std::string_view address) override {
    return !address.empty() && open_address(std::string(address).c_str()) != 0;
  }
  bool set_clipboard_text(std::string_view text) override {
    memory_ = std::string(text);
    return copy_text(memory_.c_str()) != 0;
  }
  // The system clipboard's text where the browser has answered an earlier ask, else the last
  // text the app copied; each read asks again.
  std::string clipboard_text() override {
    if (const int n = clipboard_answer_length(); n > 0) {
      std::string answer(size_t(n) + 1, '\0');
      take_clipboard_answer(answer.data(), n + 1);
      answer.resize(size_t(n));
      memory_ = std::move(answer);
    }
    ask_for_clipboard();
    return memory_;
  }
  // A page is on a phone or a tablet, or speaks as if it were.
  bool has_touch_screen() const override { return true; }

 private:
  std::function<void()> on_quit_;
  std::string memory_;
};

class WebSharePlugin final : public SharePlugin {
 public:
  // The page says what became of the take once the browser has answered.
  FileShareResult share_file(const std::filesystem::path& file,
                             std::string_view chooser_title) override {
    return share_files({file}, chooser_title);
  }
  FileShareResult share_files(const std::vector<std::filesystem::path>& files,
                              std::string_view chooser_title) override {
    std::string paths, names;
    for (const auto& f : files) {
      paths += (paths.empty() ? "" : "\n") + f.string();
      names += (names.empty() ? "" : "\n") + f.filename().string();
    }
    share_file_in_page(paths.c_str(), names.c_str(), std::string(chooser_title).c_str());
    FileShareResult done;
    done.all_files = true;  // the page says what became of each
    return done;
  }
  std::string share_text(std::string_view title, std::string_view, std::string_view text) override {
    const std::string message(text);
    if (share_text_in_page(std::string(title).c_str(), message.c_str())) return {};
    return set_clipboard_text(message) ? "Copied to the clipboard"
                                       : "Could not reach the clipboard";
  }
};

}  // namespace

std::unique_ptr<SystemServices> make_web_services(std::function<void()> on_quit) {
  return std::make_unique<WebServices>(std::move(on_quit));
}

std::unique_ptr<SharePlugin> make_web_share_plugin() {
  return std::make_unique<WebSharePlugin>();
}

}  // namespace tavrin::os
