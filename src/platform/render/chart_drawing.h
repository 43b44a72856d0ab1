#pragma once

struct ImDrawList;
struct ImFont;
struct ImVec2;

namespace fm {

class Chart;

// Draws a chart into its rectangle (ImGui's pixels, y down) with the
// interface's font; `scale` is pixels per reference unit.
void draw_chart(ImDrawList& list, ImFont& font, const Chart& chart, ImVec2 top_left, ImVec2 bottom_right, float scale);

}  // namespace fm
