// The print control: it takes a grid's layout from a style file and its contents from a data
// file, both in the control's XML dialect and encoded in GB2312, and prints or previews the table
// as a self-contained HTML page in the output folder.
//
// The dialect: the style's <格式> holds <表体 列宽="w1,w2,..."> (tenths of a millimetre) with
// <表体行 对齐方式="右,左,..."/>, and <表尾> fields whose 打印 says whether they print; the data's
// <数据><任务> holds <标题>, <表头> fields, <表体> with one <表体头> of <单元> caption cells and a
// <表体行> of <单元> cells per row, <表尾> fields by 名字 and the <页脚> text. A caption cell
// "C@n|s1,...,sn" spans n columns with the sub-captions below it.
//
// Both files are read and checked inside SetDataStyleXML: the caller may delete them as soon as
// it returns. The control leaves no file behind but its renderings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "suite/controls/control_site.h"
#include "suite/files/html_table.h"

namespace suite {

class PrintControl {
public:
    void SetSite(const ControlSite& site) { site_ = site; }

    // 0 when both files were taken; 1 for a style file, 2 for a data file that is missing, not
    // GB2312 or not of the dialect.
    int SetDataStyleXML(const std::string& title, bool styleFlag, const std::string& stylePath, bool dataFlag,
                        const std::string& dataPath);
    bool ShowSegColon = false;
    // Render the table taken last; throw suite::Error when none was taken.
    void PrintPreview();
    void PrintEx(bool showDialog);

    const std::optional<TablePage>& Taken() const { return page_; }
    const std::vector<Rendering>& Printed() const { return printed_; }

private:
    void Render(const std::string& kind);

    ControlSite site_;
    std::optional<TablePage> page_;
    std::vector<Rendering> printed_;
};

}  // namespace suite
