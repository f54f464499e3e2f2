// The user name and password given in answer to an authentication
// challenge.

#ifndef NET_BASE_AUTH_CREDENTIALS_H_
#define NET_BASE_AUTH_CREDENTIALS_H_

#include <string>
#include <utility>

namespace net {

class AuthCredentials {
 public:
  AuthCredentials() = default;
  AuthCredentials(std::u16string username, std::u16string password)
      : username_(std::move(username)), password_(std::move(password)) {}

  const std::u16string& username() const { return username_; }
  const std::u16string& password() const { return password_; }
  bool Empty() const { return username_.empty() && password_.empty(); }
  friend bool operator==(const AuthCredentials&, const AuthCredentials&) = default;

 private:
  std::u16string username_;
  std::u16string password_;
};

}  // namespace net

#endif  // NET_BASE_AUTH_CREDENTIALS_H_
