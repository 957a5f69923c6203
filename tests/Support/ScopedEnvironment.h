/*
 * Changes an environment variable for one object's lifetime, and on destruction restores its
 * earlier value or, if it had none, removes it again.
 */
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace testing_support {

// Sets or clears an environment variable for one test.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept, so the name's string must outlive this object.
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace testing_support
