/*
 * Builds xlsx packages by writing the zip records directly, with parts that can expand far beyond
 * their stored size, and writes long CSV files. The text of a part comes from a generator, Deflate
 * turns it into a Part, WriteBook adds the workbook and relationship parts, and WriteZip lays them
 * all out. A generated part is compressed piece by piece, so its full text never stands in memory.
 * A size can be misstated only by changing a Part between Deflate and WriteBook.
 */
#include "support/hostile_workbooks.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "support/bytes_out.h"

namespace testsupport {
namespace {

// A part's deflated bytes, its check sum and size, and the size the directory claims.
struct Part {
    std::string name;
    std::string deflated;
    uint32_t crc = 0;
    uint64_t size = 0;
    // Goes into both the local header and the directory entry in place of `size`. Deflate sets the
    // two equal, so they differ only where a caller changes this one afterwards.
    uint64_t claimed = 0;
};

// Deflates what `next` gives, piece by piece, until it gives nothing.
Part Deflate(const std::string& name, const std::function<std::string()>& next) {
    // With a null buffer crc32 returns its starting value, which the loop then carries from piece
    // to piece.
    Part part{name, {}, static_cast<uint32_t>(crc32(0, nullptr, 0)), 0, 0};
    z_stream z{};
    // Negative window bits give raw deflate data without the zlib header and trailer, as a zip
    // entry needs; the check sum is therefore kept apart. Z_RLE matches only runs of one byte, so
    // a repeated letter shrinks far more than repeated row markup does.
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_RLE) != Z_OK) throw std::runtime_error("deflate");
    std::vector<unsigned char> out(1 << 16);
    for (;;) {
        std::string piece = next();
        // An empty piece is the end mark, so a generator must not give one midway: whatever it
        // still held would be lost.
        const bool last = piece.empty();
        part.crc = static_cast<uint32_t>(crc32(part.crc, reinterpret_cast<const Bytef*>(piece.data()),
                                               static_cast<uInt>(piece.size())));
        part.size += piece.size();
        z.next_in = reinterpret_cast<Bytef*>(piece.data());
        z.avail_in = static_cast<uInt>(piece.size());
        int rc;
        // A full output buffer may mean that more is waiting, so deflate runs again until it
        // leaves room, and on the last piece until it reports the end of the stream. This also
        // uses up the input before `piece`, which zlib reads in place, goes out of scope.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            part.deflated.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0 || (last && rc != Z_STREAM_END));
        if (last) break;
    }
    deflateEnd(&z);
    part.claimed = part.size;
    return part;
}

// Gives the whole text on the first call and an empty string on the second, which ends the stream.
// Holding `given` and `text` by reference works because the other Deflate is done with the lambda
// when it returns.
Part Deflate(const std::string& name, const std::string& text) {
    bool given = false;
    return Deflate(name, [&] {
        if (given) return std::string();
        given = true;
        return text;
    });
}

// A zip package of deflated parts, sizes as the parts claim them (at most 4 GB - 1).
void WriteZip(const std::filesystem::path& file, const std::vector<Part>& parts) {
    std::string body, directory;
    for (const Part& p : parts) {
        // Taken before the local header is appended, so it points at that header, where the
        // directory entry must lead.
        const uint32_t offset = static_cast<uint32_t>(body.size());
        // The field has 32 bits: a claim of 5000000000 is written as 4294967295, while 4000000000
        // goes in unchanged.
        const uint32_t claimed = p.claimed > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(p.claimed);
        // The fields that the local header and the directory entry hold in the same order. Writing
        // both from here keeps them in agreement, the claimed size included.
        auto common = [&](std::string& out) {
            Put16(out, 20);  // version needed
            Put16(out, 0);   // flags
            Put16(out, 8);   // deflated
            Put16(out, 0);   // time
            Put16(out, 0x21);  // date 1980-01-01
            Put32(out, p.crc);
            Put32(out, static_cast<uint32_t>(p.deflated.size()));
            Put32(out, claimed);
            Put16(out, static_cast<uint32_t>(p.name.size()));
            Put16(out, 0);  // extra
        };
        Put32(body, 0x04034b50);
        common(body);
        body += p.name;
        body += p.deflated;
        // Directory entries gather in a string of their own because they must follow the data of
        // the last part.
        Put32(directory, 0x02014b50);
        Put16(directory, 20);  // made by
        common(directory);
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, offset);
        directory += p.name;
    }
    // The end record gives the part count twice, for this disk and for the whole archive. The
    // directory starts at the size of the body, which holds only while it is written straight
    // after it.
    std::string end;
    Put32(end, 0x06054b50);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<uint32_t>(parts.size()));
    Put16(end, static_cast<uint32_t>(parts.size()));
    Put32(end, static_cast<uint32_t>(directory.size()));
    Put32(end, static_cast<uint32_t>(body.size()));
    Put16(end, 0);
    std::ofstream out(file, std::ios::binary);
    // A stream that failed to open stays failed through the writes, so the one check below covers
    // that case too.
    out << body << directory << end;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

const char* const kSheetStart =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
const char* const kSheetEnd = "</sheetData></worksheet>";

