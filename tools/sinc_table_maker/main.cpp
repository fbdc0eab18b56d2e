// sinc_table_maker OUT.cpp    design every interpolation table and write them as the player's data

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/engine/sinc_tables.h"
#include "tools/sinc_table_maker/kernel_design.h"
#include "tools/sinc_table_maker/table_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sinc_table_maker OUT.cpp\n");
    return 2;
  }
  std::vector<sinc_maker::KernelDesign> designs;
  for (int k = 0; k < tavrin::audio::SINC_TABLE_COUNT; ++k) {
    designs.push_back(sinc_maker::design_table(k));
    if (designs.back().taps == 0) {
      std::fprintf(stderr,
                   "sinc_table_maker: no kernel of up to %d taps meets the floors and the flat "
                   "band at table %d\n",
                   tavrin::audio::SINC_MAX_TAPS, k);
      return 1;
    }
  }
  // Written beside and renamed, so a stopped build never leaves half a file.
  const std::string path = argv[1], part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary);
    out << sinc_maker::tables_source(designs);
    if (!out) {
      std::fprintf(stderr, "sinc_table_maker: cannot write %s\n", part.c_str());
      return 1;
    }
  }
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "sinc_table_maker: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
