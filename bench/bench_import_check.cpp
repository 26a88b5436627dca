// The import's row check on an account of 20,000 items: the workbook's read with its check, in the
// plan window, of 1,000 and 8,000 rows named by their name (the key), the model beside it. Arg 0:
// rows of items spread over the whole table; arg 1: rows of the demo company's four items, whose
// codes sort first. Processor time of the process over the read; the growth is read as the time
// at 8,000 rows against 1,000 (8 for a cost that grows with the rows alone).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_session.h"
#include "bench/import_bench.h"
#include "db/account_upgrade.h"
#include "plan/window/frm_export_excel.h"
#include "plan/window/frm_vouch.h"
#include "suite/console/interaction.h"
#include "suite/files/spreadsheet.h"

namespace {

// The demo company and 20,000 items in one warehouse each; nothing else.
const bench::AccountSize kItems{20000, 1, 1, 1, 0, 0, 0};

// Headings, then `rows` rows: generated items G000001… (物料i, 规格 i%97, classes 03, 0101, 0201 by
// i%3) spread over the table, or the demo company's four items in turn.
suite::Worksheet Rows(int rows, bool demo) {
    static const char* const kDemo[][3] = {
        {"0101", "圆钢", "Φ20"}, {"0101", "钢板", "δ10mm"}, {"0102", "液压油", "L-HM46"}, {"0201", "六角螺栓", "M12×50"}};
    static const char* const kClasses[] = {"0101", "0201", "03"};
    suite::Worksheet sheet;
    int col = 1;
    for (const char* heading : {"分类", "名称", "规格", "数量", "需求日期"}) sheet.Put(1, col++, heading);
    for (int r = 0; r < rows; ++r) {
        if (demo) {
            for (int c = 0; c < 3; ++c) sheet.Put(r + 2, c + 1, kDemo[r % 4][c]);
        } else {
            const long long i = 1 + (static_cast<long long>(r) * 7919) % kItems.items;
            sheet.Put(r + 2, 1, kClasses[i % 3]);
            sheet.Put(r + 2, 2, "物料" + std::to_string(i));
            sheet.Put(r + 2, 3, "规格" + std::to_string(i % 97));
        }
        sheet.Put(r + 2, 4, std::to_string(1 + r % 40) + ".5");
        sheet.Put(r + 2, 5, "2026-12-20");
    }
    return sheet;
}

struct Took {
    double ms = 0, cpuMs = 0;
};

// The sheet read into the import window of a new plan, every row found (green), then left.
Took Check(entry::ModuleState& m, const suite::Worksheet& sheet, int rows) {
    auto ui = std::make_shared<suite::ScriptedUi>();
    const std::shared_ptr<suite::Ui> before = m.session.ui;
    m.session.ui = ui;
    auto window = bench::NewPlanWindow(m);
    Took took;
    int found = 0;
    ui->ExpectModal("Tavrel导入", [&](suite::ModalWindow& modal) {
        auto& import = dynamic_cast<plan::FrmExportExcel&>(modal);
        const double cpu = bench::ProcessCpuMs();
        const auto start = std::chrono::steady_clock::now();
        import.ReadWorksheet(sheet);
        took.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        took.cpuMs = bench::ProcessCpuMs() - cpu;
        for (int r = 1; r < import.VSG1.Rows(); ++r) {
            const std::optional<long> colour = import.VSG1.CellBackColor(r, import.CodeColumn());
            found += colour && *colour == plan::kFoundCodeColour;
        }
        import.HXToolbar1_OnCommand("exit");
    });
    window->Act(suite::FormAction::Parse("press planexport"));
    m.session.ui = before;
    if (found != rows) throw std::runtime_error("the check found " + std::to_string(found) + " of the rows' items");
    return took;
}

void BM_ImportCheck(benchmark::State& st) {
    auto& m = bench::Session("items-20k-v" + std::to_string(db::kAccountVersion), kItems);
    bench::ImportSettings(m.Conn(), false);
    const bool demo = st.range(0) == 1;
    const suite::Worksheet small = Rows(1000, demo), large = Rows(8000, demo);
    Took s, l;
    for (auto _ : st) {
        Check(m, small, 1000);  // the first read also opens what later reads find open
        s = Check(m, small, 1000);
        l = Check(m, large, 8000);
    }
    st.counters["ms_1000"] = s.ms;
    st.counters["cpu_ms_1000"] = s.cpuMs;
    st.counters["ms_8000"] = l.ms;
    st.counters["cpu_ms_8000"] = l.cpuMs;
    st.counters["x_cpu_8000"] = l.cpuMs / s.cpuMs;
}
BENCHMARK(BM_ImportCheck)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