// The workbook and its relationships around one sheet part, or two (the second xl/worksheets/sheet2.xml).
void WriteBook(const std::filesystem::path& file, Part sheet, std::optional<Part> second = std::nullopt) {
    std::vector<Part> parts;
    const std::string relationship =
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=";
    // The r:id of a sheet must match a relationship Id below, and the target there must name the
    // sheet part relative to xl/: rId1 leads to worksheets/sheet1.xml, the path in kSheetPath.
    // Change them together.
    parts.push_back(Deflate("xl/workbook.xml",
                            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                            "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>" +
                                std::string(second ? "<sheet name=\"Sheet2\" sheetId=\"2\" r:id=\"rId2\"/>" : "") +
                                "</sheets></workbook>"));
    parts.push_back(Deflate("xl/_rels/workbook.xml.rels",
                            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" " + relationship + "\"worksheets/sheet1.xml\"/>" +
                                (second ? "<Relationship Id=\"rId2\" " + relationship + "\"worksheets/sheet2.xml\"/>"
                                        : std::string()) +
                                "</Relationships>"));
    parts.push_back(std::move(sheet));
    if (second) parts.push_back(std::move(*second));
    WriteZip(file, parts);
}

// Gives `head`, then `count` times `repeated` in pieces of about a megabyte, then `tail`.
std::function<std::string()> Repeating(std::string head, std::string repeated, size_t count, std::string tail) {
    // Whole copies that fit in a megabyte, at least one: for the 6 bytes of "<row/>" that is
    // 1048576 / 6 = 174762. `repeated` must not be empty, as its size is the divisor.
    const size_t perPiece = std::max<size_t>(1, (1 << 20) / repeated.size());
    std::string piece;
    for (size_t i = 0; i < perPiece; ++i) piece += repeated;
    size_t left = count;
    int stage = 0;
    // Holds its texts and its position by value, so it outlives this call, and a copy of it goes
    // on by itself. `head` must not be empty, or Deflate would take the first piece for the end.
    return [=]() mutable {
        if (stage == 0) {
            stage = 1;
            return head;
        }
        if (left > 0) {
            const size_t n = std::min(left, perPiece);
            left -= n;
            // The last piece is cut at a whole copy, so no element is split: 200000 copies of
            // "<row/>" come as 174762 and then 25238.
            return n == perPiece ? piece : piece.substr(0, n * repeated.size());
        }
        if (stage == 1) {
            stage = 2;
            return tail;
        }
        return std::string();
    };
}

const char* const kSheetPath = "xl/worksheets/sheet1.xml";

}  // namespace

void WriteInflatingWorkbook(const std::filesystem::path& file, size_t bytes) {
    // The repeated unit is one letter, so the count of copies is the count of bytes in the cell;
    // the markup comes on top.
    WriteBook(file, Deflate(kSheetPath, Repeating(std::string(kSheetStart) +
                                                       "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>",
                                                   "A", bytes, std::string("</t></is></c></row>") + kSheetEnd)));
}

void WriteLyingDirectoryWorkbook(const std::filesystem::path& file) {
    Part sheet = Deflate(kSheetPath, std::string(kSheetStart) +
                                         "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>0101001</t></is></c></row>" +
                                         kSheetEnd);
    // Only the claim changes: the check sum and the deflated bytes still fit the real text. The
    // number fits in 32 bits, so WriteZip does not cap it.
    sheet.claimed = 4000000000u;
    WriteBook(file, sheet);
}

void WriteWorkbookBesideAnInflatingSheet(const std::filesystem::path& file, size_t bytes) {
    // "<row/>" has 6 bytes, hence the division: 100 bytes asked for give 16 rows, or 96 bytes,
    // besides the markup around them.
    WriteBook(file,
              Deflate(kSheetPath, std::string(kSheetStart) +
                                      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>0101001</t></is></c></row>" +
                                      kSheetEnd),
              Deflate("xl/worksheets/sheet2.xml", Repeating(kSheetStart, "<row/>", bytes / 6, kSheetEnd)));
}

void WriteLongWorkbook(const std::filesystem::path& file, size_t rows) {
    // Rows and cells carry no r attribute, so their places follow only from their order.
    WriteBook(file, Deflate(kSheetPath, Repeating(kSheetStart, "<row><c><v>1</v></c></row>", rows, kSheetEnd)));
}

void WriteEntityWorkbook(const std::filesystem::path& file) {
    std::string doctype = "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY e0 \"AAAAAAAAAA\">";
    // Each entity refers ten times to the one before: e0 has 10 letters, e1 100, and e9 in the
    // cell 10000000000, from a document type of a few hundred characters.
    for (int i = 1; i <= 9; ++i) {
        doctype += "<!ENTITY e" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) doctype += "&e" + std::to_string(i - 1) + ";";
        doctype += "\">";
    }
    doctype += "]>";
    WriteBook(file, Deflate(kSheetPath, doctype + kSheetStart +
                                            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&e9;</t></is></c></row>" +
                                            kSheetEnd));
}

void WriteLongCsv(const std::filesystem::path& file, size_t rows) {
    std::ofstream out(file, std::ios::binary);
    const std::string line = "0101001,1\n";
    std::string block;
    // Lines go out in blocks of a thousand to save writes, the rest singly: 2500 rows are 2 blocks
    // and 500 lines.
    for (int i = 0; i < 1000; ++i) block += line;
    for (size_t i = 0; i < rows / 1000; ++i) out << block;
    for (size_t i = 0; i < rows % 1000; ++i) out << line;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace testsupport
