// The HTML page written as its rows come.
#include "suite/base/error.h"
#include "suite/files/table_writer.h"

namespace suite {
namespace {

class HtmlWriter : public TableWriter {
public:
    HtmlWriter(const TablePage& frame, const std::filesystem::path& path)
        : path_(path), out_(path, std::ios::binary), fixed_(frame.fixedWidths) {
        Put(HtmlPageHead(frame));
    }
    void Row(const TableRow& row) override { Put(HtmlBodyRows({row}, fixed_)); }
    void StartGroup() override { Put("</tbody>\n<tbody class=\"group\">\n"); }
    void Finish(const TablePage& page) override {
        Put(HtmlPageTail(page));
        if (!out_.flush()) throw Error(75, "无法写入文件: " + path_.string());
    }

private:
    void Put(const std::string& text) {
        out_ << text;
        if (!out_) throw Error(75, "无法写入文件: " + path_.string());
    }
    std::filesystem::path path_;
    std::ofstream out_;
    bool fixed_;
};

}  // namespace

std::unique_ptr<TableWriter> OpenHtmlWriter(const TablePage& frame, const std::filesystem::path& path) {
    return std::make_unique<HtmlWriter>(frame, path);
}

}  // namespace suite
