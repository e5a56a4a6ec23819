/*
 * Builds the list statement for the parent items and runs the window that edits them or picks one.
 * Text typed into the filter panel lands in szuro, and the beforeOpen hook turns szuro into SQL
 * lines and numbered values at each opening, so a changed filter shows only after the list is
 * reopened. The constructor hangs the rules for new rows, checks and deletion on the editor.
 * FormShow prepares the filters before the base class shows the list, and szuloValasztas wraps the
 * same window in a modal pick by switching KivalasztoMod around exec().
 */
#include "items/tetel_kapcsolat_szulo_form.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/windows/window_key.h"
#include "items/racs_betumeret.h"
#include "items/rules/item_reads.h"
#include "items/rules/tetel_lista.h"
#include "masters/master_window.h"
#include "platform/db/query.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using platform::ui::guarded;
using platform::ui::runAction;

namespace items {

namespace {

// The template's lines; the statement is cut back to them before every
// opening.
constexpr int kSablonSorok = 20;

// Doubles as the list of names allowed in the order by clause. Entries must be lower case, since
// the lookup lowers the requested name first.
const QStringList& szuloOszlopok()
{
    static const QStringList c = {QStringLiteral("kod"),  QStringLiteral("lang_0000040e"), QStringLiteral("lang_00000409"),
                                  QStringLiteral("lang_00000407"), QStringLiteral("sor2"), QStringLiteral("sor3"),
                                  QStringLiteral("sor4"), QStringLiteral("szoveges_kod"), QStringLiteral("hasznalatban"),
                                  QStringLiteral("tetel_tipus"), QStringLiteral("afa_kulcs"),
                                  QStringLiteral("mennyisegi_egyseg")};
    return c;
}

} // namespace

// Starts from a fresh copy of the template at each call, so conditions of an earlier search can't
// pile up. The order of the steps matters: filters first, then the SzuroAktiv test, then the fixed
// condition and the order line.
SzuloListaSql buildSzuloLista(const SzuloSzuro& szuro, bool teljesKereses, const QString& sor2Oszlop,
                              const QString& rendezoMezo, int rendezesIrany)
{
    SzuloListaSql st;
    // Padding to kSablonSorok gives the line count a known base for the SzuroAktiv test, so the
    // template itself must not be longer than that.
    st.lines = Ttetel_kapcsolat_szuloForm::profile().sql;
    while (st.lines.size() < kSablonSorok) st.lines << QString();
    auto like = [&](const QString& column, const QString& text) {
        if (text.isEmpty()) return;
        // The last argument is the number of the first free parameter. With two values already
        // stored the new condition starts at $3, which keeps the numbers in the text in step with
        // the positions in st.values.
        const IniFunct::LikeFilter lf
            = IniFunct::BuildLikeFilter(column, text, true, !teljesKereses, int(st.values.size()) + 1);
        // Leaves before any value is stored; a value without its condition would shift the number
        // of each later parameter.
        if (lf.condition.isEmpty()) return;
        for (const QString& v : lf.values) st.values << v;
        st.lines << QStringLiteral("  and (") + lf.condition + u')';
    };
    like(QStringLiteral("tetel.lang_0000040e"), szuro.nev);
    like(QStringLiteral("tetel.") + tetelSor2Oszlop(sor2Oszlop), szuro.sor2);
    like(QStringLiteral("tetel.sor3"), szuro.sor3);
    like(QStringLiteral("tetel.sor4"), szuro.sor4);
    if (!szuro.szovegesKod.isEmpty()) {
        // The text code is matched from its start whatever teljesKereses says. The value is stored
        // before the line is built, so size() is already its own number: after two earlier values
        // this one is $3.
        st.values << IniFunct::EscapeLike(szuro.szovegesKod) + u'%';
        st.lines << QStringLiteral("  and (upper(szoveges_kod) like upper($%1))").arg(st.values.size());
    }
    // Must come before the two lines below, which are added to each statement. With no filter the
    // count is 20 and the flag stays false; one filter makes it 21 and the flag true.
    st.SzuroAktiv = st.lines.size() > kSablonSorok;
    st.lines << QStringLiteral("  and (hasznalatban < 0)");
    // A column name can't be a bound parameter and goes into the text as it is, so only listed
    // names pass. "Sor2" becomes sor2, while an unlisted or empty name falls back to the name
    // column.
    const QString mezo = szuloOszlopok().contains(rendezoMezo.toLower()) ? rendezoMezo.toLower() : QStringLiteral("lang_0000040e");
    // Only 1 sorts downwards; any other value sorts upwards.
    st.lines << QStringLiteral("  order by ") + mezo + (rendezesIrany == 1 ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return st;
}

// Static because it is needed without a window: buildSzuloLista takes its template from here, and
// the constructor passes the result to the base class before this object is complete.
master::MasterProfile Ttetel_kapcsolat_szuloForm::profile()
{
    auto p = master::tableProfile(QStringLiteral("tetel_kapcsolat_szuloForm"),
                                  QStringLiteral("Tétel kapcsolat szülő törzs"), QStringLiteral("TetelZQuery"),
                                  QStringLiteral("tetel"), QStringLiteral("tetel"), QStringLiteral("TÉTEL"));
    p.sql = szuloListaSql();
    p.logFields = {QStringLiteral("Lang_%1"), QStringLiteral("kod")};
    p.rowLimit = true;
    p.helpPage = 446;
    p.import = true;
    p.columns = master::gridColumns({{QStringLiteral("Lang_0000040E"), QStringLiteral("Név"), 300},
                                     {QStringLiteral("Sor2"), QStringLiteral("Második sor")},
                                     {QStringLiteral("Sor3"), QStringLiteral("Harmadik sor")},
                                     {QStringLiteral("Sor4"), QStringLiteral("Negyedik sor")},
                                     {QStringLiteral("szoveges_kod"), QStringLiteral("Szöveges kód")}});
    return p;
}

Ttetel_kapcsolat_szuloForm::Ttetel_kapcsolat_szuloForm(TDM& dm, QWidget* parent)
    : master::MasterForm(dm, profile(), {}, parent, &mainConnectionOf(dm)), m_dm(dm)
{
    setObjectName(QStringLiteral("tetel_kapcsolat_szuloForm"));
    racsBetumeretKerekkel(DBGridMAIN);
    master::MasterEditor& ed = editor();
    master::MasterHooks& h = ed.hooks();
    // Runs at each opening, so a plain close and open is enough to apply changed filters or a
    // changed order.
    h.beforeOpen = [this](master::MasterEditor& e, platform::db::Query& q) {
        // True once for each showing, as FormShow sets it again. Later openings keep whatever
        // order the editor holds by then, so paging or filtering doesn't throw away the user's
        // sorting.
        if (m_elsoNyitas) {
            // The user's default order, as the item window's.
            m_elsoNyitas = false;
            const QString mezo = userSettingText(m_dm, "alapertelmezett_tablazatsorrend_tetel").trimmed();
            e.RendezoMezo = mezo.isEmpty() ? QStringLiteral("Lang_0000040E") : mezo;
            // Only a setting of 1 gives 1, the descending order; an empty or other text gives 2,
            // which buildSzuloLista treats as ascending.
            e.RendezesIrany = userSettingText(m_dm, "alapertelmezett_tablazatsorrend_tetel_irany").trimmed().toInt() == 1 ? 1 : 2;
        }
        const bool teljes = userSettingText(m_dm, "teteltorzsben_teljes_kereses").trimmed().toInt() != 0;
        const SzuloListaSql st = buildSzuloLista(szuro, teljes, IniFunct::MainTable.specialis_kiegeszitesek.tetel_kereses_sor2,
                                                 e.RendezoMezo, e.RendezesIrany);
        SzuroAktiv = st.SzuroAktiv;
        q.sql().setLines(st.lines);
        // The number of values changes with the filters, so old ones are dropped first: after a
        // search with three values, one with a single value must not keep $2 and $3. Parameters
        // count from 1, the list from 0.
        q.clearParams();
        for (int i = 0; i < st.values.size(); ++i) q.setParam(i + 1, st.values[i]);
        // Each window its own file.
        saveTetelListaSql(q, QStringLiteral("tetel_kapcsolat_szuloForm_TetelZQuery.SQL"));
    };
    h.newRecord = [this](master::MasterEditor& e) {
        TZQuery& q = e.query();
        TMennyisegiEgysegInfo me;
        lookupsOf(m_dm).GetDefaultMennyisegiEgyseg(me);
        // The negative status is what makes the row a parent. The list asks for hasznalatban below
        // 0, so without it the saved row would not appear here.
        q.fieldByName(QStringLiteral("hasznalatban")).setValue(-1);
        q.fieldByName(QStringLiteral("tetel_tipus")).setValue(0);
        q.fieldByName(QStringLiteral("afa_kulcs")).setValue(0);
        q.fieldByName(QStringLiteral("mennyisegi_egyseg")).setValue(me.Kod);
    };
    // A new parent's unit becomes the default of the next item, as a new
    // item's does in the item window, in the same transaction.
    h.afterWrite = [](master::MasterEditor& e, platform::db::Connection& c) {
        // Only an insert changes the default unit; editing an existing parent leaves it alone.
        if (e.query().state() == platform::db::DatasetState::Insert)
            defaultMennyisegiEgysegBeallitas(c, e.rowValue(QStringLiteral("mennyisegi_egyseg")));
    };
    // The name is trimmed before the test, so one made of spaces is refused as well. The message
    // and the focus come before the throw, because nothing after it in the hook would run.
    h.checks = [this](master::MasterEditor& e) {
        if (!e.query().fieldByName(QStringLiteral("lang_0000040e")).asString().trimmed().isEmpty()) return;
        platform::ui::showMessage(QStringLiteral("A név mező nem maradhat üresen!"), QStringLiteral("Tétel felviteli hiba"));
        if (QWidget* w = findChild<QWidget*>(QStringLiteral("FirstField"))) w->setFocus();
        throw platform::db::SilentAbort();
    };

    // A parent the items still point to stays (the database refuses it too).
    h.undeletableRow = [this](master::MasterEditor& e) {
        // An empty string means the row may be deleted; a text is the reason why not. With 3
        // references the text names 3 items.
        const int db = szuloHivatkozasok(m_dm, e.query().fieldByName(QStringLiteral("kod")).asInteger());
        return db > 0 ? QStringLiteral("A szülő tételre %1 tétel hivatkozik, nem törölhető!").arg(db) : QString();
    };

    QToolButton* nyelv = nullptr;
    addNameRow(QStringLiteral("Név:"), nyelv, QStringLiteral("lang_0000040e"));
    auto line = [this](const char* name, const char* field, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        platform::ui::bindLineEdit(e, &editor().query(), QString::fromLatin1(field));
        addEditRow(label, e, QString::fromLatin1(field));
        return e;
    };
    line("DBEdit_sor2", "sor2", QStringLiteral("2. sor:"));
    line("DBEdit_sor3", "sor3", QStringLiteral("3. sor:"));
    line("DBEdit_sor4", "sor4", QStringLiteral("4. sor:"));
    line("DBEdit_szoveges_kod", "szoveges_kod", QStringLiteral("Szöveges kód:"));
    line("DBEdit_kod", "kod", QStringLiteral("Kód:"))->setReadOnly(true);

    // The filter panel: name, the three lines, the text code.
    auto* host = new QWidget(Panel_Szures);
    host->setObjectName(QStringLiteral("Panel_Szurok"));
    auto* form = new QFormLayout(host);
    // The member pointer ties each edit to one field of szuro, so a single handler body serves all
    // five. The handler copies it, since this helper's own arguments are gone by the time the user
    // types.
    auto filter = [&](QLineEdit*& e, const char* name, const QString& label, QString SzuloSzuro::* member) {
        e = new QLineEdit(host);
        e->setObjectName(QString::fromLatin1(name));
        e->installEventFilter(this);
        auto* l = new QLabel(label, host);
        // Cutting the first five characters drops "Edit_", so Edit_sor2_szuro gets
        // Label_sor2_szuro. FormShow finds the labels by these names to put in the firm's
        // captions.
        l->setObjectName(QStringLiteral("Label_") + QString::fromLatin1(name).mid(5));
        form->addRow(l, e);
        // Typing only stores the text; the list is reopened by Enter, in eventFilter.
        connect(e, &QLineEdit::textChanged, this, [this, member](const QString& s) {
            if (!m_syncing) szuro.*member = s;
        });
    };
    filter(Edit_nev, "Edit_nev", QStringLiteral("Név:"), &SzuloSzuro::nev);
    filter(Edit_sor2_szuro, "Edit_sor2_szuro", QStringLiteral("2. sor:"), &SzuloSzuro::sor2);
    filter(Edit_sor3_szuro, "Edit_sor3_szuro", QStringLiteral("3. sor:"), &SzuloSzuro::sor3);
    filter(Edit_sor4_szuro, "Edit_sor4_szuro", QStringLiteral("4. sor:"), &SzuloSzuro::sor4);
    filter(Edit_szoveges_kod, "Edit_szoveges_kod", QStringLiteral("Szöveges kód:"), &SzuloSzuro::szovegesKod);
    if (auto* col = qobject_cast<QVBoxLayout*>(Panel_Szures->layout())) col->addWidget(host);

    addWindowAction(szures_torles, "szures_torles", QStringLiteral("Összes szűrő alaphelyzetbe"));
    szures_torles->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    szures_torles->setShortcutContext(Qt::WindowShortcut);
    // The filters are emptied first, then copied to the edits. The page goes back to 1 before the
    // refresh, as the page number belonged to the filtered list.
    connect(szures_torles, &QAction::triggered, this, guarded([this] {
                szuro = {};
                szuroKi();
                editor().Lap = 1;
                editor().Frissit();
                DBGridMAIN->setFocus();
            }));
    // Removes the connections already made from this button, so a click runs the action above and
    // nothing else.
    SzuresTorles->disconnect();
    SzuresTorles->setToolTip(QStringLiteral("Összes szűrő alaphelyzetbe"));
    connect(SzuresTorles, &QToolButton::clicked, szures_torles, &QAction::trigger);
    // F5 the name, F6 to F8 the lines, F4 the text code: each opens the
    // filter panel first.
    const std::pair<Qt::Key, QLineEdit*> keys[] = {{Qt::Key_F5, Edit_nev},
                                                   {Qt::Key_F6, Edit_sor2_szuro},
                                                   {Qt::Key_F7, Edit_sor3_szuro},
                                                   {Qt::Key_F8, Edit_sor4_szuro},
                                                   {Qt::Key_F4, Edit_szoveges_kod}};
    // The edit is copied into the handler by an init capture, because the loop variable and the
    // array don't outlive the constructor.
    for (const auto& [key, edit] : keys)
        dmwindows::windowKey(this, QStringLiteral("Szuro_") + edit->objectName(), key,
                             [this, e = edit] { szuroFokusz(e); });
    // The existing connections are dropped, otherwise one trigger would run both the old handler
    // and this one.
    Kivalaszt->disconnect();
    connect(Kivalaszt, &QAction::triggered, this, guarded([this] {
                DBGridMAIN->setFocus();
                editor().Kivalaszt();
            }));
}

// Copies szuro to the edits. setText fires textChanged, and m_syncing keeps those handlers from
// writing into szuro while it is the source.
void Ttetel_kapcsolat_szuloForm::szuroKi()
{
    m_syncing = true;
    Edit_nev->setText(szuro.nev);
    Edit_sor2_szuro->setText(szuro.sor2);
    Edit_sor3_szuro->setText(szuro.sor3);
    Edit_sor4_szuro->setText(szuro.sor4);
    Edit_szoveges_kod->setText(szuro.szovegesKod);
    m_syncing = false;
}

void Ttetel_kapcsolat_szuloForm::szuroFokusz(QLineEdit* e)
{
    setFilterPanelOpen(true);
    e->setFocus();
}

// The filters and m_elsoNyitas are set before the base class call, so that an opening made there
// already works with them.
void Ttetel_kapcsolat_szuloForm::FormShow()
{
    master::MasterEditor& ed = editor();
    // The captions of the name lines are the firm's.
    const QStringList cimek = tetelNevsorCimek(mainConnectionOf(m_dm));
    // The captions start at the second line: index 0 goes to Label_sor2_szuro, index 1 to
    // Label_sor3_szuro. A blank caption keeps the built-in label, and one without a matching label
    // is skipped.
    for (int i = 0; i < int(cimek.size()); ++i) {
        const QString c = cimek[i].trimmed();
        if (c.isEmpty()) continue;
        if (auto* l = findChild<QLabel*>(QStringLiteral("Label_sor%1_szuro").arg(i + 2))) l->setText(c + u':');
    }
    // A pick with a preset starts from that filter alone, and normal use starts with none. A pick
    // without a preset falls through both branches and keeps the filters left from the last
    // showing.
    if (ed.KivalasztoMod && !Sor2Szuro.isEmpty()) {
        szuro = {};
        szuro.sor2 = Sor2Szuro;
    } else if (!ed.KivalasztoMod) {
        szuro = {};
    }
    szuroKi();
    m_elsoNyitas = true;
    master::MasterForm::FormShow();
    if (ed.KivalasztoMod) {
        TZQuery& q = ed.query();
        // A code of 0 means there is no current parent, so nothing is searched for and the filters
        // stay. Otherwise a failed locate leads to a reopening, where beforeOpen builds the
        // statement from the emptied szuro.
        if (ed.KeresettKod != 0 && !q.locate(QStringLiteral("kod"), ed.KeresettKod)) {
            // The filters hide the current parent: they give way to it.
            szuro = {};
            szuroKi();
            runAction([&] {
                q.close();
                q.open();
                q.locate(QStringLiteral("kod"), ed.KeresettKod);
            });
        }
        Becsuk->trigger();
        Edit_nev->setFocus();
    } else {
        Kinyit->trigger();
        DBGridMAIN->setFocus();
    }
    if (Import) Import->setEnabled(IniFunct::MainTable.UserSuperuser == 1);
}

// An empty or non-numeric kod converts to 0, which means no current parent and no preset.
// KivalasztoMod must be on before exec(), because FormShow reads it, and off afterwards, so that
// the next plain showing starts as an editor.
QString Ttetel_kapcsolat_szuloForm::szuloValasztas(const QString& kod)
{
    master::MasterEditor& ed = editor();
    ed.KeresettKod = kod.toInt();
    Sor2Szuro.clear();
    if (ed.KeresettKod != 0) Sor2Szuro = tetelSor2(m_dm, ed.KeresettKod);
    ed.KivalasztoMod = true;
    exec();
    ed.KivalasztoMod = false;
    Sor2Szuro.clear();
    TeljesTetelInfo = true;
    return ed.KivalasztottKod;
}

bool Ttetel_kapcsolat_szuloForm::EscapeKey()
{
    // Esc gives up an insert in progress; otherwise it closes (not during an
    // edit, when Kilépés is disabled).
    masters::escapeNewRowOrLeave(*this);
    return true;
}

// Enter in one of the five filter edits reloads the list from page 1 and moves to the grid.
// Returning true stops the key there, so the edit and the dialog don't act on it too; other events
// go to the base class.
bool Ttetel_kapcsolat_szuloForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const bool szuroMezo = watched == Edit_nev || watched == Edit_sor2_szuro || watched == Edit_sor3_szuro
                               || watched == Edit_sor4_szuro || watched == Edit_szoveges_kod;
        if (enter && szuroMezo) {
            runAction([this] {
                editor().Lap = 1;
                editor().Frissit();
            });
            DBGridMAIN->setFocus();
            return true;
        }
    }
    return master::MasterForm::eventFilter(watched, event);
}

} // namespace items
