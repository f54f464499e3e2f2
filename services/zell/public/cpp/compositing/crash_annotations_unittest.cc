/*
 * Exercises the annotation list through the process's own block, where annotations from other
 * tests may also be present, and through private blocks or lists, where exact counts can be
 * checked. The tests on the process's list therefore search for their own annotations and compare
 * relative positions rather than the whole contents. Together they cover the block's header,
 * single listing, newest-first order, clearing, racing registration and the fatal checks at the
 * tail.
 */
#include "services/zell/public/cpp/compositing/crash_annotations.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "services/zell/public/cpp/compositing/deserialization_crash_key.h"

namespace mirrost {
namespace {

// Goes through the iterator from head to tail, so the sentinels are not in the result and the
// order is the list's own.
std::vector<Annotation*> Walk(AnnotationList* list) {
  std::vector<Annotation*> annotations;
  for (Annotation* annotation : *list)
    annotations.push_back(annotation);
  return annotations;
}

size_t CountOf(const std::vector<Annotation*>& list, const Annotation* annotation) {
  return std::count(list.begin(), list.end(), annotation);
}

TEST(CrashAnnotationsTest, TheBlockDescribesItself) {
  const MirrostInfo* info = GetMirrostInfo();
  EXPECT_EQ(info->signature, 0x4D527374u);
  EXPECT_EQ(info->size, 56u);
  EXPECT_EQ(info->version, 1u);
  EXPECT_EQ(info->user_data_minidump_stream_head, nullptr);
  for (uint8_t byte : info->unused)
    EXPECT_EQ(byte, 0);
  // Little-endian: the signature's bytes read "tsRM".
  EXPECT_EQ(std::memcmp(info, "tsRM", 4), 0);
}

TEST(CrashAnnotationsTest, AnnotationsAreListedOnceNewestFirst) {
  // Values and annotations are static because the process's list keeps pointers to them after the
  // test returns.
  static char first_value[8] = "one";
  static char second_value[8] = "two";
  static Annotation first(Annotation::Type::kString, "test_first", first_value);
  static Annotation second(Annotation::Type::kString, "test_second", second_value);
  first.SetSize(3);
  // The second call finds the annotation already linked, so only the size changes, from 3 to 2.
  first.SetSize(2);
  second.SetSize(3);
  AnnotationList* list = AnnotationList::Get();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetMirrostInfo()->annotations_list, list);
  std::vector<Annotation*> listed = Walk(list);
  EXPECT_EQ(CountOf(listed, &first), 1u);
  EXPECT_EQ(CountOf(listed, &second), 1u);
  // The later one first (other annotations of the process may be listed
  // too).
  EXPECT_LT(std::find(listed.begin(), listed.end(), &second),
            std::find(listed.begin(), listed.end(), &first));
  EXPECT_EQ(first.size(), 2u);

  // Cleared: still listed, not set.
  first.Clear();
  EXPECT_EQ(first.size(), 0u);
  EXPECT_EQ(CountOf(Walk(list), &first), 1u);
}

TEST(CrashAnnotationsTest, TheDeserializationTextIsAnAnnotation) {
  // The long text goes first so that leftovers would show: it fills the value to its 128-byte
  // capacity, then "Bad quad" must bring the size down to 8.
  zell::SetDeserializationCrashKeyString(std::string(200, 'q'));
  zell::SetDeserializationCrashKeyString("Bad quad");
  const Annotation* found = nullptr;
  for (Annotation* annotation : *AnnotationList::Register()) {
    if (std::string(annotation->name()) == "zell_deserialization")
      found = annotation;
  }
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->type(), Annotation::Type::kString);
  ASSERT_EQ(found->size(), 8u);
  EXPECT_EQ(std::string(static_cast<const char*>(found->value()), found->size()), "Bad quad");
}

// Threads register the first list of a fresh block and add their
// annotations at the same time: one list, every annotation once.
TEST(CrashAnnotationsTest, ConcurrentRegistrationAndAddsLoseNothing) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 64;
  // A private block starts with a null list pointer, so the threads really race to create the
  // list, and its length can be compared exactly with 8 * 64 = 512.
  MirrostInfo block = {MirrostInfo::kSignature, sizeof(MirrostInfo), MirrostInfo::kVersion, {},
                       nullptr, nullptr};
  // Held by pointer because annotations cannot be copied and the list needs their addresses to
  // stay fixed.
  std::vector<std::unique_ptr<Annotation>> annotations;
  for (int i = 0; i < kThreads * kPerThread; ++i)
    annotations.push_back(std::make_unique<Annotation>(Annotation::Type::kString, "t", nullptr));
  std::vector<AnnotationList*> lists(kThreads);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Holds the threads back until all have been started, which makes the calls to RegisterIn
      // more likely to overlap.
      while (!go.load())
        std::this_thread::yield();
      lists[t] = AnnotationList::RegisterIn(&block);
      for (int i = 0; i < kPerThread; ++i) {
        lists[t]->Add(annotations[t * kPerThread + i].get());
        // Adding again changes nothing.
        lists[t]->Add(annotations[t * kPerThread + i].get());
      }
    });
  }
  go = true;
  for (std::thread& thread : threads)
    thread.join();

  // A plain read is enough here, since the joins above order it after every thread's writes.
  AnnotationList* list = block.annotations_list;
  ASSERT_NE(list, nullptr);
  for (AnnotationList* seen : lists)
    EXPECT_EQ(seen, list);
  std::vector<Annotation*> listed = Walk(list);
  EXPECT_EQ(listed.size(), annotations.size());
  // Equal counts in the walk and in the set rule out both lost and repeated annotations.
  std::set<Annotation*> distinct(listed.begin(), listed.end());
  EXPECT_EQ(distinct.size(), annotations.size());
  // Each thread's annotations appear newest first.
  for (int t = 0; t < kThreads; ++t) {
    auto position = [&](int i) {
      return std::find(listed.begin(), listed.end(), annotations[t * kPerThread + i].get());
    };
    // A thread adds its annotations in index order, each at the head, so number i ends up before i
    // - 1 however the threads interleave.
    for (int i = 1; i < kPerThread; ++i)
      EXPECT_LT(position(i), position(i - 1));
  }
  // The list does not own its annotations; they are freed with the vector.
  delete list;
}

TEST(CrashAnnotationsDeathTest, IteratingPastTheTailIsFatal) {
  AnnotationList list;
  // With nothing added, the head's link is the tail itself, so begin() already equals end() and
  // dereferencing it must die.
  EXPECT_TRUE(list.begin() == list.end());
  EXPECT_DEATH(*list.begin(), "curr_ != tail_");
  EXPECT_DEATH(++list.end(), "curr_ != tail_");
}

}  // namespace
}  // namespace mirrost
