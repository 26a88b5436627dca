// A window known by its key, caption and the rights its unload releases, before it has a
// body of its own: it shows its name and nothing else.
#pragma once

#include <string>
#include <vector>

#include "entry/module_form.h"

namespace entry {

class SimpleWindow : public ModuleForm {
public:
    SimpleWindow(ModuleState& m, std::string key, std::string caption, std::vector<std::string> unloadRights)
        : ModuleForm(m), key_(std::move(key)), caption_(std::move(caption)), rights_(std::move(unloadRights)) {}
    std::string Key() const override { return key_; }
    std::string Caption() const override { return caption_; }

protected:
    void Form_Unload() override { ReleaseRights(rights_); }

private:
    std::string key_, caption_;
    std::vector<std::string> rights_;
};

// A list window whose first query takes the dispatcher's filter condition.
class FilteredWindow : public SimpleWindow {
public:
    using SimpleWindow::SimpleWindow;
    void SetFilterWhere(const std::string& where) override { m_strWhere = where; }
    std::string m_strWhere;
};

}  // namespace entry
