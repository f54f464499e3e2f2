// Drives the foundation library end to end: reads a JSON document (from
// --json=<text>, --file=<path> or a built-in one), hands every top-level item
// to the thread pool, records a histogram of item sizes from the workers,
// waits for them, and prints the document back with the histograms.
//
//   foundation_demo [--json=<text> | --file=<path>] [--tasks=<n>]
#include <atomic>
#include <cstdio>
#include <string>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/metrics/statistics_recorder.h"
#include "base/strings/string_number_conversions.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/thread_pool.h"
#include "base/time/time.h"
#include "base/values.h"

namespace {

// Has 18 leaves: 1 for the name, 8 frames, 4 under sinks, 4 labels and 1 for the scale. Its 5
// top-level items make 20 tasks with the default of 4 passes, and the leaf total printed is 72.
constexpr char kBuiltinDocument[] = R"({
  "name": "foundation demo",
  "frames": [16, 17, 16, 33, 16, 50, 16, 17],
  "sinks": {"root": {"id": 1, "visible": true}, "popup": {"id": 2, "visible": false}},
  "labels": ["compositor", "media", "accessibility", "attribution"],
  "scale": 1.25
})";

// A rough size of a value: leaves count 1, containers the sum of their items.
int CountLeaves(const base::Value& value) {
  if (value.is_dict()) {
    int n = 0;
    for (auto [key, item] : value.GetDict())
      n += CountLeaves(item);
    return n;
  }
  if (value.is_list()) {
    int n = 0;
    for (const base::Value& item : value.GetList())
      n += CountLeaves(item);
    return n;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  base::CommandLine::Init(argc, argv);
  const base::CommandLine& command_line = *base::CommandLine::ForCurrentProcess();

  std::string text = kBuiltinDocument;
  // --json wins when both switches are given; --file is then not looked at.
  if (command_line.HasSwitch("json")) {
    text = command_line.GetSwitchValueASCII("json");
  } else if (command_line.HasSwitch("file")) {
    base::FilePath path = command_line.GetSwitchValuePath("file");
    // Files over 64 MiB (64 << 20 bytes) are refused like unreadable ones.
    if (!base::ReadFileToStringWithMaxSize(path, &text, 64 << 20)) {
      std::fprintf(stderr, "cannot read %s\n", path.value().c_str());
      return 1;
    }
  }
  int repeats = 4;
  // The range is checked only after the conversion succeeded. Without the switch the 4 set above
  // stands.
  if (command_line.HasSwitch("tasks") &&
      (!base::StringToInt(command_line.GetSwitchValueASCII("tasks"), &repeats) || repeats < 1 ||
       repeats > 10000)) {
    std::fprintf(stderr, "--tasks takes a number from 1 to 10000\n");
    return 1;
  }

  auto parsed = base::JSONReader::ReadAndReturnValueWithError(text, base::JSON_PARSE_RFC);
  if (!parsed.has_value()) {
    std::fprintf(stderr, "invalid JSON at line %d, column %d: %s\n", parsed.error().line,
                 parsed.error().column, parsed.error().message.c_str());
    return 1;
  }
  base::Value document = std::move(parsed).value();

  // Each task looks at one top-level item; the last one to finish wakes main.
  std::vector<base::Value> items;
  if (document.is_dict()) {
    for (auto [key, item] : document.GetDict())
      items.push_back(item.Clone());
  } else if (document.is_list()) {
    for (const base::Value& item : document.GetList())
      items.push_back(item.Clone());
  } else {
    // A bare scalar document is its own single item.
    items.push_back(document.Clone());
  }

  const size_t total = items.size() * static_cast<size_t>(repeats);
  // Holds the full count before the first task is posted; counting up while posting would let a
  // quick early task reach zero and signal too soon.
  std::atomic<size_t> remaining{total};
  std::atomic<int> leaves{0};
  base::WaitableEvent done;
  const base::TimeTicks start = base::TimeTicks::Now();
  for (int r = 0; r < repeats; ++r) {
    for (const base::Value& item : items) {
      // Each task owns a clone of its item, since a base::Value can't be copied implicitly and
      // `items` is used again in the next pass. The counters and the event are passed as pointers
      // to locals of main, so main must not leave this scope while tasks are running.
      base::ThreadPool::PostTask(
          FROM_HERE, base::BindOnce(
                         [](base::Value value, std::atomic<size_t>* remaining,
                            std::atomic<int>* leaves, base::WaitableEvent* done) {
                           int n = CountLeaves(value);
                           base::UmaHistogramCounts100("Demo.ItemLeaves", n);
                           // Added before the countdown, so the total is complete once the event
                           // is signalled. fetch_sub returns the value before the subtraction, so
                           // only the task that takes the count from 1 to 0 signals.
                           leaves->fetch_add(n);
                           if (remaining->fetch_sub(1) == 1)
                             done->Signal();
                         },
                         item.Clone(), &remaining, &leaves, &done));
    }
  }
  done.Wait();
  // Taken from before the first post until main wakes, so the time includes cloning and posting
  // the items.
  base::UmaHistogramMicrosecondsTimes("Demo.PoolWall", base::TimeTicks::Now() - start);

  std::string pretty;
  if (!base::JSONWriter::WriteWithOptions(document, base::JSONWriter::OPTIONS_PRETTY_PRINT,
                                          &pretty)) {
    std::fprintf(stderr, "the document cannot be written back as JSON\n");
    return 1;
  }
  std::printf("document (%zu top-level items, %d leaves over %d passes):\n%s", items.size(),
              leaves.load(), repeats, pretty.c_str());
  for (const base::HistogramBase* histogram : base::StatisticsRecorder::GetHistograms())
    std::printf("%s\n", histogram->ToString().c_str());
  return 0;
}
