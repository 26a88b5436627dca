// The one error type that crosses the stand-ins: a number and a description, as the suite's
// components raise them. The module catches it where its own error handling would.
#pragma once

#include <stdexcept>
#include <string>

namespace suite {

class Error : public std::runtime_error {
public:
    Error(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int Number() const { return number_; }
    const char* Description() const { return what(); }

private:
    int number_;
};

}  // namespace suite
