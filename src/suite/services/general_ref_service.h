// General reference service: the suite's project archive reference (a project class, then a
// project of that class) and its list reference over a statement the caller built. One instance
// may serve many references; each set-up forgets the previous choice.
//
// The person chooses through the interaction service, one row at a time, under these titles:
// "项目大类" and then "项目档案" for the archive, "参照" for a list. A closed choice leaves no
// chosen rows. The constant arguments of the set-ups are recorded and otherwise accepted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "suite/db/database.h"
#include "suite/services/login.h"

namespace suite {

class CallLog;
class Ui;

class GeneralRefService {
public:
    virtual ~GeneralRefService() = default;
    // The project archive of `archiveKind` ("Fitem"); ok -1 when ready, 0 when not.
    virtual void SetupArchiveRef(Login& login, int a, int b, const std::string& archiveKind, const std::string& text,
                                 int c, int d, int& mode, int e, int16_t& ok) = 0;
    // A list of the rows of `sql` (its values bound from `params`) under the captions ("a,b[,c]")
    // and widths ("n,n[,n]"); ok -1 when the statement ran, 0 when it failed.
    virtual void SetupSqlRef(Login& login, int a, const std::string& param, const std::string& sql,
                             const Params& params, const std::string& captions, const std::string& widths, int b,
                             int c, int& mode, int d, int16_t& ok) = 0;
    // Returns when the person has chosen or closed the reference.
    virtual void RunRef() = 0;
    // The chosen rows, positioned on the first; nullptr when nothing was chosen.
    virtual std::shared_ptr<Recordset> ChosenRows() = 0;
    // After the archive: the chosen project's class (citem_class, citem_name); else nullptr.
    virtual std::shared_ptr<Recordset> ChosenClass() = 0;
};

class LocalGeneralRefService : public GeneralRefService {
public:
    explicit LocalGeneralRefService(Ui& ui, CallLog* log = nullptr) : ui_(ui), log_(log) {}

    void SetupArchiveRef(Login& login, int a, int b, const std::string& archiveKind, const std::string& text, int c,
                         int d, int& mode, int e, int16_t& ok) override;
    void SetupSqlRef(Login& login, int a, const std::string& param, const std::string& sql, const Params& params,
                     const std::string& captions, const std::string& widths, int b, int c, int& mode, int d,
                     int16_t& ok) override;
    void RunRef() override;
    std::shared_ptr<Recordset> ChosenRows() override { return chosen_; }
    std::shared_ptr<Recordset> ChosenClass() override { return chosenClass_; }

private:
    enum class Kind { None, Archive, List };
    void RunArchive();
    void RunList();
    void Record(const std::string& member, std::vector<std::string> args, const std::string& result);

    Ui& ui_;
    CallLog* log_;
    Kind kind_ = Kind::None;
    std::unique_ptr<Connection> conn_;
    Recordset rows_;
    std::vector<std::string> captions_;
    std::shared_ptr<Recordset> chosen_, chosenClass_;
};

// The table of the projects of a project class ("fitemss" + code); nullopt for a code that
// cannot name one (anything but letters and digits), so that no text reaches a statement as a name.
std::optional<std::string> ProjectClassTable(const std::string& classCode);

}  // namespace suite
