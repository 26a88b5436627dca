// The import into the plan: "确认" (press sok) with 1,000, 8,000 and 9,999 (the longest sheet an
// import reads) marked rows of four items, the plan's lines then filled from them as typing each
// item's code fills a line. The growth is read in one run as the time per row at 8,000 against
// 1,000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/bench_session.h"
#include "bench/import_bench.h"
#include "db/account_upgrade.h"
#include "plan/window/frm_export_excel.h"
#include "plan/window/frm_vouch.h"
#include "suite/files/spreadsheet.h"
#include "suite/console/interaction.h"

namespace {

// Headings, then `rows` rows of the demo company's four items in turn.
suite::Worksheet Rows(int rows) {
    const char* const items[][3] = {
        {"0101", "圆钢", "Φ20"}, {"0101", "钢板", "δ10mm"}, {"0102", "液压油", "L-HM46"}, {"0201", "六角螺栓", "M12×50"}};
    suite::Worksheet sheet;
    int col = 1;
    for (const char* heading : {"分类", "名称", "规格", "数量", "需求日期"}) sheet.Put(1, col++, heading);
    for (int r = 0; r < rows; ++r) {
        const auto& item = items[r % 4];
        for (int c = 0; c < 3; ++c) sheet.Put(r + 2, c + 1, item[c]);
        sheet.Put(r + 2, 4, std::to_string(1 + r % 40) + ".5");
        sheet.Put(r + 2, 5, "2026-12-20");
    }
    return sheet;
}

// Milliseconds from "确认" until the plan's lines are filled; `read` the milliseconds of the
// sheet's read with its row check.
double PressOk(entry::ModuleState& m, int rows, double* read = nullptr) {
    const suite::Worksheet sheet = Rows(rows);
    auto ui = std::make_shared<suite::ScriptedUi>();
    const std::shared_ptr<suite::Ui> before = m.session.ui;
    m.session.ui = ui;
    auto window = bench::NewPlanWindow(m);
    std::chrono::steady_clock::time_point start;
    ui->ExpectModal("Tavrel导入", [&](suite::ModalWindow& modal) {
        auto& import = dynamic_cast<plan::FrmExportExcel&>(modal);
        const auto reading = std::chrono::steady_clock::now();
        import.ReadWorksheet(sheet);
        if (read) *read = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - reading).count();
        import.HXToolbar1_OnCommand("selectall");
        start = std::chrono::steady_clock::now();
        import.HXToolbar1_OnCommand("sok");
    });
    window->Act(suite::FormAction::Parse("press planexport"));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (window->ctlVoucher1.BodyRowCount() != rows) throw std::runtime_error("the plan holds another number of lines");
    m.session.ui = before;
    return ms;
}

void BM_ImportOk(benchmark::State& st) {
    auto& m = bench::Session("plans-1k-v" + std::to_string(db::kAccountVersion), bench::AccountSize::PlanList(1000));
    bench::ImportSettings(m.Conn(), true);
    double first = 0, small = 0, large = 0, longest = 0, smallRead = 0, largeRead = 0;
    for (auto _ : st) {
        // The first press also grows the process's memory to hold the longest sheet's lines, which
        // on this machine costs more than the work: the sizes are timed after it.
        first = PressOk(m, suite::kWorksheetRowLimit - 1);
        small = PressOk(m, 1000, &smallRead);
        large = PressOk(m, 8000, &largeRead);
        longest = PressOk(m, suite::kWorksheetRowLimit - 1);
    }
    st.counters["first_ms_9999"] = first;
    st.counters["ms_1000"] = small;
    st.counters["ms_8000"] = large;
    st.counters["ms_9999"] = longest;
    st.counters["x_1000"] = large / small;
    st.counters["read_ms_1000"] = smallRead;
    st.counters["read_ms_8000"] = largeRead;
}
BENCHMARK(BM_ImportOk)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
