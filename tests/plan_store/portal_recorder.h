// A business object whose toolbar subject keeps the messages the plan window sends the portal.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/fake_host.h"

namespace plantest {

class RecordingSubject : public suite::ToolbarSubject {
public:
    std::vector<std::pair<std::string, std::string>> messages;  // (window key, message)
    void TransMessage(const std::string& key, const std::string& message) override { messages.emplace_back(key, message); }
};

class PortalRecorder : public testsupport::FakeBusiness {
public:
    RecordingSubject subject;
    std::vector<std::string> asked;
    suite::ToolbarSubject* GetToolbarSubjectEx(const std::string& key) override {
        asked.push_back(key);
        return &subject;
    }
};

}  // namespace plantest
