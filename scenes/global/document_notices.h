#pragma once

// What the user is told about the documents' files. A file set aside at start is said once, on
// screen, when the first screen is up; a save that fails stays off the screen (the change stays
// in memory) but goes to standard error and the --trace stream with its cause.

#include <string>
#include <string_view>
#include <vector>

namespace tavrin::app {

// Kept until the popup is free: each is shown once, in order, never over another notice.
void queue_document_notice(std::string text);
// Per frame, from the app's loop: shows the next queued notice when no notice is up.
void show_queued_document_notice();
// For tests: the queued notices, taken out of the queue.
std::vector<std::string> take_queued_document_notices();

// "Settings could not be read; a copy was kept as qolmex2.bin.unreadable": `label` is the
// document's name for people ("Settings", "Chord pad").
std::string set_aside_notice(std::string_view label, std::string_view reason,
                             std::string_view kept_as);

// A document's file not written: printed to standard error and traced, not shown.
void report_failed_save(std::string_view file, std::string_view cause);

// After a file written for the user (a take, the loop, a preset, a picture): the success notice,
// or instead the failure with its cause ("Could not save the take: No space left on device
// (while writing)"), also printed to standard error.
void show_write_outcome(bool written, std::string_view success_notice, std::string_view what,
                        std::string_view cause);

}  // namespace tavrin::app
