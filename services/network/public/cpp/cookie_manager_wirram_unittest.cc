// The cookie manager and its change listener over real pipes: cookies of
// every kind, options, partition-key collections, deletion filters and rule
// lists arrive as sent; replies the validators refuse never reach their
// callbacks; a waiter whose reply never comes fails instead of hanging.

#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/scoped_run_loop_timeout.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/content_settings/content_settings.h"
#include "components/content_settings/content_settings_pattern.h"
#include "gtest/gtest-spi.h"
#include "gtest/gtest.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/cookie_options.h"
#include "net/cookies/cookie_partition_key_collection.h"
#include "services/network/public/cpp/cookie_test_values.h"
#include "services/network/public/wirram/cookie_manager.wirram.h"
#include "url/gurl.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/receiver_set.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/bindings/remote_set.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

namespace wi = ::wirra::internal;
using test::MakeCookie;
using Cookies = std::vector<net::CanonicalCookie>;
using Rules = std::vector<ContentSettingPatternSource>;

// Only the exclusion reason varies; the other fields are fixed. Comparing a whole result therefore
// shows which call in Store produced it, since each place there passes its own reason.
net::CookieAccessResult Result(net::CookieInclusionStatus::ExclusionReason reason) {
  return net::CookieAccessResult(net::CookieEffectiveSameSite::STRICT_MODE,
                                 net::CookieInclusionStatus(reason),
                                 net::CookieAccessSemantics::NONLEGACY, true);
}

// Rules differ only in their primary pattern, which is also the only part that Store records, so
// the fixed value 2 and the "policy" source are not compared in these tests.
ContentSettingPatternSource Rule(const char* primary) {
  return ContentSettingPatternSource(ContentSettingsPattern::FromString(primary),
                                     ContentSettingsPattern::Wildcard(), base::Value(2), "policy",
                                     false);
}

// A cookie store that records what it is told.
class Store : public CookieManager {
 public:
  // How FlushCookieStore treats its callback: kReply runs it at once, kHold keeps it alive but
  // unrun in held_flush, and kDrop lets it be destroyed unrun when the call returns. The last two
  // both leave the caller without a reply.
  enum class Flush { kReply, kHold, kDrop };

