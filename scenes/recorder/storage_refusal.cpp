/*
 * Turns a storage error text into words for people, recognising a full disk or quota by finding
 * the system's own strerror text in it.
 */
#include "scenes/recorder/storage_refusal.h"

#include <cerrno>
#include <cstring>

namespace tavrin::app {

bool storage_is_full(const std::string& error) {
  return error.find(std::strerror(ENOSPC)) != std::string::npos ||
         error.find(std::strerror(EDQUOT)) != std::string::npos;
}

std::string storage_refusal(const std::string& error) {
  if (storage_is_full(error)) return "the storage is full";
  // The last ": " counts, so "take: write: Input/output error" gives "Input/output error"; without
  // one the whole text is kept.
  const size_t at = error.rfind(": ");
  std::string reason = at == std::string::npos ? error : error.substr(at + 2);
  return reason.empty() ? "the storage cannot be written" : reason;
}

std::string storage_failure_notice(const std::string& what, const std::string& error) {
  if (storage_is_full(error)) return what + ": the storage is full. Free some space and try again.";
  return what + ": " + storage_refusal(error) + ".";
}

}  // namespace tavrin::app
