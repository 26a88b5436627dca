// Where the module's workflow procedures get the suite's workflow components, which the suite
// creates anew for each use: the audit service proxy, the long-transaction service, a login
// object for the workflow log-in, the keyed message texts, and the trace sink.
#pragma once

#include <memory>

#include "suite/services/audit_service.h"
#include "suite/services/debug_trace.h"
#include "suite/services/login.h"
#include "suite/services/long_transaction.h"
#include "suite/services/message_texts.h"
#include "suite/base/session.h"

namespace suite {

class WorkflowServices {
public:
    virtual ~WorkflowServices() = default;
    // Each throws suite::Error when the component cannot be created.
    virtual std::unique_ptr<AuditService> NewAuditService() = 0;
    virtual std::unique_ptr<LongTransaction> NewLongTransaction() = 0;
    virtual std::unique_ptr<Login> NewLogin() = 0;
    virtual std::shared_ptr<MessageTexts> NewMessageTexts() = 0;
    virtual DebugTrace& Trace() = 0;
};

// The in-process components of one session. Tests script the audit service through `audit` and
// make the long-transaction service unavailable through `longTransactionUnavailable`.
class LocalWorkflowServices : public WorkflowServices {
public:
    LocalWorkflowServices(SessionConfig session, CallLog& log);

    std::unique_ptr<AuditService> NewAuditService() override;
    std::unique_ptr<LongTransaction> NewLongTransaction() override;
    // A login that knows nobody until it is built from a registered context token.
    std::unique_ptr<Login> NewLogin() override;
    std::shared_ptr<MessageTexts> NewMessageTexts() override;
    DebugTrace& Trace() override { return trace; }

    AuditScript audit;
    bool longTransactionUnavailable = false;
    MemoryTrace trace;

private:
    SessionConfig session_;
    CallLog& log_;
};

}  // namespace suite
