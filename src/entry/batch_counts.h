// The message of a batch over marked documents (verify, unverify, restore): a first line that
// counts what was done, refused and left by an interruption, the completion only when every
// marked document was done, then one entry per refused document. "完成" is never said over a
// batch that changed nothing.
#pragma once

#include <set>
#include <string>
#include <utility>

namespace entry {

// What a run did: `unit` is what is counted ("张" for documents, "行" for lines).
struct BatchCounts {
    BatchCounts(std::string doneWord, std::string unit) : doneWord(std::move(doneWord)), unit(std::move(unit)) {}
    std::string doneWord, unit;
    int done = 0, refused = 0, interrupted = 0;
    std::string Line() const {
        auto count = [this](int n) { return " " + std::to_string(n) + " " + unit; };
        return doneWord + count(done) + ", 拒绝" + count(refused) + ", 中断" + count(interrupted) + "\r\n";
    }
    bool Whole() const { return refused == 0 && interrupted == 0; }
};

// The collected text of a run over documents, each refused once by its code.
class BatchRefusals {
public:
    BatchRefusals(std::string doneWord, std::string finished)
        : counts_{std::move(doneWord), "张"}, finished_(std::move(finished)) {}
    void Done() { ++counts_.done; }
    void Refuse(const std::string& code, const std::string& why) {
        if (!reported_.insert(code).second) return;
        ++counts_.refused;
        text_ += "\r\n单据[" + code + why + "\r\n";
    }
    bool Reported(const std::string& code) const { return reported_.count(code) > 0; }
    // An error part-way: what was done stays done, the rest (`untried` documents) is not tried.
    void Fail(const std::string& why, int untried) {
        counts_.interrupted += untried;
        text_ += "\r\n处理中断: " + why + "\r\n";
    }
    std::string Text() const {
        return counts_.Line() + (counts_.Whole() && counts_.done > 0 ? finished_ + "\r\n" : std::string()) + text_;
    }

private:
    BatchCounts counts_;
    std::string finished_;
    std::string text_;
    std::set<std::string> reported_;
};

}  // namespace entry
