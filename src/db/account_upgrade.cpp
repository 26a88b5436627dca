#include "db/account_upgrade.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "db/account_aside.h"
#include "db/balance_read_indexes.h"
#include "db/default_layouts.h"
#include "db/option_registry.h"
#include "db/plan_code_search.h"
#include "db/procedures_balance.h"
#include "db/number_text_upgrade.h"
#include "db/requisition_code_upgrade.h"
#include "db/schema.h"
#include "db/schema_parts.h"
#include "db/upgrade_notices.h"
#include "suite/base/error.h"
#include "suite/base/write_failure.h"
#include "suite/db/requisition_received.h"
#include "suite/db/server_schema.h"

namespace db {
namespace {

struct UpgradeStep {
    int to;            // the version the account has after it
    const char* what;  // said in the report
    void (*apply)(suite::Connection& conn);
    bool serverOnly = false;  // changes nothing of a file account
    // A step whose changes a person must be told of, one sentence each (in place of `apply`).
    std::vector<std::string> (*applyAndSay)(suite::Connection& conn) = nullptr;
};

// In version order, each run once on its way. Tables change here; views, option rows and
// layouts follow the program after every upgrade on their own. A plan line column added in
// version N is its row in plan_line_columns.cpp and the step
// {N, "...", [](suite::Connection& conn) { AddPlanLineColumns(conn, N); }}.
const UpgradeStep kSteps[] = {
    {1, "账套开始记录结构版本", [](suite::Connection&) {}},
    {2, "增加记录号计数表, 多站点同时保存不再互相等待",
     [](suite::Connection& conn) {
         if (conn.RelationColumns("qv_keycounter").empty()) conn.ExecuteScript(schema_detail::kKeyCounter);
         if (conn.Parts().IsServer()) suite::ReplaceServerKeyFunction(conn);
     }},
    {3, "服务器账套的平衡工作表只按用户建索引, 需求汇总写得更快", schema_detail::IndexServerWorkTablesByUser, true},
    {4, "服务器账套的平衡工作表按用户的原样写法查找, 需求汇总写得更快", schema_detail::KeyServerWorkTablesByPlainUser, true},
    {5, "单据号按其中一段查找时走索引, 大账套的列表过滤更快",
     [](suite::Connection& conn) { CreatePlanCodeIndex(conn); }},
    {6, "采购请购单的未关闭行建索引, 大账套的需求汇总更快", CreateOpenLinesIndex},
    {7, "现存量和已平衡的计划行建索引, 大账套的需求汇总更快", CreateBalanceReadIndexes},
    {8, "记录平衡时每个计划行分得的请购数量, 计划跟踪按行分摊", schema_detail::CreateRequisitionShareTable},
    {9, "请购单的累计入库数量按采购入库单重算, 计划行的占用现存量不再小于0, 已删除的请购行不再留有分摊记录",
     [](suite::Connection& conn) {
         suite::RecountAllReceived(conn);
         conn.Execute("update qv_MaterialAppVouchs set iusecurrent = null where iusecurrent < 0");
         // Deleting a requisition left its lines' shares behind before shares followed their line.
         conn.Execute("delete from qv_pushare where not exists"
                      " (select 1 from pu_appvouchs b where b.AutoID = qv_pushare.cpautoid)");
     }},
    {10, "同一请购单号的多张请购单, 后建的改为新号: 删除一张不再放开另一张的计划行", nullptr, false,
     RenumberSharedRequisitionCodes},
    {11, "文件账套数字栏中以文字存放的数字改为数字; 升级须告知的事项存入账套, 显示过才算告知", nullptr, false,
     [](suite::Connection& conn) {
         CreateUpgradeNoticeTable(conn);
         return StoreNumberTexts(conn);
     }},
};

// Whether a step after `from` changes a file account.
bool ChangesFiles(int from) {
    for (const UpgradeStep& step : kSteps)
        if (step.to > from && !step.serverOnly) return true;
    return false;
}

std::string VersionText(int version) { return std::to_string(version); }

void Refuse(int version) {
    throw suite::Error(-1, "账套结构版本 " + VersionText(version) + " 比本程序的版本 " + VersionText(kAccountVersion) +
                               " 新, 不能打开: 请用新版程序打开这个账套");
}

}  // namespace

int AccountVersion(suite::Connection& conn) {
    auto value = conn.Scalar("SELECT cvalue FROM accinformation WHERE csysid = ? AND cid = ?",
                             {std::string(sys::kStock), std::string(kVersionRow)});
    if (!value || value->IsNull()) return 0;
    const std::string text = value->Text();
    const bool digits = !text.empty() && text.size() <= 6 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) throw suite::Error(-1, "账套结构版本不是整数: " + text);
    return std::stoi(text);
}

