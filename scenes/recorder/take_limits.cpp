/*
 * Builds the sentences the recorder shows about takes at the edges, from frame counts and the
 * fields of a LeftOver. Short lengths go through Global::sec_to_min and long ones through
 * hours_of().
 */
#include "scenes/recorder/take_limits.h"

#include "platform/audio/audio_limits.h"
#include "scenes/global/global.h"

namespace tavrin::app {

namespace {

std::string length_of(uint64_t frames) {
  return Global::sec_to_min(double(frames) / audio::SAMPLE_RATE);
}

// Long lengths in hours and minutes: "6 h 45 min".
std::string hours_of(uint64_t frames) {
  // Both divisions drop the remainder, so a length is never overstated: 405 full minutes and 59
  // seconds still give 405, shown as 405 / 60 = 6 h and 405 % 60 = 45 min.
  const uint64_t minutes = frames / audio::SAMPLE_RATE / 60;
  return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

}  // namespace

std::string left_over_offer_text(const TakeFile::LeftOver& take, const std::string& name) {
  std::string text = "The app closed before a take of " + length_of(take.frames) + " was saved";
  // One remark at most: a take cut at the limit does not also mention its mended start.
  if (take.frames_past_limit > 0)
    text += " (its first " + hours_of(take.frames) +
            ", the most a WAV file holds: the rest cannot be kept)";
  else if (take.header_mended)
    text += " (its damaged start is mended)";
  return text + ". Keep it as \"" + name + "\", or discard it.";
}

std::string left_over_set_aside_notice(const TakeFile::LeftOver& found) {
  return "A take left by an earlier run " + found.reason + "; it was kept as " + found.kept_as;
}

std::string take_limit_notice(uint64_t frames) {
  return "The take reached " + hours_of(frames) +
         ", the most a WAV file holds, and was stopped. Save it or discard it.";
}

}  // namespace tavrin::app
