/*
 * Routes calls between the attached modules and the windows they open. A menu click or a command
 * line finds its module, the module may call back into ShowForm, and a window shown as a tab is
 * kept alive by tabs_. Windows can unload during such calls, so DropUnloadedTabs then brings
 * tabs_, handlers_ and current_ back into step. Modules and message handlers are borrowed pointers
 * and must outlive their entry here. LogIn and LogOff reach only modules attached before the call.
 */
#include "suite/host/portal_host.h"

#include <algorithm>

#include "suite/base/error.h"

namespace suite {

// One subject serves all tabs, so the window key given with a message is what tells the senders
// apart. Being nested, it can write to the host's private transmitted_ and call Record.
class PortalHost::Subject : public ToolbarSubject {
public:
    explicit Subject(PortalHost& host) : host_(host) {}
    void TransMessage(const std::string& windowKey, const std::string& messageXml) override {
        host_.transmitted_.emplace_back(windowKey, messageXml);
        host_.Record("TransMessage", windowKey);
    }

private:
    PortalHost& host_;
};

PortalHost::PortalHost(std::shared_ptr<Login> login, Ui& ui, CallLog* log)
    : login_(std::move(login)), ui_(ui), log_(log), subject_(std::make_unique<Subject>(*this)) {}

// Defined here because destroying subject_ needs the complete Subject, which the header only
// declares.
PortalHost::~PortalHost() = default;

void PortalHost::Record(const std::string& member, const std::string& args) {
    if (log_) log_->Append("portal", member, {args});
}

void PortalHost::Attach(ILoginable& module, std::set<std::string> menus, bool catchAll) {
    modules_.push_back({&module, std::move(menus), catchAll});
}

bool PortalHost::LogIn() {
    bool all = true;
    // The login call stands left of && so that a module is still logged in after an earlier one
    // failed.
    for (auto& m : modules_) all = m.module->ILoginable_Login() && all;
    return all;
}

void PortalHost::LogOff() {
    for (auto& m : modules_) m.module->ILoginable_LogOff();
}

// Two passes, so a listed menu beats a catch-all whatever the order of attachment: with a
// catch-all attached first and a second module listing "X", "X" goes to the second. Within a pass
// the earliest attached module wins.
ILoginable* PortalHost::OwnerOf(const std::string& menuId) const {
    for (const auto& m : modules_)
        if (m.menus.count(menuId)) return m.module;
    for (const auto& m : modules_)
        if (m.catchAll) return m.module;
    return nullptr;
}

// Unlike RunCommand, this throws when no module takes the menu and lets the module's own
// exceptions through.
void PortalHost::ClickMenu(const std::string& menuId) {
    ILoginable* owner = OwnerOf(menuId);
    if (!owner) throw Error(-1, "没有模块提供菜单 " + menuId);
    Record("ClickMenu", menuId);
    owner->ILoginable_CallFunction(menuId, "", "", "");
    DropUnloadedTabs();
}

// The bounds check also covers the empty host, where current_ is 0 and there is no tab 0.
Form* PortalHost::CurrentForm() const { return current_ < tabs_.size() ? tabs_[current_].form.get() : nullptr; }

void PortalHost::SelectTab(size_t index) {
    if (index >= tabs_.size()) throw Error(-1, "没有第 " + std::to_string(index + 1) + " 个页签");
    current_ = index;
}

bool PortalHost::CloseTab(size_t index) {
    if (index >= tabs_.size()) throw Error(-1, "没有第 " + std::to_string(index + 1) + " 个页签");
    // This copy keeps the window alive until the end of the call, even if its tab is erased while
    // ExitForm or Unload runs.
    std::shared_ptr<Form> form = tabs_[index].form;
    int16_t cancel = 0, mode = 0;
    form->ExitForm(cancel, mode);
    // A non-zero cancel is the window's refusal; nothing has been unloaded yet, so the tab stays
    // as it was.
    if (cancel != 0) return false;
    form->Unload();
    DropUnloadedTabs();
    return true;
}

bool PortalHost::CloseAll() {
    bool all = true;
    // Counts down without wrapping below zero. The size is tested again because closing one window
    // may take others along: if closing tab 2 of three also unloads tab 1, index 1 is skipped and
    // tab 0 comes next.
    for (size_t i = tabs_.size(); i-- > 0;)
        if (i < tabs_.size() && !CloseTab(i)) all = false;
    return all;
}

void PortalHost::UnloadAll() {
    for (size_t i = tabs_.size(); i-- > 0;) {
        if (i >= tabs_.size()) continue;
        try {
            tabs_[i].form->Unload();
        } catch (...) {
            // A window that fails to unload is dropped all the same.
        }
    }
    tabs_.clear();
    handlers_.clear();
    current_ = 0;
}

// The current window is remembered by address before the erase and afterwards only compared, never
// dereferenced. If it survived, current_ follows it: with tab 2 current and tab 0 dropped, it
// becomes 1. If it was dropped, the last remaining tab is selected, or 0 when none is left.
void PortalHost::DropUnloadedTabs() {
    size_t before = tabs_.size();
    Form* current = CurrentForm();
    tabs_.erase(std::remove_if(tabs_.begin(), tabs_.end(), [](const Tab& t) { return !t.form->Loaded(); }),
                tabs_.end());
    // A handler without an owner is kept here; it goes only by UnregisterMessageHandler or
    // UnloadAll.
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](PortalMessageHandler* h) { return h->owner && !h->owner->Loaded(); }),
                    handlers_.end());
    if (tabs_.size() != before) {
        auto it = std::find_if(tabs_.begin(), tabs_.end(), [&](const Tab& t) { return t.form.get() == current; });
        current_ = it != tabs_.end() ? static_cast<size_t>(it - tabs_.begin()) : (tabs_.empty() ? 0 : tabs_.size() - 1);
    }
}

