/*
 * Looks a message id up in a small fixed table by exact, case-sensitive comparison, scanning from
 * the top; each id should stand there once, since the first match answers.
 */
#include "suite/services/message_texts.h"

#include <array>
#include <utility>

namespace suite {
namespace {

constexpr std::array<std::pair<const char*, const char*>, 4> kTexts{{
    {"Q9.SA.MBSASERVER.clsvouchsave.00542", "单据不存在或已被他人修改!"},
    {"Q9.SA.xsglsql_2.saworkflowsrv.010", "单据更新失败!"},
    {"Q9.SA.xsglsql_2.saworkflowsrv.018", "单据已终审,不能撤销!"},
    {"Q9.SA.xsglsql_2.saworkflowsrv.019", "单据已关闭或不存在!"},
}};

}  // namespace

std::string LocalMessageTexts::Text(const std::string& id) {
    for (const auto& [key, text] : kTexts)
        if (id == key) return text;
    return id;
}

}  // namespace suite
