/*
 * Builds voucher documents from recordsets, and loads, saves, searches and edits them.
 * SaveRecordset settles the kept columns and their attribute names while it writes the schema,
 * then writes the rows under the same names, with each value's text from VoucherValueText. The row
 * functions walk the whole tree, so a z:row counts under whatever parent it stands, while DataNode
 * decides where AddRow puts a new one. The nodes handed out are pugixml handles into the document:
 * they own nothing and must not be used once it is reset, reloaded or destroyed.
 */
#include "suite/db/xml_document.h"

#include <cctype>
#include <cstring>
#include <set>
#include <sstream>

#include "suite/base/error.h"
#include "suite/base/text.h"

namespace suite {
namespace {

// parse_default drops the declaration; it is kept because DeclaredEncoding reads it when the
// document is saved.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration;

bool IsElementNamed(const pugi::xml_node& n, const char* name) {
    // Processing instructions have names too, so the node type is tested first.
    return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
}

// Visits the descendants of `root` in document order until `visit` returns false.
template <typename Visit>
void WalkDescendants(const pugi::xml_node& root, Visit visit) {
    // Follows parent and sibling links instead of recursing, so deep nesting costs no stack. After
    // a leaf it climbs to the nearest ancestor with a next sibling; meeting `root` on the way ends
    // the walk before it strays into root's own siblings. The next step is read from the node just
    // visited, so `visit` must not remove it.
    pugi::xml_node n = root.first_child();
    while (n) {
        if (!visit(n)) return;
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != root && !n.next_sibling()) n = n.parent();
        if (n == root) return;
        n = n.next_sibling();
    }
}

pugi::xml_node FirstElementNamed(const pugi::xml_node& root, const char* name) {
    pugi::xml_node found;
    WalkDescendants(root, [&](const pugi::xml_node& n) {
        if (IsElementNamed(n, name)) found = n;
        return !found;
    });
    return found;
}

// Names of XML 1.0 as far as a field name needs: letters, digits, '_', '-', '.', and any
// non-ASCII character; not starting with a digit, '-' or '.'; no colon (prefixes are not ours).
bool IsXmlName(const std::string& name) {
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        // Bytes of non-ASCII characters are negative where char is signed, and isalpha and isdigit
        // are undefined for such values.
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool start = std::isalpha(c) || c == '_' || c >= 0x80;
        bool rest = start || std::isdigit(c) || c == '-' || c == '.';
        // "count(*)" fails at its "(", and "1st" at its first character, though a digit may stand
        // later.
        if (!(i == 0 ? start : rest)) return false;
    }
    // Names beginning with "xml" in any case are reserved.
    return Lower(name.substr(0, 3)) != "xml";
}

bool LooksLikeDate(const std::string& t) {
    auto digits = [&](size_t from, size_t count) {
        for (size_t i = from; i < from + count; ++i)
            if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return false;
        return true;
    };
    // Judges the shape only, and only of the first ten characters: "2024-13-45" passes, and so
    // does a date with a time behind it.
    return t.size() >= 10 && digits(0, 4) && t[4] == '-' && digits(5, 2) && t[7] == '-' && digits(8, 2);
}

std::string DateText(const std::string& stored) {
    std::string t = CanonicalDateText(stored);
    // Text that is no date goes out as stored, not in the form CanonicalDateText gave it.
    if (!LooksLikeDate(t)) return stored;
    if (t.size() == 10) return t + "T00:00:00";
    // The text is longer than ten characters here, so the index is in range: "2024-03-05 08:30:00"
    // becomes "2024-03-05T08:30:00".
    t[10] = 'T';
    return t;
}

std::optional<std::string> FlagText(const FieldValue& v) {
    if (v.GetKind() == FieldValue::Kind::Integer || v.GetKind() == FieldValue::Kind::Real) {
        auto d = Decimal::Parse(v.Text());
        // Numbers other than zero count as set, so 2 and -1 are both "True".
        if (d) return d->IsZero() ? "False" : "True";
        return std::nullopt;
    }
    // Text is stricter than a number: "2" or "yes" is no flag, and VoucherValueText then writes it
    // as it stands.
    std::string t = Lower(v.Text());
    if (t == "true" || t == "1") return "True";
    if (t == "false" || t == "0") return "False";
    return std::nullopt;
}

