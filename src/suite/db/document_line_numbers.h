// A line a person names by its number within the document whose code stands beside it (a stock
// line's plan line beside the plan's code, a receipt line's order line beside the order's code).
// The number is the line's place among the document's lines in key order, as the documents and
// the tracking show them; the rows store the line's key, so a number never names a line of
// another document.
#pragma once

#include <optional>
#include <string>

#include "suite/db/database.h"

namespace suite {

enum class NumberedDocument { Plan, PurchaseOrder };

// The texts a refusal names the document by: "Tavrel单", "Tavrel单号", "Tavrel单行".
struct NumberedDocumentNames {
    const char* document;
    const char* codeItem;
    const char* lineItem;
};
const NumberedDocumentNames& NamesOf(NumberedDocument kind);

// The document of the code (its first, where codes repeat); nullopt when none has it.
std::optional<long long> DocumentIdOf(Connection& conn, NumberedDocument kind, const std::string& code);

// The key of the line `typed` names in the document of `code`; or why it names none, in `refusal`.
struct TypedLine {
    std::optional<long long> key;
    std::string refusal;
};
TypedLine LineByNumber(Connection& conn, NumberedDocument kind, const std::string& code, const std::string& typed);

// The line's number within its document and that document's code; nullopt when no line has the key.
struct LineNumber {
    long long number = 0;
    std::string code;
};
std::optional<LineNumber> NumberOfLine(Connection& conn, NumberedDocument kind, long long key);

// Whether the line of `key` is a line of the document of `code`: one look-up by the line's key.
bool IsLineOf(Connection& conn, NumberedDocument kind, long long key, const std::string& code);

// "Tavrel单[0000000006]的行号为 1-3" (or "…没有行", "…不存在"): what a person may type beside the code.
std::string LineNumbersOf(Connection& conn, NumberedDocument kind, const std::string& code);

}  // namespace suite
