/*
 * Tests trace events from macro to recorded result, along with the JSON writers and memory dumps.
 * A TraceRecorder built with a category filter turns tracing on for its own lifetime, macros then
 * emit events, and the tests read them back by index in emission order. The log, the dump manager
 * and the evaluation counter are shared by the whole process, so tests reset or unregister what
 * they touch. The remaining tests call the JSON writers and ProcessMemoryDump directly and need no
 * recorder.
 */
#include "base/trace_event/trace_event.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/test/trace_recorder.h"
#include "base/time/time_override.h"
#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/memory_dump_manager.h"
#include "base/trace_event/memory_dump_provider.h"
#include "base/trace_event/process_memory_dump.h"
#include "base/trace_event/traced_value.h"

namespace base::trace_event {
namespace {

using test::TraceRecorder;

// Counts calls to Counted(), which shows whether a macro evaluated its argument expressions.
int g_evaluations = 0;
int Counted(int value) {
  ++g_evaluations;
  return value;
}

// The order of these calls is the order of the expected names in CategoryFilters, which compares
// whole vectors.
void EmitInEveryCategory() {
  TRACE_EVENT_INSTANT0("zell", "zell", TRACE_EVENT_SCOPE_THREAD);
  TRACE_EVENT_INSTANT0("gpu", "gpu", TRACE_EVENT_SCOPE_THREAD);
  TRACE_EVENT_INSTANT0("excluded", "excluded", TRACE_EVENT_SCOPE_THREAD);
  // Belongs to two categories and is recorded when either one passes. With "*,-zell" it still
  // appears, because "excluded" matches "*".
  TRACE_EVENT_INSTANT0("zell,excluded", "group", TRACE_EVENT_SCOPE_THREAD);
  TRACE_EVENT_INSTANT0(TRACE_DISABLED_BY_DEFAULT("zell.quads"), "quads", TRACE_EVENT_SCOPE_THREAD);
  TRACE_EVENT_INSTANT0(TRACE_DISABLED_BY_DEFAULT("zell.other"), "other", TRACE_EVENT_SCOPE_THREAD);
}

std::vector<std::string> Names(const TraceRecorder& recorder) {
  std::vector<std::string> names;
  for (const auto& event : recorder.events())
    names.push_back(event.name);
  return names;
}

TEST(TraceEventTest, CategoryFilters) {
  EXPECT_STREQ("disabled-by-default-zell.quads", TRACE_DISABLED_BY_DEFAULT("zell.quads"));
  // Names are those of the events expected under the filter. A filter with nothing but exclusions
  // admits the ordinary categories, while disabled-by-default ones need a pattern carrying that
  // prefix, so "*" does not bring in "quads" or "other".
  struct Case {
    const char* filter;
    std::vector<std::string> names;
  } const cases[] = {
      {"*", {"zell", "gpu", "excluded", "group"}},
      {"zell", {"zell", "group"}},
      {"-excluded", {"zell", "gpu", "group"}},
      {"*,-zell", {"gpu", "excluded", "group"}},
      {"zell,disabled-by-default-zell.quads", {"zell", "group", "quads"}},
      {"disabled-by-default-*", {"quads", "other"}},
      {"g?u", {"gpu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    // Built inside the loop so that tracing stops before the next filter is installed; TraceLog
    // accepts one sink at a time.
    TraceRecorder recorder(c.filter);
    EmitInEveryCategory();
    EXPECT_EQ(c.names, Names(recorder));
  }
  // No recorder: nothing enabled.
  bool enabled = true;
  // The variable starts as true, so the check below fails if the macro leaves it untouched.
  TRACE_EVENT_CATEGORY_GROUP_ENABLED("zell", &enabled);
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(TraceLog::GetInstance()->IsEnabled());
}

TEST(TraceEventTest, CategoryFlagPointerIsStable) {
  TraceLog* log = TraceLog::GetInstance();
  const unsigned char* flag = log->GetCategoryGroupEnabled("zell.stable");
  EXPECT_EQ(flag, log->GetCategoryGroupEnabled("zell.stable"));
  // The category is registered by the lookup above even though tracing is off, and its flag starts
  // at 0.
  EXPECT_EQ(0, *flag);
  {
    TraceRecorder recorder("zell.stable");
    // The same pointer now reads non-zero: the log rewrites the byte in place, which is what lets
    // trace points cache the address.
    EXPECT_NE(0, *flag);
    bool enabled = false;
    TRACE_EVENT_CATEGORY_GROUP_ENABLED("zell.stable", &enabled);
    EXPECT_TRUE(enabled);
  }
  EXPECT_EQ(0, *flag);
  EXPECT_STREQ("zell.stable", TraceLog::GetCategoryGroupName(flag));
}

TEST(TraceEventTest, ArgumentsAreNotEvaluatedWhenOff) {
  // The counter is global, so it is cleared in case another test has raised it.
  g_evaluations = 0;
  TRACE_EVENT1("zell", "off", "x", Counted(1));
  TRACE_EVENT_INSTANT1("zell", "off", TRACE_EVENT_SCOPE_THREAD, "x", Counted(1));
  TRACE_EVENT("zell", "off", "x", Counted(1));
  TRACE_COUNTER1("zell", "off", Counted(1));
  EXPECT_EQ(0, g_evaluations);
  {
    TraceRecorder recorder("gpu");  // On, but not for "zell".
    // Here tracing is active but the category is off, so this covers the per-category check rather
    // than the global one.
    TRACE_EVENT1("zell", "off", "x", Counted(1));
    TRACE_EVENT_INSTANT("zell", "off", "x", Counted(1));
    EXPECT_EQ(0, g_evaluations);
    TRACE_EVENT_INSTANT("gpu", "on", "x", Counted(1));
    // Confirms that Counted() does run when the category is on, and exactly once, so the zeros
    // above mean something.
    EXPECT_EQ(1, g_evaluations);
  }
}

// Describes itself to the trace through WriteIntoTrace(), so it can be passed as an event argument
// or nested in another dictionary.
struct Point {
  int x, y;
  void WriteIntoTrace(strandel::TracedValue context) const {
    // The context is moved because opening the dictionary uses it up; a value slot is written
    // once.
    auto dict = std::move(context).WriteDictionary();
    // Keys come out in the order they are added, and the expected JSON {"x":1,"y":2} depends on
    // it.
    dict.Add("x", x);
    dict.Add("y", y);
  }
};

// The value 3 lets the test tell the recorded number from a default of 0.
enum class Mode { kA = 3 };

TEST(TraceEventTest, LegacyEventsAndArguments) {
  TraceRecorder recorder("*");
  int local = 0;
  auto traced = std::make_unique<TracedValue>();
  traced->SetInteger("n", 1);
  {
    // The inner block ends this scoped event before the next one starts. It is still a single 'X'
    // event, not a begin and end pair.
    TRACE_EVENT2("zell", "Scoped", "int", -5, "str", std::string("a\"b"));
  }
  TRACE_EVENT_BEGIN1("zell", "Begin", "flag", true);
  // 1 << 63 is 9223372036854775808, one more than the largest int64_t, so it survives only if the
  // argument stays unsigned.
  TRACE_EVENT_END2("zell", "End", "dbl", 0.5, "u", uint64_t{1} << 63);
  TRACE_EVENT_INSTANT2("zell", "Instant", TRACE_EVENT_SCOPE_PROCESS, "ptr", &local, "mode", Mode::kA);
  TRACE_EVENT_INSTANT1("zell", "Value", TRACE_EVENT_SCOPE_GLOBAL, "data", std::move(traced));
  // The extra parentheses are needed: without them the preprocessor would split Point{1, 2} into
  // two macro arguments at the comma.
  TRACE_EVENT_INSTANT1("zell", "Point", TRACE_EVENT_SCOPE_THREAD, "p", (Point{1, 2}));
  // The cast gives the null a C string type; it has to be recorded as JSON null instead of being
  // read as text.
  TRACE_EVENT_INSTANT1("zell", "Null", TRACE_EVENT_SCOPE_THREAD, "s", static_cast<const char*>(nullptr));

  auto events = recorder.events();
  // ASSERT stops the test here on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(7u, events.size());
  EXPECT_EQ('X', events[0].phase);
  EXPECT_EQ("zell", events[0].category);
  EXPECT_EQ(-5, events[0].GetArgAsNumber("int"));
  EXPECT_EQ("a\"b", events[0].GetArgAsString("str"));
  // ToJson() adds quotes and escapes, whereas GetArgAsString() above returns the raw text of a
  // string argument.
  EXPECT_EQ("\"a\\\"b\"", events[0].FindArg("str")->ToJson());
  EXPECT_EQ(PlatformThread::CurrentId(), events[0].thread_id);
  EXPECT_EQ('B', events[1].phase);
  EXPECT_EQ("true", events[1].GetArgAsString("flag"));
  EXPECT_EQ('E', events[2].phase);
  EXPECT_EQ(0.5, events[2].GetArgAsNumber("dbl"));
  EXPECT_EQ("9223372036854775808", events[2].GetArgAsString("u"));
  // scope() decodes the flag bits: the process scope is 4, and 4 & 12 selects 'p'.
  EXPECT_EQ('p', events[3].scope());
  EXPECT_EQ(TraceArg::Type::kPointer, events[3].FindArg("ptr")->type);
  EXPECT_EQ(3, events[3].GetArgAsNumber("mode"));
  EXPECT_EQ('g', events[4].scope());
  EXPECT_EQ("{\"n\":1}", events[4].GetArgAsString("data"));
  EXPECT_EQ("{\"x\":1,\"y\":2}", events[5].GetArgAsString("p"));
  EXPECT_EQ("null", events[6].GetArgAsString("s"));
}

TEST(TraceEventTest, TimestampsFollowTheClockAndScopesGetDurations) {
  // Static because the clock override takes a plain function, and a lambda converts to one only if
  // it captures nothing.
  static TimeTicks now;
  // Set on each run, since a static keeps its value when the test is repeated in one process.
  now = TimeTicks() + Seconds(100);
  subtle::ScopedTimeClockOverrides clock(nullptr, []() { return now; }, nullptr);
  TraceRecorder recorder("*");
  {
    TRACE_EVENT0("zell", "Outer");
    // Outer spans both steps, 7 + 3 = 10 ms, while Typed starts after the first step and lasts 3
    // ms.
    now += Milliseconds(7);
    TRACE_EVENT("zell", "Typed");
    now += Milliseconds(3);
  }
  // Read after the block has closed, because a scoped event gets its duration when its scope ends.
  auto events = recorder.events();
  ASSERT_EQ(2u, events.size());
  EXPECT_EQ(TimeTicks() + Seconds(100), events[0].timestamp);
  EXPECT_EQ(Milliseconds(10), events[0].duration);
  EXPECT_EQ(Milliseconds(3), events[1].duration);
}

TEST(TraceEventTest, IdsFlowsCountersAndObjects) {
  TraceRecorder recorder("*");
  // A made-up address that is never dereferenced; only its numeric value, 0x1234, is used as an
  // id.
  const void* pointer = reinterpret_cast<const void*>(uintptr_t{0x1234});
  TRACE_EVENT_ASYNC_BEGIN1("zell", "Async", 7, "a", 1);
  TRACE_EVENT_NESTABLE_ASYNC_BEGIN0("zell", "Nestable", TRACE_ID_LOCAL(pointer));
  // Begin and end carry different ids here because each event is checked alone, one for the local
  // flag and one for the global flag.
  TRACE_EVENT_NESTABLE_ASYNC_END0("zell", "Nestable", TRACE_ID_GLOBAL(uint64_t{99}));
  TRACE_EVENT_NESTABLE_ASYNC_BEGIN_WITH_TIMESTAMP0("zell", "Stamped",
                                                   TRACE_ID_WITH_SCOPE("scope", 5),
                                                   TimeTicks() + Seconds(1));
  { TRACE_EVENT_WITH_FLOW1("zell", "Flow", 42, TRACE_EVENT_FLAG_FLOW_IN | TRACE_EVENT_FLAG_FLOW_OUT, "step", "Draw"); }
  TRACE_COUNTER2("zell", "Counter", "a", 1, "b", 2);
  // The first number is the counter's id and the second its value, which is stored under the
  // argument name "value".
  TRACE_COUNTER_ID1("zell", "CounterId", 3, 10);
  TRACE_EVENT_OBJECT_CREATED_WITH_ID("zell", "Object", pointer);
  TRACE_EVENT_OBJECT_DELETED_WITH_ID("zell", "Object", pointer);

  auto events = recorder.events();
  ASSERT_EQ(9u, events.size());
  EXPECT_EQ('S', events[0].phase);
  EXPECT_EQ(7u, events[0].id);
  EXPECT_TRUE(events[0].flags & TRACE_EVENT_FLAG_HAS_ID);
  EXPECT_EQ('b', events[1].phase);
  EXPECT_EQ(0x1234u, events[1].id);
  EXPECT_TRUE(events[1].flags & TRACE_EVENT_FLAG_HAS_LOCAL_ID);
  EXPECT_EQ('e', events[2].phase);
  EXPECT_TRUE(events[2].flags & TRACE_EVENT_FLAG_HAS_GLOBAL_ID);
  EXPECT_EQ(TimeTicks() + Seconds(1), events[3].timestamp);
  EXPECT_EQ("scope", events[3].id_scope);
  EXPECT_EQ('X', events[4].phase);
  // The flow id goes into bind_id, separate from the id field that async and counter events use.
  EXPECT_EQ(42u, events[4].bind_id);
  EXPECT_TRUE(events[4].flags & TRACE_EVENT_FLAG_FLOW_IN);
  EXPECT_TRUE(events[4].flags & TRACE_EVENT_FLAG_FLOW_OUT);
  EXPECT_EQ("Draw", events[4].GetArgAsString("step"));
  EXPECT_EQ('C', events[5].phase);
  EXPECT_EQ(2, events[5].GetArgAsNumber("b"));
  EXPECT_EQ(3u, events[6].id);
  EXPECT_EQ(10, events[6].GetArgAsNumber("value"));
  EXPECT_EQ('N', events[7].phase);
  EXPECT_EQ('D', events[8].phase);
  // The created and deleted events share a name, so both are counted.
  EXPECT_EQ(2u, recorder.CountEvents("Object"));
}

TEST(TraceEventTest, TypedEvents) {
  TraceRecorder recorder("*");
  // An empty optional is recorded as null; the argument is not dropped.
  std::optional<int> none;
  std::vector<int> list{1, 2};
  std::map<std::string, double> dict{{"k", 1.5}};
  TRACE_EVENT_BEGIN("zell", "Typed", "list", list, "none", none, "map", dict,
                    [&](strandel::EventContext ctx) {
                      // Arguments added from the lambda land on the same event as those passed
                      // directly, so events[0] holds both kinds.
                      ctx.AddDebugAnnotation("lambda", 9);
                      auto d = ctx.AddDebugAnnotation("nested").WriteDictionary();
                      d.Add("p", Point{3, 4});
                      // Durations are written as a count of microseconds, so 2 ms becomes 2000.
                      d.Add("t", Milliseconds(2));
                    });
  // Takes no event name, only the category.
  TRACE_EVENT_END("zell");
  // The track supplies the id, 77 with the global flag, and the given time replaces the current
  // one.
  TRACE_EVENT_INSTANT("zell", "OnTrack", strandel::Track::Global(77), TimeTicks() + Seconds(2),
                      "u16", std::u16string(u"\u00e9"));

  auto events = recorder.events();
  ASSERT_EQ(3u, events.size());
  EXPECT_EQ('B', events[0].phase);
  EXPECT_EQ("[1,2]", events[0].GetArgAsString("list"));
  EXPECT_EQ("null", events[0].GetArgAsString("none"));
  EXPECT_EQ("{\"k\":1.5}", events[0].GetArgAsString("map"));
  EXPECT_EQ(9, events[0].GetArgAsNumber("lambda"));
  EXPECT_EQ("{\"p\":{\"x\":3,\"y\":4},\"t\":2000}", events[0].GetArgAsString("nested"));
  EXPECT_EQ('E', events[1].phase);
  EXPECT_EQ('I', events[2].phase);
  // No scope is passed to this macro, and the event comes out with thread scope.
  EXPECT_EQ('t', events[2].scope());
  EXPECT_EQ(77u, events[2].id);
  EXPECT_TRUE(events[2].flags & TRACE_EVENT_FLAG_HAS_GLOBAL_ID);
  EXPECT_EQ(TimeTicks() + Seconds(2), events[2].timestamp);
  // The UTF-16 input is stored as UTF-8.
  EXPECT_EQ("\u00e9", events[2].GetArgAsString("u16"));
}

// Has no WriteIntoTrace(), so the writers cannot serialize it and must use a placeholder.
struct Opaque {};

TEST(TracedValueTest, StrandelWritersProduceValidJson) {
  EXPECT_EQ("\"<value>\"", [] {
    std::string out;
    strandel::WriteTracedField(strandel::TracedValue::CreateForJson(&out), Opaque{});
    return out;
  }());
  // A fallback given by the caller replaces the "<value>" placeholder.
  EXPECT_EQ("\"fallback\"", [] {
    std::string out;
    strandel::WriteTracedField(strandel::TracedValue::CreateForJson(&out), Opaque{}, "fallback");
    return out;
  }());
  // uint8_t elements must be written as numbers, not as characters, and an empty inner vector as
  // [].
  EXPECT_EQ("[[1,255],[]]", strandel::TracedValueToJson(
                                std::vector<std::vector<uint8_t>>{{1, 255}, {}}));
  // JSON has no literals for NaN or the infinities, so they are written as strings to keep the
  // output parseable.
  EXPECT_EQ("[\"NaN\",\"Infinity\",\"-Infinity\",0.1]",
            strandel::TracedValueToJson(std::vector<double>{NAN, INFINITY, -INFINITY, 0.1}));
  EXPECT_EQ("\"line\\nbreak \\u0001\"", strandel::TracedValueToJson(std::string("line\nbreak \x01")));
  EXPECT_EQ("-42", strandel::TracedValueToJson(TimeDelta() - Microseconds(42)));
  // The writer below lives in its own block so that it is destroyed before the string is checked.
  std::string out;
  { strandel::TracedValue unused = strandel::TracedValue::CreateForJson(&out); }
  EXPECT_EQ("null", out);  // An unwritten slot is null.
}

TEST(TracedValueTest, BuilderNestsAndEscapes) {
  TracedValue value;
  value.SetBoolean("has_copy_requests", false);
  // The input is a quote, a backslash, a slash and a tab. Three of them are escaped and the slash
  // is left as it is.
  value.SetString("quote", "\"\\/\t");
  value.SetDouble("d", 2.5);
  value.BeginArray("render_passes");
  value.BeginDictionary();
  value.SetInteger("id", 1);
  value.BeginArray("empty");
  value.EndArray();
  value.EndDictionary();
  // Append calls add unnamed elements to the open array, while Set calls need an open dictionary
  // because they take a key.
  value.AppendInteger(-3);
  value.AppendBoolean(true);
  value.AppendString("s");
  value.BeginArray();
  value.AppendDouble(1e300);
  value.EndArray();
  value.EndArray();
  value.BeginDictionary("unclosed");
  value.SetInteger("x", 1);
  // Open containers are closed in the output.
  EXPECT_EQ(
      "{\"has_copy_requests\":false,\"quote\":\"\\\"\\\\/\\t\",\"d\":2.5,"
      "\"render_passes\":[{\"id\":1,\"empty\":[]},-3,true,\"s\",[1e+300]],"
      "\"unclosed\":{\"x\":1}}",
      value.ToJSON());
}

// Writes one dump per call, named after its size, so providers with different sizes do not
// collide: size 100 gives "fake/100".
class FakeProvider : public MemoryDumpProvider {
 public:
  explicit FakeProvider(uint64_t size, bool result = true) : size_(size), result_(result) {}
  bool OnMemoryDump(const MemoryDumpArgs& args, ProcessMemoryDump* pmd) override {
    // Counted before anything can fail, so a call that returns early is still seen by the test.
    ++calls;
    last_level = args.level_of_detail;
    MemoryAllocatorDump* dump = pmd->CreateAllocatorDump("fake/" + std::to_string(size_));
    // Creation yields null when the name already exists in this dump.
    if (!dump)
      return false;
    dump->AddScalar(MemoryAllocatorDump::kNameSize, MemoryAllocatorDump::kUnitsBytes, size_);
    dump->AddScalar(MemoryAllocatorDump::kNameObjectCount, MemoryAllocatorDump::kUnitsObjects, 2);
    dump->AddString("kind", "", "test");
    // Links the dump to a guid made from a plain name; no dump called "target" has to exist.
    pmd->AddOwnershipEdge(dump->guid(), MemoryAllocatorDumpGuid("target"), 1);
    return result_;
  }
  int calls = 0;
  // Starts at a level other than the kLight that the test requests, so the check proves the
  // argument was passed through.
  MemoryDumpLevelOfDetail last_level = MemoryDumpLevelOfDetail::kBackground;

 private:
  uint64_t size_;
  bool result_;
};

TEST(MemoryDumpTest, RegisteredProvidersFillTheDump) {
  MemoryDumpManager* manager = MemoryDumpManager::GetInstance();
  // Provider b reports failure on purpose, to show what happens to the dump it has already
  // written.
  FakeProvider a(100), b(200, /*result=*/false);
  manager->RegisterDumpProvider(&a, "A", nullptr);
  manager->RegisterDumpProvider(&a, "A again", nullptr);  // Ignored.
  manager->RegisterDumpProviderWithSequencedTaskRunner(&b, "B", nullptr, {});
  auto owned = std::make_unique<FakeProvider>(300);
  // Raw pointer for registration; the unique_ptr keeps ownership until it is handed to the manager
  // at the end.
  FakeProvider* c = owned.get();
  manager->RegisterDumpProvider(c, "C", nullptr);
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), manager->GetDumpProviderNamesForTesting());

  auto pmd = manager->CreateProcessDumpForTesting({MemoryDumpLevelOfDetail::kLight});
  EXPECT_EQ(1, a.calls);
  EXPECT_EQ(1, b.calls);
  EXPECT_EQ(MemoryDumpLevelOfDetail::kLight, a.last_level);
  // Three dumps, although b returned false: what a failing provider has written stays in the
  // result.
  EXPECT_EQ(3u, pmd->allocator_dumps().size());
  MemoryAllocatorDump* dump = pmd->GetAllocatorDump("fake/100");
  ASSERT_TRUE(dump);
  EXPECT_EQ(100u, dump->GetSizeInternal());
  EXPECT_EQ(2u, dump->GetScalar(MemoryAllocatorDump::kNameObjectCount));
  // The guid follows from the dump's name, so it can be recomputed without having the dump.
  EXPECT_EQ(MemoryAllocatorDumpGuid("fake/100"), dump->guid());
  ASSERT_TRUE(pmd->FindEdge(dump->guid()));
  EXPECT_EQ(1, pmd->FindEdge(dump->guid())->importance);
  EXPECT_EQ(nullptr, pmd->CreateAllocatorDump("fake/100"));  // Duplicate names are refused.

  // The manager is a singleton and outlives these stack objects, so they are unregistered before
  // they go out of scope.
  manager->UnregisterDumpProvider(&a);
  manager->UnregisterDumpProvider(&b);
  // Passes ownership to the manager; c must not be used after this call.
  manager->UnregisterAndDeleteDumpProviderSoon(std::move(owned));
  EXPECT_FALSE(manager->IsDumpProviderRegisteredForTesting(&a));
  manager->CreateProcessDumpForTesting({});
  // Still 1 after a second dump, so an unregistered provider is no longer called.
  EXPECT_EQ(1, a.calls);
  EXPECT_NE(MemoryDumpManager::kInvalidTracingProcessId, manager->GetTracingProcessId());
}

TEST(MemoryDumpTest, SharedAndSuballocationEdges) {
  ProcessMemoryDump pmd({});
  MemoryAllocatorDump* dump = pmd.CreateAllocatorDump("lamc/resource_memory/provider_1/resource_2");
  UnguessableToken token = UnguessableToken::Create();
  pmd.CreateSharedMemoryOwnershipEdge(dump->guid(), token, 1);
  // Computed from the token alone, so a holder of the token can name the shared dump without
  // asking its creator.
  MemoryAllocatorDumpGuid global = ProcessMemoryDump::GetDumpGuidForSharedMemory(token);
  EXPECT_TRUE(pmd.GetSharedGlobalAllocatorDump(global));
  // Creating a shared global dump twice returns the existing one, unlike CreateAllocatorDump(),
  // which refuses a duplicate name.
  EXPECT_EQ(pmd.GetSharedGlobalAllocatorDump(global), pmd.CreateSharedGlobalAllocatorDump(global));
  EXPECT_EQ(global, pmd.FindEdge(dump->guid())->target);

  MemoryAllocatorDump* child = pmd.CreateAllocatorDump("child");
  // Adds a dump under "malloc", named "__" plus the child's guid, and points the child's ownership
  // edge at it.
  pmd.AddSuballocation(child->guid(), "malloc");
  const auto* edge = pmd.FindEdge(child->guid());
  ASSERT_TRUE(edge);
  EXPECT_EQ(pmd.GetAllocatorDump("malloc/__" + child->guid().ToString())->guid(), edge->target);
}

}  // namespace
}  // namespace base::trace_event
