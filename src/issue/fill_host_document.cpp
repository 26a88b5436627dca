/*
 * Turns the plan lines chosen in the reference window into a new document in the host's voucher
 * control. Both entry points take the same path: a login goes onto the session, the filter and
 * then the window are shown, and an empty hand-over stops the run. Otherwise the options are read,
 * the host's add button is pressed, and Fill writes the header followed by one body line for each
 * line handed over. The window's result travels in m.madeByReference, which has to stay unchanged
 * until the fill has finished.
 */
#include "issue/fill_host_document.h"

#include <functional>

#include "entry/cls_filter_back.h"
#include "entry/filter_result.h"
#include "entry/module_form.h"
#include "entry/notify.h"
#include "entry/option_snapshot.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "issue/frm_make_vouch.h"
#include "issue/values.h"
#include "suite/base/kept_places.h"
#include "suite/services/clock.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace issue {
namespace {

// Holds references only, so the module state, the control and the options must outlive it; both
// callers use it as a temporary within one statement. The plugin flag selects the date, the
// outbound mark and the counters.
struct Fill {
    entry::ModuleState& m;
    suite::VoucherControl& ctl;
    bool plugin;
    const entry::OptionSnapshot& options;

    std::string Now() const {
        if (m.session.services) return m.session.services->Time().Now();
        return suite::SystemClock().Now();
    }

    void Head(const std::string& key, const std::string& value) { ctl.SetHeaderText(key, value); }
    void Cell(int line, const std::string& key, const std::string& value) { ctl.SetBodyText(line, key, value); }

    void Header(const pugi::xml_node& plan) {
        auto item = [&](const char* key) { Head(key, entry::GetAttrValue(plan, key)); };
        Head("ddate", plugin ? entry::GetAttrValue(plan, "ddate") : m.session.login->curdate());
        for (const char* key : {"citemcode", "cname", "citem_class", "citemcname", "cdepcode", "cdepname",
                                "cpersoncode", "cpersonname"})
            item(key);
        // The field has another name in the plan than in the document, so item, which uses one key
        // for both sides, cannot copy it.
        Head("cpacode", entry::GetAttrValue(plan, "cpaycode"));
        for (const char* key : {"cpayname", "cexch_name", "cexch_code", "iexchrate"}) item(key);
        if (!plugin && options.outbound) Head("cbuscode", "Tavrel生单");
        Head("cmaker", m.session.login->cUserName());
        for (int i = 1; i <= 16; ++i) item(("cdefine" + std::to_string(i)).c_str());
        // The plan's date goes here on both roads, while ddate above takes it only for the plug-in
        // and the login's date for the menu.
        Head("darvdate", entry::GetAttrValue(plan, "ddate"));
        Head("dnmaketime", Now());
        // The plan has a crdcode of its own, the one LoadHeads joins to the requirement types; the
        // document gets blanks instead of it.
        Head("crdcode", "");
        Head("crdname", "");
    }

    // inum and iquantity: with the plan not to be exceeded, what is left after the quantities
    // already requested (requisitions) or issued (outbound documents) once there are any.
    void Quantities(int n, const pugi::xml_node& line) {
        auto text = [&](const char* key) { return entry::GetAttrValue(line, key); };
        bool remainder = false;
        const char* done = "fkoutquantity";
        const char* donePieces = "fkoutnum";
        if (!options.overPlan) {
            // The plug-in stays on the requisition counters even when the outbound option is set.
            // The comma keeps both assignments under the one condition, so quantity and pieces
            // come from the same pair.
            if (!plugin && options.outbound) done = "foutquantity", donePieces = "foutnum";
            // The quantity counter alone decides for both figures. When it is zero, the approved
            // quantity and inum are taken as they stand.
            remainder = !ValNumber(text(done)).IsZero();
        }
        // A line stored before with more decimals than the account keeps gives what the
        // document can hold of it, never more than the plan line has left.
        auto kept = [&](const suite::Decimal& quantity) {
            return suite::KeptFigure(quantity, ctl.Decimals(1, "iquantity"), suite::Rounding::Down).ToString();
        };
        // With 10 approved and 4 already done, the document line gets 6; inum is reduced by the
        // matching pieces counter in the same way.
        if (remainder) {
            Cell(n, "inum", (ValNumber(text("inum")) - ValNumber(text(donePieces))).ToString());
            Cell(n, "iquantity", kept(ValNumber(text("pfiquantity")) - ValNumber(text(done))));
        } else {
            Cell(n, "inum", text("inum"));
            const std::string approved = text("pfiquantity");
            // An empty approved quantity is passed on empty and not turned into a figure.
            Cell(n, "iquantity", approved.empty() ? approved : kept(ValNumber(approved)));
        }
    }

