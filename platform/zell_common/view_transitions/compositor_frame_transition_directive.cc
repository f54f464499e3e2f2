/*
 * Builds the directives for the save, animate and release steps of a view transition and turns
 * them into text. The three Create functions go through one constructor and differ in the type and
 * in which fields they fill. Nothing here checks the sequence id or the elements; they are stored
 * as given.
 */
#include "zell_common/view_transitions/compositor_frame_transition_directive.h"

#include <ostream>
#include <utility>

#include "base/strings/stringprintf.h"

namespace zell {

using Directive = CompositorFrameTransitionDirective;

// Takes the field defaults from the header, so the result is a kSave with sequence id 0 and no
// elements.
Directive::CompositorFrameTransitionDirective() = default;

Directive::CompositorFrameTransitionDirective(
    const base::UnguessableToken& navigation_id,
    uint32_t sequence_id,
    Type type,
    std::vector<SharedElement> shared_elements)
    : navigation_id_(navigation_id),
      sequence_id_(sequence_id),
      type_(type),
      shared_elements_(std::move(shared_elements)) {}

Directive::CompositorFrameTransitionDirective(const Directive&) = default;
Directive::CompositorFrameTransitionDirective(Directive&&) noexcept = default;
Directive& Directive::operator=(const Directive&) = default;
Directive& Directive::operator=(Directive&&) noexcept = default;
Directive::~CompositorFrameTransitionDirective() = default;

// static
Directive Directive::CreateSave(const base::UnguessableToken& navigation_id,
                                uint32_t sequence_id,
                                std::vector<SharedElement> shared_elements) {
  return Directive(navigation_id, sequence_id, Type::kSave,
                   std::move(shared_elements));
}

// static
Directive Directive::CreateAnimate(const base::UnguessableToken& navigation_id,
                                   uint32_t sequence_id) {
  // Shared elements are left to the constructor's default, an empty list; only CreateSave takes
  // them.
  return Directive(navigation_id, sequence_id, Type::kAnimateRenderer);
}

// static
Directive Directive::CreateRelease(uint32_t sequence_id) {
  // A release carries an empty navigation id, so it is identified by its sequence id alone.
  return Directive(base::UnguessableToken(), sequence_id, Type::kRelease);
}

std::string Directive::ToString() const {
  // The navigation id is not printed, and elements appear only as a count.
  return base::StringPrintf("CompositorFrameTransitionDirective(%s, sequence %u, %zu elements)",
                            TransitionDirectiveTypeToString(type_), sequence_id_,
                            shared_elements_.size());
}

const char* TransitionDirectiveTypeToString(Directive::Type type) {
  // kMaxValue equals kRelease, so a case of its own would be a duplicate label and not compile.
  switch (type) {
    case Directive::Type::kSave:
      return "kSave";
    case Directive::Type::kAnimateRenderer:
      return "kAnimateRenderer";
    case Directive::Type::kRelease:
      return "kRelease";
  }
  // Reached only by a value outside the enumerators, such as a cast from an unknown number.
  return "unknown";
}

std::ostream& operator<<(std::ostream& out, const Directive& directive) {
  return out << directive.ToString();
}

}  // namespace zell
