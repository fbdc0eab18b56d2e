/*
 * Builds a Standard MIDI File in memory: a header chunk, a conductor track with title, tempo and
 * metre, then one chunk per track. Times in seconds become ticks at the fixed FILE_BPM, and each
 * event stores its distance from the one before.
 */
#include "platform/midi/midi_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavrin::midi {

namespace {

// Big-endian, as MIDI files require: 480 in two bytes is 01 E0.
void put_be(std::string& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xFF);
}

// A variable-length quantity: seven bits a byte, the high bit set on all but the last.
void put_vlq(std::string& out, uint32_t v) {
  // Five groups of seven bits are enough for 32. They are collected lowest first and written out
  // reversed: 200 becomes 0x81 0x48.
  char buf[5];
  int n = 0;
  buf[n++] = char(v & 0x7F);
  while ((v >>= 7) != 0) buf[n++] = char(0x80 | (v & 0x7F));
  while (n > 0) out += buf[--n];
}

void put_meta(std::string& out, uint8_t type, const std::string& bytes) {
  put_vlq(out, 0);
  out += char(0xFF);
  out += char(type);
  put_vlq(out, uint32_t(bytes.size()));
  out += bytes;
}

uint32_t ticks_at(double seconds) {
  const double ticks = std::max(0.0, seconds) * FILE_BPM / 60.0 * TICKS_PER_QUARTER;
  // Negative times count as 0, and the cap keeps the conversion to uint32_t in range.
  return uint32_t(std::min(std::round(ticks), double(UINT32_MAX / 2)));
}

std::string chunk(const char* id, const std::string& body) {
  std::string out(id, 4);
  put_be(out, uint32_t(body.size()), 4);
  return out + body;
}

std::string end_of_track() {
  std::string out;
  put_vlq(out, 0);
  out += "\xFF\x2F";
  // Appended separately because a zero inside the literal would end the string there.
  out += char(0);
  return out;
}

std::string conductor(const std::string& title) {
  std::string body;
  put_meta(body, 0x03, title);
  std::string tempo;
  // Microseconds per quarter note; 120 beats a minute would give 500000.
  put_be(tempo, uint32_t(std::lround(60e6 / FILE_BPM)), 3);
  put_meta(body, 0x51, tempo);
  put_meta(body, 0x58, std::string("\x04\x02\x18\x08", 4));  // 4/4
  return chunk("MTrk", body + end_of_track());
}

std::string part(const Track& track) {
  std::vector<const TimedMessage*> events;
  for (const TimedMessage& e : track.events)
    if (!e.bytes.empty()) events.push_back(&e);
  // Stable, so messages at the same time keep their given order, such as a note's end before its
  // next start.
  std::stable_sort(events.begin(), events.end(),
                   [](const auto* a, const auto* b) { return a->seconds < b->seconds; });
  std::string body;
  put_meta(body, 0x03, track.name);
  uint32_t last = 0;
  for (const TimedMessage* e : events) {
    // Never earlier than the last event, so the unsigned difference cannot wrap.
    const uint32_t at = std::max(last, ticks_at(e->seconds));
    put_vlq(body, at - last);
    last = at;
    body.append(reinterpret_cast<const char*>(e->bytes.data()), e->bytes.size());
  }
  return chunk("MTrk", body + end_of_track());
}

}  // namespace

std::string standard_midi_file(const std::string& title, const std::vector<Track>& tracks) {
  std::string header;
  put_be(header, 1, 2);  // type 1: tracks played together
  // One more than the given tracks, for the conductor.
  put_be(header, uint32_t(tracks.size() + 1), 2);
  put_be(header, TICKS_PER_QUARTER, 2);
  std::string out = chunk("MThd", header) + conductor(title);
  for (const Track& t : tracks) out += part(t);
  return out;
}

}  // namespace tavrin::midi
