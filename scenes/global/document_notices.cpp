/*
 * Keeps waiting notices in the run's shared context and passes one to the popup on a frame that
 * finds it idle, oldest first. The outcomes of writes do not wait in that queue: they go to the
 * popup or to standard error at once.
 */
#include "scenes/global/document_notices.h"

#include <cstdio>
#include <deque>

#include "platform/shell/trace.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/app_context.h"

namespace tavrin::app {

namespace {

std::deque<std::string>& queued() {
  return context().document_notices;
}

}  // namespace

void queue_document_notice(std::string text) {
  queued().push_back(std::move(text));
}

void show_queued_document_notice() {
  if (queued().empty() || popup().state() != Popup::State::Idle) return;
  // Shown before it is popped, because the argument refers to the queue's own front element.
  popup().show_popup(queued().front());
  queued().pop_front();
}

std::vector<std::string> take_queued_document_notices() {
  // Copied out in queue order before the clear, so a second call returns an empty list.
  std::vector<std::string> out(queued().begin(), queued().end());
  queued().clear();
  return out;
}

std::string set_aside_notice(std::string_view label, std::string_view reason,
                             std::string_view kept_as) {
  std::string text(label);
  text.append(" ").append(reason).append("; a copy was kept as ").append(kept_as);
  return text;
}

void report_failed_save(std::string_view file, std::string_view cause) {
  const std::string line = "could not save " + std::string(file) + ": " + std::string(cause);
  std::fprintf(stderr, "tavrin: %s\n", line.c_str());
  shell::trace(line);
}

void show_write_outcome(bool written, std::string_view success_notice, std::string_view what,
                        std::string_view cause) {
  if (written) {
    popup().show_popup(success_notice);
    return;
  }
  const std::string text = "Could not save " + std::string(what) + ": " + std::string(cause);
  std::fprintf(stderr, "tavrin: %s\n", text.c_str());
  popup().show_popup(text);
}

}  // namespace tavrin::app
