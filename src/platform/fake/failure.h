// A call that a test tells to fail: while a reason is set, the call throws std::runtime_error
// with it, as a real backend throws the system's reason.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace fake {

class Failure {
 public:
  void set(std::string reason) { reason_ = std::move(reason); }
  void clear() { reason_.reset(); }
  void check() const {
    if (reason_) throw std::runtime_error(*reason_);
  }

 private:
  std::optional<std::string> reason_;
};

}  // namespace fake
