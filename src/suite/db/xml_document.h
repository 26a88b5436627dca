// XML documents and the voucher-document format.
//
// pugixml is the DOM: a document is a pugi::xml_document, a row is the pugi::xml_node of its
// `z:row` element. Element and attribute names are matched literally, prefix included
// ("z:row", "rs:data"); pugixml does not resolve namespaces and the module never needs it to.
//
// The voucher document is the persisted-recordset format of the suite's database client:
//
//   <xml xmlns:s="uuid:BDC6E3F0-..." xmlns:dt="uuid:C2F41010-..."
//        xmlns:rs="urn:schemas-microsoft-com:rowset" xmlns:z="#RowsetSchema">
//     <s:Schema id="RowsetSchema">
//       <s:ElementType name="row" content="eltOnly" rs:updatable="true">
//         <s:AttributeType name="ccode" rs:number="1" rs:nullable="true" rs:writeunknown="true"
//                          rs:basetable="QV_MaterialAppVouch">
//           <s:datatype dt:type="string"/>
//         </s:AttributeType>
//         ...
//         <s:extends type="rs:rowbase"/>
//       </s:ElementType>
//     </s:Schema>
//     <rs:data>
//       <z:row ccode="0001" iquantity="12.5" ddate="2024-03-05T00:00:00" editprop=""/>
//     </rs:data>
//   </xml>
//
// Values (see VoucherValueText): NULL gives no attribute; dates "YYYY-MM-DDTHH:MM:SS"; flags
// "True"/"False"; numbers plain decimal text without exponent; everything else as stored.
// Attribute names are the field names as the recordset returns them (the module's tables declare
// lower case). Of two fields whose names differ only in letter case or not at all, the first is
// kept. A field name that is not an XML name (a computed column such as "count(*)") is written as
// "c<ordinal>" and its own name is kept in the schema's rs:name, as the client does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "suite/db/database.h"

namespace suite {

// Namespaces of the persisted-recordset format.
inline constexpr const char* kXmlnsSchema = "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";    // s:
inline constexpr const char* kXmlnsDataType = "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";  // dt:
inline constexpr const char* kXmlnsRowset = "urn:schemas-microsoft-com:rowset";             // rs:
inline constexpr const char* kXmlnsRowsetSchema = "#RowsetSchema";                            // z:

inline constexpr const char* kRowElement = "z:row";
inline constexpr const char* kDataElement = "rs:data";

// The column the voucher control marks rows with, and its marks. An unchanged row has "".
inline constexpr const char* kEditProp = "editprop";
inline constexpr std::string_view kEditAdded = "A";
inline constexpr std::string_view kEditModified = "M";
inline constexpr std::string_view kEditDeleted = "D";

// ---- loading and saving ---------------------------------------------------------------------

// Parses UTF-8 text into `doc`, replacing what it held. Whitespace-only text nodes are dropped,
// attribute order and every element are kept, an XML declaration is kept as a node. On failure
// `doc` is left empty, false is returned and `error` (when given) receives the parser's reason.
bool LoadXml(pugi::xml_document& doc, std::string_view text, std::string* error = nullptr);
// As LoadXml, from a file; the encoding is detected (a byte-order mark, a UTF-16 or Latin-1
// declaration), any other 8-bit encoding passes through byte for byte.
bool LoadXmlFile(pugi::xml_document& doc, const std::string& path, std::string* error = nullptr);
// Writes the document to a file, indented. A declaration the document holds is written as it
// is and a Latin-1 declaration is honoured; otherwise the bytes are written as held (UTF-8).
bool SaveXmlFile(const pugi::xml_document& doc, const std::string& path);
// The text of a document or node (the `xml` property): unindented, no declaration added.
std::string XmlText(const pugi::xml_node& node, bool indent = false);

// ---- path selection -------------------------------------------------------------------------

// Nodes selected by an XPath expression, as a snapshot (removing nodes while walking it is safe).
// Names are matched literally, prefixes included. A malformed path throws suite::Error.
std::vector<pugi::xml_node> SelectNodes(const pugi::xml_node& context, const std::string& xpath);
// The first node selected, or a null node.
pugi::xml_node SelectSingleNode(const pugi::xml_node& context, const std::string& xpath);

// ---- voucher documents ----------------------------------------------------------------------

// Writes every row of the recordset (whatever its position) into `out`, replacing what it held.
void SaveRecordset(const Recordset& rs, pugi::xml_document& out);
// An empty voucher document (schema, no rows) for the given columns.
void CreateVoucherDocument(pugi::xml_document& out, const std::vector<FieldInfo>& columns);
// How a value is written into a row: nullopt for NULL (no attribute).
std::optional<std::string> VoucherValueText(const FieldInfo& field, const FieldValue& value);

// Every `z:row` element of the document in document order ("//z:row"), as a snapshot.
std::vector<pugi::xml_node> SelectRows(const pugi::xml_document& doc);
// The `z:row` at `index` in document order, or a null node when there are not that many.
pugi::xml_node RowAt(const pugi::xml_document& doc, size_t index);
size_t RowCount(const pugi::xml_document& doc);

// The `rs:data` element, created (with the `xml` root when the document is empty) when absent.
pugi::xml_node DataNode(pugi::xml_document& doc);
// Appends an empty `z:row` to the document's `rs:data` and returns it.
pugi::xml_node AddRow(pugi::xml_document& doc);

// Sets an attribute, in place when present (its position kept), otherwise appended last.
void SetAttribute(pugi::xml_node element, const std::string& name, std::string_view value);
// Removes an attribute; false when there was none.
bool RemoveAttribute(pugi::xml_node element, const std::string& name);
bool HasAttribute(const pugi::xml_node& element, const std::string& name);
// The value of the attribute named exactly `name` (letter case counts), untrimmed; "" when absent.
std::string AttributeText(const pugi::xml_node& element, const std::string& name);

// The row's `editprop` mark ("" when unchanged or absent) and setting it.
std::string EditProp(const pugi::xml_node& row);
void SetEditProp(pugi::xml_node row, std::string_view mark);
// The rows whose `editprop` equals `mark`, in document order.
std::vector<pugi::xml_node> RowsMarked(const pugi::xml_document& doc, std::string_view mark);

}  // namespace suite
