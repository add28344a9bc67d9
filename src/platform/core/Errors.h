// Error kinds raised by misuse; each carries the fixed English message given by its raiser.
#pragma once

#include <stdexcept>
#include <string>

namespace fs {

// Being a std::logic_error, it is also caught by handlers for that type or for std::exception. The
// default text is used only when the raiser passes none.
struct InvalidOperationException : std::logic_error {
  explicit InvalidOperationException(const std::string& m = "Operation is not valid due to the current state of the object.")
      : std::logic_error(m) {}
};
struct NotSupportedException : std::logic_error {
  explicit NotSupportedException(const std::string& m = "Specified method is not supported.") : std::logic_error(m) {}
};
struct NotImplementedException : std::logic_error {
  explicit NotImplementedException(const std::string& m = "The method or operation is not implemented.")
      : std::logic_error(m) {}
};
// Derives from std::invalid_argument, itself a std::logic_error, so one catch of std::logic_error
// takes all five types here, while a catch of std::invalid_argument takes this one alone.
struct ArgumentException : std::invalid_argument {
  explicit ArgumentException(const std::string& m = "Value does not fall within the expected range.")
      : std::invalid_argument(m) {}
};
struct InvalidCastException : std::logic_error {
  explicit InvalidCastException(const std::string& m = "Specified cast is not valid.") : std::logic_error(m) {}
};

}  // namespace fs
