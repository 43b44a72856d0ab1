#include "platform/graphics/quality_levels.h"

namespace fm {

namespace {
constexpr std::array<QualityLevel, QualityLevels::count> levels = {{
    {"standard", 1024, 70.0f, 4, 1.2f, 22.0f, true, 25.0f},
    {"fastest", 0, 0.0f, 0, 0.0f, 0.0f, false, 10.0f},
    {"fast", 0, 0.0f, 2, 0.5f, 14.0f, true, 18.0f},
    {"good", 1024, 80.0f, 4, 1.5f, 30.0f, true, 30.0f},
    {"high", 2048, 90.0f, 4, 1.8f, 34.0f, true, 35.0f},
    {"ultra", 2048, 120.0f, 8, 2.5f, 45.0f, true, 50.0f},
}};
}  // namespace

// Clamping keeps the index inside the table: -1 gives "standard" and 9 gives "ultra".
const QualityLevel& QualityLevels::at(int level) { return levels[static_cast<size_t>(clamp(level))]; }

}  // namespace fm
