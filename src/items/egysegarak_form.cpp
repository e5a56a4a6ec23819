/*
 * Builds the window that keeps price kinds, adds their rules to the shared master editor and
 * recomputes item prices on demand. The constructor binds the controls to the editor's query, and
 * wireRules then adds its own steps behind the dataset handlers already in place. The hooks and
 * those handlers keep the default mark consistent per currency, while the handlers also note when
 * the formula changes. After a post with a changed formula the user may start AktualizalExecute,
 * which walks the item codes one by one under a progress window. During that run m_fut marks the
 * window as busy, setBusy switches the controls, and m_megszakitas is the flag that ends the loop
 * early.
 */
#include "items/egysegarak_form.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "data/price_service.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/progress_form.h"
#include "data/z_query.h"
#include "items/fajta_helpers.h"
#include "items/rules/item_profiles.h"
#include "items/rules/item_reads.h"
#include "masters/master_window.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"

using master::MasterEditor;
using master::MasterProfile;
using platform::db::Connection;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::SilentAbort;
using platform::ui::DialogButton;

using fajta::editing;
using fajta::langText;

namespace {

const QString kDefault = QStringLiteral("alapertelmezett");
const QString kCurrency = QStringLiteral("deviza_nev");
const QString kFormula = QStringLiteral("automatikus_ertek");

// Default price kinds are drawn in bold.
class DefaultRowDelegate : public QStyledItemDelegate {
public:
    // The model is borrowed, not owned, so it has to outlive the grid that uses this delegate.
    DefaultRowDelegate(platform::ui::DatasetModel* model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option from the model, font included, so it has to come first;
        // bold set before it could be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        // The mark is looked up by row, not by the cell's own column, so the whole line turns
        // bold. A row without a value keeps the normal font.
        const std::optional<QVariant> v = fajta::sorErtek(*m_model, index.row(), kDefault);
        if (v && v->toInt() == 1) option->font.setBold(true);
    }

private:
    platform::ui::DatasetModel* m_model;
};

} // namespace

// The stored formula codes. They pair by position with EgysegarAutomatikusErtekSzovegek when the
// combo is bound: the second code "2" goes with the second text, "Legutolsó beszerzésiár +
// haszonkulcs %". A change in one list needs the same change at the same place in the other.
const QStringList& TEgysegarakForm::EgysegarAutomatikusErtekek()
{
    static const QStringList values = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    return values;
}

const QStringList& TEgysegarakForm::EgysegarAutomatikusErtekSzovegek()
{
    static const QStringList texts = {QStringLiteral("Legutolsó beszerzésiár"),
                                      QStringLiteral("Legutolsó beszerzésiár + haszonkulcs %"),
                                      QStringLiteral("Legutolsó beszerzésiár + minimum haszonkulcs %")};
    return texts;
}

MasterProfile TEgysegarakForm::Profile() { return items::egysegarakProfile(); }

namespace {

// Gathers the price kind rules that the master editor calls at its own points: a new record, the
// checks, a delete and a pick.
master::MasterHooks priceKindHooks()
{
    master::MasterHooks h;
    h.newRecord = [](MasterEditor& ed) { ed.query().fieldByName(kCurrency).setValue(QStringLiteral("HUF")); };
    // The only price kind of a currency is always its default.
    h.checks = [](MasterEditor& ed) {
        TZQuery& q = ed.query();
        const int n = items::egysegarakDevizaban(ed.connection(), q.fieldByName(kCurrency).value());
        // A row being inserted is not stored yet, so a count of 0 means it will be the currency's
        // first; a row being edited is already counted, so 1 means it is alone. With two HUF kinds
        // stored, an edit gives n = 2 and the mark stays as the user set it.
        if ((q.state() == DatasetState::Insert && n == 0) || (q.state() == DatasetState::Edit && n == 1))
            q.fieldByName(kDefault).setValue(1);
    };
    // Inside the delete's transaction: a currency left without a default
    // gets its lowest-coded price kind as default.
    h.afterDelete = [](MasterEditor&, Connection& conn) {
        items::egysegarAlapertelmezesPotlasa(conn);
    };
    h.pickExtras = [](MasterEditor& ed) {
        TZQuery& q = ed.query();
        QVariantMap m;
        m.insert(QStringLiteral("kod"), q.fieldByName(QStringLiteral("kod")).asInteger());
        m.insert(QStringLiteral("KivalasztottNev"), q.fieldByName(QStringLiteral("lang_0000040e")).asString());
        m.insert(QStringLiteral("automatikus_ertek"), q.fieldByName(kFormula).asString());
        m.insert(QStringLiteral("alapertelmezett"), q.fieldByName(kDefault).asInteger());
        return m;
    };
    return h;
}

} // namespace

