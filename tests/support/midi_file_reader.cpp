/*
 * Turns the bytes of a MIDI file into tracks of timed channel messages, or gives a reason for
 * refusing them. A cursor walks the header and then each track, and a read past the end sets a
 * flag that is checked once the track is done. Events are gathered with their tick counts first
 * and given seconds in a last pass, using one tempo for the whole file.
 */
#include "tests/support/midi_file_reader.h"

namespace tavrin::test {

namespace {

// Refers to the caller's string, which must outlive it. Once ok is false it stays false.
struct Cursor {
  const std::string& s;
  size_t at = 0;
  bool ok = true;
  // Reads n bytes, highest first: 01 E0 gives 480.
  uint32_t be(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | byte();
    return v;
  }
  uint8_t byte() {
    if (at >= s.size()) {
      ok = false;
      return 0;
    }
    return uint8_t(s[at++]);
  }
  // Seven bits a byte, with the top bit meaning that more follow: 81 48 gives 128 + 72 = 200. A
  // fourth byte that still has the top bit set is an error.
  uint32_t vlq() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = byte();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    ok = false;
    return v;
  }
};

// Program change and channel pressure carry one data byte, the other channel messages two.
int data_bytes(int status) {
  const int kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

}  // namespace

std::optional<MidiFileRead> read_midi_file(const std::string& bytes, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  Cursor c{bytes};
  if (bytes.compare(0, 4, "MThd") != 0) return fail("no MThd");
  c.at = 4;
  if (c.be(4) != 6) return fail("header length is not 6");
  MidiFileRead out;
  out.format = int(c.be(2));
  const uint32_t tracks = c.be(2);
  out.division = int(c.be(2));
  // A set top bit marks time-code division, which has no ticks per quarter.
  if (out.division <= 0 || out.division & 0x8000) return fail("no ticks-per-quarter division");
  // Ticks first; seconds once the tempo (in the first track) is known.
  std::vector<std::vector<uint32_t>> ticks;
  for (uint32_t t = 0; t < tracks; ++t) {
    if (bytes.compare(c.at, 4, "MTrk") != 0) return fail("track " + std::to_string(t) + ": no MTrk");
    c.at += 4;
    const uint32_t length = c.be(4);
    const size_t end = c.at + length;
    if (end > bytes.size()) return fail("track " + std::to_string(t) + " runs past the file");
    MidiFileTrack track;
    std::vector<uint32_t> at;
    uint32_t tick = 0;
    int running = 0;
    bool ended = false;
    while (c.at < end && c.ok) {
      tick += c.vlq();
      int status = c.byte();
      if (status == 0xFF) {
        const int type = c.byte();
        const uint32_t n = c.vlq();
        const std::string body = bytes.substr(c.at, n);
        c.at += n;
        if (type == 0x03) track.name = body;
        // The bytes 07 A1 20 give 500000 microseconds, or 120 quarters a minute.
        if (type == 0x51 && n == 3)
          out.tempo_us_per_quarter =
              double((uint8_t(body[0]) << 16) | (uint8_t(body[1]) << 8) | uint8_t(body[2]));
        if (type == 0x2F) ended = true;
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {
        // The right side is evaluated first, so the length's own bytes are already passed when the
        // skip is added.
        c.at += c.vlq();
        continue;
      }
      std::vector<uint8_t> msg;
      // The byte just read is data, and the last channel status applies again.
      if (status < 0x80) {  // running status
        if (!running) return fail("data byte without a status");
        msg.push_back(uint8_t(running));
        msg.push_back(uint8_t(status));
        if (data_bytes(running) == 2) msg.push_back(c.byte());
      } else {
        running = status;
        msg.push_back(uint8_t(status));
        for (int i = 0; i < data_bytes(status); ++i) msg.push_back(c.byte());
      }
      track.events.push_back({0, msg});
      at.push_back(tick);
    }
    // The track must stop exactly at its stated length and hold an end-of-track event.
    if (!c.ok || c.at != end || !ended) return fail("track " + std::to_string(t) + " is cut short");
    out.tracks.push_back(std::move(track));
    ticks.push_back(std::move(at));
  }
  // At 500000 and 480 ticks a quarter, tick 480 falls at 0.5 s.
  const double seconds_per_tick = out.tempo_us_per_quarter / 1e6 / out.division;
  for (size_t t = 0; t < out.tracks.size(); ++t)
    for (size_t i = 0; i < out.tracks[t].events.size(); ++i)
      out.tracks[t].events[i].seconds = ticks[t][i] * seconds_per_tick;
  return out;
}

}  // namespace tavrin::test