void RecordAccountVersion(suite::Connection& conn, int version) {
    const long long changed = conn.Execute("UPDATE accinformation SET cvalue = ? WHERE csysid = ? AND cid = ?",
                                           {VersionText(version), std::string(sys::kStock), std::string(kVersionRow)});
    if (changed > 0) return;
    conn.Execute("INSERT INTO accinformation (csysid, cid, cName, cvalue, cCaption) VALUES (?, ?, ?, ?, ?)",
                 {std::string(sys::kStock), std::string(kVersionRow), std::string(kVersionRow), VersionText(version),
                  std::string("账套结构版本")});
}

UpgradeReport UpgradeAccount(suite::Connection& conn) {
    UpgradeReport report;
    report.from = report.to = AccountVersion(conn);
    if (report.from > kAccountVersion) Refuse(report.from);
    if (report.from == kAccountVersion) {
        // The usual opening: nothing is written unless a row or a layout is missing.
        report.addedOptions = AddMissingOptionRows(conn);
        SeedDefaultLayouts(conn);
        return report;
    }
    // Openings of a file account upgrade one after the other: one that waited finds the account
    // upgraded and copies nothing. On a server the transaction below does the same.
    std::optional<UpgradeLock> lock;
    if (!conn.Parts().IsServer()) {
        lock.emplace(conn.Parts());
        report.from = report.to = AccountVersion(conn);
        if (report.from > kAccountVersion) Refuse(report.from);
        if (report.from < kAccountVersion && ChangesFiles(report.from)) {
            // No upgrade without its copy: a person told only that the disk is full would not know
            // whether the account was changed.
            const std::string nothingDone = "账套升级前的备份未能做成, 备份和升级都没有做, 账套仍为结构版本 " +
                                            VersionText(report.from) + ": ";
            try {
                report.aside = CopyFilesAside(conn, report.from);
            } catch (const suite::DbError& e) {
                throw suite::DbError(e.Number(), nothingDone + (e.IsDiskFull() ? suite::WriteFailureWords(ENOSPC, "")
                                                                               : std::string(e.what())));
            } catch (const suite::Error& e) {
                throw suite::Error(e.Number(), nothingDone + e.what());
            }
        }
    }

    conn.BeginTrans();
    try {
        // Another station may have upgraded it meanwhile. The embedded engine's transaction holds
        // the write lock from its start; on a server, upgrades wait for one another here.
        if (conn.Parts().IsServer()) conn.ExecuteScript("LOCK TABLE accinformation IN SHARE ROW EXCLUSIVE MODE");
        report.from = AccountVersion(conn);
        if (report.from > kAccountVersion) Refuse(report.from);
        for (const UpgradeStep& step : kSteps) {
            if (step.to <= report.from) continue;
            if (step.apply) step.apply(conn);
            if (step.applyAndSay)
                for (std::string& sentence : step.applyAndSay(conn)) report.said.push_back(std::move(sentence));
            report.steps.push_back(step.what);
        }
        if (report.from < kAccountVersion) {
            RecreateModuleViews(conn);
            RecordAccountVersion(conn, kAccountVersion);
            // Kept with the change itself: an opening stopped after the commit leaves them to the next.
            KeepUpgradeNotices(conn, kAccountVersion, report.said);
        }
        report.to = std::max(report.from, kAccountVersion);
        report.addedOptions = AddMissingOptionRows(conn);
        SeedDefaultLayouts(conn);
        conn.CommitTrans();
    } catch (...) {
        try {
            if (conn.InTransaction()) conn.RollbackTrans();
        } catch (const std::exception&) {
            // the failure that led here is the one told; a failed rollback undoes the same
        }
        throw;
    }
    return report;
}

namespace {

std::string VersionNotice(const UpgradeReport& report) {
    return "账套已升级: 结构版本 " + VersionText(report.from) + " → " + VersionText(report.to) +
           (report.aside.empty() ? std::string() : ", 升级前的账套文件已复制到 " + report.aside);
}

std::string OptionsNotice(const UpgradeReport& report) {
    std::string ids;
    for (const std::string& id : report.addedOptions) ids += (ids.empty() ? "" : ", ") + id;
    return "账套已补充缺少的选项 (取默认值): " + ids;
}

}  // namespace

std::vector<std::string> UpgradeNotices(const UpgradeReport& report) {
    std::vector<std::string> notices;
    if (report.to != report.from) notices.push_back(VersionNotice(report));
    notices.insert(notices.end(), report.said.begin(), report.said.end());
    if (!report.addedOptions.empty()) notices.push_back(OptionsNotice(report));
    return notices;
}

void ShowUpgradeNotices(suite::Connection& conn, const UpgradeReport& report,
                        const std::function<void(const std::string&)>& show) {
    if (report.to != report.from) show(VersionNotice(report));
    ShowKeptUpgradeNotices(conn, show);
    if (!report.addedOptions.empty()) show(OptionsNotice(report));
}

}  // namespace db