std::shared_ptr<FormEnv> PortalHost::CreateFormEnv(const std::string& windowKey, Form& window) {
    Record("CreateFormEnv", windowKey);
    window.EnsureLoaded();
    auto env = std::make_shared<FormEnv>();
    env->key = windowKey;
    env->form = &window;
    return env;
}

void PortalHost::ShowForm(Form& window, const std::string& subSystem, const std::string& windowKey, bool dialogFlag,
                          bool tabFlag, std::shared_ptr<FormEnv>) {
    Record("ShowForm", subSystem + " " + windowKey + (dialogFlag ? " dialog" : "") + (tabFlag ? " tab" : ""));
    window.EnsureLoaded();
    // With both flags set the window becomes a tab, since only a pure dialog takes this branch. A
    // dialog never enters tabs_, so GetToolbarSubjectEx does not find it by its key.
    if (dialogFlag && !tabFlag) {
        if (window.Loaded()) {
            window.Show();
            ui_.RunModal(window);
        }
        DropUnloadedTabs();
        return;
    }
    // Showing a window that already has a tab only selects that tab, so a window never has two.
    auto it = std::find_if(tabs_.begin(), tabs_.end(), [&](const Tab& t) { return t.form.get() == &window; });
    if (it != tabs_.end()) {
        current_ = static_cast<size_t>(it - tabs_.begin());
        return;
    }
    // shared_from_this requires that a shared_ptr already owns the window; the tab then shares
    // that ownership.
    tabs_.push_back({windowKey, window.shared_from_this()});
    current_ = tabs_.size() - 1;
}

void PortalHost::CloseForm(const std::string& windowKey, Form& window) {
    Record("CloseForm", windowKey);
    // The window is found by address; the key serves only the log. A window without a tab is left
    // alone, and a refusal to close is not reported to the caller.
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].form.get() == &window) {
            CloseTab(i);
            return;
        }
}

