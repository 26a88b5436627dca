// A window of the module as the dispatcher and the other windows reach it, and the registry
// from which the dispatcher takes windows by key: the windows live in folders the entry does
// not depend on, and register themselves when the program starts.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "entry/module_state.h"
#include "entry/voucher_opening.h"
#include "suite/controls/forms.h"

namespace suite {
class VoucherWindowCallbacks;
}

namespace entry {

class ModuleForm : public suite::Form {
public:
    explicit ModuleForm(ModuleState& m) : m_(m) {}
    virtual std::string Key() const = 0;
    // The filter's condition, handed over before the window loads (m_strWhere or stWhere).
    virtual void SetFilterWhere(const std::string&) {}
    // The same condition in words, as the filter said it, handed over just before it: what a
    // print of the window names as its condition.
    virtual void SetFilterSummary(const std::string&) {}
    // A right claimed for this window; it is released when the window unloads.
    void HoldRight(const std::string& rightId);

protected:
    void AfterUnload() override;
    // Releases each right through the login object; the unload of every window calls it.
    void ReleaseRights(const std::vector<std::string>& rightIds);
    ModuleState& m_;

private:
    std::vector<std::string> heldRights_;
};

// The voucher windows (plans, expense quotas) opened by id through a portal command line.
class VoucherForm : public ModuleForm {
public:
    using ModuleForm::ModuleForm;
    // What the next load and SetVoucherData show; the window forgets it when it unloads.
    void SetOpening(VoucherOpening opening) { opening_ = std::move(opening); }
    const VoucherOpening& Opening() const { return opening_; }
    // Shows the voucher of the opening: the stored one by id, else an empty voucher.
    virtual void SetVoucherData() = 0;
    virtual void SetTB(const std::string& ZT) = 0;
    virtual void CheckSC() = 0;

protected:
    VoucherOpening opening_;
};

class WindowRegistry {
public:
    using Factory = std::function<std::shared_ptr<ModuleForm>(ModuleState&)>;
    // `single`: one instance per component, reused by every opening; else new per call.
    void Register(const std::string& key, bool single, Factory factory);
    bool Has(const std::string& key) const { return entries_.count(key) > 0; }
    // The window for `key`; throws suite::Error when no window is registered under it.
    std::shared_ptr<ModuleForm> Take(const std::string& key, ModuleState& m);
    // Single instances made so far (for the end of a session).
    std::vector<std::shared_ptr<ModuleForm>> Singles() const;

    // The voucher-window callbacks of the issuing subsystem, to which the entry class forwards
    // the host windows' calls; registered with the windows when the program starts.
    using CallbacksFactory = std::function<std::shared_ptr<suite::VoucherWindowCallbacks>(ModuleState&)>;
    void RegisterVoucherCallbacks(CallbacksFactory factory) { callbacks_ = std::move(factory); }
    // A new object for one call; nullptr when nothing is registered.
    std::shared_ptr<suite::VoucherWindowCallbacks> VoucherCallbacks(ModuleState& m) const {
        return callbacks_ ? callbacks_(m) : nullptr;
    }

private:
    struct Entry {
        bool single;
        Factory factory;
        std::shared_ptr<ModuleForm> instance;
    };
    std::map<std::string, Entry> entries_;
    CallbacksFactory callbacks_;
};

}  // namespace entry
