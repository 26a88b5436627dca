// The suite's keyed message-text service: the text of a message id.
#pragma once

#include <string>

namespace suite {

class MessageTexts {
public:
    virtual ~MessageTexts() = default;
    virtual std::string Text(const std::string& id) = 0;
};

// Our wording of the workflow messages; an unknown id answers with the id itself, so that a
// missing text still says which message was meant.
class LocalMessageTexts : public MessageTexts {
public:
    std::string Text(const std::string& id) override;
};

}  // namespace suite
