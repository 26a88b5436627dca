// The console's portal: hosts the module as the suite's portal would. It logs the module in,
// sends it menu clicks, shows its windows as tabs or dialogs, routes portal command lines back
// to the module that owns the menu, and carries portal messages.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "suite/controls/forms.h"
#include "suite/console/interaction.h"
#include "suite/host/portal.h"
#include "suite/base/session.h"

namespace suite {

class PortalHost : public Business {
public:
    struct Tab {
        std::string key;
        std::shared_ptr<Form> form;
    };

    PortalHost(std::shared_ptr<Login> login, Ui& ui, CallLog* log = nullptr);
    ~PortalHost() override;

    // The module that owns `menus` (and, with catchAll, every id no other module owns).
    void Attach(ILoginable& module, std::set<std::string> menus, bool catchAll);
    bool LogIn();
    void LogOff();
    void ClickMenu(const std::string& menuId);

    const std::vector<Tab>& Tabs() const { return tabs_; }
    size_t CurrentTab() const { return current_; }
    Form* CurrentForm() const;
    void SelectTab(size_t index);
    // Closes a tab as the person would; false when the window kept it.
    bool CloseTab(size_t index);
    // Asks every window to close, last tab first; false when one refused (its tab stays).
    bool CloseAll();
    // Unloads the windows still open without asking: the session ends whatever they answer.
    void UnloadAll();

    void PostMessage(const std::string& type, const std::string& text);
    const std::vector<std::string>& ForeignOpens() const { return foreign_; }
    // Called for every document a command line opens in another module (menu, function name,
    // sub-system, document id), after it was recorded; the console tells the person.
    std::function<void(const std::string&, const std::string&, const std::string&, const std::string&)>
        OnForeignOpen;
    const std::vector<std::pair<std::string, std::string>>& Transmitted() const { return transmitted_; }

    // Business
    std::shared_ptr<Login> GetVBclsLogin() override { return login_; }
    std::shared_ptr<FormEnv> CreateFormEnv(const std::string& windowKey, Form& window) override;
    void ShowForm(Form& window, const std::string& subSystem, const std::string& windowKey, bool dialogFlag,
                  bool tabFlag, std::shared_ptr<FormEnv> env) override;
    void CloseForm(const std::string& windowKey, Form& window) override;
    void RunCommand(std::string& cmdLine) override;
    std::string CreatePortalToolbarTag(const std::string& actionName, const std::string& actionSet,
                                       const std::string& toolbar) override;
    void RegisterMessageHandler(PortalMessageHandler& handler) override;
    void UnregisterMessageHandler(PortalMessageHandler& handler) override;
    ToolbarSubject* GetToolbarSubjectEx(const std::string& windowKey) override;

private:
    class Subject;
    ILoginable* OwnerOf(const std::string& menuId) const;
    void DropUnloadedTabs();
    void Record(const std::string& member, const std::string& args);

    std::shared_ptr<Login> login_;
    Ui& ui_;
    CallLog* log_;
    struct Attached {
        ILoginable* module;
        std::set<std::string> menus;
        bool catchAll;
    };
    std::vector<Attached> modules_;
    std::vector<Tab> tabs_;
    size_t current_ = 0;
    std::vector<PortalMessageHandler*> handlers_;
    std::vector<std::string> foreign_;
    std::vector<std::pair<std::string, std::string>> transmitted_;
    std::unique_ptr<Subject> subject_;
};

}  // namespace suite
