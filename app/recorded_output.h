// The console's output passed through and kept since the last command, for a script's
// `expect output`.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace app {

class RecordedOutput : public std::ostream {
public:
    explicit RecordedOutput(std::ostream& target) : std::ostream(&buf_), buf_(*target.rdbuf()) {}
    const std::string& Since() const { return buf_.kept; }
    void Restart() { buf_.kept.clear(); }

private:
    struct Buf : std::streambuf {
        explicit Buf(std::streambuf& target) : target(target) {}
        int_type overflow(int_type c) override {
            if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
            kept += traits_type::to_char_type(c);
            return target.sputc(traits_type::to_char_type(c));
        }
        std::streamsize xsputn(const char* s, std::streamsize n) override {
            kept.append(s, static_cast<size_t>(n));
            return target.sputn(s, n);
        }
        int sync() override { return target.pubsync(); }
        std::streambuf& target;
        std::string kept;
    };
    Buf buf_;
};

}  // namespace app
