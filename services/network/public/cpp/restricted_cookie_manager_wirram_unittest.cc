// The restricted cookie manager and the cookie access observer over real
// pipes: every method with its reply, the blocking forms of the
// synchronous ones, and the requests the validators refuse.

#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/scoped_run_loop_timeout.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/cookie_inclusion_status.h"
#include "net/cookies/site_for_cookies.h"
#include "services/network/public/cpp/cookie_test_values.h"
#include "services/network/public/wirram/cookie_access_observer.wirram.h"
#include "services/network/public/wirram/restricted_cookie_manager.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/receiver_set.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

namespace wi = ::wirra::internal;
using test::MakeCookie;

// Sends calls through real message pipes to recording fakes, then compares what arrives and what
// comes back with what was sent. Restricted implements the cookie manager and logs its arguments;
// the fixture binds it to a remote and adds a waiter that turns callback replies into return
// values. Plain asynchronous calls need RunUntilIdle before their effects can be checked. A
// refused request shows as a validation report together with no recorded call. Observer plays the
// recording part for CookieAccessObserver.
const GURL kUrl("https://a.example/page");

// The default CookieInclusionStatus carries no exclusion reason, so the result counts as included.
net::CookieAccessResult Included() {
  return net::CookieAccessResult(net::CookieEffectiveSameSite::LAX_MODE,
                                 net::CookieInclusionStatus(), net::CookieAccessSemantics::UNKNOWN,
                                 false);
}

// Records each call; the synchronous methods answer in their callback form.
class Restricted : public RestrictedCookieManager {
 public:
  // Returns every stored cookie: the options are recorded, not applied, so "n" with STARTS_WITH
  // filters nothing. They are dereferenced without a null test because a null one is refused
  // before it gets here, as RequestsTheValidatorRefuses checks.
  void GetAllForUrl(const GURL& url,
                    const net::SiteForCookies& site_for_cookies,
                    const url::Origin& origin,
                    CookieManagerGetOptionsPtr options,
                    GetAllForUrlCallback callback) override {
    Record(url, site_for_cookies, origin);
    names.push_back(options->name);
    match_types.push_back(options->match_type);
    std::vector<net::CookieWithAccessResult> result;
    for (const net::CanonicalCookie& cookie : cookies)
      result.push_back({cookie, Included()});
    std::move(callback).Run(result);
  }
  // Stores the cookie whatever the status says; only the reply depends on it. An excluded cookie
  // is answered with false and still lands in cookies.
  void SetCanonicalCookie(const net::CanonicalCookie& cookie,
                          const GURL& url,
                          const net::SiteForCookies& site_for_cookies,
                          const url::Origin& origin,
                          const net::CookieInclusionStatus& status,
                          SetCanonicalCookieCallback callback) override {
    Record(url, site_for_cookies, origin);
    cookies.push_back(cookie);
    statuses.push_back(status);
    std::move(callback).Run(status.IsInclude());
  }
  // Holds on to the listener, so its end of the pipe stays open as long as this object lives.
  void AddChangeListener(const GURL& url,
                         const net::SiteForCookies& site_for_cookies,
                         const url::Origin& origin,
                         wirra::PendingRemote<CookieChangeListener> listener,
                         AddChangeListenerCallback callback) override {
    Record(url, site_for_cookies, origin);
    listeners.push_back(std::move(listener));
    std::move(callback).Run();
  }
  void SetCookieFromString(const GURL& url,
                           const net::SiteForCookies& site_for_cookies,
                           const url::Origin& origin,
                           const std::string& cookie_line,
                           SetCookieFromStringCallback callback) override {
    Record(url, site_for_cookies, origin);
    lines.push_back(cookie_line);
    // Returning here destroys the callback without running it, so the caller gets no reply. The
    // call and its line are already recorded, which lets a test see that the request arrived.
    if (drop_sync_replies)
      return;
    // The two results are always opposites: "a=b" gives false and true, an empty line gives true
    // and false. Reply values that changed places would therefore show.
    std::move(callback).Run(cookie_line.empty(), !cookie_line.empty());
  }
  void GetCookiesString(const GURL& url,
                        const net::SiteForCookies& site_for_cookies,
                        const url::Origin& origin,
                        GetCookiesStringCallback callback) override {
    Record(url, site_for_cookies, origin);
    std::string line;
    // The separator goes before each pair except the first: cookies n=v and m=w give "n=v; m=w",
    // and no cookies give an empty string.
    for (const net::CanonicalCookie& cookie : cookies)
      line += (line.empty() ? "" : "; ") + cookie.Name() + "=" + cookie.Value();
    std::move(callback).Run(line);
  }
  void CookiesEnabledFor(const GURL& url,
                         const net::SiteForCookies& site_for_cookies,
                         const url::Origin& origin,
                         CookiesEnabledForCallback callback) override {
    Record(url, site_for_cookies, origin);
    if (drop_sync_replies)
      return;
    std::move(callback).Run(site_for_cookies.IsFirstParty(url));
  }

