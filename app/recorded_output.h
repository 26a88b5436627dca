// The console's output passed through and kept since the last command, for a script's
// `expect output`. Whatever a window, a list or a message brings from storage reaches the terminal
// escaped: a line is written when it ends (or at a flush), with its control characters drawn as
// "\x1b" and its line end kept.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

#include "suite/base/text_encoding.h"

namespace app {

class RecordedOutput : public std::ostream {
public:
    explicit RecordedOutput(std::ostream& target) : std::ostream(&buf_), buf_(*target.rdbuf()) {}
    ~RecordedOutput() override { buf_.pubsync(); }
    const std::string& Since() {
        buf_.pubsync();
        return buf_.kept;
    }
    void Restart() { buf_.kept.clear(); }

private:
    struct Buf : std::streambuf {
        explicit Buf(std::streambuf& target) : target(target) {}
        int_type overflow(int_type c) override {
            if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
            const char ch = traits_type::to_char_type(c);
            xsputn(&ch, 1);
            return c;
        }
        std::streamsize xsputn(const char* s, std::streamsize n) override {
            pending.append(s, static_cast<size_t>(n));
            const size_t end = pending.rfind('\n');
            if (end != std::string::npos) Pass(end + 1);
            return n;
        }
        int sync() override {
            // A character cut by the flush waits for its other bytes.
            size_t whole = pending.size();
            for (size_t back = 1; back <= 3 && back <= pending.size(); ++back) {
                const auto c = static_cast<unsigned char>(pending[pending.size() - back]);
                if ((c & 0xC0) == 0x80) continue;
                if (c >= 0xC0 && back < (c >= 0xF0 ? 4u : c >= 0xE0 ? 3u : 2u)) whole -= back;
                break;
            }
            Pass(whole);
            return target.pubsync();
        }
        void Pass(size_t count) {
            const std::string shown = suite::EscapedText(std::string_view(pending).substr(0, count), true);
            pending.erase(0, count);
            kept += shown;
            target.sputn(shown.data(), static_cast<std::streamsize>(shown.size()));
        }
        std::streambuf& target;
        std::string pending;
        std::string kept;
    };
    Buf buf_;
};

}  // namespace app
