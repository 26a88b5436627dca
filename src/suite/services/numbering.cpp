/*
 * Makes voucher codes from a card's stored rule and a database counter kept per card and prefix.
 * InitNumbering has to succeed first, because it opens the connection and loads the rule that the
 * later calls work on. GetPrefixXml hands the rule out as XML with empty seeds, and GetNumber
 * takes such a document back, joins its seeds into the prefix and peeks at or advances the
 * counter. InitNumbering and GetNumber each overwrite error_, so it describes the latest of these
 * two calls.
 */
#include "suite/services/numbering.h"

#include <pugixml.hpp>
#include <sstream>

namespace suite {
namespace {

constexpr const char* kComponent = "Numbering";

// Pads but never cuts: 42 at length 4 gives 0042, while 12345 stays 12345, so a counter that
// outgrows its length makes the code longer.
std::string Padded(long long number, int length) {
    std::string digits = std::to_string(number);
    if (static_cast<int>(digits.size()) < length) digits.insert(0, static_cast<size_t>(length) - digits.size(), '0');
    return digits;
}

}  // namespace

// The rule with its parts in one read: a rule without parts comes as one row of no part.
std::optional<NumberingRule> LoadNumberingRule(Connection& conn, const std::string& cardNumber) {
    Recordset rows = conn.Query(
        "SELECT r.cardnumber, r.bmanual, r.bretake, p.ikind, p.cname, p.csourcefield, p.ilength "
        "FROM suite_numbering_rule r LEFT JOIN suite_numbering_part p ON p.cardnumber = r.cardnumber "
        "WHERE r.cardnumber = ? ORDER BY p.iorder",
        {cardNumber});
    if (rows.Eof()) return std::nullopt;
    NumberingRule rule;
    // The join repeats the rule's own columns on each part row, so reading them from the first row
    // is enough.
    rule.cardNumber = rows.Text("cardnumber");
    rule.manual = rows.Field("bmanual").Int() != 0;
    rule.retake = rows.Field("bretake").Int() != 0;
    for (; !rows.Eof(); rows.MoveNext()) {
        if (rows.Field("ikind").IsNull()) continue;
        rule.parts.push_back(NumberingPart{static_cast<int>(rows.Field("ikind").Int()), rows.Text("cname"),
                                           rows.Text("csourcefield"), static_cast<int>(rows.Field("ilength").Int())});
    }
    return rule;
}

// Replaces the rule as a whole. Deletes and inserts share one transaction, so a failure halfway
// leaves the former rule and its parts in place.
void StoreNumberingRule(Connection& conn, const NumberingRule& rule) {
    conn.BeginTrans();
    try {
        conn.Execute("DELETE FROM suite_numbering_part WHERE cardnumber = ?", {rule.cardNumber});
        conn.Execute("DELETE FROM suite_numbering_rule WHERE cardnumber = ?", {rule.cardNumber});
        conn.Execute("INSERT INTO suite_numbering_rule (cardnumber, bmanual, bretake) VALUES (?, ?, ?)",
                     {rule.cardNumber, static_cast<long long>(rule.manual), static_cast<long long>(rule.retake)});
        // Positions run from 1 in vector order; LoadNumberingRule sorts by them, which keeps the
        // prefix parts in sequence.
        long long order = 0;
        for (const auto& p : rule.parts)
            conn.Execute(
                "INSERT INTO suite_numbering_part (cardnumber, iorder, ikind, cname, csourcefield, ilength) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {rule.cardNumber, ++order, static_cast<long long>(p.kind), p.name, p.sourceField,
                 static_cast<long long>(p.length)});
        conn.CommitTrans();
    } catch (...) {
        conn.RollbackTrans();
        throw;
    }
}