  void GetAllCookies(GetAllCookiesCallback callback) override { std::move(callback).Run(cookies); }
  void GetAllCookiesWithAccessSemantics(
      GetAllCookiesWithAccessSemanticsCallback callback) override {
    // The two lists are sent as the test set them. Nothing here makes their lengths match or
    // checks the enum values, so a test can send a bad value.
    std::move(callback).Run(cookies, semantics);
  }
  // No matching against the URL, options or keys takes place; they are only recorded. The stored
  // cookies are dealt out by index, even ones to included and odd ones to excluded, so both reply
  // lists are filled and their order can be predicted.
  void GetCookieList(const GURL& url,
                     const net::CookieOptions& options,
                     const net::CookiePartitionKeyCollection& keys,
                     GetCookieListCallback callback) override {
    urls.push_back(url);
    last_options = options;
    last_keys = keys;
    std::vector<net::CookieWithAccessResult> included, excluded;
    for (size_t i = 0; i < cookies.size(); ++i) {
      (i % 2 ? excluded : included)
          .push_back(
              {cookies[i], Result(i % 2 ? net::CookieInclusionStatus::EXCLUDE_NOT_ON_PATH
                                        : net::CookieInclusionStatus::EXCLUDE_UNKNOWN_ERROR)});
    }
    std::move(callback).Run(included, excluded);
  }
  // Appends without replacing an equal cookie, and notifies every listener before replying. The
  // notifications carry a different exclusion reason from the reply, so the two results cannot be
  // mistaken for each other.
  void SetCanonicalCookie(const net::CanonicalCookie& cookie,
                          const GURL& source_url,
                          const net::CookieOptions& options,
                          SetCanonicalCookieCallback callback) override {
    cookies.push_back(cookie);
    urls.push_back(source_url);
    last_options = options;
    for (auto* listener : listeners) {
      listener->NotifyCookieChange(net::CookieChangeInfo(
          cookie, Result(net::CookieInclusionStatus::EXCLUDE_THIRD_PARTY_PHASEOUT),
          net::CookieChangeCause::INSERTED));
    }
    std::move(callback).Run(Result(net::CookieInclusionStatus::EXCLUDE_NO_COOKIE_CONTENT));
  }
  // Removes every stored cookie equal to the argument. The reply comes from the change in size, so
  // deleting the same cookie a second time gives false.
  void DeleteCanonicalCookie(const net::CanonicalCookie& cookie,
                             DeleteCanonicalCookieCallback callback) override {
    const size_t before = cookies.size();
    std::erase(cookies, cookie);
    std::move(callback).Run(cookies.size() != before);
  }
  // Takes over the filter for later inspection and deletes nothing. The reply is always the
  // largest uint32_t, so a count narrowed on its way back would fail the comparison.
  void DeleteCookies(CookieDeletionFilterPtr filter, DeleteCookiesCallback callback) override {
    filters.push_back(std::move(filter));
    std::move(callback).Run(UINT32_MAX);
  }
  void DeleteSessionOnlyCookies(DeleteSessionOnlyCookiesCallback callback) override {
    const size_t before = cookies.size();
    std::erase_if(cookies, [](const net::CanonicalCookie& c) { return !c.IsPersistent(); });
    std::move(callback).Run(static_cast<uint32_t>(before - cookies.size()));
  }
  // The URL and name are recorded but never used to filter, so a listener added here hears of
  // every change, just like one added through AddAllChangesListener.
  void AddUrlChangeListener(const GURL& url,
                            const std::optional<std::string>& name,
                            wirra::PendingRemote<CookieChangeListener> listener) override {
    urls.push_back(url);
    names.push_back(name);
    listeners.Add(std::move(listener));
  }
  void AddAllChangesListener(wirra::PendingRemote<CookieChangeListener> listener) override {
    listeners.Add(std::move(listener));
  }
  // Each added pipe is served by this same object, so calls from any of them act on the same
  // fields.
  void BindAdditionalReceiver(wirra::PendingReceiver<CookieManager> receiver) override {
    receivers.Add(this, std::move(receiver));
  }
  void FlushCookieStore(FlushCookieStoreCallback callback) override {
    if (flush == Flush::kReply)
      std::move(callback).Run();
    else if (flush == Flush::kHold)
      held_flush = std::move(callback);
  }
  // Replies with the opposite of the argument, so a test that sends false and gets true knows that
  // the reply was computed here.
  void AllowFileSchemeCookies(bool allow, AllowFileSchemeCookiesCallback callback) override {
    std::move(callback).Run(!allow);
  }
  // All three rule setters append to the one rule_lists, so its order also shows the order of
  // calls across the setters.
  void SetCookieSettingRules(const Rules& rules) override { Record(rules); }
  void SignalManager() override { ++signals; }
  void SetBlockThirdPartyCookies(bool block) override { blocks.push_back(block); }
  void SetLegacyAccessSettingRules(const Rules& rules) override { Record(rules); }
  void SetStorageAccessGrantSettings(const Rules& rules,
                                     SetStorageAccessGrantSettingsCallback callback) override {
    Record(rules);
    std::move(callback).Run();
  }

  // Each list by the primary patterns of its rules.
  void Record(const Rules& rules) { rule_lists.push_back(Patterns(rules)); }
  static std::vector<std::string> Patterns(const Rules& rules) {
    std::vector<std::string> patterns;
    for (const ContentSettingPatternSource& rule : rules)
      patterns.push_back(rule.primary_pattern.ToString());
    return patterns;
  }

