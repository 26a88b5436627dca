/*
 * Creates the workflow components of one session, each call giving a new object. The public
 * members `audit` and `longTransactionUnavailable` steer what later calls hand out.
 */
#include "suite/services/workflow_services.h"

#include "suite/services/login_context.h"
#include "suite/services/login_local.h"

namespace suite {

// trace takes the parameter because it is declared before log_, which is not yet bound at that
// point.
LocalWorkflowServices::LocalWorkflowServices(SessionConfig session, CallLog& log)
    : trace(log), session_(std::move(session)), log_(log) {}

std::unique_ptr<AuditService> LocalWorkflowServices::NewAuditService() {
    // Passes the address of `audit`, not a copy, so this object should outlive the services it
    // creates.
    return std::make_unique<LocalAuditService>(session_, log_, &audit);
}

std::unique_ptr<LongTransaction> LocalWorkflowServices::NewLongTransaction() {
    if (longTransactionUnavailable) {
        log_.Append("LongTransaction", "Create", {}, "failed");
        throw Error(429, "ActiveX 部件不能创建对象");
    }
    return std::make_unique<LocalLongTransaction>(log_);
}

std::unique_ptr<Login> LocalWorkflowServices::NewLogin() {
    // No connection and no user of its own: it claims no rights, and only a known token gives
    // it a user.
    SessionConfig config = session_;
    // Cleared on a copy, since NewAuditService still needs the full session_.
    config.connectionText.clear();
    config.userId.clear();
    config.userName.clear();
    config.stationName.clear();
    auto login = std::make_unique<LocalLogin>(config, log_);
    login->SetTokenResolver(LoginTokenResolver());
    return login;
}

std::shared_ptr<MessageTexts> LocalWorkflowServices::NewMessageTexts() { return std::make_shared<LocalMessageTexts>(); }

}  // namespace suite
