#ifndef UI_ACCESSIBILITY_AX_STRUCTURE_GENERATION_H_
#define UI_ACCESSIBILITY_AX_STRUCTURE_GENERATION_H_

#include <cstdint>

namespace ui::internal {

// A process-wide count, advanced by every change that can alter which nodes
// are leaves: node data and children, tree updates (on entry and exit), and
// managers joining or leaving the map (a host is a leaf or not by whether its
// child tree has a manager). Answers cached under one value are stale once
// it moves on. Never 0.
uint64_t CurrentStructureGeneration();
void AdvanceStructureGeneration();

}  // namespace ui::internal

#endif  // UI_ACCESSIBILITY_AX_STRUCTURE_GENERATION_H_
