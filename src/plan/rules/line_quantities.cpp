// A line's quantity in the main unit, its pieces in the auxiliary unit and the conversion rate
// between them (quantity = pieces x rate), and the approved quantity: what each edit accepts and
// which of the linked values it derives. The unit group's type decides (fixed rate "1", single
// unit "0", floating otherwise), and for floating rates the option iFloatRateRule ("1" keeps the
// quantity, "0" keeps the pieces).
#include "db/option_registry.h"
#include "entry/rules_support.h"
#include "plan/rules/plan_entry_rules.h"
#include "suite/base/kept_places.h"
#include "suite/base/typed_number.h"

namespace plan {

using namespace entry::rules;

namespace {

constexpr const char* kNoItem = "请先输入存货信息!";

}  // namespace

std::string PlanEntryRules::GetUnitGroupType(int line) {
    const std::string unit = ctl_.bodyText(line, "cassunit");
    if (unit.empty()) return "0";
    auto read = [&]() -> std::optional<std::string> {
        auto type = Conn().Scalar(
            "select p.igrouptype from computationgroup p left join computationunit u on p.cgroupcode=u.cgroupcode"
            " where u.ccomunitcode=?",
            {unit});
        if (!type || type->IsNull()) return std::nullopt;
        return type->Text();
    };
    const std::optional<std::string> type = kept_ ? ReadOnce(kept_->unitGroupTypes, unit, read) : read();
    if (!type) throw suite::Error(94, "无效使用 Null");
    return *type;
}

// A row without a value cannot be read: the rules that test it then take their own side.
std::string PlanEntryRules::FloatRateRule() {
    std::string rule = db::ReadOptionText(Conn(), db::sys::kAccount, db::option::kFloatRateRule);
    if (rule.empty()) throw suite::Error(94, "无效使用 Null");
    return rule;
}

// The places are those the window shows the cell with (the account's quantity decimals), so that
// the line stores what it shows; a refusal leaves the cell as it was, as any refused typing does.
bool PlanEntryRules::TypedQuantityKept(int row, const std::string& key, const std::string& value) {
    if (key != "iquantity" && key != "pfiquantity") return true;
    const std::optional<suite::Decimal> typed = suite::ParseTypedNumber(value);
    if (!typed) return true;
    const std::string name = key == "iquantity" ? "数量" : "批复数量";
    const std::string fault = suite::PlacesFault(*typed, ctl_.Decimals(1, key), "数量");
    if (fault.empty()) return true;
    Notify("第" + std::to_string(row) + "行 " + name + ": " + value + " " + fault + "!");
    return false;
}

std::string PlanEntryRules::KeptQuantity(const suite::Decimal& quantity) {
    return suite::KeptFigure(quantity, ctl_.Decimals(1, "iquantity")).ToString();
}

void PlanEntryRules::QuantityEdited(int row, std::string& value) {
    if (Test([&] { return CellEmpty(row, "cinvcode"); })) {
        Notify(kNoItem);
        Step([&] { ctl_.SetBodyText(row, "iquantity", ""); });
        return;
    }
    if (Test([&] { return Num(row, "iquantity") <= 0; })) {
        Step([&] { ctl_.SetBodyText(row, "iquantity", ""); });
        value.clear();
        Notify("数量不能为0或负数!");
        return;
    }
    Step([&] { ctl_.SetBodyText(row, "pfiquantity", "0"); });

    auto piecesFromRate = [&] {
        ctl_.SetBodyText(row, "inum", Num(row, "iquantity").Divide(Num(row, "iinvexchrate")));
    };
    auto rateFromPieces = [&] {
        ctl_.SetBodyText(row, "iinvexchrate", Num(row, "iquantity").Divide(Num(row, "inum")));
    };
    if (Test([&] { return GetUnitGroupType(row) == "1"; })) {
        Step(piecesFromRate);
    } else if (Test([&] { return FloatRateRule() == "1"; })) {
        if (Test([&] { return !Num(row, "iinvexchrate").IsZero(); }))
            Step(piecesFromRate);
        else if (Test([&] { return !Num(row, "inum").IsZero(); }))
            Step(rateFromPieces);
    } else {
        if (Test([&] { return !CellEmpty(row, "inum"); }))
            Step(rateFromPieces);
        else if (Test([&] { return !CellEmpty(row, "iinvexchrate"); }))
            Step(piecesFromRate);
    }
    FillAmounts(row, "iquantity");
}

void PlanEntryRules::RateEdited(int row, std::string& value, suite::ReferArgs& args) {
    if (Test([&] { return Num(row, "iinvexchrate").IsZero(); })) {
        value.clear();
        args.cancel = -1;
        Notify("换算率不能为0!");
        return;
    }
    auto quantityFromPieces = [&] {
        ctl_.SetBodyText(row, "iquantity", KeptQuantity(Num(row, "inum") * Num(row, "iinvexchrate")));
    };
    if (Test([&] { return FloatRateRule() == "1"; })) {
        if (Test([&] { return !Num(row, "iquantity").IsZero(); }))
            Step([&] { ctl_.SetBodyText(row, "inum", Num(row, "iquantity").Divide(Num(row, "iinvexchrate"))); });
        else
            Step(quantityFromPieces);
    } else if (Test([&] { return !Num(row, "inum").IsZero(); })) {
        Step(quantityFromPieces);
    }
}

void PlanEntryRules::PiecesEdited(int row, std::string& value) {
    if (Test([&] { return CellEmpty(row, "cinvcode"); })) {
        Notify(kNoItem);
        Step([&] { ctl_.SetBodyText(row, "inum", ""); });
        return;
    }
    if (Test([&] { return Num(row, "inum") < 0; })) {
        Step([&] { ctl_.SetBodyText(row, "inum", ""); });
        value.clear();
        Notify("件数不能为负数!");
        return;
    }
    auto quantityFromPieces = [&] {
        ctl_.SetBodyText(row, "iquantity", KeptQuantity(Num(row, "inum") * Num(row, "iinvexchrate")));
    };
    if (Test([&] { return GetUnitGroupType(row) == "1"; })) {
        Step(quantityFromPieces);
    } else {
        // An option that cannot be read keeps the pieces, as "0" does.
        if (Test([&] { return FloatRateRule() == "0"; })) {
            Step(quantityFromPieces);
        } else if (Test([&] { return !CellEmpty(row, "iquantity"); })) {
            Step([&] {
                ctl_.SetBodyText(row, "iinvexchrate", Num(row, "iquantity").Divide(Num(row, "inum")));
            });
        } else {
            Step(quantityFromPieces);
        }
    }
    FillAmounts(row, "iquantity");
}

void PlanEntryRules::ApprovedEdited(int row, std::string& value) {
    if (Test([&] { return CellEmpty(row, "cinvcode"); })) {
        Notify(kNoItem);
        Step([&] { ctl_.SetBodyText(row, "pfiquantity", ""); });
        return;
    }
    if (Test([&] { return Num(row, "pfiquantity") < 0; })) {
        Step([&] { ctl_.SetBodyText(row, "pfiquantity", ""); });
        value.clear();
        Notify("批复数量不能为负数!");
        return;
    }
    FillAmounts(row, "pfiquantity");
    if (Test([&] { return !Num(row, "iinvexchrate").IsZero(); }))
        Step([&] { ctl_.SetBodyText(row, "inum", Num(row, "pfiquantity").Divide(Num(row, "iinvexchrate"))); });
}

}  // namespace plan
