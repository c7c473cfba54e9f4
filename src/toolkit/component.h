// The base of everything a form owns and of every event's sender.
#pragma once

#include <functional>
#include <string>

namespace toolkit {

class Component {
 public:
  explicit Component(std::string name) : name_(std::move(name)) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

using NotifyEvent = std::function<void(Component& sender)>;

}  // namespace toolkit
