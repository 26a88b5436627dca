#include "app/station.h"

#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "app/foreign_documents.h"
#include "app/module_windows.h"
#include "db/account_upgrade.h"
#include "db/option_registry.h"
#include "entry/menu_dispatcher.h"
#include "suite/db/account_folder.h"
#include "suite/files/output_file.h"
#include "suite/services/account_years.h"
#include "suite/services/function_rights.h"
#include "suite/db/server_schema.h"

namespace app {
namespace {

// Only a user the suite knows logs in, as the suite keeps his id: a server account keys the
// balance's work rows by it as written. A user without a name goes by his id.
suite::RegisteredUser RegisteredUserOf(const std::string& connectionText, const std::string& typed) {
    suite::Connection db;
    db.Open(connectionText);
    std::string why;
    if (!suite::UserKnown(db, typed, why)) throw suite::Error(-1, "登录失败: " + why);
    std::optional<suite::RegisteredUser> user = suite::FindRegisteredUser(db, typed);
    if (!user) throw suite::Error(-1, "登录失败: 用户不存在: " + typed);
    if (user->name.empty()) user->name = user->id;
    return *user;
}

std::string AccountNameOf(const std::string& connectionText) {
    suite::Connection db;
    db.Open(connectionText);
    const std::string name = db::ReadOptionText(db, db::sys::kAccount, db::option::kAccountName);
    return name.empty() ? "演示账套" : name;
}

// An account an earlier program made is brought to this program's version when it is opened, and
// the person is told what changed. A server database that holds no account is refused before
// anything is read from it or written to it.
void UpdateAccount(const std::string& connectionText, suite::Ui& ui) {
    suite::Connection db;
    db.Open(connectionText);
    if (db.GetDialect() == suite::Dialect::Server && !suite::ServerHoldsAccount(db))
        throw suite::Error(-1, "账套不存在: 服务器上的数据库中没有账套 (先运行 plenmor init --server)");
    db::ShowUpgradeNotices(db, db::UpgradeAccount(db), [&](const std::string& notice) { ui.Notice(notice); });
}

// A business date works in a year the account holds or in the next one, which the first such date
// opens as the platform does at its year's end; a date of any other year (further ahead, before
// the first held, the year 0) is a typing slip and opens nothing.
void EnterBusinessYear(const suite::SessionConfig& config, suite::Ui& ui) {
    suite::Connection db;
    db.Open(config.connectionText);
    const int year = std::stoi(config.year);
    const std::vector<int> held = suite::HeldYears(db, config.accountId);
    if (std::string why = suite::YearRefusal(held, year); !why.empty()) throw suite::Error(-1, why);
    if (!held.empty() && year == held.back() + 1 && suite::OpenComingYear(db, config.accountId, year))
        ui.Notice(suite::YearOpenedNotice(year, held.back()));
}

}  // namespace

std::string HelpFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    for (const fs::path& folder : {program.parent_path() / "help", program.parent_path().parent_path() / "share" / "plenmor" / "help"})
        if (fs::is_directory(folder, ec)) return folder.string();
    return {};
}

Station::Station(const StationOptions& options, suite::Ui& ui, std::ostream& out) : ui_(ui) {
    namespace fs = std::filesystem;
    if (!suite::AccountFolderHoldsAccount(options.folder))
        throw suite::Error(-1, "账套不存在: " + options.folder + " (先运行 plenmor init)");
    config_.connectionText = suite::AccountConnectionText(options.folder).ToString();
    config_.businessDate = options.date.empty() ? suite::SystemClock().Today() : options.date;
    suite::FixedClock(config_.businessDate);  // refuses a malformed date
    config_.year = config_.businessDate.substr(0, 4);
    UpdateAccount(config_.connectionText, ui);
    const suite::RegisteredUser user = RegisteredUserOf(config_.connectionText, options.userId);
    config_.userId = user.id;
    config_.userName = user.name;
    EnterBusinessYear(config_, ui);
    config_.accountName = AccountNameOf(config_.connectionText);
    config_.stationName = options.name;
    config_.installFolder = (fs::path(options.folder) / "install").string();
    config_.componentFolder = (fs::path(options.folder) / "work").string();
    config_.helpFolder = HelpFolder();
    config_.outputFolder = (fs::path(options.folder) / "output").string();
    log_.AddSecret(config_.connectionText);
    // The console's stand-in for the suite's installation lives beside the account.
    std::error_code ec;
    fs::create_directories(fs::path(config_.installFolder) / "KCGL", ec);
    fs::create_directories(config_.outputFolder, ec);
    suite::RemoveLeftTemporaries(config_.outputFolder);  // of stations killed while they wrote
    fs::create_directories(config_.componentFolder, ec);

    login_ = std::make_shared<suite::LocalLogin>(config_, log_);
    std::unique_ptr<suite::Clock> clock =
        options.date.empty() ? std::unique_ptr<suite::Clock>(std::make_unique<suite::SystemClock>())
                             : std::make_unique<suite::FixedClock>(config_.businessDate);
    services_ = std::make_shared<suite::LocalServices>(config_, ui, log_, std::move(clock), &out);
    state_ = std::make_shared<entry::ModuleState>();
    state_->session.ui = std::shared_ptr<suite::Ui>(&ui, [](suite::Ui*) {});
    state_->session.services = services_;
    state_->session.windows = ModuleWindows();
    main_ = std::make_unique<entry::ClsMain>(state_);
    portal_ = std::make_shared<suite::PortalHost>(login_, ui, &log_);
    const auto& ids = entry::ModuleMenuIds();
    portal_->Attach(*main_, std::set<std::string>(ids.begin(), ids.end()), true);
    main_->SetBusiness(portal_);
    portal_->OnForeignOpen = [this, &ui](const std::string& menu, const std::string& name, const std::string& sub,
                                         const std::string& id) {
        std::string text = ForeignOpenNotice(entry::OpenSharedConnection(state_->session), menu, name, sub, id);
        ui.MessageBox(text, "门户", suite::MsgIcon::Information, suite::MsgButtons::Ok);
    };
    if (!portal_->LogIn()) throw suite::Error(-1, "模块登录失败");
}

// A destructor must not throw: a session ending on a full or unreachable disk still ends.
Station::~Station() {
    try {
        portal_->CloseAll();
    } catch (...) {
        // a destructor must not throw; the windows are unloaded below all the same
    }
    portal_->UnloadAll();
    try {
        portal_->LogOff();
    } catch (...) {
        // a destructor must not throw; the session's claims are cleared at the next start
    }
    try {
        login_->End();
    } catch (...) {
        // The claims left behind are cleared by the station's next start.
    }
}

bool Station::CloseWindows() { return portal_->CloseAll(); }

}  // namespace app
