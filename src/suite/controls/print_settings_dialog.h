// The voucher control's print settings dialog (打印设置): paper, orientation and margins of the
// printed voucher. The person types a value into a box, each checked as typed; 确定 hands the
// settings to the control, which raises its print-settings event so that the window stores them
// in the chosen print template.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "suite/console/interaction.h"
#include "suite/files/page_setup.h"

namespace suite {

class PrintSettingsDialog : public ModalWindow {
public:
    // `setup`: what the print uses now; `unread`: stored settings it could not take, shown so
    // that the person sees what is not used; `widened`: stored margins a printer cannot print,
    // widened in `setup`, said.
    PrintSettingsDialog(PageSetup setup, std::vector<std::string> unread, std::string widened = "");

    std::string ModalCaption() const override { return "打印设置"; }
    bool ModalVisible() const override { return visible_; }
    // "type 纸张|paper A3", "type 方向|orientation 横向", "type 页边距|margins 10 10 12 10", "ok",
    // "cancel", "close".
    bool ModalAction(const std::string& action) override;
    std::string ModalScreen() const override;
    std::string ModalRefusal() const override { return refusal_; }

    // The settings confirmed with 确定; nullopt when cancelled.
    const std::optional<PageSetup>& Chosen() const { return chosen_; }

private:
    bool Type(const std::string& box, const std::string& value);

    PageSetup setup_;
    std::vector<std::string> unread_;
    std::string widened_;
    std::optional<PageSetup> chosen_;
    std::string refusal_;
    bool visible_ = true;
};

}  // namespace suite
