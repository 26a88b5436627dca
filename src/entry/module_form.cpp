/*
 * Keeps the rights a window has claimed until it unloads, and hands out windows by key. Register
 * must come before Take, since an unknown key throws. A single window is made at its first Take
 * and then shared; other keys call the factory each time.
 */
#include "entry/module_form.h"

namespace entry {

void ModuleForm::ReleaseRights(const std::vector<std::string>& rightIds) {
    if (!m_.session.login) return;
    for (const auto& id : rightIds) m_.session.login->TaskExec(id, 0);
}

void ModuleForm::HoldRight(const std::string& rightId) {
    for (const auto& id : heldRights_)
        if (id == rightId) return;
    heldRights_.push_back(rightId);
}

// Clearing the list keeps a single window, which may load again, from releasing the same rights
// twice.
void ModuleForm::AfterUnload() {
    ReleaseRights(heldRights_);
    heldRights_.clear();
}

void WindowRegistry::Register(const std::string& key, bool single, Factory factory) {
    entries_[key] = Entry{single, std::move(factory), nullptr};
}

std::shared_ptr<ModuleForm> WindowRegistry::Take(const std::string& key, ModuleState& m) {
    auto it = entries_.find(key);
    if (it == entries_.end()) throw suite::Error(-1, "窗口未安装: " + key);
    Entry& e = it->second;
    if (!e.single) return e.factory(m);
    if (!e.instance) e.instance = e.factory(m);
    return e.instance;
}

std::vector<std::shared_ptr<ModuleForm>> WindowRegistry::Singles() const {
    std::vector<std::shared_ptr<ModuleForm>> out;
    for (const auto& [key, e] : entries_)
        if (e.instance) out.push_back(e.instance);
    return out;
}

}  // namespace entry

