// The portal's business object as the module calls it, and the login interface the module's
// entry class implements for the portal.
#pragma once

#include <memory>
#include <string>

#include "suite/services/login.h"

namespace suite {

class Form;

// What CreateFormEnv hands back and ShowForm takes: the window's place in the portal.
struct FormEnv {
    std::string key;
    Form* form = nullptr;
};

// A handler of one type of portal message; the plan window registers one for "DocAuditComplete".
class PortalMessageHandler {
public:
    virtual ~PortalMessageHandler() = default;
    std::string MessageType;
    const Form* owner = nullptr;  // handlers of a window that unloaded are dropped
    virtual void ReceiveMessage(const std::string& sender, const std::string& sMessage) = 0;
};

// Carries XML messages from a window to the portal (audit views, audit requests).
class ToolbarSubject {
public:
    virtual ~ToolbarSubject() = default;
    virtual void TransMessage(const std::string& windowKey, const std::string& messageXml) = 0;
};

class Business {
public:
    virtual ~Business() = default;
    virtual std::shared_ptr<Login> GetVBclsLogin() = 0;
    virtual std::shared_ptr<FormEnv> CreateFormEnv(const std::string& windowKey, Form& window) = 0;
    // (true, false): the window runs as a dialog and this returns once it closed or hid;
    // (false, true): it becomes a tab.
    virtual void ShowForm(Form& window, const std::string& subSystem, const std::string& windowKey, bool dialogFlag,
                          bool tabFlag, std::shared_ptr<FormEnv> env) = 0;
    virtual void CloseForm(const std::string& windowKey, Form& window) = 0;
    // Runs the menu named in a portal command line; never throws.
    virtual void RunCommand(std::string& cmdLine) = 0;
    virtual std::string CreatePortalToolbarTag(const std::string& actionName, const std::string& actionSet,
                                               const std::string& toolbar) = 0;
    virtual void RegisterMessageHandler(PortalMessageHandler& handler) = 0;
    virtual void UnregisterMessageHandler(PortalMessageHandler& handler) = 0;
    // A subject while some tab carries the key, else nullptr.
    virtual ToolbarSubject* GetToolbarSubjectEx(const std::string& windowKey) = 0;
};

// What the portal calls on a module it hosts.
class ILoginable {
public:
    virtual ~ILoginable() = default;
    virtual bool ILoginable_Login() = 0;
    virtual bool ILoginable_LogOff() = 0;
    virtual void ILoginable_CallFunction(const std::string& cMenuId, const std::string& cMenuName,
                                         const std::string& cAuthId, const std::string& cCmdLine) = 0;
};

// The portal command line: "ID:" menu "&&&Name:" name "&&&SubSysID:" sub "&&&AuthID:" right
// "&&&CmdLine:" tab + document id.
std::string BuildPortalCommandLine(const std::string& menuId, const std::string& name, const std::string& subSystem,
                                   const std::string& authId, const std::string& documentId);

}  // namespace suite