void PortalHost::RunCommand(std::string& cmdLine) {
    Record("RunCommand", cmdLine);
    std::vector<std::string> pieces;
    // Splits at each "&&&": "ID:A&&&Name:B" gives "ID:A" and "Name:B". The last piece runs to the
    // end of the string.
    for (size_t from = 0;;) {
        size_t at = cmdLine.find("&&&", from);
        pieces.push_back(cmdLine.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 3;
    }
    const char* labels[] = {"ID:", "Name:", "SubSysID:", "AuthID:", "CmdLine:"};
    // Exactly five pieces are accepted, so a "&&&" inside a name makes six and the whole command
    // is noted as ignored.
    if (pieces.size() != 5) {
        foreign_.push_back("ignored " + cmdLine);
        return;
    }
    for (size_t i = 0; i < 5; ++i) {
        // rfind with position 0 tests for a prefix only; the labels must come in this order.
        if (pieces[i].rfind(labels[i], 0) != 0) {
            foreign_.push_back("ignored " + cmdLine);
            return;
        }
        pieces[i] = pieces[i].substr(std::string(labels[i]).size());
    }
    const std::string& menu = pieces[0];
    // Only listed menus count as owned. A catch-all module is not asked, so an unlisted menu is
    // recorded as an opening in another module.
    bool owned = std::any_of(modules_.begin(), modules_.end(), [&](const Attached& m) { return m.menus.count(menu); });
    if (!owned) {
        std::string id = pieces[4];
        // Removes the tab that BuildPortalCommandLine puts before the document id; an owning
        // module receives the piece with its tab.
        if (!id.empty() && id[0] == '\t') id.erase(0, 1);
        foreign_.push_back("open " + menu + " " + pieces[2] + " " + id);
        if (OnForeignOpen) OnForeignOpen(menu, pieces[1], pieces[2], id);
        return;
    }
    try {
        // A std::exception from the module is recorded in foreign_ rather than passed to the
        // window that sent the command.
        OwnerOf(menu)->ILoginable_CallFunction(menu, pieces[1], pieces[3], pieces[4]);
    } catch (const std::exception& e) {
        foreign_.push_back("failed " + menu + ": " + e.what());
    }
    DropUnloadedTabs();
}

std::string PortalHost::CreatePortalToolbarTag(const std::string& actionName, const std::string& actionSet,
                                               const std::string&) {
    return actionSet + "|" + actionName;
}

void PortalHost::RegisterMessageHandler(PortalMessageHandler& handler) {
    // A second registration changes nothing, so one message reaches a handler once.
    if (std::find(handlers_.begin(), handlers_.end(), &handler) == handlers_.end()) handlers_.push_back(&handler);
}

void PortalHost::UnregisterMessageHandler(PortalMessageHandler& handler) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), &handler), handlers_.end());
}

void PortalHost::PostMessage(const std::string& type, const std::string& text) {
    // Dropping first keeps the message from handlers whose window has unloaded. The targets are
    // then copied, because a handler may register or unregister others while it runs, which would
    // upset a loop over handlers_.
    DropUnloadedTabs();
    std::vector<PortalMessageHandler*> targets;
    for (auto* h : handlers_)
        if (h->MessageType == type) targets.push_back(h);
    for (auto* h : targets) h->ReceiveMessage("portal", text);
}

ToolbarSubject* PortalHost::GetToolbarSubjectEx(const std::string& windowKey) {
    bool open = std::any_of(tabs_.begin(), tabs_.end(), [&](const Tab& t) { return t.key == windowKey; });
    return open ? subject_.get() : nullptr;
}

std::string BuildPortalCommandLine(const std::string& menuId, const std::string& name, const std::string& subSystem,
                                   const std::string& authId, const std::string& documentId) {
    // The pieces are joined unescaped in the order RunCommand checks: menu M, name N, sub-system
    // S, right R and document 7 give "ID:M&&&Name:N&&&SubSysID:S&&&AuthID:R&&&CmdLine:", a tab and
    // "7".
    return "ID:" + menuId + "&&&Name:" + name + "&&&SubSysID:" + subSystem + "&&&AuthID:" + authId +
           "&&&CmdLine:\t" + documentId;
}

}  // namespace suite