  Cookies cookies;
  std::vector<net::CookieAccessSemantics> semantics;
  // Shared by the query, set and listener calls, in order of arrival; an index is only meaningful
  // if the test knows every earlier call.
  std::vector<GURL> urls;
  std::vector<std::optional<std::string>> names;
  // Overwritten by both SetCanonicalCookie and GetCookieList, so it holds the options of whichever
  // ran last.
  net::CookieOptions last_options;
  net::CookiePartitionKeyCollection last_keys;
  std::vector<CookieDeletionFilterPtr> filters;
  std::vector<std::vector<std::string>> rule_lists;
  std::vector<bool> blocks;
  int signals = 0;
  Flush flush = Flush::kReply;
  FlushCookieStoreCallback held_flush;
  wirra::RemoteSet<CookieChangeListener> listeners;
  // Declared last and so destroyed first: the pipes that can call into this store close before the
  // fields those calls use, and before held_flush, are gone.
  wirra::ReceiverSet<CookieManager> receivers;
};

class Listener : public CookieChangeListener {
 public:
  void NotifyCookieChange(const net::CookieChangeInfo& change) override {
    changes.push_back(change);
  }
  std::vector<net::CookieChangeInfo> changes;
};

class CookieManagerPipeTest : public testing::Test {
 protected:
  CookieManagerPipeTest() {
    // The remote must be bound before the waiter is built, because the waiter is given the
    // interface pointer from remote_.get(). That is why waiter_ is an optional filled in here, and
    // why it is declared after remote_.
    store_.receivers.Add(&store_, remote_.BindNewPipeAndPassReceiver());
    waiter_.emplace(remote_.get());
  }

  // Declared first so that it exists before the pipes are bound and outlives them. With mock time
  // the clock jumps ahead when a run loop has nothing left to do, so a timeout costs no real
  // waiting.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // A reply that never comes fails the test in a minute of mock time.
  base::test::ScopedRunLoopTimeout timeout_{FROM_HERE, base::Minutes(1)};
  Store store_;
  wirra::Remote<CookieManager> remote_;
  std::optional<CookieManagerAsyncWaiter> waiter_;
};

