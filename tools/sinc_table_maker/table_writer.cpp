/*
 * Turns finished kernel designs into the text of a C++ source file. The text opens with a comment
 * table of each design's figures, then one float array per design, and last the SINC_TABLES array
 * that points at them. Each array is filled by sampling the kernel phase by phase, and a design's
 * position in the input ties its notes, its ROWS_ name and its table entry together.
 */
#include "tools/sinc_table_maker/table_writer.h"

#include <cstdio>

#include "platform/audio/engine/sinc_tables.h"

namespace sinc_maker {
namespace {

// Text beyond 255 characters is cut off, so each pattern must expand to less than that.
std::string format(const char* pattern, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

// Hexadecimal literals carry every bit of the float, so the data is what was computed.
std::string float_literal(float v) {
  return format("%af", double(v));
}

// The rows of one table: each phase's weights, then their steps to the next phase's.
void write_rows(std::string& out, int index, const KernelDesign& design) {
  using tavrin::audio::SINC_PHASES;
  const int taps = design.taps;
  // Each phase takes two runs of taps floats, so 16 taps make 32 floats per phase.
  out += format("alignas(64) const float ROWS_%d[%d] = {\n", index, SINC_PHASES * 2 * taps);
  std::vector<double> here = kernel_phase(design, 0);
  int on_line = 0;
  auto put = [&](float v) {
    out += on_line == 0 ? "    " : " ";
    out += float_literal(v);
    out += ",";
    if (++on_line == 6) {
      out += "\n";
      on_line = 0;
    }
  };
  // On the last pass p + 1 equals SINC_PHASES, which kernel_phase accepts, so the final row also
  // has a phase to step towards.
  for (int p = 0; p < SINC_PHASES; ++p) {
    std::vector<double> next = kernel_phase(design, p + 1);
    for (int j = 0; j < taps; ++j) put(float(here[size_t(j)]));
    // The step is subtracted in double and rounded once: weights 0.25 then 0.5 store 0.25 here and
    // a step of 0.25.
    for (int j = 0; j < taps; ++j) put(float(next[size_t(j)] - here[size_t(j)]));
    here = std::move(next);
  }
  if (on_line) out += "\n";
  out += "};\n\n";
}

}  // namespace

std::string tables_source(const std::vector<KernelDesign>& designs) {
  std::string out;
  out += "// Made by tools/sinc_table_maker at build time; not to be edited.\n//\n";
  out +=
      "// Per table: the largest rate it serves, taps, cut-off (-6 dB, cycles per input frame), "
      "the\n";
  out +=
      "// window's beta, where the 90 dB and the 60 dB floors start (cycles per input frame) with "
      "the\n";
  out +=
      "// worst the kernel's model gives past them, and the heard frequencies (Hz, at that rate) "
      "up\n";
  out += "// to which the level stays within 0.1 dB and where it is 6 dB down.\n";
  for (size_t k = 0; k < designs.size(); ++k) {
    const KernelDesign& d = designs[k];
    out += format("// %2zu  %.4f  %2d  %.4f  %.2f  %.4f %.1f  %.4f %.1f  %.0f %.0f\n", k,
                  d.max_rate, d.taps, d.cutoff, d.beta, d.clean_stop, d.clean_worst_db, d.high_stop,
                  d.high_worst_db, d.flat_hz, d.half_hz);
  }
  out += "\n#include \"platform/audio/engine/sinc_tables.h\"\n\n";
  out += "namespace tavrin::audio {\nnamespace {\n\n";
  for (size_t k = 0; k < designs.size(); ++k) write_rows(out, int(k), designs[k]);
  out += "}  // namespace\n\n";
  out += "constinit const std::array<SincTable, SINC_TABLE_COUNT> SINC_TABLES = {{\n";
  // The ROWS_ number must match the index given to write_rows above.
  for (size_t k = 0; k < designs.size(); ++k)
    out += format("    {%d, %a, ROWS_%zu},\n", designs[k].taps, designs[k].max_rate, k);
  out += "}};\n\n}  // namespace tavrin::audio\n";
  return out;
}

}  // namespace sinc_maker
