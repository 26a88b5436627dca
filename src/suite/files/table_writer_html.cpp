// The HTML page written as its rows come: they are kept aside until the widths they need are
// known (HtmlPageBuilder), then the page is written out.
#include <cerrno>
#include <fstream>

#include "suite/files/output_file.h"
#include "suite/files/table_writer.h"

namespace suite {
namespace {

class HtmlWriter : public TableWriter {
public:
    HtmlWriter(const TablePage& frame, const std::filesystem::path& path) : path_(path), builder_(frame) {}
    void Row(const TableRow& row) override { builder_.Row(row); }
    void StartGroup() override { builder_.StartGroup(); }
    void Finish(const TablePage& page) override {
        OutputFile file(path_);
        {
            std::ofstream out(file.Temporary(), std::ios::binary | std::ios::trunc);
            errno = 0;
            if (out) builder_.Finish(page, out);
            if (out) out.close();
            if (!out) file.Fail(errno);
        }
        file.Keep();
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
