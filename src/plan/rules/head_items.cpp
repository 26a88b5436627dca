// The header's requirement type, project class and project, entered by code or by name, and the
// last step of every header check: a new plan whose number may not be typed takes the number the
// numbering gives for the header as it now stands.
#include "entry/notify.h"
#include "entry/numbering.h"
#include "entry/rules_support.h"
#include "plan/rules/entry_refusals.h"
#include "plan/rules/plan_entry_rules.h"
#include "suite/db/typed_item.h"

namespace plan {

using namespace entry::rules;

namespace {

// The pair an entry looks up: the edited item's column and the partner's, by position in `sql`.
struct PairLookup {
    const char* sql;
    const char* partner;  // the other item of the pair
    int own, other;       // columns of the row
};

// The first row decides; not found, the typed text stays and the partner stays empty.
void LookUpPair(suite::VoucherControl& ctl, suite::Connection& conn, const std::string& key, const PairLookup& pair,
                std::string& value) {
    std::optional<suite::Recordset> rs;
    Step([&] {
        const std::string text = ctl.headerText(key);
        rs = conn.Query(pair.sql, {text, text});
    });
    if (!rs || rs->Eof()) return;
    Step([&] { value = rs->Field(pair.own).Text(); });
    Step([&] { ctl.SetHeaderText(pair.partner, rs->Field(pair.other)); });
}

}  // namespace

void PlanEntryRules::RequirementTypeEdited(const std::string& key, std::string& value) {
    const bool byName = key == "crdname";
    const char* partner = byName ? "crdcode" : "crdname";
    std::string partnerBefore;
    Step([&] { partnerBefore = ctl_.headerText(partner); });
    Step([&] { ctl_.SetHeaderText(partner, ""); });
    // Only types in use; their validity period is the balance's business.
    PairLookup pair{"select cneedid, cneedname from qv_xq where buse=0 and (cneedid=? or cneedname=?)", partner,
                    byName ? 1 : 0, byName ? 0 : 1};
    Step([&] { LookUpPair(ctl_, Conn(), key, pair, value); });
    std::string refusal;
    Step([&] {
        if (ctl_.headerText(partner).empty()) refusal = RequirementTypeRefusal(Conn(), ctl_.headerText(key));
    });
    if (refusal.empty()) return;
    // An unknown or stopped type would be saved with the plan: the pair keeps what it had.
    Notify(refusal);
    value = ctl_.PreviousCellValue();
    Step([&] { ctl_.SetHeaderText(partner, partnerBefore); });
}

void PlanEntryRules::ProjectClassEdited(const std::string& key, std::string& value) {
    const bool byName = key == "citemcname";
    // The project of the former class stays.
    Step([&] { ctl_.SetHeaderText(byName ? "citem_class" : "citemcname", ""); });
    PairLookup pair{"select citem_class, citem_name from fitem where (citem_class=? or citem_name=?)",
                    byName ? "citem_class" : "citemcname", byName ? 1 : 0, byName ? 0 : 1};
    Step([&] { LookUpPair(ctl_, Conn(), key, pair, value); });
}

bool PlanEntryRules::ProjectEdited(const std::string& key, std::string& value) {
    const bool byName = key == "cname";
    std::string cls;
    if (Test([&] {
            cls = ctl_.headerText("citem_class");
            return cls.empty();
        })) {
        Notify("没有选择项目大类!");
        Step([&] { ctl_.SetHeaderText("citemcode", ""); });
        return false;
    }
    const char* partner = byName ? "citemcode" : "cname";
    std::string partnerBefore;
    Step([&] { partnerBefore = ctl_.headerText(partner); });
    Step([&] { ctl_.SetHeaderText(partner, ""); });

    // The class "ch" takes its projects from the inventory, named as an item is typed: a code
    // names its item, a name only the one item that bears it. A name several items share is
    // refused listing them, and the project keeps what it had.
    if (cls == "ch") {
        std::string refusal;
        Step([&] {
            const suite::NamedItem named = suite::ItemNamedBy(Conn(), ctl_.headerText(key));
            refusal = named.refusal;
            if (named.code.empty()) return;
            auto name = Conn().Scalar("select cinvname from inventory where cinvcode = ?", {named.code});
            const std::string itemName = name ? name->Text() : std::string();
            value = byName ? itemName : named.code;
            ctl_.SetHeaderText(partner, byName ? named.code : itemName);
        });
        if (refusal.empty()) return true;
        Notify(refusal);
        value = ctl_.PreviousCellValue();
        Step([&] { ctl_.SetHeaderText(partner, partnerBefore); });
        return true;
    }
    // Any other class takes its projects from its own table, whose name is built only from a
    // class code that can name one.
    std::string sql;
    if (std::optional<std::string> table = suite::ProjectClassTable(cls)) {
        sql = "select citemcode, citemname from " + *table + " where citemcode=? or citemname=?";
    } else {
        return true;  // no such table: nothing is found
    }
    PairLookup pair{sql.c_str(), partner, byName ? 1 : 0, byName ? 0 : 1};
    Step([&] { LookUpPair(ctl_, Conn(), key, pair, value); });
    return true;
}

void PlanEntryRules::TakeVoucherCode() {
    Step([&] {
        if (ctl_.VoucherState() != suite::kVoucherAdding || m_.numbering.manualEdit != 0) return;
        ctl_.GetVoucherDom(voucher_.m_domHead, voucher_.m_domBody);
        // A failed numbering is silent; the code stays and the reason is kept.
        if (entry::GetNewVoucherNO(m_, voucher_.m_domHead, kPlanCard, voucher_.m_strErr, voucher_.m_strNewCode, false))
            ctl_.SetHeaderText("ccode", voucher_.m_strNewCode);
    });
}

}  // namespace plan
