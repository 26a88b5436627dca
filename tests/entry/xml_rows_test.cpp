/*
 * Reads attributes from a voucher document through three readers and pins down where they differ.
 * One works on a given row node, lower-cases the name and trims the value; the other two work on
 * the document, take the name exactly and keep spaces. A table of cases runs over one three-row
 * document, and separate checks after it cover documents without rows and null nodes.
 */
#include "entry/xml_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "suite/base/error.h"
#include "suite/db/xml_document.h"

namespace {

// A voucher document of three rows as the suite's client writes it (schema part included).
const char* kDocument =
    "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'"
    " xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>"
    "<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly'>"
    "<s:AttributeType name='cinvcode'><s:datatype dt:type='string'/></s:AttributeType>"
    "<s:extends type='rs:rowbase'/></s:ElementType></s:Schema>"
    "<rs:data>"
    "<z:row cinvcode='A001' cmemo='' iquantity=' 12 ' editprop='' cInvName='螺栓'/>"
    "<z:row cinvcode='B002' iquantity='5'/>"
    "<z:row cinvcode='C003' iquantity='7.5' editprop='M'/>"
    "</rs:data></xml>";

// One reading and what it gives; nullopt where it must throw suite::Error.
struct Case {
    // Printed with a failure, so it should say which rule the case stands for.
    const char* what;
    enum Reader { Attr, Row, RowAt } reader;
    const char* name;
    int index;  // row for Attr and RowAt
    std::optional<std::string> expected;
};

TEST(XmlRowsTest, ReadingRulesOfTheThreeReaders) {
    pugi::xml_document doc;
    ASSERT_TRUE(suite::LoadXml(doc, kDocument));
    pugi::xml_document empty;
    // A voucher document built from no rows: it is valid XML but has no row to read.
    suite::CreateVoucherDocument(empty, {});

    const std::vector<Case> cases = {
        {"present but empty reads empty (Attr)", Case::Attr, "cmemo", 0, ""},
        {"present but empty reads empty (Row)", Case::Row, "cmemo", 0, ""},
        {"absent reads empty (Attr)", Case::Attr, "cnothing", 0, ""},
        {"absent reads empty (Row)", Case::Row, "cnothing", 0, ""},
        {"absent on a later row (RowAt)", Case::RowAt, "cmemo", 1, ""},
        {"capitals find the lower-case attribute (Attr)", Case::Attr, "CINVCODE", 0, "A001"},
        {"mixed case finds it too (Attr)", Case::Attr, "cInvCode", 1, "B002"},
        {"capitals do not (Row)", Case::Row, "CINVCODE", 0, ""},
        {"capitals do not (RowAt)", Case::RowAt, "CINVCODE", 2, ""},
        {"exact name (Row)", Case::Row, "cinvcode", 0, "A001"},
        {"Attr lower-cases, so a mixed-case attribute is out of its reach", Case::Attr, "cInvName", 0, ""},
        {"Row reads the mixed-case attribute by its exact name", Case::Row, "cInvName", 0, "螺栓"},
        {"Attr trims the spaces", Case::Attr, "iquantity", 0, "12"},
        {"Row keeps the spaces", Case::Row, "iquantity", 0, " 12 "},
        {"RowAt keeps the spaces", Case::RowAt, "iquantity", 0, " 12 "},
        {"index 0 is the first row", Case::RowAt, "cinvcode", 0, "A001"},
        {"index 2 of three rows is the third", Case::RowAt, "cinvcode", 2, "C003"},
        {"editprop of an unchanged row", Case::RowAt, "editprop", 0, ""},
        {"editprop of a modified row", Case::RowAt, "editprop", 2, "M"},
        {"index at the number of rows throws", Case::RowAt, "cinvcode", 3, std::nullopt},
        {"index beyond it throws", Case::RowAt, "cinvcode", 99, std::nullopt},
        {"negative index throws", Case::RowAt, "cinvcode", -1, std::nullopt},
    };
    std::vector<pugi::xml_node> rows = suite::SelectRows(doc);
    ASSERT_EQ(rows.size(), 3u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reading is wrapped in a lambda so that it runs inside the expectation, where a throw
        // can be caught and judged.
        auto read = [&]() -> std::string {
            switch (c.reader) {
                // This reader gets a node, so the index is used up here by picking the row; its
                // cases must stay within the three rows.
                case Case::Attr: return entry::GetAttrValue(rows.at(static_cast<size_t>(c.index)), c.name);
                // The index is ignored: this reader looks at the first row, and its cases all give
                // 0.
                case Case::Row: return entry::GetRowValue(doc, c.name);
                case Case::RowAt: return entry::GetRowValueAt(doc, c.name, c.index);
            }
            // No case expects this text, so a reader added without a branch would fail its cases.
            return "?";
        };
        if (c.expected) {
            EXPECT_EQ(read(), *c.expected);
        } else {
            EXPECT_THROW(read(), suite::Error);
        }
    }

    // RowAt with index 0 equals Row for every attribute.
    for (const char* name : {"cinvcode", "cmemo", "iquantity", "editprop", "cInvName", "none"})
        EXPECT_EQ(entry::GetRowValueAt(doc, name, 0), entry::GetRowValue(doc, name)) << name;

    // No row: Row and RowAt throw for the caller's handler; Attr never fails.
    EXPECT_THROW(entry::GetRowValue(empty, "cinvcode"), suite::Error);
    EXPECT_THROW(entry::GetRowValueAt(empty, "cinvcode", 0), suite::Error);
    // A document with no root at all fails like one that merely has no rows.
    EXPECT_THROW(entry::GetRowValue(pugi::xml_document(), "cinvcode"), suite::Error);
    // The expectations above prove that it throws; this second call looks at the error's number
    // and text, which they do not show.
    try {
        entry::GetRowValue(empty, "cinvcode");
    } catch (const suite::Error& e) {
        EXPECT_EQ(e.Number(), 91);
        EXPECT_STRNE(e.Description(), "");
    }
    // A null node reads as empty, so callers need not test the node first.
    EXPECT_EQ(entry::GetAttrValue(pugi::xml_node(), "cinvcode"), "");
    // The reader works on any element, not just on rows.
    EXPECT_EQ(entry::GetAttrValue(doc.document_element().child("s:Schema"), "id"), "RowsetSchema");
    pugi::xml_document bare;
    EXPECT_EQ(entry::GetAttrValue(bare.append_child("z:row"), "cinvcode"), "");  // no attributes at all
    EXPECT_EQ(entry::GetAttrValue(rows[0], ""), "");
}

}  // namespace