TEST_F(CookieManagerPipeTest, CookiesAndRepliesArriveAsSent) {
  const Cookies cookies = test::CookiesOfEveryKind();
  // The listeners are declared before their receivers, so each receiver is destroyed before the
  // object it calls.
  Listener url_listener, all_listener;
  wirra::Receiver<CookieChangeListener> url_receiver(&url_listener), all_receiver(&all_listener);
  // Neither registration has a reply to wait for. Both travel on the same pipe as the
  // SetCanonicalCookie calls below, so the store handles them before the first cookie is set.
  remote_->AddUrlChangeListener(GURL("https://a.example/"), std::nullopt,
                                url_receiver.BindNewPipeAndPassRemote());
  remote_->AddAllChangesListener(all_receiver.BindNewPipeAndPassRemote());

  net::CookieOptions options = net::CookieOptions::MakeAllInclusive();
  options.set_full_party_context_size(3);
  for (const net::CanonicalCookie& cookie : cookies) {
    EXPECT_EQ(waiter_->SetCanonicalCookie(cookie, GURL("https://a.example/set"), options),
              Result(net::CookieInclusionStatus::EXCLUDE_NO_COOKIE_CONTENT));
  }
  EXPECT_EQ(store_.cookies, cookies);
  EXPECT_EQ(store_.last_options, options);
  EXPECT_EQ(waiter_->GetAllCookies(), cookies);
  // Listener notifications use their own pipes, so the waiter's replies do not prove that they
  // have arrived. Running until idle delivers them.
  task_environment_.RunUntilIdle();
  // Fatal on a mismatch, because the loop below indexes changes by cookie.
  ASSERT_EQ(all_listener.changes.size(), cookies.size());
  EXPECT_EQ(url_listener.changes.size(), cookies.size());
  for (size_t i = 0; i < cookies.size(); ++i) {
    EXPECT_EQ(all_listener.changes[i].cookie, cookies[i]);
    EXPECT_EQ(all_listener.changes[i].cause, net::CookieChangeCause::INSERTED);
  }

  // Partition-key collections arrive as ordered sets; both reply lists in order.
  const auto a = net::CookiePartitionKey::FromUrlForTesting(GURL("https://a.example"));
  const auto b = net::CookiePartitionKey::FromUrlForTesting(GURL("https://b.example"));
  for (const net::CookiePartitionKeyCollection& keys :
       {net::CookiePartitionKeyCollection(base::flat_set<net::CookiePartitionKey>({b, a})),
        net::CookiePartitionKeyCollection::ContainsAll(), net::CookiePartitionKeyCollection()}) {
    std::vector<net::CookieWithAccessResult> included, excluded;
    waiter_->GetCookieList(GURL("https://a.example/get"), net::CookieOptions(), keys, &included,
                           &excluded);
    EXPECT_EQ(store_.last_keys, keys);
    ASSERT_EQ(included.size() + excluded.size(), cookies.size());
    // The split by index puts cookies 0, 2 and so on in included, so its second entry is
    // cookies[2]; excluded starts with cookies[1].
    EXPECT_EQ(included[1].cookie, cookies[2]);
    EXPECT_EQ(excluded[0].access_result, Result(net::CookieInclusionStatus::EXCLUDE_NOT_ON_PATH));
  }
  // The default options from GetCookieList have replaced the all-inclusive ones checked earlier.
  EXPECT_EQ(store_.last_options, net::CookieOptions());

  // Session cookies go, persistent ones (the expired one too) stay.
  EXPECT_TRUE(waiter_->DeleteCanonicalCookie(cookies[0]));
  EXPECT_FALSE(waiter_->DeleteCanonicalCookie(cookies[0]));
  // With cookies[0] already deleted, four cookies without an expiry remain to be removed, leaving
  // those at 1 and 5. The count and both indices depend on the order and content of
  // CookiesOfEveryKind, so they must change along with it.
  EXPECT_EQ(waiter_->DeleteSessionOnlyCookies(), 4u);
  EXPECT_EQ(waiter_->GetAllCookies(), (Cookies{cookies[1], cookies[5]}));
  // An absent name must arrive as absent, not as an empty string.
  EXPECT_EQ(store_.names, (std::vector<std::optional<std::string>>{std::nullopt}));
  EXPECT_EQ(store_.urls.front(), GURL("https://a.example/"));
}