std::string NumberingRuleXml(const NumberingRule& rule) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("单据编号");
    root.append_attribute("允许手工修改") = rule.manual ? "1" : "0";
    root.append_attribute("重号自动重取") = rule.retake ? "1" : "0";
    for (const auto& p : rule.parts) {
        pugi::xml_node n = root.append_child("前缀");
        n.append_attribute("对象类型") = std::to_string(p.kind).c_str();
        n.append_attribute("对象名称") = p.name.c_str();
        n.append_attribute("源表字段名") = p.sourceField.c_str();
        // Left empty for the caller to fill; GetNumber reads only the kind, seed and length back
        // from a part.
        n.append_attribute("种子") = "";
        n.append_attribute("长度") = std::to_string(p.length).c_str();
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

void SeedNumberingRules(Connection& conn) {
    for (const char* card : {"7201", "7701"}) {
        if (LoadNumberingRule(conn, card)) continue;
        // Both switches are on and the running number is the only part, so the prefix stays empty
        // and counter value 7 gives 0000000007.
        StoreNumberingRule(conn, NumberingRule{card, true, true, {{kRunningNumberKind, "流水号", "", 10}}});
    }
}

bool LocalNumbering::InitNumbering(const std::string& connString, const std::string& cardNumber) {
    // Dropped before anything can fail, so that a failed second call does not leave the former
    // card's rule in use.
    rule_.reset();
    bool busy = false, full = false;
    try {
        db_ = OpenConnection(connString);
        if (busyTimeoutMs_ > 0) db_->SetBusyTimeout(busyTimeoutMs_);
        rule_ = LoadNumberingRule(*db_, cardNumber);
    } catch (const DbError& e) {
        busy = e.IsBusy();
        full = e.IsDiskFull();
        db_.reset();
    } catch (const Error&) {
        db_.reset();
    }
    // A card without a rule raises no exception: rule_ stays empty while db_ is open, and the
    // result is kNumberingNotReady, as for a failure that is neither busy nor disk full.
    error_ = rule_ ? kNumberingOk : busy ? kNumberingBusy : full ? kNumberingDiskFull : kNumberingNotReady;
    log_.Append(kComponent, "InitNumbering", {connString, cardNumber}, rule_ ? "true" : "false");
    return rule_.has_value();
}

std::string LocalNumbering::GetPrefixXml() {
    std::string xml = rule_ ? NumberingRuleXml(*rule_) : std::string();
    log_.Append(kComponent, "GetPrefixXml", {}, xml);
    return xml;
}

// Reads the same row that TakeCounter would advance, the one with the lowest irow. A missing row
// or a null number counts as 0, so the first code shown is number 1. Nothing is reserved, so a
// later take may return a higher number. Needs rule_ and db_, which GetNumber checks.
long long LocalNumbering::PeekCounter(const std::string& prefix) {
    auto last = db_->Scalar(
        "SELECT CAST(cNumber AS INTEGER) FROM VoucherHistory WHERE CardNumber = ? AND cContent = ? "
        "ORDER BY irow LIMIT 1",
        {rule_->cardNumber, prefix});
    return (last && !last->IsNull() ? last->Int() : 0) + 1;
}

// Each statement runs in autocommit on the service's connection, so the number is committed
// when it is returned; a write statement holds the write lock from its start, so two stations
// never take the same number. The counter's row is made the first time only. On a file account the
// number waits its turn among the saves queued for the account, rather than for a gap between them.
long long LocalNumbering::TakeCounter(const std::string& prefix) {
    // Lives until the method returns, so it spans both tries and the insert between them.
    WritersTurnScope turn(*db_);
    auto take = [&] {
        // The number is stored as text, hence the casts both ways. RETURNING gives the value after
        // the update: a stored 41 becomes 42, and 42 is the number taken.
        return db_->Query(
            "UPDATE VoucherHistory SET cNumber = CAST(CAST(cNumber AS INTEGER) + 1 AS VARCHAR(30)) "
            "WHERE irow = (SELECT irow FROM VoucherHistory WHERE CardNumber = ? AND cContent = ? "
            "ORDER BY irow LIMIT 1) RETURNING cNumber",
            {rule_->cardNumber, prefix});
    };
    Recordset taken = take();
    if (taken.Eof()) {
        // Starts at 0 so that the second try returns 1. The NOT EXISTS test keeps a row that
        // another station has added since the first try from being doubled.
        db_->Execute(
            "INSERT INTO VoucherHistory (CardNumber, cContent, cNumber) SELECT ?, ?, '0' "
            "WHERE NOT EXISTS (SELECT 1 FROM VoucherHistory WHERE CardNumber = ? AND cContent = ?)",
            {rule_->cardNumber, prefix, rule_->cardNumber, prefix});
        taken = take();
    }
    if (taken.Eof()) throw Error(kNumberingDbFailure, "单据编号计数器不存在");
    return taken.Field(0).Int();
}

// Works in stages that run only while error_ is zero, so the first failure is the one reported and
// the code stays empty.
std::string LocalNumbering::GetNumber(const std::string& ruleXml, bool take) {
    std::string code;
    error_ = kNumberingOk;
    if (!rule_ || !db_) error_ = kNumberingNotReady;
    pugi::xml_document doc;
    pugi::xml_node root;
    if (!error_) {
        if (!doc.load_string(ruleXml.c_str()))
            error_ = kNumberingBadRule;
        else if (!(root = doc.select_node("//单据编号").node()))
            error_ = kNumberingBadRule;
    }
    std::string prefix;
    std::optional<int> length;
    if (!error_) {
        for (pugi::xml_node part : root.children("前缀")) {
            // A part without a kind reads as -1 and counts as a prefix part. Only the first
            // running number sets the length, and wherever it stands its digits go last: seeds A
            // and 07 with length 4 and counter 12 give A070012.
            if (part.attribute("对象类型").as_int(-1) == kRunningNumberKind) {
                if (!length) length = part.attribute("长度").as_int(0);
            } else {
                prefix += part.attribute("种子").as_string();
            }
        }
        if (!length) error_ = kNumberingNoCounter;
    }
    if (!error_) {
        try {
            long long n = take ? TakeCounter(prefix) : PeekCounter(prefix);
            code = prefix + Padded(n, *length);
        } catch (const DbError& e) {
            error_ = e.IsBusy() ? kNumberingBusy : e.IsDiskFull() ? kNumberingDiskFull : kNumberingDbFailure;
        } catch (const Error&) {
            error_ = kNumberingDbFailure;
        }
    }
    log_.Append(kComponent, "GetNumber", {ruleXml, take ? "true" : "false"},
                error_ ? "error " + std::to_string(error_) : code);
    return code;
}

}  // namespace suite
