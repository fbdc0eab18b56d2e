#pragma once

// The built app killed (SIGKILL) at random moments while it saves both documents, records takes
// and saves them and the loop, on the guitar screen, the chord screens and the chord pad; after
// every kill the next start of the app is checked: each document opens as the content it had
// before the run or as one the run saved, never lost or set aside; a take the kill cut off is
// offered and kept whole; every saved take and the loop are whole WAV files; nothing
// half-written is left.

#include <filesystem>
#include <string>
#include <vector>

namespace tavrin::test {

struct KillCounts {
  int kills = 0;                  // runs that the kill ended
  int kills_in_pad_runs = 0;      // ... of them in runs of the chord pad
  int finished_first = 0;         // runs that ended before their kill (not counted as kills)
  int during_document_write = 0;  // a document's temporary file was there after the kill
  int during_take = 0;            // the take in progress was there after the kill
  int documents_old = 0;          // documents found (after a kill) as before the run
  int documents_new = 0;          // ... as the run saved them
  int documents_lost = 0;         // did not open, were set aside, or went missing
  int takes_saved_whole = 0;      // a take or loop the run saved, found whole
  int takes_offered = 0;          // a take cut off, offered at the next start and kept
  int takes_empty = 0;            // a take cut off before its first frame (nothing to offer)
  std::vector<std::string> problems;
};

// `kills` runs in `work` (made empty first) of the program `tavrin`, killed at a random moment
// of a run drawn with `seed`. Problems are described in `problems`; the counts say the rest.
KillCounts kill_runs(const std::filesystem::path& tavrin, const std::filesystem::path& work,
                     int kills, unsigned seed);

std::string describe(const KillCounts& c);

}  // namespace tavrin::test
