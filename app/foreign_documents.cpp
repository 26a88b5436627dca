#include "app/foreign_documents.h"

#include "suite/base/error.h"

namespace app {
namespace {

struct CodeSource {
    const char* menu;
    const char* sql;  // the code of the document with the bound id; empty: the id is the code
};

const CodeSource kSources[] = {
    {"PUM030101", "select cCode from pu_appvouch where ID=?"},
    {"PUM030301", "select cpoid from zpurpoheader where poid=?"},
    {"PUM030401", "select ccode from pu_ArrHead where id=?"},
    {"ST020101", "select ccode from rdrecord where id=?"},
    {"ST0215", "select ccode from MaterialAppVouch where id=?"},
    {"ST020202", "select ccode from rdrecord where id=?"},
    {"EQ00305", ""},
};

std::string ModuleName(const std::string& subSystem) {
    if (subSystem == "PU") return "采购管理";
    if (subSystem == "ST") return "库存管理";
    if (subSystem == "EQ") return "设备管理";
    return subSystem;
}

}  // namespace

std::string ForeignOpenNotice(suite::Connection& account, const std::string& menu, const std::string& name,
                              const std::string& subSystem, const std::string& id) {
    std::string code;
    for (const CodeSource& s : kSources) {
        if (menu != s.menu) continue;
        if (!*s.sql) {
            code = id;
            break;
        }
        try {
            std::optional<suite::FieldValue> v = account.Scalar(s.sql, {id});
            if (v) code = v->Text();
        } catch (const suite::Error&) {
            // a code that cannot be read leaves the document named by its id
        }
    }
    const std::string what = "打开[" + ModuleName(subSystem) + "]" + name;
    return code.empty() ? what + " (id " + id + ", 单据不存在)" : what + " " + code;
}

}  // namespace app
