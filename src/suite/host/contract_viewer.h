// The contract viewer of the contract module: created for one contract, logged in with the
// session's login, it shows the contract read-only and is released. Headless: the contract
// number is recorded in the call log (the console echoes it).
#pragma once

#include <memory>
#include <string>

#include "suite/services/login.h"
#include "suite/base/session.h"

namespace suite {

class ContractViewer {
public:
    virtual ~ContractViewer() = default;
    virtual void Login(std::shared_ptr<suite::Login> login) = 0;
    // Throws suite::Error when the viewer was not logged in.
    virtual void LoadContractReadOnly(const std::string& contractNumber) = 0;
};

class RecordingContractViewer : public ContractViewer {
public:
    explicit RecordingContractViewer(CallLog& log) : log_(log) {}
    void Login(std::shared_ptr<suite::Login> login) override;
    void LoadContractReadOnly(const std::string& contractNumber) override;

private:
    CallLog& log_;
    std::shared_ptr<suite::Login> login_;
};

}  // namespace suite
