#pragma once

// What the recorder says when the storage refuses a take: that the storage is full only when it
// is, else the system's own reason, so a read-only folder is not sent looking for free space.

#include <string>

namespace tavrin::app {

// True when the failure is a full disk (or a full quota).
bool storage_is_full(const std::string& error);
// The reason for people: "the storage is full", or the system's words ("Read-only file system",
// "Input/output error"), without the path and step that lead to them.
std::string storage_refusal(const std::string& error);
// `what` ("The recording could not be saved") with the reason and what to do about it:
// "... the storage is full. Free some space and try again." or "...: Read-only file system."
std::string storage_failure_notice(const std::string& what, const std::string& error);

}  // namespace tavrin::app