// Creates the controls and actions first and wires the dataset rules last, because those handlers
// reach for DevizaCombo and the actions.
TEgysegarakForm::TEgysegarakForm(TDM& dm, QWidget* parent, Connection* conn)
    : master::MasterForm(dm, Profile(), priceKindHooks(), parent, conn)
    , m_dm(dm)
{
    auto& q = editor().query();
    // Entering the name is what opens the panel.
    FirstField = addNameRow(QStringLiteral("Egységár neve:"), NyelvButton);

    DevizaCombo = masters::lookupCombo(
        *this, DevizaZQuery, "DevizaCombo", kCurrency,
        {"DevizaZQuery", items::devizaListaSql(), QStringLiteral("nev"), QStringLiteral("nev"), true});
    // The filter turns the user away from the currency of a default price kind; see eventFilter.
    DevizaCombo->installEventFilter(this);
    // Stays off until afterInsert turns it on, so the currency is chosen only while a new price
    // kind is being entered.
    DevizaCombo->setEnabled(false);
    addEditRow(QStringLiteral("Deviza kód:"), DevizaCombo, kCurrency);

    KepletCombo = new QComboBox(this);
    KepletCombo->setObjectName(QStringLiteral("KepletCombo"));
    QVariantList values;
    for (const QString& v : EgysegarAutomatikusErtekek()) values << v;
    platform::ui::bindValueCombo(KepletCombo, &q, kFormula, EgysegarAutomatikusErtekSzovegek(), values);
    KepletCombo->installEventFilter(this);
    addEditRow(QStringLiteral("Érték képlet alapján:"), KepletCombo, kFormula);

    // Makes one check box bound to a field. The caption sits on the box itself, so the row's label
    // is left empty.
    auto box = [&](QCheckBox*& b, const char* name, const QString& caption, const QString& field) {
        b = new QCheckBox(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        platform::ui::bindCheckBox(b, &q, field);
        addEditRow(QString(), b, field);
    };
    box(AlapertelmezettCheck, "AlapertelmezettCheck", QStringLiteral("Alapértelmezett eladásiár"), kDefault);
    box(ForroArCheck, "ForroArCheck", QStringLiteral("FORRÓ ÁR (elrejthető a képernyőn)"), QStringLiteral("forro_ar"));
    box(CsakOlvashatoCheck, "CsakOlvashatoCheck", QStringLiteral("Nem módosítható (pl. automata kitöltésű)"),
        QStringLiteral("csak_olvashato"));
    box(BeszerzesiArCheck, "BeszerzesiArCheck", QStringLiteral("Beszerzési ár jogosultsággal látható csak"),
        QStringLiteral("beszerzesiar"));

    // The grid and the edit panel go out of use while the prices are being
    // recomputed.
    for (QWidget* w : {static_cast<QWidget*>(DBGridMAIN), static_cast<QWidget*>(Panel_Also)})
        w->setProperty("Tag", 10000);
    DBGridMAIN->setItemDelegate(new DefaultRowDelegate(model(), DBGridMAIN));

    Aktualizal = new QAction(QStringLiteral("Aktualizálás"), this);
    Aktualizal->setObjectName(QStringLiteral("Aktualizal"));
    Aktualizal->setProperty("ImageIndex", 31);
    Megszakitas = new QAction(QStringLiteral("Megszakítás"), this);
    Megszakitas->setObjectName(QStringLiteral("Megszakitas"));
    Megszakitas->setProperty("ImageIndex", 13);
    Megszakitas->setVisible(false);
    addAction(Aktualizal);
    addAction(Megszakitas);
    // Without this toolbar the two actions still belong to the window, and Aktualizal is in the
    // popup menu as well.
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("ActionToolBar1"))) {
        bar->addAction(Aktualizal);
        bar->addAction(Megszakitas);
    }
    // Goes in before the third entry. With fewer than three entries value(2) gives null, and
    // insertAction then appends at the end.
    PopupMenu->insertAction(PopupMenu->actions().value(2), Aktualizal);
    connect(Aktualizal, &QAction::triggered, this, platform::ui::guarded([this] { AktualizalExecute(); }));
    connect(Megszakitas, &QAction::triggered, this, [this] { MegszakitasExecute(); });
    connect(&editor(), &MasterEditor::editingChanged, this, [this](bool) { updateOwnActions(); });

    wireRules();
}