    void Line(int n, const pugi::xml_node& line, const pugi::xml_node& plan) {
        auto item = [&](const std::string& key) { Cell(n, key, entry::GetAttrValue(line, key)); };
        for (const char* key : {"cinvcode", "cinvaddcode", "cinvname", "cinvstd", "cinvm_unit", "cassunit",
                                "cinva_unit", "cinvccode", "cbatch"})
            item(key);
        // Rewrites the four item fields of the header from the plan before the last loop of this
        // method reads them back for the line.
        for (const char* key : {"citemcode", "cname", "citem_class", "citemcname"})
            Head(key, entry::GetAttrValue(plan, key));
        Quantities(n, line);
        item("dduedate");
        for (int i = 1; i <= 10; ++i) item("cfree" + std::to_string(i));
        for (int i = 1; i <= 16; ++i) item("cinvdefine" + std::to_string(i));
        for (int i = 22; i <= 28; ++i) item("cdefine" + std::to_string(i));
        // The two plan link cells take the line's ccode and autoid, which is why the cdefine loops
        // around them stop at 28 and resume at 31. LockDocumentPlans finds the plans to lock from
        // these same cells at save.
        Cell(n, "cdefine29", entry::GetAttrValue(line, "ccode"));
        Cell(n, "cdefine30", entry::GetAttrValue(line, "autoid"));
        for (int i = 31; i <= 37; ++i) item("cdefine" + std::to_string(i));
        for (const char* key : {"iinvexchrate", "cwhcode", "cwhname", "cmassunit"}) item(key);
        // Read back from the control, not from the plan, so the line carries what the header holds
        // at this moment.
        for (const char* key : {"citem_class", "citemcname", "citemcode", "cname"})
            Cell(n, key, ctl.headerText(key));
    }

    void Document() {
        // The first head alone fills the header, even when lines of several plans were handed
        // over. The window lets only plans of one department be marked together.
        pugi::xml_node plan = suite::RowAt(m.madeByReference.heads, 0);
        Header(plan);
        std::vector<pugi::xml_node> lines = suite::SelectRows(m.madeByReference.lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            int n = static_cast<int>(i) + 1;
            ctl.AddLine();
            Line(n, lines[i], plan);
        }
    }
};

void NewDocument(suite::HostForm& form) { form.toolbar1_buttonclick(form.Toolbar1().Buttons("tlbAdd")); }

}  // namespace

// A hand-over needs a root element in both documents; either one missing counts as empty.
bool HandOverEmpty(const entry::MadeByReference& made) {
    return !made.heads.document_element() || !made.lines.document_element();
}

void ShowReferenceWindow(entry::ModuleState& m, const std::string& where) {
    std::shared_ptr<entry::ModuleForm> window;
    if (m.session.windows && m.session.Windows().Has("frmmakevouch_key"))
        window = m.session.Windows().Take("frmmakevouch_key", m);
    else
        window = std::make_shared<FrmMakeVouch>(m);
    // Every showing starts from a fresh load.
    window->Unload();
    // Set after the unload and before the load, because Form_Load adds the department rights to
    // this condition and the head query then uses it.
    window->SetFilterWhere(where);
    window->EnsureLoaded();
    if (window->ModalVisible() && m.session.ui) m.session.ui->RunModal(*window);
}

void FillFromPlansByMenu(entry::ModuleState& m, suite::HostForm& form, suite::VoucherControl& ctl) {
    m.session.login = ctl.LoginObj();
    m.session.Require({entry::SessionMember::Login});
    if (entry::Lower(m.session.login->LanguageRegion()) != "zh-cn") {
        entry::Notify(m.session, "Tavrel单生单仅支持简体中文环境!");
        return;
    }
    auto filter = m.session.services->NewGeneralFilter();
    filter->SetFilterCallback(std::make_shared<entry::ClsFilterBack>(m));
    entry::SetFilterDepartmentRights(m.session, *m.session.login);
    const entry::FilterResult chosen = entry::ShowGeneralFilter(*filter, *m.session.login, "Tavrel单表头列表");
    // A cancelled filter ends here, before the host form has been touched; the same holds for an
    // empty hand-over below.
    if (!chosen.confirmed) return;

    ShowReferenceWindow(m, chosen.where);
    if (HandOverEmpty(m.madeByReference)) return;

    // Read as they stand when the document is made, after the reference window.
    const entry::OptionSnapshot options = entry::ReadOptionSnapshot(entry::OpenSharedConnection(m.session));
    // The new document comes first, so that the template name and the filled fields land on it and
    // not on the document shown before.
    NewDocument(form);
    form.cmbvtid().SetText(m.madeByReference.templateName);
    Fill{m, ctl, false, options}.Document();
}

void FillFromPlansByPlugin(entry::ModuleState& m, std::shared_ptr<suite::Login> login, suite::HostForm& form,
                           suite::VoucherControl& ctl) {
    // A failing step ends the fill and the person is told why; the document keeps what was
    // written until then.
    try {
        // The parameter is empty after the move, so everything below reaches the login through the
        // session.
        m.session.login = std::move(login);
        m.session.Require({entry::SessionMember::Login});
        // Without the module's callback: the inventory condition stays as the last filter with it
        // left it.
        auto filter = m.session.services->NewGeneralFilter();
        entry::SetFilterDepartmentRights(m.session, *m.session.login);
        const entry::FilterResult chosen = entry::ShowGeneralFilter(*filter, *m.session.login, "Tavrel单表头列表");
        if (!chosen.confirmed) return;
        ShowReferenceWindow(m, chosen.where);
        if (HandOverEmpty(m.madeByReference)) return;
        // Only overPlan matters to the fill on this road, since the plugin flag switches off both
        // places where Fill looks at outbound.
        const entry::OptionSnapshot options = entry::ReadOptionSnapshot(entry::OpenSharedConnection(m.session));
        NewDocument(form);
        Fill{m, ctl, true, options}.Document();
    } catch (const suite::UnexpectedPrompt&) {
        // Caught ahead of the general handler so that it reaches the caller instead of ending as a
        // notice.
        throw;
    } catch (const std::exception& e) {
        entry::Notify(m.session, e.what(), "系统提示");
    }
}

}  // namespace issue
