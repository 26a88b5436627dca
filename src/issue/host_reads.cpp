/*
 * Backs a callback's reads with a connection and an options snapshot that are each created at
 * first use and then kept as long as the object lives.
 */
#include "issue/host_reads.h"

#include "db/option_registry.h"
#include "entry/notify.h"
#include "entry/options.h"
#include "issue/values.h"

namespace issue {

void NoCurrentRecord() { throw suite::Error(3021, "BOF 或 EOF 中有一个是“真”，或者当前记录已被删除"); }

suite::Connection& HostReads::Conn() {
    if (!own_) {
        // The host connection is brought open before its text is used for the second one; later
        // calls skip both steps and return the kept connection.
        entry::EnsureOpen(host_, login_);
        own_ = suite::OpenConnection(host_.ConnectionString());
    }
    return *own_;
}

bool HostReads::IsModuleInstalled() {
    auto count = Conn().Scalar("select count(*) from ky_menu where cmenu_id like 'KY%' and cmenu_id='KY12'");
    return count && count->Int() > 0;
}

std::string HostReads::GetCardNumber(const std::string& templateId) {
    auto card = Conn().Scalar("select vt_cardnumber from VoucherTemplates_base where VT_ID=?", {KeyParam(templateId)});
    return card ? card->Text() : std::string();
}

const entry::OptionSnapshot& HostReads::Options() {
    if (!options_) options_ = entry::ReadOptionSnapshot(Conn());
    return *options_;
}

int HostReads::GetAaOption(const std::string& cid) {
    return entry::GetAaOption(session_, Conn(), cid);
}

}  // namespace issue
