/*
 * Reads a list's layout, select fields or order from the column-set service, and edits columns of
 * a layout in place. The readers share Prepare, which initialises the service, loads the key and
 * only then shows the dialog, so the text they return is asked for last. The column setters change
 * the caller's own document, because pugixml nodes are handles into it.
 */
#include "entry/column_layouts.h"

#include "suite/base/check.h"
#include "suite/base/decimal.h"
#include "suite/base/error.h"
#include "suite/db/xml_document.h"

namespace entry {
namespace {

std::vector<pugi::xml_node> ColumnsCaptioned(pugi::xml_node layout, const std::string& caption) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node col : suite::SelectNodes(layout, "//ColSet")) {
        pugi::xml_attribute c = col.attribute("cCaption");
        // empty() is true for a missing attribute, not for cCaption="". One column without a
        // caption stops the search, even if the wanted column came earlier.
        suite::Require(!c.empty(), "栏目格式的列缺少属性 cCaption");
        if (caption == c.value()) out.push_back(col);
    }
    return out;
}

void Change(pugi::xml_node col, const char* name, const std::string& value) {
    pugi::xml_attribute a = col.attribute(name);
    if (!a) suite::Broken(std::string("栏目格式的列缺少属性 ") + name);
    a.set_value(value.c_str());
}

// Compares as a number rather than as text, so another spelling of 2 counts too.
bool ReadsAsTwo(const std::string& referType) {
    auto kind = suite::Decimal::Parse(referType);
    if (!kind) throw suite::Error(13, "类型不匹配");
    return *kind == suite::Decimal(2);
}

// Initialises the service for the logged-in user, loads the key and shows the dialog when asked;
// true when the dialog was shown and confirmed.
bool Prepare(const Session& session, suite::ColumnSets& service, const std::string& listKey, int16_t showDialog) {
    // Must come first, because login is dereferenced on the next line.
    session.Require({SessionMember::Login});
    if (!service.Init(session.login->HxDbName(), session.login->cUserId()))
        throw suite::Error(-1, "栏目设置服务初始化失败");
    service.Load(listKey, 1, 0);
    // False means either not shown or not confirmed; a caller that needs the difference must look
    // at showDialog itself.
    return showDialog == -1 && service.ShowDialog();
}

}  // namespace

std::string GetListFormat(const Session& session, suite::ColumnSets& service, const std::string& listKey,
                          int16_t showDialog, int16_t& confirmed) {
    bool ok = Prepare(session, service, listKey, showDialog);
    if (showDialog == -1) confirmed = ok ? int16_t{-1} : int16_t{0};
    return service.LayoutXml();
}

std::string GetListSelectFields(const Session& session, suite::ColumnSets& service, const std::string& listKey,
                                int16_t showDialog) {
    // The result is ignored: after a cancelled dialog the service's text is still returned.
    Prepare(session, service, listKey, showDialog);
    return service.SelectFields();
}

std::string GetListOrderBy(const Session& session, suite::ColumnSets& service, const std::string& listKey,
                           int16_t showDialog) {
    Prepare(session, service, listKey, showDialog);
    return service.OrderBy();
}

void SetColRefer(pugi::xml_node layout, const std::string& caption, const std::string& referType, int32_t decimals) {
    for (pugi::xml_node col : ColumnsCaptioned(layout, caption)) {
        Change(col, "ReferType", referType);
        // With referType "2" and decimals 4, cPointBit becomes "4"; with "1" it is neither changed
        // nor required.
        if (ReadsAsTwo(referType)) Change(col, "cPointBit", std::to_string(decimals));
    }
}

void SetColModify(pugi::xml_node layout, const std::string& caption, const std::string& editable) {
    for (pugi::xml_node col : ColumnsCaptioned(layout, caption)) Change(col, "CanModify", editable);
}

void SetOnlyColModify(pugi::xml_node layout, const std::string& caption) {
    for (pugi::xml_node col : suite::SelectNodes(layout, "//ColSet")) {
        // Change raises on a missing attribute, so CanModify is created here before SetColModify
        // needs it below.
        if (!col.attribute("CanModify")) col.append_attribute("CanModify");
        col.attribute("CanModify").set_value("0");
    }
    // Must follow the loop, which would set the column back to "0". If no column has the caption,
    // the whole layout stays read-only.
    SetColModify(layout, caption, "1");
}

bool HasColumns(const std::string& layoutXml) {
    pugi::xml_document doc;
    return !layoutXml.empty() && suite::LoadXml(doc, layoutXml) && suite::SelectSingleNode(doc, "//ColSet");
}

}  // namespace entry
