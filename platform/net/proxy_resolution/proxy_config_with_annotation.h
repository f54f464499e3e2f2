// A proxy configuration with the traffic annotation of whoever set it.

#ifndef NET_PROXY_RESOLUTION_PROXY_CONFIG_WITH_ANNOTATION_H_
#define NET_PROXY_RESOLUTION_PROXY_CONFIG_WITH_ANNOTATION_H_

#include <stdint.h>

#include <utility>

#include "net/proxy_resolution/proxy_config.h"
#include "net/traffic_annotation/network_traffic_annotation.h"

namespace net {

class ProxyConfigWithAnnotation {
 public:
  // A default configuration, its annotation's hash with all bits set (no
  // annotation given).
  ProxyConfigWithAnnotation() = default;
  ProxyConfigWithAnnotation(ProxyConfig value, NetworkTrafficAnnotationTag annotation)
      : value_(std::move(value)), traffic_annotation_(annotation) {}

  const ProxyConfig& value() const { return value_; }
  const NetworkTrafficAnnotationTag& traffic_annotation() const { return traffic_annotation_; }

  friend bool operator==(const ProxyConfigWithAnnotation&,
                         const ProxyConfigWithAnnotation&) = default;

 private:
  ProxyConfig value_;
  NetworkTrafficAnnotationTag traffic_annotation_{0xffffffffu};
};

}  // namespace net

#endif  // NET_PROXY_RESOLUTION_PROXY_CONFIG_WITH_ANNOTATION_H_
