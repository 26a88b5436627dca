// One work station that works on plans through the plan store, as the plan window would, but
// without the window: the window's function tasks keep two stations out of it at once, and the
// tests that use this program want two stations saving plans of one account at the same time.
//
//   plan_station ACCOUNT edit ID LINE QUANTITY
//       shows plan ID for editing and types QUANTITY into line LINE; prints "ready", saves each
//       time a line "save" arrives on the standard input, then prints what the line shows and the
//       voucher's state ("line LINE iquantity Q state S"), until the input ends.
//   plan_station ACCOUNT add COUNT MEMO
//       adds COUNT plans one after another, automatically numbered, each with the memo MEMO.
//   plan_station ACCOUNT plans
//       prints every stored plan: "code memo", ordered by code.
//   plan_station ACCOUNT plan ID
//       prints plan ID as stored: its version, then each line's item, quantity and version.
//
// What the store tells the person is printed as the console prints it. Exit status 0 when
// the saves asked for were done (when editing: the last one), 1 when not, 2 on wrong arguments.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "entry/module_state.h"
#include "entry/numbering.h"
#include "plan/store/plan_voucher.h"
#include "suite/db/account_folder.h"
#include "suite/services/clock.h"
#include "suite/base/error.h"
#include "suite/console/interaction.h"
#include "suite/services/login_local.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace {

constexpr const char* kDate = "2026-12-14";

// The window's side of the store: after a save it shows the newest plan, as "lastpage" does.
class StationWindow : public plan::PlanWindowHooks {
public:
    plan::PlanVoucher* voucher = nullptr;
    void RunCommand(const std::string&) override {}
    void SetTB(const std::string&) override {}
    void CheckSC() override {}
};

class Station {
public:
    explicit Station(const std::string& folder) {
        config_.connectionText = suite::AccountConnectionText(folder).ToString();
        config_.businessDate = kDate;
        config_.year = "2026";
        config_.userId = "demo";
        config_.userName = "演示用户";
        config_.stationName = "plan_station";
        log_.AddSecret(config_.connectionText);
        login_ = std::make_shared<suite::LocalLogin>(config_, log_);
        ui_ = std::make_shared<suite::ConsoleUi>(noAnswers_, std::cout);
        state_.session.login = login_;
        state_.session.ui = ui_;
        state_.session.services = std::make_shared<suite::LocalServices>(config_, *ui_, log_,
                                                               std::make_unique<suite::FixedClock>(kDate));
        state_.session.loggedIn = true;
        voucher_ = std::make_unique<plan::PlanVoucher>(state_, window_);
        window_.voucher = voucher_.get();
    }
    // A destructor must not throw: a station whose server is gone still ends.
    ~Station() {
        voucher_.reset();
        try {
            login_->End();
        } catch (const suite::Error&) {
        }
    }

    suite::Connection& Db() { return entry::OpenSharedConnection(state_.session); }

    // A stored plan shown and opened for editing.
    void Edit(const std::string& id) {
        voucher_->LoadVoucherById(id);
        Ctl().SetVoucherState(suite::kVoucherEditing);
    }

    // A new plan in the control as the window's "add" leaves it, with one line.
    bool Add(const std::string& memo) {
        voucher_->SetVoucherData({});
        pugi::xml_document head, body;
        Ctl().GetVoucherDom(head, body);
        Ctl().LoadVoucher(0, head, body);
        Ctl().SetVoucherState(suite::kVoucherAdding);
        Ctl().GetVoucherDom(voucher_->m_domHead, voucher_->m_domBody);
        // The preview of the next code sets the numbering's switches, as the window's "add" does.
        if (!entry::GetNewVoucherNO(state_, voucher_->m_domHead, plan::kPlanCard, voucher_->m_strErr,
                                    voucher_->m_strNewCode, false)) {
            std::cout << "numbering: " << voucher_->m_strErr << '\n';
            return false;
        }
        Ctl().SetHeaderText("ccode", voucher_->m_strNewCode);
        Ctl().SetHeaderText("cdepcode", "0101");
        Ctl().SetHeaderText("crdcode", "01");
        Ctl().SetHeaderText("ddate", kDate);
        Ctl().SetHeaderText("cmaker", config_.userName);
        Ctl().SetHeaderText("bappend", "否");
        Ctl().SetHeaderText("cmemo", memo);
        Ctl().SetBodyText(1, "cinvcode", "0101001");
        Ctl().SetBodyText(1, "iquantity", "1");
        Ctl().SetBodyText(1, "dduedate", "2026-12-20");
        return voucher_->SaveNewVoucher();
    }

