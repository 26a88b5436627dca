// The frame that both generation modes share: the checks and pickers before the transaction, the
// run's state, the steps from which a mode builds the processing of one row, and the ends of a
// run. Internal to the generation.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "balance/purchase_records.h"
#include "entry/module_state.h"
#include "entry/option_snapshot.h"
#include "suite/console/interaction.h"
#include "suite/controls/list_control.h"

namespace balance::generation_detail {

// A plan line changed or removed since the balance was loaded, or whose plan's state no longer
// allows it to be balanced (`why` then names the state).
struct GuardFailed {
    int row;
    std::string code, invCode, invName;
    std::string why = "不存在或已被他人修改!";
};

// One balance row's values as its document (RowXml) gives them, trimmed. A plain lower-case
// column name is read from its cell as the document would write it; the document itself is made
// only for another name.
class RowValues {
public:
    RowValues(const suite::ListControl& list, int row) : list_(list), row_(row) {}
    std::string operator[](const std::string& name) const;

private:
    const suite::ListControl& list_;
    int row_;
    mutable std::unique_ptr<pugi::xml_document> doc_;
};

class PurAppRun {
public:
    PurAppRun(entry::ModuleState& m, const entry::OptionSnapshot& options, suite::ListControl& list,
              std::string templateEntry);

    // Runs a mode's walk inside the frame: start, walk, commit, or roll back and tell why.
    template <class Walk>
    void Run(Walk walk) {
        try {
            if (!Start()) return;
            walk();
            Commit();
        } catch (const GuardFailed& g) {
            RollBack();
            Guarded(g);
        } catch (const suite::UnexpectedPrompt&) {
            RollBack();
            throw;
        } catch (const std::exception& e) {
            RollBack();
            Failed(e.what());
        }
    }

    bool Marked(int row) const;

    // ---- shared steps ----
    std::string Purchaser(const std::string& invCode);
    void LinesPerRequisition();
    bool Opening() const { return counter_ == 1; }
    // A new pass of the detail mode starts a new requisition.
    void NewPass() { counter_ = 1; }
    void OpenRequisition();
    void RowReads(const std::string& invCode);
    // The quantity as the line takes it: rounded to the quantity decimals (six at most).
    suite::Decimal LineQuantity(const suite::Decimal& quantity);
    bool LongSet();
    void LineWritten();  // numbering recorded, the counter moves on
    void Guard(int row, const RowValues& values);
    void WriteBack(const std::string& invCode, const std::vector<std::string>& keys, const std::string& outcome,
                   long long lineKey);
    // What the balance gave each plan line (its key) of the requisition line `lineKey`, which
    // tracking shares the line's figures out by; a line given none (`lineKey` 0) keeps no share.
    using Share = std::pair<std::string, suite::Decimal>;
    void KeepShares(const std::vector<Share>& shares, long long lineKey);
    void Occupy(const std::string& invCode, const std::string& key, const std::string& onHand);
    void MarkDone(int row);
    void Log(const std::string& outcome, long long lineKey, const std::string& key1, const std::string& key2,
             const std::string& quantity);

    // ---- run state ----
    entry::ModuleState& m;
    const entry::OptionSnapshot& options;  // as the list was loaded with
    suite::ListControl& list;
    int processing = 0;  // the list row being processed
    std::string templateId, demandField, workflowFlag;
    long long number = 0, headerKey = 0;
    std::string code;
    suite::Decimal taxRate;
    std::string now;
    long long lineKey = 0;
    PurAppWriter& Writer() { return *writer_; }
    PurAppHeader NewHeader(const std::string& department) const;
    // The requisition line of `quantity` of `inv` under the run's header and line keys: `rate` the
    // stock unit's rate (none where zero), `due` the demand date as the list shows it, `values`
    // the row whose project the line takes.
    PurAppLine NewLine(const std::string& inv, const suite::Decimal& quantity, const suite::Decimal& rate,
                       const std::string& due, const std::string& purchaser, const RowValues& values);

private:
    bool Start();
    void LockRunKeys();
    void Commit();
    void RollBack();
    void Failed(const std::string& description);
    void Guarded(const GuardFailed& g);
    suite::Connection& Conn();

    std::string templateEntry_;
    int counter_ = 1;
    std::vector<std::string> made_;  // codes of the requisitions written, in order
    std::unique_ptr<PurAppWriter> writer_;
};

// cDefine1..16 of a header: the row's texts, empty text when empty, except the date items
// cDefine4 and cDefine6, which are NULL when empty.
Columns HeaderDefines(const RowValues& values);
std::string Joined(const std::vector<std::string>& parts, const std::string& separator);
// A key of the list as a whole number; a text that is none raises suite::Error.
long long WholeNumber(const std::string& text);

}  // namespace balance::generation_detail
