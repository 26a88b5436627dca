// The data source through which a reference box asks an object of the module for the meta
// description and the rows of a reference id (the module's ClsFun serves "cneedid"). Every
// argument is passed by reference, as the box passes them.
//
// The meta XML names the returned field in `RefSet cRetFld` and the shown columns in
// `ColSet cFld` / `cCaption` elements; the box matches those names to the rows' fields without
// regard to case.
#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "suite/db/database.h"

namespace suite {

class IRefDataSource {
public:
    virtual ~IRefDataSource() = default;
    // Fills MetaXML for the reference id.
    virtual void GetSrvRefMeta(std::string& sRefID, std::string& sXML, std::string& MetaXML, std::string& sMsg,
                               bool& bFlag) = 0;
    // Fills RstGrid with the rows to choose from (a row set of its own), sMsg and bFlag (false:
    // no rows, sMsg says why). sXML is the request (empty: no filter).
    virtual void GetSrvData(std::string& sRefID, std::string& sXML, pugi::xml_node& EleMeta,
                            std::shared_ptr<Recordset>& RstClass, std::shared_ptr<Recordset>& RstGrid,
                            std::shared_ptr<Recordset>& RstColSet, std::string& sMsg, bool& bFlag) = 0;
};

}  // namespace suite
