// User-defined item service: checks and offers the values of user-defined items (cdefine...,
// cinvdefine...). The values of an item come from one of three sources:
//   kind 0  the suite's archive: UserDefine rows of the UserDef entry whose cdicdbname is the
//           item's field name;
//   kind 1  the distinct values of column text2 of table text1;
//   kind 2  the distinct values of column text2 of table text3.
// Table and column names must be plain names (letters, digits, '_', one optional schema part);
// any other name, like an unknown kind, makes the call fail with suite::Error.
//
// ValidateValue answers 1 for an empty text or a value of the source (the value then takes the
// source's spelling) and -1 for any other text. ChooseValue offers the source under the title
// "自定义项参照"; a closed choice gives back the current value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "suite/db/database.h"
#include "suite/services/login.h"

namespace suite {

class CallLog;
class Ui;

class UserDefineRefService {
public:
    virtual ~UserDefineRefService() = default;
    // -1 when ready; `flag` is left as it came.
    virtual int16_t InitService(Login& login, int16_t& flag) = 0;
    virtual int ValidateValue(int kind, int a, const std::string& fieldName, const std::string& text1,
                              const std::string& text2, std::string& value, const std::string& text3,
                              const std::string& text4, int checkOption) = 0;
    virtual void CheckArchive(int a, const std::string& fieldName, std::string& value, int& status) = 0;
    virtual void ChooseValue(int kind, int a, const std::string& fieldName, const std::string& text1,
                             const std::string& text2, const std::string& text3, const std::string& currentValue,
                             int b, int c, int d, std::string& result) = 0;
};

class LocalUserDefineService : public UserDefineRefService {
public:
    explicit LocalUserDefineService(Ui& ui, CallLog* log = nullptr) : ui_(ui), log_(log) {}

    int16_t InitService(Login& login, int16_t& flag) override;
    int ValidateValue(int kind, int a, const std::string& fieldName, const std::string& text1,
                      const std::string& text2, std::string& value, const std::string& text3,
                      const std::string& text4, int checkOption) override;
    void CheckArchive(int a, const std::string& fieldName, std::string& value, int& status) override;
    void ChooseValue(int kind, int a, const std::string& fieldName, const std::string& text1,
                     const std::string& text2, const std::string& text3, const std::string& currentValue, int b,
                     int c, int d, std::string& result) override;

private:
    Connection& Conn();
    void Record(const std::string& member, std::vector<std::string> args, const std::string& result);

    Ui& ui_;
    CallLog* log_;
    std::unique_ptr<Connection> conn_;
};

}  // namespace suite
