// Column-set service: a layout per list key and user, falling back to the key's default layout
// (stored under the empty user), its select list and order text, and a settings dialog. The
// dialog changes only what a person may change (shown, width, position, sorting); fields and
// captions stay as stored, since the select list goes into SQL text.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "suite/console/column_layout.h"
#include "suite/db/database.h"
#include "suite/console/interaction.h"
#include "suite/base/session.h"

namespace suite {

class ColumnSets {
public:
    virtual ~ColumnSets() = default;
    virtual bool Init(const std::string& connString, const std::string& userId) = 0;
    // False (and an empty layout) for a key without any layout.
    virtual bool Load(const std::string& key, int reserved1, int reserved2) = 0;
    virtual bool ShowDialog() = 0;
    virtual std::string LayoutXml() const = 0;     // ColSet elements, one per column
    virtual std::string SelectFields() const = 0;  // "a,b,c": shown columns in display order
    virtual std::string OrderBy() const = 0;       // "a,b desc"; empty when nothing is sorted
};

class LocalColumnSets : public ColumnSets {
public:
    LocalColumnSets(Ui& ui, CallLog& log) : ui_(ui), log_(log) {}
    bool Init(const std::string& connString, const std::string& userId) override;
    bool Load(const std::string& key, int reserved1, int reserved2) override;
    bool ShowDialog() override;
    std::string LayoutXml() const override;
    std::string SelectFields() const override;
    std::string OrderBy() const override;

    const ColumnLayout& Layout() const { return layout_; }

private:
    Connection& Db();

    Ui& ui_;
    CallLog& log_;
    std::unique_ptr<Connection> db_;
    std::string userId_;
    ColumnLayout layout_;
};

inline const std::string kDefaultLayoutUser;  // the user id under which a key's default is stored

// The layout stored for exactly this user (kDefaultLayoutUser: the default), or nullopt.
std::optional<ColumnLayout> LoadColumnLayout(Connection& conn, const std::string& key, const std::string& userId);
void StoreColumnLayout(Connection& conn, const ColumnLayout& layout, const std::string& userId);

}  // namespace suite
