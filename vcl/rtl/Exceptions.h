// Errors raised by the class-library stand-in, named as the programs expect
// to catch them.
#pragma once

#include <exception>
#include <string>

namespace vcl {

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// A text that is no number, date or time; a date or time that cannot exist.
class EConvertError : public Exception {
    using Exception::Exception;
};

class EStringListError : public Exception {
    using Exception::Exception;
};

class EFOpenError : public Exception {
    using Exception::Exception;
};

class EFCreateError : public Exception {
    using Exception::Exception;
};

} // namespace vcl