// Plain decimal text of a number, or nullopt when the text is none (or beyond the range).
std::optional<std::string> NumberText(const std::string& text) {
    try {
        auto d = Decimal::Parse(text);
        if (d) return d->ToString();
    } catch (const Error&) {
        // beyond the range: no number, as the caller is told by nullopt
    }
    return std::nullopt;
}

std::string HexText(const std::string& bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, so that both halves index the table from 0 to 15: byte 0xAF gives "af". A negative
    // char would index before it.
    for (unsigned char c : bytes) {
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

// The schema's data type of a column by its type family.
void WriteDataType(pugi::xml_node attributeType, const FieldInfo& f) {
    pugi::xml_node dt = attributeType.append_child("s:datatype");
    // Each case calls this first, so dt:type stands before the rs: attributes.
    auto type = [&](const char* t) { dt.append_attribute("dt:type") = t; };
    switch (f.type) {
        case adSmallInt: type("i2"); break;
        case adInteger: type("int"); break;
        case adBigInt: type("i8"); break;
        case adDouble: type("float"); break;
        case adDecimal:
        case adNumeric:
            type("number");
            dt.append_attribute("rs:dbtype") = "numeric";
            break;
        case adDate: type("dateTime"); break;
        case adDBTimeStamp:
            type("dateTime");
            dt.append_attribute("rs:dbtype") = "timestamp";
            break;
        case adBoolean: type("boolean"); break;
        case adGUID: type("uuid"); break;
        case adLongVarBinary:
            type("bin.hex");
            dt.append_attribute("rs:long") = "true";
            break;
        case adLongVarWChar:
            type("string");
            dt.append_attribute("rs:long") = "true";
            break;
        // Types not listed are declared strings, and TypedValueFault then accepts whatever is
        // typed into the column.
        default: type("string"); break;
    }
    if (f.attributes & adFldFixed) dt.append_attribute("rs:fixedlength") = "true";
}

pugi::xml_node AppendRoot(pugi::xml_document& doc) {
    // The declarations are plain attributes to pugixml, but a namespace-aware reader rejects the
    // prefixes without them.
    pugi::xml_node root = doc.append_child("xml");
    root.append_attribute("xmlns:s") = kXmlnsSchema;
    root.append_attribute("xmlns:dt") = kXmlnsDataType;
    root.append_attribute("xmlns:rs") = kXmlnsRowset;
    root.append_attribute("xmlns:z") = kXmlnsRowsetSchema;
    return root;
}

std::string ParseError(const pugi::xml_parse_result& r) {
    return std::string(r.description()) + " (offset " + std::to_string(r.offset) + ")";
}

pugi::xml_encoding DeclaredEncoding(const pugi::xml_document& doc) {
    // Only the document's top level is searched, where a declaration stands. A declaration with
    // another encoding name does not end the search, and the result is then UTF-8, which pugixml
    // writes without converting.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_declaration) continue;
        std::string enc = Lower(n.attribute("encoding").value());
        if (enc == "iso-8859-1" || enc == "latin1" || enc == "latin-1") return pugi::encoding_latin1;
        if (enc == "utf-16" || enc == "utf16") return pugi::encoding_utf16;
    }
    return pugi::encoding_utf8;
}

}  // namespace

// ---- loading and saving ---------------------------------------------------------------------

bool LoadXml(pugi::xml_document& doc, std::string_view text, std::string* error) {
    // load_buffer copies the text, so the caller's buffer need not outlive the call.
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (r) return true;
    // pugixml keeps what it parsed before the error; the reset drops that half document. The
    // result `r` is a separate value and can still be read for the reason.
    doc.reset();
    if (error) *error = ParseError(r);
    return false;
}

bool LoadXmlFile(pugi::xml_document& doc, const std::string& path, std::string* error) {
    pugi::xml_parse_result r = doc.load_file(path.c_str(), kParseOptions, pugi::encoding_auto);
    if (r) return true;
    doc.reset();
    if (error) *error = ParseError(r);
    return false;
}

bool SaveXmlFile(const pugi::xml_document& doc, const std::string& path) {
    pugi::xml_encoding encoding = DeclaredEncoding(doc);
    // UTF-16 gets a byte-order mark, which tells a reader the order of the two bytes in each unit.
    unsigned flags = pugi::format_default | (encoding == pugi::encoding_utf16 ? pugi::format_write_bom : 0u);
    return doc.save_file(path.c_str(), "\t", flags, encoding);
}

