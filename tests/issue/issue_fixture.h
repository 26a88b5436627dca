// Issuing against plans on the demo company: the module's state with the session's services and
// the issuing subsystem registered, host windows of the stock and purchasing modules that create
// the module's entry class and plug-ins, and helpers that write verified, balanced plans directly
// (as the balance would leave them) and read plan lines back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entry/module_form.h"
#include "support/scripted_state.h"
#include "suite/host/host_voucher.h"
#include "suite/services/services.h"

namespace issuetest {

// A business object that keeps the portal command lines it is sent.
class RecordingBusiness : public testsupport::FakeBusiness {
public:
    std::vector<std::string> commands;
    void RunCommand(std::string& cmdLine) override { commands.push_back(cmdLine); }
};

struct PlanLine {
    long long autoid;
    std::string inv;
    std::string approved;       // pfiquantity
    std::string cpcode = "PR0001";  // balanced: a requisition code, "bsuscess" or empty
    std::string pieces = "";    // inum
    std::string requested = ""; // fkoutquantity
    std::string issued = "";    // foutquantity
};

struct Plan {
    long long id;
    std::string code;
    std::string dep = "0101";
    std::string type = "02";  // requirement type; "02" never expires
    std::string date = "2026-12-01";
    bool verified = true;
    bool closed = false;
};

// A line of a host document: item, quantity, plan code, plan line, pieces.
struct HostLine {
    std::string inv, quantity, planCode, planLine, pieces = "";
};

class IssueTest : public testsupport::ScriptedModuleTest {
protected:
    IssueTest();

    suite::Connection& Db() { return account.Db(); }
    void SetOption(const std::string& cid, const std::string& value);
    void StorePlan(const Plan& plan, const std::vector<PlanLine>& lines);
    // A plan line's column as text ("" for NULL).
    std::string LineValue(long long autoid, const std::string& column);
    // Columns of a plan line read one by one, "-" for NULL, joined by `separator`.
    std::string LineValues(long long autoid, const std::string& columns, const std::string& separator);
    std::string Value(const std::string& sql, const suite::Params& params = {});

    // A host window of the kind on the session's login, creating the module's classes.
    std::shared_ptr<suite::HostVoucherWindow> Window(suite::HostVoucherKind kind);
    // The same on another login.
    std::shared_ptr<suite::HostVoucherWindow> Window(suite::HostVoucherKind kind, std::shared_ptr<suite::Login> on);
    // The same on the session's login, asking the person through `asks`.
    std::shared_ptr<suite::HostVoucherWindow> Window(suite::HostVoucherKind kind, suite::Ui& asks);
    std::shared_ptr<suite::HostVoucherWindow> Window(suite::HostVoucherKind kind, std::shared_ptr<suite::Login> on,
                                                     suite::Ui& asks);
    using HostLine = issuetest::HostLine;
    // A new document in the window with these lines.
    void NewDocument(suite::HostVoucherWindow& w, const std::vector<HostLine>& lines,
                     const std::string& warehouse = "01");
    // A new document of `kind` filled by the issuing reference from the plans marked there
    // (`mark`: the reference window's command, "mark 1" for the first listed).
    std::shared_ptr<suite::HostVoucherWindow> MadeFromPlans(suite::HostVoucherKind kind,
                                                           const std::string& mark = "mark 1");
    // Saves as the person would; a refusal is expected as the notice `refusal`.
    bool SaveExpecting(suite::HostVoucherWindow& w, const std::string& refusal = {});
    // Deletes as the person would, answering "Yes" to the window's question; a refusal is
    // expected as the notice `refusal`.
    bool DeleteConfirmed(suite::HostVoucherWindow& w, const std::string& refusal = {});
    // A stored host document written directly, as an earlier save left it.
    void StoreRequisition(long long id, const std::vector<std::pair<long long, HostLine>>& lines);

    // The reference window, loaded as a showing loads it.
    // Loaded afresh, under the filter's condition `filterWhere`.
    std::shared_ptr<entry::ModuleForm> ReferenceWindow(const std::string& filterWhere = "");

    suite::CallLog log;
    std::shared_ptr<suite::LocalServices> services;
    std::shared_ptr<entry::WindowRegistry> windows = std::make_shared<entry::WindowRegistry>();
    std::shared_ptr<RecordingBusiness> business = std::make_shared<RecordingBusiness>();
};

}  // namespace issuetest
