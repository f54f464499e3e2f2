// The headers of a request, in the order they were set; names compare
// without regard to ASCII case.

#ifndef NET_HTTP_HTTP_REQUEST_HEADERS_H_
#define NET_HTTP_HTTP_REQUEST_HEADERS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

class HttpRequestHeaders {
 public:
  struct HeaderKeyValuePair {
    std::string key;
    std::string value;
    friend bool operator==(const HeaderKeyValuePair&, const HeaderKeyValuePair&) = default;
  };
  using HeaderVector = std::vector<HeaderKeyValuePair>;

  HttpRequestHeaders();
  HttpRequestHeaders(const HttpRequestHeaders&);
  HttpRequestHeaders(HttpRequestHeaders&&) noexcept;
  HttpRequestHeaders& operator=(const HttpRequestHeaders&);
  HttpRequestHeaders& operator=(HttpRequestHeaders&&) noexcept;
  ~HttpRequestHeaders();

  bool IsEmpty() const { return headers_.empty(); }
  const HeaderVector& GetHeaderVector() const { return headers_; }
  std::optional<std::string> GetHeader(std::string_view key) const;
  bool HasHeader(std::string_view key) const { return GetHeader(key).has_value(); }

  // Replaces the value of the first header named |key|, or adds one.
  void SetHeader(std::string_view key, std::string_view value);
  void RemoveHeader(std::string_view key);
  void Clear() { headers_.clear(); }

  friend bool operator==(const HttpRequestHeaders&, const HttpRequestHeaders&) = default;

 private:
  HeaderVector::iterator Find(std::string_view key);
  HeaderVector::const_iterator Find(std::string_view key) const;

  HeaderVector headers_;
};

}  // namespace net

#endif  // NET_HTTP_HTTP_REQUEST_HEADERS_H_