// Each handler saves the one already set and calls it too, so the master window's own behaviour is
// kept. Assigning without that call would silently drop it.
void TEgysegarakForm::wireRules()
{
    MasterEditor& ed = editor();
    TZQuery& q = ed.query();
    auto& ev = q.events();

    // The formula field and the default box get their rules with the fields.
    const auto afterOpen = ev.afterOpen;
    ev.afterOpen = [this, afterOpen](Dataset& ds) {
        if (afterOpen) afterOpen(ds);
        // Notes the change for the question after the post. Formulas "2" and "3" also tick the
        // read-only box; with "1" or an empty formula the box keeps its value.
        ds.fieldByName(kFormula).setOnChange([this](platform::db::Field& f) {
            m_kepletValtozott = true;
            const QString v = f.asString().trimmed();
            if (v == QLatin1String("2") || v == QLatin1String("3"))
                f.dataset().fieldByName(QStringLiteral("csak_olvashato")).setValue(1);
        });
        // The default mark is taken off only by marking another price kind.
        ds.fieldByName(kDefault).setOnValidate([](platform::db::Field& f, QVariant& v) {
            // Refuses only 1 to something else on a stored row. Setting 1 again passes, which the
            // checks hook relies on, and during an insert the box can be changed freely.
            if (v.toInt() != 1 && f.dataset().state() == DatasetState::Edit && f.oldValue().toInt() == 1)
                throw SilentAbort();
        });
    };
    const auto beforeInsert = ev.beforeInsert;
    ev.beforeInsert = [this, beforeInsert](Dataset& ds) {
        if (beforeInsert) beforeInsert(ds);
        // Each insert or edit starts with a clean flag, so a formula change that was cancelled
        // earlier can't raise the question after a later post.
        m_kepletValtozott = false;
    };
    const auto afterInsert = ev.afterInsert;
    ev.afterInsert = [this, afterInsert](Dataset& ds) {
        if (afterInsert) afterInsert(ds);
        DevizaCombo->setEnabled(true);
    };
    const auto beforeEdit = ev.beforeEdit;
    ev.beforeEdit = [this, beforeEdit](Dataset& ds) {
        if (beforeEdit) beforeEdit(ds);
        m_kepletValtozott = false;
    };
    const auto afterPost = ev.afterPost;
    ev.afterPost = [this, afterPost, &ed](Dataset& ds) {
        DevizaCombo->setEnabled(false);
        // Settled before the earlier handler gets the dataset, so the answer belongs to the row
        // just posted. No question comes during a run, or for a row without a code.
        const bool ask = m_kepletValtozott && !ds.fieldByName(QStringLiteral("kod")).isNull() && !m_fut;
        m_kepletValtozott = false;
        if (afterPost) afterPost(ds);
        if (!ask) return;
        const QString text = langText(m_dm, QStringLiteral("EgysegarAktualizalas?"),
                                      QStringLiteral("Azérték képlet alapján mező tartalma megváltozott, kívánja "
                                                     "elindítani a tételtörzsre vonatkozó aktuálizálást?"));
        if (platform::ui::askQuestionIf(ed.interactive(), text, DialogButton::No) == DialogButton::Yes)
            AktualizalExecute();
    };
    const auto afterCancel = ev.afterCancel;
    ev.afterCancel = [this, afterCancel](Dataset& ds) {
        if (afterCancel) afterCancel(ds);
        DevizaCombo->setEnabled(false);
    };
    // A second question: the item prices of the kind go with it.
    const auto beforeDelete = ev.beforeDelete;
    // The earlier handler goes first, so if it throws, this question is not reached. Any answer
    // but Yes throws SilentAbort before the row is deleted.
    ev.beforeDelete = [this, beforeDelete, &ed](Dataset& ds) {
        if (beforeDelete) beforeDelete(ds);
        const QString text = langText(m_dm, QStringLiteral("torolheto_az_egysegar?"),
                                      QStringLiteral("Az egységártörlés a tételek egységár értékeinek végleges "
                                                     "törlését vonja magaután. Indulhat a törlés ?"));
        if (platform::ui::askQuestionIf(ed.interactive(), text, DialogButton::Yes) != DialogButton::Yes)
            throw SilentAbort();
    };
    const auto afterDelete = ev.afterDelete;
    ev.afterDelete = [afterDelete, &ed](Dataset& ds) {
        if (afterDelete) afterDelete(ds);
        // The afterDelete hook may have given the default mark to another row in the database,
        // which the rows already loaded would not show.
        ed.Frissit();
    };
}

// Tells whether the currency may be changed, and shows the reason when not. A missing field counts
// as not default, so the change is allowed.
bool TEgysegarakForm::DevizaValaszthato()
{
    const platform::db::Field* f = editor().query().findField(kDefault);
    if (f && f->asInteger() == 1) {
        platform::ui::showMessage(QStringLiteral("Alapértelmezett egységár deviza besorolása nem módosítható!"));
        return false;
    }
    return true;
}

