/*
 * Works out how one string of a chord record sounds and what it is called. A string or fret that
 * fails a check gives the default tone, Muted with the name "X".
 */
#include "scenes/chord_parts/chord_tones.h"

#include "scenes/global/global.h"

namespace tavrin::app {

ChordTone chord_tone(const Global& g, int nomor_senar, const std::vector<int>& frets,
                     int base_fret) {
  ChordTone tone;
  // String 6 is index 0 and string 1 is index 5; an out-of-range number may wrap here, but the
  // next line rejects it before use.
  const size_t index = size_t(6 - nomor_senar);
  if (nomor_senar < 1 || nomor_senar > 6 || index >= frets.size()) return tone;
  const int f = frets[index];
  const std::string string_key = "s" + std::to_string(nomor_senar);
  const Value& names = g.all_pitch_data[string_key];
  // The open strings ring from the capo, if there is one.
  if (f == 0) {
    tone.kind = ChordTone::Kind::Open;
    tone.pitch = g.open_senar_pitch + g.current_pitch_library[string_key]["os_st"].as_number() / 100.0;
    tone.note_name = Global::note_name_alone(
        names[std::to_string(g.sounding_row(nomor_senar, 0))]["name"].as_text());
    return tone;
  }
  if (f < 1) return tone;
  const int absolute = f + base_fret - 1;
  if (absolute < 1 || absolute > MAX_CHORD_FRET) return tone;
  // Rows count from 0: fret 2 at base_fret 5 is neck fret 6, read from row 5.
  const Value& offset = g.current_pitch_library[string_key][std::to_string(absolute - 1)];
  if (!offset.is_number()) return tone;
  tone.kind = ChordTone::Kind::Fretted;
  tone.pitch = g.open_senar_pitch + offset.as_number() / 100.0;
  tone.note_name = Global::note_name_alone(
      names[std::to_string(g.sounding_row(nomor_senar, absolute))]["name"].as_text());
  return tone;
}

}  // namespace tavrin::app
