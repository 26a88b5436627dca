// Default data source of a voucher window: it holds the login object and nothing more.
#pragma once

#include <memory>

#include "suite/services/login.h"

namespace suite {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual void SetLogin(const std::shared_ptr<Login>& login) = 0;
    virtual std::shared_ptr<Login> GetLogin() const = 0;
};

class DefaultDataSource : public DataSource {
public:
    void SetLogin(const std::shared_ptr<Login>& login) override { login_ = login; }
    std::shared_ptr<Login> GetLogin() const override { return login_; }

private:
    std::shared_ptr<Login> login_;
};

}  // namespace suite
