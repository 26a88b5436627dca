// The session a component runs in: what the host hands over at log-in, the suite's services, the
// one shared connection and the module's windows. A member the module cannot work without is asked
// for through Require or its accessor, which says which one is missing instead of failing later.
#pragma once

#include <initializer_list>
#include <memory>

#include "suite/db/database.h"
#include "suite/host/portal.h"

namespace suite {
class Ui;
class Services;
class MessageTexts;
class WorkflowServices;
}

namespace entry {

class WindowRegistry;

enum class SessionMember { Login, Business, Ui, Services, Windows };

struct Session {
    std::shared_ptr<suite::Login> login;
    std::shared_ptr<suite::Business> business;
    std::shared_ptr<suite::Ui> ui;  // where a person answers or is told something
    std::shared_ptr<suite::Services> services;  // the suite's services of this session
    bool loggedIn = false;
    std::unique_ptr<suite::Connection> conn;  // the one shared connection, created on first use

    // Workflow: the suite's workflow components and the keyed message texts, each made by the
    // first workflow procedure that needs it when the program has not set it.
    std::shared_ptr<suite::WorkflowServices> workflow;
    std::shared_ptr<suite::MessageTexts> messages;

    // The module's windows by key; the program registers them at start.
    std::shared_ptr<WindowRegistry> windows;

    // Throws suite::Error(91, ...) naming the first of `members` the session lacks.
    void Require(std::initializer_list<SessionMember> members) const;

    suite::Login& Login() const;
    suite::Business& Business() const;
    suite::Ui& Ui() const;
    suite::Services& Services() const;
    WindowRegistry& Windows() const;

    // The shared connection, created empty on first use.
    suite::Connection& Conn();
};

// The shared connection, opened when a reader finds it closed: with its own connection text when
// it has one, else with the login's. Throws suite::Error when there is nothing to open it with.
suite::Connection& OpenSharedConnection(Session& session);

// Opens `conn` with the login's connection text unless it is open already.
void EnsureOpen(suite::Connection& conn, const suite::Login* login);

}  // namespace entry
