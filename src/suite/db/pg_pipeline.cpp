#include "suite/db/pg_pipeline.h"

#include <libpq-fe.h>

#include <atomic>

#include "suite/db/database.h"

namespace suite {
namespace {
std::atomic<long long> roundTripsInProcess{0};
}  // namespace

void CountServerRoundTrip() { ++roundTripsInProcess; }

long long ServerRoundTripsInProcess() { return roundTripsInProcess.load(); }

PgPipeline::PgPipeline(pg_conn* conn) : conn_(conn) { entered_ = conn_ && PQenterPipelineMode(conn_) == 1; }

PgPipeline::~PgPipeline() {
    if (!entered_) return;
    while (syncsRead_ < syncsSent_ && PQstatus(conn_) == CONNECTION_OK) EndOfSync();
    PQexitPipelineMode(conn_);
}

bool PgPipeline::Command(const char* sql) {
    return PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
}

bool PgPipeline::Sync() {
    if (PQpipelineSync(conn_) != 1) return false;
    ++syncsSent_;
    return true;
}

PGresult* PgPipeline::Next() {
    PGresult* last = nullptr;
    while (PGresult* r = PQgetResult(conn_)) {
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            // No statement was left before the sync.
            ++syncsRead_;
            PQclear(r);
            break;
        }
        PQclear(last);
        last = r;
    }
    return last;
}

void PgPipeline::EndOfSync() {
    // A statement's results end with no result; the sync's mark comes alone. A lost connection
    // gives no results at all: a few empty reads in a row end the wait.
    for (int empty = 0; syncsRead_ < syncsSent_ && empty < 3;) {
        PGresult* r = PQgetResult(conn_);
        if (!r) {
            if (PQstatus(conn_) != CONNECTION_OK) return;
            ++empty;
            continue;
        }
        empty = 0;
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) ++syncsRead_;
        PQclear(r);
    }
}

}  // namespace suite
