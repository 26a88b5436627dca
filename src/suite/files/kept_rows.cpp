/*
 * Stores table rows in a temporary file as untagged binary fields and reads them back in the same
 * order. Put packs a row in memory and writes it in one piece; Each rewinds and unpacks row after
 * row until the file ends. Nothing in the file marks a field, so Packer::Cell and Unpacker::Cell
 * must change together: one field more or less on either side shifts all that follows.
 */
#include "suite/files/kept_rows.h"

#include <cstdint>
#include <cstring>

#include "suite/base/error.h"

namespace suite {
namespace {

// A row is its cell count, then per cell its fields in a fixed order, each text by its length.
class Packer {
public:
    // Written in the machine's own byte order, which is enough because the same process reads it
    // back.
    void Int(int64_t v) { bytes_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void Text(const std::string& t) {
        Int(static_cast<int64_t>(t.size()));
        bytes_ += t;
    }
    void Cell(const TableCell& c) {
        Text(c.text);
        Text(c.value);
        Int(c.digits);
        // One bit per flag, so a bold date cell is 2 + 8 = 10. The last two bits tell a missing
        // colour from black, as both are written as 0.
        Int(c.number | c.date << 1 | c.covered << 2 | c.bold << 3 | c.backColor.has_value() << 4 |
            c.foreColor.has_value() << 5);
        Int(c.colSpan);
        Int(c.rowSpan);
        Int(c.backColor.value_or(0));
        Int(c.foreColor.value_or(0));
        Int(c.fontSize);
        Int(static_cast<int64_t>(c.align));
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

class Unpacker {
public:
    explicit Unpacker(std::FILE* file) : file_(file) {}
    // False at the file's end before a row.
    bool Row(TableRow& row) {
        int64_t cells = 0;
        if (std::fread(&cells, sizeof cells, 1, file_) != 1) {
            // A short read is the normal end unless the stream reports an error.
            if (std::ferror(file_)) Fail();
            return false;
        }
        // Resets every cell, because Cell sets a colour only when its flag is there and the row
        // object is reused; otherwise the previous row's colours would remain.
        row.assign(static_cast<size_t>(cells), TableCell());
        for (TableCell& c : row) Cell(c);
        return true;
    }

private:
    [[noreturn]] static void Fail() { throw Error(75, "无法读回输出的临时文件"); }
    int64_t Int() {
        int64_t v = 0;
        if (std::fread(&v, sizeof v, 1, file_) != 1) Fail();
        return v;
    }
    std::string Text() {
        std::string t(static_cast<size_t>(Int()), '\0');
        if (!t.empty() && std::fread(t.data(), 1, t.size(), file_) != t.size()) Fail();
        return t;
    }
    void Cell(TableCell& c) {
        c.text = Text();
        c.value = Text();
        c.digits = static_cast<int>(Int());
        const int64_t flags = Int();
        c.number = flags & 1, c.date = flags & 2, c.covered = flags & 4, c.bold = flags & 8;
        c.colSpan = static_cast<int>(Int());
        c.rowSpan = static_cast<int>(Int());
        // Both are read whatever the flags say, to keep the place in the file.
        const long back = static_cast<long>(Int()), fore = static_cast<long>(Int());
        if (flags & 16) c.backColor = back;
        if (flags & 32) c.foreColor = fore;
        c.fontSize = static_cast<int>(Int());
        c.align = static_cast<CellAlign>(Int());
    }
    std::FILE* file_;
};

}  // namespace

// tmpfile opens for binary reading and writing, and the file is removed when closed.
KeptRows::KeptRows() : file_(std::tmpfile()) {
    if (!file_) throw Error(75, "无法建立输出的临时文件");
}

KeptRows::~KeptRows() {
    if (file_) std::fclose(file_);
}

void KeptRows::Put(const TableRow& row) {
    Packer p;
    p.Int(static_cast<int64_t>(row.size()));
    for (const TableCell& c : row) p.Cell(c);
    if (std::fwrite(p.Bytes().data(), 1, p.Bytes().size(), file_) != p.Bytes().size())
        throw Error(75, "无法写入输出的临时文件");
    // Counted only once the whole row was accepted.
    ++count_;
}

void KeptRows::Each(const std::function<void(const TableRow&)>& each) {
    // Brings out a write failure still waiting in the buffer, which rewind would not report.
    if (std::fflush(file_) != 0) throw Error(75, "无法写入输出的临时文件");
    std::rewind(file_);
    Unpacker in(file_);
    // One row serves the whole loop, so a callback must copy what it wants to keep.
    TableRow row;
    while (in.Row(row)) each(row);
}

}  // namespace suite
