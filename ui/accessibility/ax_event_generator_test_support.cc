/*
 * Loads a node's events directly, replacing its set, without needing an update in progress.
 */
#include "ui/accessibility/ax_event_generator.h"

#include "ui/accessibility/ax_node.h"

namespace ui {

void AXEventGenerator::AddEventsForTesting(const AXNode& node,
                                           const std::set<EventParams>& events) {
  tree_events_[node.id()] = events;
}

}  // namespace ui