// Brings Aktualizal and DevizaCombo in line with the editing state. It only ever turns the combo
// off; turning it on is left to afterInsert.
void TEgysegarakForm::updateOwnActions()
{
    const bool editing = editor().isEditing();
    Aktualizal->setEnabled(!editing && !m_fut);
    if (!editing) DevizaCombo->setEnabled(false);
}

void TEgysegarakForm::FormShow()
{
    // Closed and opened again so that each showing of the window reads the currency list afresh.
    DevizaZQuery->close();
    DevizaZQuery->open();
    master::MasterForm::FormShow();
    DevizaCombo->setEnabled(false);
    // Recomputing is not offered when the window is open just to pick a price kind.
    Aktualizal->setVisible(!editor().KivalasztoMod);
    Megszakitas->setVisible(false);
    updateOwnActions();
}

bool TEgysegarakForm::eventFilter(QObject* watched, QEvent* event)
{
    // Both ways into the combo are caught, by focus and by mouse. For a default price kind the
    // focus goes back to the name and the event is swallowed, so the list does not drop down.
    if (watched == DevizaCombo && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)) {
        bool allowed = true;
        platform::ui::runAction([&] { allowed = DevizaValaszthato(); });
        if (!allowed) {
            if (FirstField) FirstField->setFocus();
            return true;
        }
    }
    if (watched == KepletCombo && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Delete empties the formula.
        platform::ui::runAction([this] {
            TZQuery& q = editor().query();
            // A field can be written only in an edit or insert, so Delete pressed while browsing
            // opens an edit first.
            if (!editor().isEditing()) q.edit();
            q.fieldByName(kFormula).setNull();
        });
        return true;
    }
    return master::MasterForm::eventFilter(watched, event);
}

// Switches the window into and out of a run. The two states must come in pairs, which
// AktualizalExecute ensures through its End object.
void TEgysegarakForm::setBusy(bool busy)
{
    // Set before anything else, because updateOwnActions below reads it to decide whether
    // Aktualizal may be enabled.
    m_fut = busy;
    Aktualizal->setVisible(!busy);
    Megszakitas->setVisible(busy);
    IniFunct::SetTaggedControlsEnabled(this, !busy);
    for (QAction* a : {Ujtetel, Torles, Nyomtatas, Segitseg, Kinyit, Becsuk, Frissit, Visszavonas, Kilepes, Rogzites})
        a->setEnabled(!busy);
    if (!busy) {
        // The loop above has just enabled it, but a run starts only outside an edit, so there is
        // nothing to undo.
        Visszavonas->setEnabled(false);
        // The rights still decide over insert and delete.
        platform::ui::runAction([this] {
            Ujtetel->setEnabled(editor().hasRight(master::Right::Insert));
            Torles->setEnabled(editor().hasRight(master::Right::Delete));
        });
        updateOwnActions();
    }
}

// Recomputes the prices of the items one after another on the window's own thread. Does nothing
// when a run is already going or a record is being edited.
void TEgysegarakForm::AktualizalExecute()
{
    if (m_fut || editor().isEditing()) return;
    // A cancel left over from an earlier run would otherwise stop this one at its first item.
    m_megszakitas = false;
    setBusy(true);
    TProgress_Form& progress = Progress_Form();
    // Its destructor puts the window back on every way out: the end of the loop, a cancel, or an
    // exception from a price refresh.
    struct End {
        TEgysegarakForm* form;
        TProgress_Form& progress;
        ~End()
        {
            progress.hide();
            QApplication::restoreOverrideCursor();
            form->setBusy(false);
        }
    } end{this, progress};
    progress.SetHeading(QStringLiteral("Kis türelmet...\nAz aktualizálási folyamathoz a program adatokat gyűjt."));
    progress.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<int> tetelek = items::tetelKodokNevSzerint(editor().connection());
    // Replaces the wait cursor instead of stacking a second one, so the single restore in End is
    // enough.
    QApplication::changeOverrideCursor(Qt::BusyCursor);
    progress.SetHeading(QStringLiteral("Kis türelmet...\nAz aktualizálás folyamatban."));
    // With no items the loop is skipped and End closes the progress window at once.
    progress.DuckInit(int(tetelek.size()));
    for (int i = 0; i < int(tetelek.size()); ++i) {
        progress.DuckRepaint(i + 1);
        if (m_megszakitas) return;
        // Lets a click on Megszakitas be delivered while the loop holds the thread; the flag is
        // therefore read again right after, before the next item is touched. Items already done
        // are not rolled back here.
        QApplication::processEvents();
        if (m_megszakitas) return;
        pricesOf(m_dm).RefreshEgysegAr(tetelek[i], 9);
        // Optional callback, given the number of items finished so far: 1, 2, 3 for three items.
        // It is not called for the item at which a cancel is noticed.
        if (AktualizalLepes) AktualizalLepes(i + 1);
    }
}
