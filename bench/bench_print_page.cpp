// A balance-like print of many rows rendered as the browser's page: item codes, names of 17
// characters, models of 40 wrapped where the browser breaks them, a department, nine figures and an
// empty column, in groups of 35 rows closed by a subtotal. Its time grows with the rows alone.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "suite/files/html_table.h"

namespace {

suite::TablePage Balance(long rows) {
    suite::TablePage page;
    page.title = "需求汇总平衡";
    page.setup.landscape = true;
    suite::TableRow captions{suite::TableCell("存货编码"), suite::TableCell("存货名称"), suite::TableCell("规格型号"),
                             suite::TableCell("部门")};
    for (int c = 0; c < 9; ++c) captions.emplace_back("计划采购量" + std::to_string(c));
    captions.emplace_back("业务员");
    page.head.push_back(captions);
    page.keys = {0};
    page.bound = {1, 2, 3, 4};
    for (long r = 0; r < rows; ++r) {
        const std::string item = "0101001" + std::to_string(1000 + r / 35 % 9000);
        suite::TableRow row{suite::TableCell(r % 35 == 34 ? item + "小计" : item),
                            suite::TableCell("热轧圆钢棒料Q235B第" + std::to_string(r % 10) + "批次用料"),
                            suite::TableCell("GB/T702-2017-D4" + std::to_string(r % 10) + "x6000-Q235B-HOT-ROLLED-A"),
                            suite::TableCell("第一机械加工车间设备维修保障班组甲")};
        for (int c = 0; c < 9; ++c) row.push_back(suite::NumberCell(std::to_string(100000 + r * 7 % 150000) + ".125", 2));
        row.emplace_back("");
        page.body.push_back(std::move(row));
    }
    return page;
}

void BM_PrintPage(benchmark::State& st) {
    const suite::TablePage page = Balance(st.range(0));
    size_t bytes = 0;
    for (auto _ : st) {
        suite::HtmlPageBuilder builder(page);
        builder.StartGroup();
        for (size_t r = 0; r < page.body.size(); ++r) {
            builder.Row(page.body[r]);
            if (r % 35 == 34) builder.StartGroup();
        }
        std::ostringstream out;
        builder.Finish(page, out);
        bytes += out.str().size();
    }
    benchmark::DoNotOptimize(bytes);
    st.counters["rows"] = static_cast<double>(st.range(0));
}
BENCHMARK(BM_PrintPage)->Arg(5000)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
