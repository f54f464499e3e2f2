/*
 * Defines the defaulted constructors, assignment and destructor of AXHypertext, so copies are
 * memberwise.
 */
#include "ui/accessibility/ax_hypertext.h"

namespace ui {

AXHypertext::AXHypertext() = default;
AXHypertext::AXHypertext(const AXHypertext& other) = default;
AXHypertext& AXHypertext::operator=(const AXHypertext& other) = default;
AXHypertext::~AXHypertext() = default;

}  // namespace ui
