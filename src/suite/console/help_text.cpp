#include "suite/console/help_text.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace suite {
namespace {

// Kinds whose text is kept under another name: captions that differ from the topic the window's
// own help button names, and windows of one family that share a text.
struct SharedText {
    const char* kind;
    const char* topic;
};
const SharedText kShared[] = {
    {"Tavrel选项", "选项"},
    {"Tavrel单列表", "Tavrel单的列表"},
    {"需求汇总平衡", "需求均衡"},
    {"材料分项指标存货对照", "分项指标存货对照"},
    {"仓库部门对照表", "仓库部门对照"},
    {"材料分项指标存货对照增加", "分项指标存货对照卡片"},
    {"材料分项指标存货对照修改", "分项指标存货对照卡片"},
    {"仓库部门对照增加", "仓库部门对照卡片"},
    {"仓库部门对照修改", "仓库部门对照卡片"},
    {"采购类型", "采购类型对话框"},
    {"采购执行部门", "采购执行部门对话框"},
    {"业务类型", "业务类型对话框"},
    {"领料申请单", "库存与采购单据"},
    {"材料出库单", "库存与采购单据"},
    {"采购入库单", "库存与采购单据"},
    {"采购请购单", "库存与采购单据"},
    {"采购订单", "库存与采购单据"},
};

}  // namespace

std::string HelpTopicOf(const std::string& kind) {
    std::string name = kind;
    // A window names its topic as a page of the help file: "选项.htm".
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".htm") == 0) name.resize(name.size() - 4);
    for (const SharedText& s : kShared)
        if (name == s.kind) return s.topic;
    return name;
}

std::optional<std::string> HelpTopicText(const std::string& folder, const std::string& kind) {
    const std::string name = HelpTopicOf(kind);
    if (folder.empty() || name.empty()) return std::nullopt;
    std::ifstream text(std::filesystem::path(folder) / (name + ".txt"), std::ios::binary);
    if (!text) return std::nullopt;
    std::ostringstream body;
    body << text.rdbuf();
    std::string shown = "帮助: " + name + "\n" + body.str();
    if (shown.back() != '\n') shown += '\n';
    return shown;
}

std::string HelpTextOrSay(const std::string& folder, const std::string& kind) {
    if (std::optional<std::string> text = HelpTopicText(folder, kind)) return *text;
    const std::string name = HelpTopicOf(kind);
    const bool page = kind.size() > 4 && kind.compare(kind.size() - 4, 4, ".htm") == 0;
    const std::string shown = page ? kind.substr(0, kind.size() - 4) : kind;
    return "帮助: “" + shown + "”没有帮助文本 (help/" + name + ".txt 不在); help commands 列出全部命令\n";
}

}  // namespace suite