  void Record(const GURL& url, const net::SiteForCookies& site, const url::Origin& origin) {
    calls.push_back({url, site, origin});
  }

  // Holds values, not references, because the arguments of a call need not live longer than the
  // call.
  struct Call {
    GURL url;
    net::SiteForCookies site;
    url::Origin origin;
  };
  std::vector<Call> calls;
  std::vector<std::string> names;
  std::vector<CookieMatchType> match_types;
  std::vector<net::CanonicalCookie> cookies;
  std::vector<net::CookieInclusionStatus> statuses;
  std::vector<wirra::PendingRemote<CookieChangeListener>> listeners;
  std::vector<std::string> lines;
  // Read by SetCookieFromString and CookiesEnabledFor; the other methods reply regardless.
  bool drop_sync_replies = false;
};

class RestrictedCookieManagerPipeTest : public testing::Test {
 protected:
  // Members are initialized in declaration order, so impl_ and remote_ must stay declared before
  // receiver_, which uses both here. The waiter is filled in the body, after remote_ has been
  // bound.
  RestrictedCookieManagerPipeTest() : receiver_(&impl_, remote_.BindNewPipeAndPassReceiver()) {
    waiter_.emplace(remote_.get());
  }

  // Declared first, so that it exists before the pipe ends are bound and is destroyed after them.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Ends a run loop that waits for a reply which never comes, so the test fails instead of
  // hanging.
  base::test::ScopedRunLoopTimeout timeout_{FROM_HERE, base::Minutes(1)};
  Restricted impl_;
  wirra::Remote<RestrictedCookieManager> remote_;
  wirra::Receiver<RestrictedCookieManager> receiver_;
  std::optional<RestrictedCookieManagerAsyncWaiter> waiter_;
  // Made from the same URL the tests pass, which is what makes kUrl first party in
  // CookiesEnabledFor.
  const net::SiteForCookies site_ = net::SiteForCookies::FromUrl(kUrl);
  const url::Origin origin_ = url::Origin::Create(kUrl);
};