    suite::VoucherControl& Ctl() { return voucher_->ctlVoucher1; }
    plan::PlanVoucher& Voucher() { return *voucher_; }

private:
    suite::SessionConfig config_;
    suite::CallLog log_;
    suite::ScriptLineSource noAnswers_{std::vector<std::string>{}};
    std::shared_ptr<suite::LocalLogin> login_;
    std::shared_ptr<suite::ConsoleUi> ui_;
    entry::ModuleState state_;
    StationWindow window_;
    std::unique_ptr<plan::PlanVoucher> voucher_;
};

// A refused save leaves the plan in the window, so a later "save" tries again, as the person would.
int EditThenSave(Station& station, const std::string& id, int line, const std::string& quantity) {
    station.Edit(id);
    station.Ctl().SetBodyText(line, "iquantity", quantity);
    std::cout << "ready" << std::endl;
    bool saved = false;
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command != "save") continue;
        saved = station.Voucher().SaveEditedVoucher();
        std::cout << "line " << line << " iquantity " << station.Ctl().bodyText(line, "iquantity") << " state "
                  << station.Ctl().VoucherState() << std::endl;
    }
    return saved ? 0 : 1;
}

int AddPlans(Station& station, int count, const std::string& memo) {
    for (int n = 1; n <= count; ++n) {
        if (!station.Add(memo)) {
            std::cout << "plan " << n << " of " << memo << " not saved" << std::endl;
            return 1;
        }
    }
    return 0;
}

int PrintPlans(Station& station) {
    suite::Recordset rs = station.Db().Query(
        "select ccode, coalesce(cmemo, '') from qv_MaterialAppVouch order by ccode");
    for (; !rs.Eof(); rs.MoveNext()) std::cout << rs.Field(0).Text() << ' ' << rs.Field(1).Text() << '\n';
    return 0;
}

int PrintPlan(Station& station, const std::string& id) {
    station.Edit(id);
    suite::VoucherControl& ctl = station.Ctl();
    std::cout << "plan " << id << " version " << ctl.headerText("hxts") << '\n';
    for (int line = 1; line <= ctl.BodyRowCount(); ++line)
        std::cout << "line " << line << ' ' << ctl.bodyText(line, "cinvcode") << ' ' << ctl.bodyText(line, "iquantity")
                  << " version " << ctl.bodyText(line, "bhxts") << '\n';
    return 0;
}

int Usage() {
    std::cerr << "usage: plan_station ACCOUNT edit ID LINE QUANTITY | add COUNT MEMO | plans | plan ID\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return Usage();
    const std::string& what = args[1];
    try {
        Station station(args[0]);
        if (what == "edit" && args.size() == 5) return EditThenSave(station, args[2], std::stoi(args[3]), args[4]);
        if (what == "add" && args.size() == 4) return AddPlans(station, std::stoi(args[2]), args[3]);
        if (what == "plans" && args.size() == 2) return PrintPlans(station);
        if (what == "plan" && args.size() == 3) return PrintPlan(station, args[2]);
        return Usage();
    } catch (const suite::Error& e) {
        std::cout << "error: " << e.what() << std::endl;
        return 1;
    }
}
