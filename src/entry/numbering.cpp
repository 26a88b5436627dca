/*
 * Obtains voucher codes by filling the card's rule with header values and passing it to the
 * numbering service. The two GetNewVoucherNO overloads supply the service and the shared
 * connection, then GetVoucherNO does the work: initialise, load the rule, store its switches, seed
 * the prefixes, preview and perhaps take. Its helpers signal failure by throwing, and the catch
 * turns this into a text for the user, which TellNoCode can show.
 */
#include "entry/numbering.h"

#include <exception>

#include "entry/notify.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "suite/base/check.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace entry {
namespace {

// The rule's attributes are written "1"/"0"; other tools write -1 or True.
int16_t RuleFlag(const pugi::xml_node& element, const char* name) {
    // The result is -1 for on and 0 for off. After trimming and lower-casing, " True " gives -1,
    // and a value not listed, even "2", gives 0.
    pugi::xml_attribute a = element.attribute(name);
    if (!a) suite::Broken(std::string("编号规则缺少属性 ") + name);
    std::string t = Lower(Trim(a.value()));
    return t == "1" || t == "-1" || t == "true" ? int16_t{-1} : int16_t{0};
}

bool IsRunningNumber(const pugi::xml_node& part) {
    // A kind that does not parse as a number counts as not running, so such a part may still be
    // seeded.
    auto kind = suite::Decimal::Parse(part.attribute("对象类型").value());
    return kind && *kind == suite::Decimal(suite::kRunningNumberKind);
}

// The header column feeding a part; documents name their columns in lower case.
std::string SeedOf(const pugi::xml_document& head, const std::string& field) {
    std::string name = field;
    pugi::xml_node row = suite::RowAt(head, 0);
    if (row && !suite::HasAttribute(row, name)) name = Lower(field);
    std::string value = GetRowValue(head, name);
    // The size test guards substr, which would throw for a start past the end. With field "dDate",
    // "2024-03-05T00:00:00" becomes "2024-03-05"; a value without T is kept whole because find
    // then returns npos.
    if (field.size() >= 4 && Lower(field.substr(field.size() - 4)) == "date") value = value.substr(0, value.find('T'));
    return value;
}

// An empty code becomes an exception, so the caller never mistakes it for a number.
std::string Number(suite::Numbering& service, const std::string& ruleXml, bool take) {
    std::string code = service.GetNumber(ruleXml, take);
    if (code.empty()) throw suite::Error(-1, take ? "取单据号失败" : "预览单据号失败");
    return code;
}

const char* const kBusy = "取不到单据号: 账套正忙, 其他工作站正在取号或保存。请稍候再试一次。";
const char* const kNoRoomForCode = "取不到单据号: 账套所在磁盘已满, 单据编号计数器未能写入。请腾出磁盘空间后再试一次。";

// Why no code could be had, and what the person does about it.
std::string NumberingFailure(int errorNo, const std::string& cardNumber, const std::string& what) {
    if (errorNo == suite::kNumberingBusy) return kBusy;
    if (errorNo == suite::kNumberingDiskFull) return kNoRoomForCode;
    if (errorNo == suite::kNumberingDbFailure)
        return "取不到单据号: 单据编号计数器读写失败。请稍候再试一次; 仍不成功时请系统管理员检查账套。";
    // Only this last case passes on the exception's own text; the numbered failures above have
    // fixed wording.
    return "取不到单据号: " + what + "。请检查单据类型 " + cardNumber + " 的编号规则 (须有流水号), 再试一次。";
}

}  // namespace

bool GetVoucherNO(ModuleState& m, suite::Numbering& service, suite::Connection& conn,
                  const pugi::xml_document& head, const std::string& cardNumber, std::string& errText,
                  std::string& code, bool take) {
    errText.clear();
    try {
        if (!service.InitNumbering(conn.ConnectionString(), cardNumber)) {
            errText = "初始化单据号码失败！";
            if (service.GetNumberErrorNo() == suite::kNumberingBusy) errText += std::string(" ") + kBusy;
            // The busy text is appended, but the disk text replaces the notice, because TellNoCode
            // recognises it by comparing the whole string.
            if (service.GetNumberErrorNo() == suite::kNumberingDiskFull) errText = kNoRoomForCode;
            return false;
        }
        pugi::xml_document rule;
        if (!suite::LoadXml(rule, service.GetPrefixXml())) {
            errText = "获得单据前缀格式失败！";
            return false;
        }
        pugi::xml_node numbering = suite::SelectSingleNode(rule, "//单据编号");
        suite::Require(!numbering.empty(), "编号规则缺少元素 单据编号");
        // Both switches are stored before a number is asked for, so they keep the new values even
        // when that fails.
        m.numbering.manualEdit = RuleFlag(numbering, "允许手工修改");
        m.numbering.retakeOnDuplicate = RuleFlag(numbering, "重号自动重取");

        for (pugi::xml_node part : numbering.children("前缀")) {
            if (IsRunningNumber(part) || std::string(part.attribute("对象名称").value()) == "远程号") continue;
            suite::SetAttribute(part, "种子", SeedOf(head, part.attribute("源表字段名").value()));
        }

        // The code shown is the one the service gave last: when taking, the number taken, even
        // if someone took the previewed one in between.
        std::string ruleXml = suite::XmlText(rule);
        // The preview runs even when a number will be taken: if it throws, the taking call is not
        // reached. code is set last and so stays unchanged on failure.
        std::string next = Number(service, ruleXml, false);
        if (take) next = Number(service, ruleXml, true);
        code = next;
        return true;
    } catch (const std::exception& e) {
        errText = NumberingFailure(service.GetNumberErrorNo(), cardNumber, e.what());
        return false;
    }
}

void TellNoCode(ModuleState& m, const std::string& errText) {
    if (errText == kNoRoomForCode) Notify(m.session, errText);
    else NotifyWithReason(m, "单据读取数据错误!", errText);
}

bool GetNewVoucherNO(ModuleState& m, suite::Numbering& service, const pugi::xml_document& head,
                     const std::string& cardNumber, std::string& errText, std::string& code, bool take) {
    return GetVoucherNO(m, service, OpenSharedConnection(m.session), head, cardNumber, errText, code, take);
}

bool GetNewVoucherNO(ModuleState& m, const pugi::xml_document& head, const std::string& cardNumber,
                     std::string& errText, std::string& code, bool take) {
    if (!m.session.services) {
        errText = "初始化单据号码失败！";
        return false;
    }
    std::unique_ptr<suite::Numbering> service = m.session.services->NewNumbering();
    return GetNewVoucherNO(m, *service, head, cardNumber, errText, code, take);
}

}  // namespace entry
