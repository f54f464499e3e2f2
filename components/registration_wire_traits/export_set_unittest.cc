// Links the registration_wire_traits shared library, not its core: the
// reads must resolve to its exported symbols.
#include <gtest/gtest.h>

#include "components/registration_wire_traits/attribution_rules_wirram_traits.h"
#include "components/registration_wire_traits/registration_wire_test_util.h"

namespace attribution_rules {
namespace {

// Each list of the trigger gets one entry so that its read also runs the reads of the nested
// entries, which an empty list would skip.
TEST(RegistrationWireTraitsExportSetTest, ReadsLink) {
  SourceRegistration source(*SuitableOrigin::Deserialize("https://d.test"));
  source.filter_data = *FilterData::Create({{"a", {"b"}}});
  wirra::Message message = test::WriteRecord<wirram::SourceRegistrationDataView>(source);
  ASSERT_TRUE(test::ValidateRecord<wirram::SourceRegistrationDataView>(message));
  // Starts from another destination, so the comparison below holds only if the read replaced it.
  SourceRegistration read(*SuitableOrigin::Deserialize("https://x.test"));
  ASSERT_TRUE(test::ReadRecord<wirram::SourceRegistrationDataView>(message, &read));
  EXPECT_EQ(read, source);

  // Each Create result is dereferenced at once, so the entries have to stay within the limits: the
  // value 7 lies inside the accepted 1 to 65536.
  TriggerRegistration trigger;
  trigger.event_trigger_data = *TriggerRegistration::EventTriggerDataList::Create(
      {EventTriggerData(1, 2, 3, Filters(), Filters())});
  trigger.aggregatable_trigger_data = *TriggerRegistration::AggregatableTriggerDataList::Create(
      {*AggregatableTriggerData::Create(5, {"k"}, Filters(), Filters())});
  trigger.aggregatable_values = *AggregatableValues::Create({{"k", 7}});
  wirra::Message trigger_message = test::WriteRecord<wirram::TriggerRegistrationDataView>(trigger);
  ASSERT_TRUE(test::ValidateRecord<wirram::TriggerRegistrationDataView>(trigger_message));
  TriggerRegistration read_trigger;
  ASSERT_TRUE(
      test::ReadRecord<wirram::TriggerRegistrationDataView>(trigger_message, &read_trigger));
  EXPECT_EQ(read_trigger, trigger);
}

}  // namespace
}  // namespace attribution_rules
