// The HTML page written as its rows come: they are kept aside until the widths they need are
// known (HtmlPageBuilder), then the page is written out.
#include <fstream>

#include "suite/base/error.h"
#include "suite/files/table_writer.h"

namespace suite {
namespace {

class HtmlWriter : public TableWriter {
public:
    HtmlWriter(const TablePage& frame, const std::filesystem::path& path) : path_(path), builder_(frame) {}
    void Row(const TableRow& row) override { builder_.Row(row); }
    void StartGroup() override { builder_.StartGroup(); }
    void Finish(const TablePage& page) override {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        if (out) builder_.Finish(page, out);
        if (!out.flush()) throw Error(75, "无法写入文件: " + path_.string());
    }

private:
    std::filesystem::path path_;
    HtmlPageBuilder builder_;
};

}  // namespace

std::unique_ptr<TableWriter> OpenHtmlWriter(const TablePage& frame, const std::filesystem::path& path) {
    return std::make_unique<HtmlWriter>(frame, path);
}

}  // namespace suite
