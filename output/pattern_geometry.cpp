#include "output/pattern_geometry.h"

namespace tessaro {

PatternGeometry TracePatternGeometry(ProgramData& data, Progress& progress) {
  (void)progress;
  PatternGeometry geometry;
  geometry.width = data.WorkFrame.width();
  geometry.height = data.WorkFrame.height();
  geometry.areas.resize(1);
  return geometry;
}

}  // namespace tessaro
