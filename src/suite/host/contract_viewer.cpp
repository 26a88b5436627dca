/*
 * Keeps the login it is given, logs both calls and refuses to load a contract while no login is
 * held; a null login is logged as "false".
 */
#include "suite/host/contract_viewer.h"

#include "suite/base/check.h"
#include "suite/base/error.h"

namespace suite {

void RecordingContractViewer::Login(std::shared_ptr<suite::Login> login) {
    login_ = std::move(login);
    log_.Append("ContractViewer", "Login", {}, login_ ? "true" : "false");
}

void RecordingContractViewer::LoadContractReadOnly(const std::string& contractNumber) {
    Require(login_ != nullptr, "合同查看器未登录");
    log_.Append("ContractViewer", "LoadContractReadOnly", {contractNumber}, "0");
}

}  // namespace suite