TEST_F(RestrictedCookieManagerPipeTest, EveryMethodWithItsReply) {
  // Carries an exclusion reason and a warning, so the comparison below covers both parts of the
  // status.
  net::CookieInclusionStatus excluded(net::CookieInclusionStatus::EXCLUDE_NO_COOKIE_CONTENT);
  excluded.AddWarningReason(net::CookieInclusionStatus::WARN_THIRD_PARTY_PHASEOUT);
  const std::vector<net::CanonicalCookie> cookies = test::CookiesOfEveryKind();
  for (const net::CanonicalCookie& cookie : cookies) {
    EXPECT_TRUE(
        waiter_->SetCanonicalCookie(cookie, kUrl, site_, origin_, net::CookieInclusionStatus()));
  }
  // The reply is false because of the exclusion reason; the next check shows that the status
  // arrived whole.
  EXPECT_FALSE(waiter_->SetCanonicalCookie(cookies[0], kUrl, site_, origin_, excluded));
  EXPECT_EQ(impl_.statuses.back(), excluded);
  // Removes the second copy of cookies[0], which the fake stored despite the exclusion. Without
  // this the lists would differ by one element.
  impl_.cookies.pop_back();
  EXPECT_EQ(impl_.cookies, cookies);

  std::vector<net::CookieWithAccessResult> all = waiter_->GetAllForUrl(
      kUrl, site_, origin_, CookieManagerGetOptions::New("n", CookieMatchType::STARTS_WITH));
  // The full count is expected because the fake does not filter. This is an ASSERT since back() on
  // an empty vector is undefined.
  ASSERT_EQ(all.size(), cookies.size());
  EXPECT_EQ(all.back().cookie, cookies.back());
  EXPECT_EQ(impl_.names, std::vector<std::string>{"n"});
  EXPECT_EQ(impl_.match_types, std::vector<CookieMatchType>{CookieMatchType::STARTS_WITH});

  wirra::PendingRemote<CookieChangeListener> listener;
  // Kept in a variable so that the other end of the listener's pipe stays open during the test.
  // The listener must be bound, as an unbound one is refused.
  wirra::PendingReceiver<CookieChangeListener> listener_receiver =
      listener.InitWithNewPipeAndPassReceiver();
  waiter_->AddChangeListener(kUrl, site_, origin_, std::move(listener));
  EXPECT_EQ(impl_.listeners.size(), 1u);

  // The synchronous methods, blocking and through the waiter.
  bool first = false, second = false;
  // The implementation is bound in the same test body as the caller, so the call can return only
  // if the request is dispatched while the caller blocks.
  ASSERT_TRUE(remote_->SetCookieFromString(kUrl, site_, origin_, "a=b", &first, &second));
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  waiter_->SetCookieFromString(kUrl, site_, origin_, "", &first, &second);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  std::string line;
  ASSERT_TRUE(remote_->GetCookiesString(kUrl, site_, origin_, &line));
  EXPECT_EQ(line, waiter_->GetCookiesString(kUrl, site_, origin_));
  // The first 18 characters are "n=v; " (5) and "__Secure-s=v;" (13), so this pins the order of
  // the first two cookies and the separator between them.
  EXPECT_EQ(line.substr(0, 18), "n=v; __Secure-s=v;");
  bool enabled = false;
  ASSERT_TRUE(remote_->CookiesEnabledFor(kUrl, site_, origin_, &enabled));
  EXPECT_TRUE(enabled);
  // The site still comes from a.example, so another host is not first party and the reply is
  // false.
  EXPECT_FALSE(waiter_->CookiesEnabledFor(GURL("https://b.example/"), site_, origin_));

  // An empty cookie string is a present, empty string.
  impl_.cookies.clear();
  // A value other than the expected one, so the check below can tell an empty reply from a string
  // that was never written.
  line = "x";
  ASSERT_TRUE(remote_->GetCookiesString(kUrl, site_, origin_, &line));
  EXPECT_EQ(line, "");

  EXPECT_EQ(impl_.lines, (std::vector<std::string>{"a=b", ""}));
  // The URL is left out of the comparison because one call above used b.example; site and origin
  // were the same throughout.
  for (const Restricted::Call& call : impl_.calls) {
    EXPECT_EQ(call.site, site_);
    EXPECT_EQ(call.origin, origin_);
  }
}

TEST_F(RestrictedCookieManagerPipeTest, ABlockingCallWithoutReplyReturnsFalse) {
  impl_.drop_sync_replies = true;
  // Both start as true because a reply to "a=b" would set first to false, so a reply that did
  // arrive would be noticed.
  bool first = true, second = true;
  EXPECT_FALSE(remote_->SetCookieFromString(kUrl, site_, origin_, "a=b", &first, &second));
  // The out-parameters are left as they were.
  EXPECT_TRUE(first && second);
  // The request did reach the implementation; only the reply is missing.
  EXPECT_EQ(impl_.lines, std::vector<std::string>{"a=b"});
}

