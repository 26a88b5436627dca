// ClsFun: the data source through which the suite's reference box offers the requirement types in
// use for the reference id "cneedid". It describes the reference in a meta XML and hands out the
// types that are not stopped, in code order, as a row set of its own. No error leaves a member:
// a request or a read that fails answers bFlag false with the reason in sMsg.
#pragma once

#include <memory>
#include <string>

#include "entry/module_state.h"
#include "suite/services/ref_data_source.h"

namespace basedata {

class ClsFun : public suite::IRefDataSource {
public:
    explicit ClsFun(entry::ModuleState& m) : m_(m) {}

    void GetSrvRefMeta(std::string& sRefID, std::string& sXML, std::string& MetaXML, std::string& sMsg,
                       bool& bFlag) override;
    void GetSrvData(std::string& sRefID, std::string& sXML, pugi::xml_node& EleMeta,
                    std::shared_ptr<suite::Recordset>& RstClass, std::shared_ptr<suite::Recordset>& RstGrid,
                    std::shared_ptr<suite::Recordset>& RstColSet, std::string& sMsg, bool& bFlag) override;
    // Kept and never read.
    void strcon(const std::string& value) { strcon_ = value; }
    // Has the plan window read its shown voucher again.
    void test();

private:
    // Reads the rows on the connection; false with the reason in `err` when the read failed.
    bool OpenRefRecordset(suite::Connection& conn, const std::string& sql, std::shared_ptr<suite::Recordset>& rows,
                          std::string& err);

    entry::ModuleState& m_;
    std::string strcon_;
};

// The reference meta XML of "cneedid".
const std::string& RequirementTypeRefMeta();

}  // namespace basedata
