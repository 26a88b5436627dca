// The three text classes through which the workflow engine and the module exchange key data,
// the approver's action and business data. Our layout: a root element with one child element per
// item, the value as the child's text. Item names match without regard to case, so that an item
// written as "errMsg" is the one read as "errmsg".
#pragma once

#include <string>

#include <pugixml.hpp>

namespace suite {

class WorkflowXml {
public:
    explicit WorkflowXml(std::string rootName);
    virtual ~WorkflowXml() = default;

    // Replaces the content; an empty text gives an empty document, a text that is no XML too
    // (false).
    bool Load(const std::string& text);
    // The item's text; empty when there is no such item.
    std::string GetItem(const std::string& name) const;
    void SetItem(const std::string& name, const std::string& value);
    std::string Text() const;

private:
    pugi::xml_node Root();
    pugi::xml_node Find(const std::string& name) const;

    std::string rootName_;
    pugi::xml_document doc_;
};

class KeyDataXml : public WorkflowXml {
public:
    KeyDataXml() : WorkflowXml("KeyData") {}
};

class AuditActionXml : public WorkflowXml {
public:
    AuditActionXml() : WorkflowXml("AuditAction") {}
};

class BizDataXml : public WorkflowXml {
public:
    BizDataXml() : WorkflowXml("BizData") {}
};

}  // namespace suite
