#include "platform/audio/interpolation_tables.h"

#include "platform/audio/engine/sinc_tables.h"

namespace tavrin::audio {

void prepare_tables() {
  sinc_tables();
}

}  // namespace tavrin::audio
