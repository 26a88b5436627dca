// Links to other documents' lines typed by hand. A stock line's plan link (Tavrel单号 cdefine29,
// Tavrel单行 cdefine30): a person types the plan line as its number within the plan beside it, as
// the line shows it and the tracking counts it; the line keeps the plan line's key, as one made
// from the plan does, and it names a line of the line's own item: the write-back adds the line's
// quantity to that plan line. A receipt's order (订单号) is the order its lines' order lines are
// numbered in.
#include "suite/base/line_key.h"
#include "suite/base/text.h"
#include "suite/db/document_line_numbers.h"
#include "suite/db/document_line_items.h"
#include "suite/host/host_voucher.h"

namespace suite {

std::string HostVoucherWindow::RefusedPlan(const std::string& code) {
    const std::string plan = Trim(code, " ");
    if (plan.empty() || !classes_.NewEntryClass) return {};
    const std::shared_ptr<VoucherWindowCallbacks> module = classes_.NewEntryClass();
    return module ? module->RefuseTypedPlan(plan, *cnn_, login_.get()) : std::string();
}

std::string HostVoucherWindow::TakePlanLine(int row, std::string& value) {
    const std::string typed = Trim(value, " ");
    if (typed.empty()) return {};
    // The rights first: a refused number names the plan's line numbers.
    const std::string plan = ctlVoucher.bodyText(row, "cdefine29");
    if (std::string refusal = RefusedPlan(plan); !refusal.empty()) return refusal;
    const TypedLine line = LineByNumber(*cnn_, NumberedDocument::Plan, plan, typed);
    if (!line.key) return line.refusal;
    const std::string item = ctlVoucher.bodyText(row, "cinvcode");
    if (std::string problem = LineItemProblem(*cnn_, NumberedDocument::Plan, *line.key, item); !problem.empty())
        return problem + "!";
    value = std::to_string(*line.key);
    return {};
}

void HostVoucherWindow::DropLinksOfAnotherItem(int row, const std::string& itemCode) {
    struct Link {
        const char* cell;
        NumberedDocument kind;
        const char* whatNext;
    };
    static constexpr Link kLinks[] = {
        {"cdefine30", NumberedDocument::Plan, "已清空本行的Tavrel单行, 请重新填写它在Tavrel单中的行号!"},
        {"iposid", NumberedDocument::PurchaseOrder, "已清空本行的采购订单行, 请重新参照!"},
    };
    for (const Link& link : kLinks) {
        if (!ctlVoucher.HasItem(1, link.cell)) continue;
        const std::optional<long long> key = LineKey(ctlVoucher.bodyText(row, link.cell));
        if (!key) continue;
        const std::string problem = LineItemProblem(*cnn_, link.kind, *key, itemCode);
        if (problem.empty()) continue;
        ctlVoucher.SetBodyText(row, link.cell, "");
        Show(problem + ": " + link.whatNext);
    }
}

std::string HostVoucherWindow::TakePlanCode(int row, std::string& value) {
    const std::string code = Trim(value, " ");
    const std::optional<long long> heldKey = LineKey(ctlVoucher.bodyText(row, "cdefine30"));
    if (code.empty()) {
        // A plan line with no plan beside it would still be written back to: it goes with its code.
        ctlVoucher.SetBodyText(row, "cdefine30", "");
        return {};
    }
    if (!DocumentIdOf(*cnn_, NumberedDocument::Plan, code)) return "Tavrel单[" + code + "]不存在!";
    if (std::string refusal = RefusedPlan(code); !refusal.empty()) return refusal;
    value = code;
    const std::optional<LineNumber> held =
        heldKey ? NumberOfLine(*cnn_, NumberedDocument::Plan, *heldKey) : std::nullopt;
    if (held && SameText(held->code, code)) return {};
    if (!held) {
        if (heldKey) ctlVoucher.SetBodyText(row, "cdefine30", "");
        return {};
    }
    // The line's number stays what the person sees; it now names that line of the new plan.
    const TypedLine line = LineByNumber(*cnn_, NumberedDocument::Plan, code, std::to_string(held->number));
    ctlVoucher.SetBodyText(row, "cdefine30", line.key ? std::to_string(*line.key) : std::string());
    if (!line.key) Show(line.refusal);
    else DropLinksOfAnotherItem(row, ctlVoucher.bodyText(row, "cinvcode"));
    return {};
}

std::string HostVoucherWindow::TakeOrderCode(std::string& value) {
    const std::string code = Trim(value, " ");
    if (!code.empty() && !DocumentIdOf(*cnn_, NumberedDocument::PurchaseOrder, code))
        return "采购订单[" + code + "]不存在!";
    // A line's order line is shown by its number within the header's order: the header names
    // the order of the lines that take one.
    for (int row = 1; row <= ctlVoucher.BodyRowCount(); ++row) {
        const std::optional<long long> key = LineKey(ctlVoucher.bodyText(row, "iposid"));
        if (!key || IsLineOf(*cnn_, NumberedDocument::PurchaseOrder, *key, code)) continue;
        if (const std::optional<LineNumber> line = NumberOfLine(*cnn_, NumberedDocument::PurchaseOrder, *key))
            return "第" + std::to_string(row) + "行取自采购订单[" + line->code + "]的第" + std::to_string(line->number) +
                   "行, 订单号不能改为[" + code + "]: 请先清空该行的采购订单行!";
    }
    value = code;
    return {};
}

}  // namespace suite
