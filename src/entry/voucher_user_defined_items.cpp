// User-defined items of a voucher's header and lines: checked by the user-defined item service
// when their descriptor asks for it, else a few date and number items by their form; and their
// value lists.
#include "entry/rules_support.h"
#include "entry/voucher_entry_rules.h"
#include "suite/base/check.h"
#include "suite/base/error.h"

namespace entry {

using namespace rules;

namespace {

// Compares exactly with lower-case names, so a field reported as "cDefine4" matches only if the
// caller has lowered it first.
bool IsDateItem(bool header, const std::string& field) {
    return header ? field == "cdefine4" || field == "cdefine6" : field == "cdefine36" || field == "cdefine37";
}

// Two of each by the field name, two by the second name.
bool IsNumberItem(bool header, const std::string& field, const std::string& alt) {
    if (header) return field == "cdefine5" || field == "cdefine7" || alt == "cdefine15" || alt == "cdefine16";
    return field == "cdefine26" || field == "cdefine27" || alt == "cdefine34" || alt == "cdefine35";
}

}  // namespace

// Takes one of two paths. An item with RefCheck set is settled by the service and the method
// returns true; any other gets a form check on the text in the control. On a refusal result is 0,
// on acceptance by the service 2. When false comes back neither value nor result has been touched,
// and the caller goes on with its own checks.
bool VoucherEntryRules::UserDefinedCheck(suite::UserDefineRefService* service, const suite::ItemDescriptor& item,
                                         bool header, int row, std::string& value, int& result, bool anyCase) {
    // The service works on this copy, so a refused entry leaves the caller's value as it was.
    std::string working = value;
    const SourceParts source = SplitRefSource(item.RefSource);

    if (item.RefCheck != 0) {
        // A call that fails leaves the status 0: the entry is taken as it is.
        int status = 0;
        Step([&] {
            suite::Require(service != nullptr, "自定义项服务未创建");
            // The kind decides where the permitted values come from: 0 the fixed
            // UserDefine.cValue, 1 the two parts of RefSource as source.a and source.b, 2 source.b
            // with source.a moved behind the value. Another kind calls nothing and keeps status 0,
            // which accepts the entry.
            switch (item.RefSourceKind) {
                case 0:
                    status = service->ValidateValue(0, 1, item.FieldName, "UserDefine", "cValue", working, "",
                                                    "cneedid", item.RefCheckOption);
                    break;
                case 1:
                    status = service->ValidateValue(1, 1, item.FieldName, source.a, source.b, working, "", "",
                                                    item.RefCheckOption);
                    break;
                case 2:
                    status = service->ValidateValue(2, 1, item.FieldName, "", source.b, working, source.a, "",
                                                    item.RefCheckOption);
                    break;
                default:
                    break;
            }
        });
        // Only these two codes refuse; any other status, 0 included, accepts and copies the
        // working text back.
        if (status == -1 || status == -2) {
            result = 0;
            return true;
        }
        value = working;
        result = 2;
        return true;
    }

    // Neither status nor the working copy is read afterwards, so this call cannot refuse the entry
    // or change value.
    if (item.RefSourceKind == 0)
        Step([&] {
            if (!service) return;
            int status = 0;
            service->CheckArchive(1, item.FieldName, working, status);
        });

    const std::string field = anyCase ? Lower(item.FieldName) : item.FieldName;
    const std::string alt = anyCase ? Lower(item.AltFieldName) : item.AltFieldName;
    // Reads the control's text for the item, not the value parameter, and is called inside Test
    // each time so that a failing read is caught there.
    auto text = [&] { return header ? ctl_.headerText(item.FieldName) : ctl_.bodyText(row, item.FieldName); };
    if (IsDateItem(header, field)) {
        // An empty item passes without a form check.
        if (Test([&] { return text().empty(); })) return false;
        if (!Test([&] {
                const std::string t = text();
                // Drops a time part: "2024-05-01T00:00:00" is tested as "2024-05-01". Without a T,
                // find returns npos and the whole text is tested.
                return ReadsAsDate(t.substr(0, t.find('T')));
            })) {
            result = 0;
            return true;
        }
    } else if (IsNumberItem(header, field, alt)) {
        if (Test([&] { return text().empty(); })) return false;
        if (!Test([&] { return ReadsAsNumber(text()); })) {
            result = 0;
            return true;
        }
    }
    return false;
}

void VoucherEntryRules::UserDefinedReference(const suite::ItemDescriptor& item, const std::string& card,
                                             std::string& value, suite::ReferArgs& args) {
    args.cancel = -1;  // the control opens none of its own, whatever follows
    std::unique_ptr<suite::UserDefineRefService> service;
    bool ready = false;
    Step([&] {
        service = NewUserDefineService();
        int16_t flag = 0;
        // Unlike CheckService, the list needs a service that reports -1 for ready; after a failed
        // step or another answer the method ends with value unchanged.
        ready = service->InitService(Login(), flag) == -1;
    });
    if (!ready) return;
    const SourceParts source = SplitRefSource(item.RefSource);
    // The service writes its choice here, so value changes only after a call that returned
    // normally.
    std::string result = value;
    bool chosen = false;
    Step([&] {
        switch (item.RefSourceKind) {
            case 0:
                // Only this kind passes the card; the other two put an empty text or source.a in
                // its place.
                service->ChooseValue(0, 1, item.FieldName, "UserDefine", "cValue", card, value, 0, 5, 1, result);
                break;
            case 1:
                service->ChooseValue(1, 1, item.FieldName, source.a, source.b, "", value, 0, 5, 1, result);
                break;
            case 2:
                service->ChooseValue(2, 1, item.FieldName, "", source.b, source.a, value, 0, 5, 1, result);
                break;
            default:
                // Leaves the lambda before chosen is set, so an unknown kind keeps the old value;
                // an exception from ChooseValue has the same effect.
                return;
        }
        chosen = true;
    });
    if (chosen) value = result;
}

}  // namespace entry