TEST_F(RestrictedCookieManagerPipeTest, RequestsTheValidatorRefuses) {
  // The send members are plain function pointers, so their lambdas cannot capture; site and origin
  // come in as arguments, and kUrl is reachable at namespace scope. Options and listener are each
  // the fourth parameter of their method, matching "field 4" in the expected text.
  const struct {
    const char* what;
    void (*send)(RestrictedCookieManager*, const net::SiteForCookies&, const url::Origin&);
    wi::ValidationError code;
    const char* text;
  } cases[] = {
      {"null options",
       [](RestrictedCookieManager* r, const net::SiteForCookies& s, const url::Origin& o) {
         r->GetAllForUrl(kUrl, s, o, nullptr, base::DoNothing());
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 4"},
      {"unknown match type",
       [](RestrictedCookieManager* r, const net::SiteForCookies& s, const url::Origin& o) {
         // The cast makes a value that the enum does not name, to get a request onto the pipe that
         // the receiving side must refuse.
         r->GetAllForUrl(kUrl, s, o,
                         CookieManagerGetOptions::New("n", static_cast<CookieMatchType>(2)),
                         base::DoNothing());
       },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"no listener",
       [](RestrictedCookieManager* r, const net::SiteForCookies& s, const url::Origin& o) {
         r->AddChangeListener(kUrl, s, o, wirra::PendingRemote<CookieChangeListener>(),
                              base::DoNothing());
       },
       wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE, "field 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own implementation, pipe and capture, so the refusal in one case cannot
    // affect the next and the first report belongs to this case.
    Restricted impl;
    wirra::Remote<RestrictedCookieManager> remote;
    wirra::Receiver<RestrictedCookieManager> receiver(&impl, remote.BindNewPipeAndPassReceiver());
    wirra::test::ScopedValidationReportCapture capture;
    c.send(remote.get(), site_, origin_);
    // The send only queues a message; validation happens while the loop runs, so the checks have
    // to come after this.
    task_environment_.RunUntilIdle();
    // A refused request must stop before the implementation, so not even Record() has run.
    EXPECT_TRUE(impl.calls.empty());
    // Must be an ASSERT, since front() below is undefined on an empty list.
    ASSERT_FALSE(capture.reports().empty());
    EXPECT_EQ(capture.reports().front().code, c.code);
    // An empty text is found at position 0 in any description, so the match type case checks the
    // code alone.
    EXPECT_NE(capture.reports().front().description.find(c.text), std::string::npos)
        << capture.reports().front().description;
    EXPECT_EQ(capture.reports().front().interface_name, "network.wirram.RestrictedCookieManager");
  }
}

class Observer : public CookieAccessObserver {
 public:
  void NotifyCookieAccess(CookieAccessDetailsPtr details) override {
    accesses.push_back(std::move(details));
  }
  // Adds the new pipe to the same set with the same object, so details sent over either pipe end
  // up in one accesses list.
  void BindAdditionalReceiver(wirra::PendingReceiver<CookieAccessObserver> receiver) override {
    receivers.Add(this, std::move(receiver));
  }
  std::vector<CookieAccessDetailsPtr> accesses;
  // Declared after accesses and so destroyed before it: the pipes are closed while the list they
  // fill still exists.
  wirra::ReceiverSet<CookieAccessObserver> receivers;
};

TEST(CookieAccessObserverPipeTest, DetailsArriveAndBadTypesAreRefused) {
  base::test::TaskEnvironment task_environment;
  Observer observer;
  wirra::Remote<CookieAccessObserver> first, second;
  observer.receivers.Add(&observer, first.BindNewPipeAndPassReceiver());
  // The receiving end of second travels as an argument over first, so second is served only after
  // the observer has handled this message.
  first->BindAdditionalReceiver(second.BindNewPipeAndPassReceiver());

  // Takes the type as a number so that a value outside the enum can be sent too. The list holds
  // both forms of the union, a parsed cookie and a raw line.
  auto details = [](int32_t type, std::optional<std::string> id) {
    std::vector<CookieOrLineWithAccessResultPtr> list;
    list.push_back(
        CookieOrLineWithAccessResult::New(CookieOrLine::NewCookie(MakeCookie({})), Included()));
    list.push_back(
        CookieOrLineWithAccessResult::New(CookieOrLine::NewCookieString("bad;line"), Included()));
    return CookieAccessDetails::New(static_cast<CookieAccessDetails::Type>(type), kUrl,
                                    net::SiteForCookies::FromUrl(kUrl), std::move(list),
                                    std::move(id));
  };
  first->NotifyCookieAccess(details(0, std::nullopt));
  // Delivers the binding of second and the first details before anything goes over second.
  // Separate pipes give no order between their messages, and the checks below rely on accesses[0]
  // coming from first.
  task_environment.RunUntilIdle();
  // Passes an empty id where the first call passed none, to check that a present empty string and
  // an absent one stay distinct.
  second->NotifyCookieAccess(details(1, ""));
  task_environment.RunUntilIdle();
  ASSERT_EQ(observer.accesses.size(), 2u);
  EXPECT_EQ(observer.accesses[0]->type, CookieAccessDetails::Type::kRead);
  EXPECT_EQ(observer.accesses[0]->devtools_request_id, std::nullopt);
  EXPECT_EQ(observer.accesses[1]->type, CookieAccessDetails::Type::kChange);
  EXPECT_EQ(observer.accesses[1]->devtools_request_id, "");
  const auto& list = observer.accesses[1]->cookie_list;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->cookie_or_line->get_cookie(), MakeCookie({}));
  EXPECT_EQ(list[1]->cookie_or_line->get_cookie_string(), "bad;line");
  EXPECT_EQ(observer.accesses[1]->url, kUrl);

  // Created after the accepted messages, so that last_code() reflects the refused one below.
  wirra::test::ScopedValidationReportCapture capture;
  // Types 0 and 1 arrived above as kRead and kChange; 2 is past them and must be refused, leaving
  // the list at two entries.
  first->NotifyCookieAccess(details(2, std::nullopt));
  task_environment.RunUntilIdle();
  EXPECT_EQ(observer.accesses.size(), 2u);
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
}

}  // namespace
}  // namespace network::wirram
