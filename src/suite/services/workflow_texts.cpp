/*
 * Holds named texts in a small XML document that is parsed, changed and written back as one
 * string. SetItem and GetItem both search through Find, so they agree on which element an item is.
 */
#include "suite/services/workflow_texts.h"

#include <sstream>

#include "suite/base/text.h"

namespace suite {

WorkflowXml::WorkflowXml(std::string rootName) : rootName_(std::move(rootName)) {}

bool WorkflowXml::Load(const std::string& text) {
    doc_.reset();
    if (text.empty()) return true;
    if (doc_.load_string(text.c_str())) return true;
    // A failed parse can leave part of a tree behind, which later reads would take for items.
    doc_.reset();
    return false;
}

pugi::xml_node WorkflowXml::Root() {
    pugi::xml_node root = doc_.document_element();
    // The root is made on the first SetItem; a loaded document keeps its own root name.
    if (!root) root = doc_.append_child(rootName_.c_str());
    return root;
}

pugi::xml_node WorkflowXml::Find(const std::string& name) const {
    for (pugi::xml_node item : doc_.document_element().children())
        if (item.type() == pugi::node_element && SameText(item.name(), name)) return item;
    return {};
}

std::string WorkflowXml::GetItem(const std::string& name) const { return Find(name).text().get(); }

void WorkflowXml::SetItem(const std::string& name, const std::string& value) {
    // An existing element keeps its spelling: setting "errmsg" after loading "errMsg" changes that
    // element and adds none.
    pugi::xml_node item = Find(name);
    if (!item) item = Root().append_child(name.c_str());
    item.text().set(value.c_str());
}

std::string WorkflowXml::Text() const {
    std::ostringstream out;
    doc_.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

}  // namespace suite
