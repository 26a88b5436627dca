// A printed page's HTML read part by part, as the browser lays out its tables: each part's captions
// and, per caption, whether any row under it prints a text (the closing lines left out); and the
// columns the note over the rows names as empty in every row ("“业务员”各行皆空，不打印。").
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct PrintedPart {
    std::vector<std::string> captions;  // the row numbers' "行" left out
    std::vector<bool> filled;           // per caption: a row prints a text under it
    // The captions under which no row prints a text.
    std::vector<std::string> Blank() const;
};

struct PrintedParts {
    std::vector<PrintedPart> parts;
    std::vector<std::string> leftOut;  // named in the note as empty in every row

    static PrintedParts OfFile(const std::string& path);
    explicit PrintedParts(const std::string& html);
    // Whether some part prints the caption.
    bool Prints(const std::string& caption) const;
    // "part 2: 业务员, 请购单号; part 3: …": the blank columns of every part, empty when none.
    std::string BlankColumns() const;
};

}  // namespace testsupport
