// The one instance of a module's state in the process. The engine's lifetime
// code creates each module's instance in order and destroys them in reverse;
// get() also creates it on first use, for code that runs with one module
// alone (unit tests, tools).
#pragma once
#include <memory>

namespace vx::platform {

template <typename State>
class ModuleInstance {
 public:
  State& get() {
    if (!state_) state_ = std::make_unique<State>();
    return *state_;
  }
  void create() { state_ = std::make_unique<State>(); }
  void destroy() { state_.reset(); }

 private:
  std::unique_ptr<State> state_;
};

}  // namespace vx::platform