std::string XmlText(const pugi::xml_node& node, bool indent) {
    // Printing a document node prints its children; no declaration is added.
    std::ostringstream out;
    node.print(out, "\t", indent ? pugi::format_indent : pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// ---- path selection -------------------------------------------------------------------------

std::vector<pugi::xml_node> SelectNodes(const pugi::xml_node& context, const std::string& xpath) {
    std::vector<pugi::xml_node> out;
    try {
        pugi::xpath_node_set set = context.select_nodes(xpath.c_str());
        set.sort();  // document order
        out.reserve(set.size());
        // A path can select attributes as well; their node() is null and they are left out, so
        // "//@ccode" gives an empty list.
        for (const pugi::xpath_node& n : set)
            if (n.node()) out.push_back(n.node());
    } catch (const pugi::xpath_exception& e) {
        // The library's exception becomes an Error, so callers need not know pugixml's types. A
        // path that yields a number, such as "count(//z:row)", ends here too.
        throw Error(-2147467259, std::string("无效的路径表达式: ") + xpath + " (" + e.what() + ")");
    }
    return out;
}

pugi::xml_node SelectSingleNode(const pugi::xml_node& context, const std::string& xpath) {
    try {
        // No match and a match on an attribute both give the null node.
        return context.select_node(xpath.c_str()).node();
    } catch (const pugi::xpath_exception& e) {
        throw Error(-2147467259, std::string("无效的路径表达式: ") + xpath + " (" + e.what() + ")");
    }
}

// ---- voucher documents ----------------------------------------------------------------------

std::optional<std::string> VoucherValueText(const FieldInfo& field, const FieldValue& value) {
    if (value.IsNull()) return std::nullopt;
    const std::string& text = value.Text();
    FieldValue::Kind kind = value.GetKind();
    // Bytes come first: whatever the column's type, they must not reach the text conversions
    // below.
    if (kind == FieldValue::Kind::Blob) return HexText(text);
    // Only text is read as a date; a number held in a date column goes on to the number branch.
    if (field.IsDate() && kind == FieldValue::Kind::Text) return DateText(text);
    if (field.type == adBoolean) {
        if (auto flag = FlagText(value)) return flag;
        return text;
    }
    // Either the value's kind or the column's type is enough. Text in a numeric column that does
    // not parse falls through and is written unchanged, not dropped.
    if (kind == FieldValue::Kind::Integer || kind == FieldValue::Kind::Real || field.IsNumeric()) {
        if (auto number = NumberText(text)) return number;
    }
    return text;
}

void SaveRecordset(const Recordset& rs, pugi::xml_document& out) {
    out.reset();
    pugi::xml_node root = AppendRoot(out);
    pugi::xml_node schema = root.append_child("s:Schema");
    schema.append_attribute("id") = "RowsetSchema";
    pugi::xml_node elementType = schema.append_child("s:ElementType");
    elementType.append_attribute("name") = "row";
    elementType.append_attribute("content") = "eltOnly";

    // The columns written: the first of each name, with the attribute name it gets.
    struct Column {
        size_t index;
        std::string attribute;
    };
    std::vector<Column> columns;
    std::set<std::string> seen;
    bool updatable = false;
    const auto& fields = rs.Fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldInfo& f = fields[i];
        // The insert fails for a name already seen in another case, which keeps the first: a
        // second attribute of the same name would make the row malformed XML.
        if (!seen.insert(Lower(f.name)).second) continue;
        // The ordinal counts from 0 and rs:number from 1: a computed third column is "c2" with
        // rs:number 3. Both follow the place in the recordset, so a skipped duplicate leaves a
        // gap.
        std::string attribute = IsXmlName(f.name) ? f.name : "c" + std::to_string(i);
        columns.push_back({i, attribute});
        pugi::xml_node at = elementType.append_child("s:AttributeType");
        at.append_attribute("name") = attribute.c_str();
        if (attribute != f.name) at.append_attribute("rs:name") = f.name.c_str();
        at.append_attribute("rs:number") = static_cast<unsigned>(i + 1);
        if (f.attributes & adFldIsNullable) at.append_attribute("rs:nullable") = "true";
        if (f.attributes & adFldUpdatable) {
            at.append_attribute("rs:writeunknown") = "true";
            updatable = true;
        }
        if (!f.baseTable.empty()) at.append_attribute("rs:basetable") = f.baseTable.c_str();
        WriteDataType(at, f);
    }
    // Known only after all columns are seen; an attribute can still be added to an element that
    // has children.
    if (updatable) elementType.append_attribute("rs:updatable") = "true";
    elementType.append_child("s:extends").append_attribute("type") = "rs:rowbase";

    pugi::xml_node data = root.append_child(kDataElement);
    for (const auto& row : rs.Rows()) {
        pugi::xml_node z = data.append_child(kRowElement);
        for (const Column& c : columns) {
            // A row shorter than the field list simply lacks the remaining attributes, as if they
            // were NULL.
            if (c.index >= row.size()) continue;
            // Tests for a value, not for content: empty text still writes an attribute, which
            // keeps it apart from NULL.
            if (auto text = VoucherValueText(fields[c.index], row[c.index]))
                z.append_attribute(c.attribute.c_str()) = text->c_str();
        }
    }
}

void CreateVoucherDocument(pugi::xml_document& out, const std::vector<FieldInfo>& columns) {
    // Goes through SaveRecordset with no rows, so an empty document and a filled one get their
    // schema from the same code.
    SaveRecordset(Recordset(columns, {}), out);
}

std::vector<pugi::xml_node> SelectRows(const pugi::xml_document& doc) {
    std::vector<pugi::xml_node> rows;
    WalkDescendants(doc, [&](const pugi::xml_node& n) {
        if (IsElementNamed(n, kRowElement)) rows.push_back(n);
        return true;
    });
    return rows;
}

pugi::xml_node RowAt(const pugi::xml_document& doc, size_t index) {
    pugi::xml_node found;
    size_t at = 0;
    WalkDescendants(doc, [&](const pugi::xml_node& n) {
        // The && lets `at` count rows only, from 0. Each call walks from the top again, so a loop
        // over many rows is cheaper with SelectRows.
        if (IsElementNamed(n, kRowElement) && at++ == index) found = n;
        return !found;
    });
    return found;
}

size_t RowCount(const pugi::xml_document& doc) {
    size_t count = 0;
    WalkDescendants(doc, [&](const pugi::xml_node& n) {
        if (IsElementNamed(n, kRowElement)) ++count;
        return true;
    });
    return count;
}

pugi::xml_node DataNode(pugi::xml_document& doc) {
    if (pugi::xml_node data = FirstElementNamed(doc, kDataElement)) return data;
    // An existing root is used whatever its name; only a document without a root element gets the
    // xml root. No schema is added in either case.
    pugi::xml_node root = doc.document_element();
    if (!root) root = AppendRoot(doc);
    return root.append_child(kDataElement);
}

// The row has no edit mark until SetEditProp gives it one.
pugi::xml_node AddRow(pugi::xml_document& doc) { return DataNode(doc).append_child(kRowElement); }

void SetAttribute(pugi::xml_node element, const std::string& name, std::string_view value) {
    // A null element, such as RowAt gives past the last row, is passed over without a report.
    if (!element) return;
    pugi::xml_attribute a = element.attribute(name.c_str());
    if (!a) a = element.append_attribute(name.c_str());
    // set_value needs a terminated string, which a string_view does not promise, hence the copy.
    a.set_value(std::string(value).c_str());
}

bool RemoveAttribute(pugi::xml_node element, const std::string& name) {
    return element.remove_attribute(name.c_str());
}

bool HasAttribute(const pugi::xml_node& element, const std::string& name) {
    // Tells an empty attribute from an absent one, which AttributeText gives alike as "".
    return static_cast<bool>(element.attribute(name.c_str()));
}

std::string AttributeText(const pugi::xml_node& element, const std::string& name) {
    // pugixml gives "" and not a null pointer for a missing attribute or a null element, so the
    // string can be built from it directly.
    return element.attribute(name.c_str()).value();
}

std::string EditProp(const pugi::xml_node& row) { return AttributeText(row, kEditProp); }

void SetEditProp(pugi::xml_node row, std::string_view mark) { SetAttribute(row, kEditProp, mark); }

std::vector<pugi::xml_node> RowsMarked(const pugi::xml_document& doc, std::string_view mark) {
    std::vector<pugi::xml_node> rows;
    for (const pugi::xml_node& row : SelectRows(doc))
        if (EditProp(row) == mark) rows.push_back(row);
    return rows;
}

}  // namespace suite