TEST_F(CookieManagerPipeTest, FiltersRulesAndSettings) {
  // Deletion filters: empty, and with every member.
  CookieDeletionFilterPtr full = CookieDeletionFilter::New();
  full->created_after_time = base::Time::UnixEpoch() + base::Seconds(1);
  full->including_domains = std::vector<std::string>{"b.example", "a.example"};
  // Present but empty, which has to stay distinct from a list that is not set at all; the check on
  // filters[1] below relies on it.
  full->excluding_domains = std::vector<std::string>();
  full->cookie_name = "n";
  full->url = GURL("https://a.example/x");
  full->session_control = CookieDeletionSessionControl::SESSION_COOKIES;
  full->cookie_partition_key_collection = net::CookiePartitionKeyCollection(
      net::CookiePartitionKey::FromUrlForTesting(GURL("https://top.example")));
  EXPECT_EQ(waiter_->DeleteCookies(CookieDeletionFilter::New()), UINT32_MAX);
  // Sends a clone because the call takes ownership, and full is still needed for the comparisons.
  EXPECT_EQ(waiter_->DeleteCookies(full.Clone()), UINT32_MAX);
  ASSERT_EQ(store_.filters.size(), 2u);
  EXPECT_FALSE(store_.filters[0]->including_domains || store_.filters[0]->url ||
               store_.filters[0]->cookie_partition_key_collection);
  EXPECT_EQ(store_.filters[1]->including_domains, full->including_domains);
  EXPECT_EQ(store_.filters[1]->excluding_domains, std::vector<std::string>());
  EXPECT_EQ(store_.filters[1]->url, full->url);
  EXPECT_EQ(store_.filters[1]->cookie_partition_key_collection,
            full->cookie_partition_key_collection);

  // One-way settings and the rule lists, in order.
  const Rules rules = {Rule("[*.]a.example"), Rule("https://b.example:443")};
  // These four calls have no reply. The waiter calls after them use the same pipe, so once those
  // return, the store has handled the earlier calls too and its records can be checked without
  // running the loop.
  remote_->SetCookieSettingRules(rules);
  remote_->SetLegacyAccessSettingRules({});
  remote_->SetBlockThirdPartyCookies(true);
  remote_->SignalManager();
  waiter_->SetStorageAccessGrantSettings({rules[1]});
  waiter_->FlushCookieStore();
  EXPECT_EQ(store_.rule_lists,
            (std::vector<std::vector<std::string>>{
                {"[*.]a.example", "https://b.example:443"}, {}, {"https://b.example:443"}}));
  EXPECT_EQ(store_.blocks, std::vector<bool>{true});
  EXPECT_EQ(store_.signals, 1);
  EXPECT_TRUE(waiter_->AllowFileSchemeCookies(false));

  // A receiver handed over reaches the same store.
  wirra::Remote<CookieManager> second;
  remote_->BindAdditionalReceiver(second.BindNewPipeAndPassReceiver());
  // The waiter's reply on the new pipe shows that the store has bound it. The empty list still
  // counts as an entry, taking rule_lists from three to four.
  CookieManagerAsyncWaiter(second.get()).SetStorageAccessGrantSettings({});
  EXPECT_EQ(store_.rule_lists.size(), 4u);
}

TEST_F(CookieManagerPipeTest, RefusedRepliesNeverReachTheCallback) {
  store_.cookies = {MakeCookie({})};
  store_.semantics = {net::CookieAccessSemantics::UNKNOWN};
  Cookies cookies;
  std::vector<net::CookieAccessSemantics> semantics;
  // A valid reply gets through first, so the refusal below can be put down to the bad value and
  // not to the method itself.
  waiter_->GetAllCookiesWithAccessSemantics(&cookies, &semantics);
  EXPECT_EQ(semantics, store_.semantics);

  // A semantics value outside -1..1 is refused with its code.
  store_.semantics = {net::CookieAccessSemantics::LEGACY,
                      static_cast<net::CookieAccessSemantics>(2)};
  bool called = false;
  wirra::test::ScopedValidationReportCapture capture;
  // Called on the remote directly, because the waiter would block until the timeout for a callback
  // that never runs. The capture is already in place, so it sees the report.
  remote_->GetAllCookiesWithAccessSemantics(
      base::BindOnce([](bool* called, const Cookies&,
                        const std::vector<net::CookieAccessSemantics>&) { *called = true; },
                     &called));
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(called);
  ASSERT_FALSE(capture.reports().empty());
  EXPECT_EQ(capture.reports().front().code, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  // The error was found in the reply, not in the request that asked for it.
  EXPECT_TRUE(capture.reports().front().is_response);
}

TEST_F(CookieManagerPipeTest, AWaiterWithoutReplyFailsInsteadOfHanging) {
  // The callback held in the first round stays in held_flush during the second, since kDrop does
  // not touch it.
  for (Store::Flush flush : {Store::Flush::kHold, Store::Flush::kDrop}) {
    SCOPED_TRACE(static_cast<int>(flush));
    store_.flush = flush;
    // The expected text is the fixture's one-minute limit in milliseconds, so changing timeout_
    // means changing it here as well.
    EXPECT_NONFATAL_FAILURE(waiter_->FlushCookieStore(), "timed out after 60000 ms");
  }
}

}  // namespace
}  // namespace network::wirram
