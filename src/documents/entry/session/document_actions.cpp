// The actions of the document-entry window, the states of its type buttons
// and line controls, the in-memory sort of the lines and the temporary second
// window.

#include <initializer_list>
#include <iterator>

#include <QtCore/QScopeGuard>

#include "data/dm_connection.h"
#include "data/user_layouts.h"
#include "data/document_series.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

namespace {

// A field the table lacks and a null value both read as 0, so callers can test a flag without
// first checking that the column exists.
int intField(platform::db::Dataset& t, const char* name)
{
    platform::db::Field* f = t.findField(QString::fromLatin1(name));
    return f && !f->isNull() ? int(f->asInteger()) : 0;
}

QString textField(platform::db::Dataset& t, const char* name)
{
    platform::db::Field* f = t.findField(QString::fromLatin1(name));
    return f ? f->asString() : QString();
}

// The columns of the user's settings row the button and line states read.
struct GombBeallitasok {
    // A column that was not read answers 0, the same as a setting switched off. A new setting must
    // therefore be added to the list in gombBeallitasok(), or it will look switched off for every
    // user.
    QHash<QString, int> ertek;
    int operator()(const char* column) const { return ertek.value(QString::fromLatin1(column), 0); }
};

GombBeallitasok gombBeallitasok(TDM& dm, dmcache::DocumentLookups& document)
{
    GombBeallitasok b;
    // Without a connection the result is empty, so every setting reads as 0 and the fields that
    // need a 1 to be editable stay locked.
    if (!mainConnectionOf(dm).isConnected()) return b;
    static const char* const columns[] = {
        "kizarolagos_raktar",
        "nyugta_mozgasnemmezo_modosithato",
        "szallito_mozgasnemmezo_modosithato",
        "szamla_mozgasnemmezo_modosithato",
        "exportszamla_mozgasnemmezo_modosithato",
        "bizatadas_mozgasnemmezo_modosithato",
        "projektfelhasznalas_mozgasnemmezo_modosithato",
        "nyugta_partnermezo_modosithato",
        "arajanlat_partnermezo_modosithato",
        "projektszallito_partnermezo_modosithato",
        "szamla_szallitobol_armodositas",
        "vonalkodos_tkereses_szuressel",
    };
    // Only these columns; the states are worked out after every posted line,
    // so while a line is filled the row comes from the document's kept look-ups.
    static const QString sql = [] {
        // Nulls become 0 and each column is cast to an integer, so the values can be read by
        // position without further checks. The text is built once and reused.
        QStringList c;
        for (const char* name : columns) c << QStringLiteral("coalesce(%1, 0)::int").arg(QString::fromLatin1(name));
        return QStringLiteral("SELECT ") + c.join(QStringLiteral(", "))
               + QStringLiteral(" FROM _setup WHERE userid = $1 LIMIT 1");
    }();
    const QVariantList params{IniFunct::MainTable.UserId};
    // Read once per document: a change in the settings applies from the next one.
    const platform::db::Result r = document.get(sql, params, [&] {
        // Used when the document's own look-ups do not hold the row; the prepared query is handed
        // on as the source for this second look-up.
        return dmcache::seriesConstant(sql, params, [&] { return mainConnectionOf(dm).execPrepared(sql, params); });
    });
    if (r.rowCount() == 0) return b;
    // The select list was built from the same array, so position i in the row belongs to
    // columns[i].
    for (int i = 0; i < int(std::size(columns)); ++i) b.ertek.insert(QString::fromLatin1(columns[i]), int(r.asInteger(0, i)));
    return b;
}

// The kinds of the type buttons and the main-menu item offering each.
struct TipusMenu {
    // The menu names are keys handed to the visibility look-up, so their odd spelling has to stay
    // exactly as it is.
    int kind;
    const char* menu;
};
// A kind without a row here has no menu item. tipusMenuPont() answers with an empty text for it,
// menuLathato() turns that into false, and UjAblakNyitas() refuses to open it.
constexpr TipusMenu kTipusMenuk[] = {
    {Fajta::RaktariBevet, "Raktribevtrgzts1"},
    {Fajta::RaktarkoziMozgas, "Raktrakkzttimozgsrgzts1"},
    {Fajta::RaktariKiadas, "Raktrikiadsrgzts1"},
    {Fajta::KomissioRaktarkozi, "Komissiraktrakkzttimozgsrgzts1"},
    {Fajta::KomissioKiadas, "Komissiraktrikiadsrgzts1"},
    {Fajta::KomissioBizomany, "Komissiraktribevtbizonylat1"},
    {Fajta::Nyugta, "Nyugtselada1"},
    {Fajta::Szallito, "Szlltlevlkszts1"},
    {Fajta::KomissioSzallito, "Komissikszts1"},
    {Fajta::Szamla, "Szmlzs1"},
    {Fajta::KomissioSzamla, "Komissiszmlacllal1"},
    {Fajta::BizomanybaAdas, "Bizomnyositadkszts1"},
    {Fajta::ProformaSzamla, "Proformaszmlakszts2"},
    {Fajta::Arajanlat, "rajnlatkszts1"},
    {Fajta::SzallitoiRendeles, "Visszaigazolsksztse1"},
    {Fajta::VevoiRendeles, "Megrendelsksztse1"},
    {Fajta::AjanlatKero, "rajnlatkrkszts1"},
    {Fajta::ElolegSzamla, "Ellegszmlakszts1"},
};

// The setting that lets the user change the movement type on a kind (empty:
// none, the combo stays enabled).
const char* mozgasnemSetting(int kind)
{
    switch (kind) {
    case Fajta::Nyugta: return "nyugta_mozgasnemmezo_modosithato";
    case Fajta::Szallito: return "szallito_mozgasnemmezo_modosithato";
    case Fajta::Szamla:
    case Fajta::ElolegSzamla: return "szamla_mozgasnemmezo_modosithato";
    case Fajta::ExportSzamla:
    case Fajta::KomissioExport: return "exportszamla_mozgasnemmezo_modosithato";
    case Fajta::BizomanybaAdas:
    case Fajta::KomissioBizomany: return "bizatadas_mozgasnemmezo_modosithato";
    case Fajta::ProjektSzallito: return "projektfelhasznalas_mozgasnemmezo_modosithato";
    // Work sheets also end up here, but BizonylatGombokTiltasa() locks their movement type
    // separately.
    default: return nullptr;
    }
}

// The controls that take the place of the remark on a line for a strictly accounted form.
// tetel_mezok_aktivalasa() uses the list twice: to disable them on a line without an item and to
// hide them on ordinary lines.
const QStringList kSzszbVezerlok = {QStringLiteral("DBEdit_szszb_kod"), QStringLiteral("DBEdit_szszb_szam1"),
                                    QStringLiteral("DBEdit_szszb_szam2"),
                                    QStringLiteral("DBEdit_szszb_kapcsolattarto_neve"),
                                    QStringLiteral("DBEdit_szszb_kapcsolattarto_adoazon")};

} // namespace

// ---- type buttons ---------------------------------------------------------------------

QString DocumentSession::tipusMenuPont(int kind)
{
    for (const TipusMenu& m : kTipusMenuk)
        if (m.kind == kind) return QString::fromLatin1(m.menu);
    return {};
}

bool DocumentSession::menuLathato(const QString& menuPont)
{
    // No menu name or no connection means no right, so a kind is hidden rather than offered when
    // in doubt.
    if (menuPont.isEmpty() || !mainConnectionOf(m_dm).isConnected()) return false;
    // Zero and positive answers count as visible, and a negative one as hidden.
    return layoutsOf(m_dm).GetMenuVisible(IniFunct::MainTable.UserId, menuPont) >= 0;
}

// Works out the type buttons in layers, where a later rule overrides an earlier one: menu rights
// or the document's lines, then consignment mode, then the warehouse setting. The field and button
// locks of the header follow, and the window is told once at the end.
void DocumentSession::BizonylatGombokTiltasa()
{
    // One copy of the settings is used throughout, so all the rules in this pass work from the
    // same values.
    const GombBeallitasok setup = gombBeallitasok(m_dm, m_documentSettings);
    // Only missing entries are created. Existing ones keep their visibility, which matters for a
    // button the rules below do not touch.
    for (int kind : BizonylatFajta::buttonKinds())
        if (!TipusGombok.contains(kind)) TipusGombok.insert(kind, TipusGombAllapot{});
    // A button is disabled only by the rules below, each time anew.
    for (auto it = TipusGombok.begin(); it != TipusGombok.end(); ++it) it.value().engedelyezett = true;
    auto show = [this](int kind, bool on) { TipusGombok[kind].lathato = on; };
    auto byMenu = [&](int kind) { show(kind, menuLathato(tipusMenuPont(kind))); };

    // Once lines exist, the kind can change only to one the lines also suit, so the two branches
    // start from opposite ends: all kinds with a menu right, or none.
    const bool vanTetel = documentHasLines();
    const int pressed = m_pressedKind;
    if (!vanTetel) {
        for (const TipusMenu& m : kTipusMenuk) byMenu(m.kind);
        // These five have no row in kTipusMenuk, so no menu right could decide about them. They
        // are hidden explicitly on an empty document.
        for (int k : {Fajta::ProjektSzallito, Fajta::FelvasarlasiJegy, Fajta::AtveteliJegy, Fajta::ExportSzamla,
                      Fajta::KomissioExport})
            show(k, false);
    } else {
        // The work sheet button is left out of the sweep and keeps the visibility it had before
        // the lines were entered.
        for (int kind : BizonylatFajta::buttonKinds())
            if (kind != Fajta::Munkalap) show(kind, false);
        if (has(pressed, KindTrait::StripKeepsPressed)) show(pressed, true);
        // Collected delivery notes tie the document to its kind, so no sibling is offered while
        // their list is filled.
        if (has(pressed, KindTrait::StripOffersSiblings) && GyujtottSzallitok.isEmpty()) {
            auto offer = [&](int kind, bool allowed) {
                // The menu right still applies to a sibling. On a document filled from outside,
                // only the pressed kind itself passes.
                show(kind, allowed && menuLathato(tipusMenuPont(kind)) && (!KulsoFeltoltes || kind == pressed));
            };
            // These five are withheld as soon as a line comes from a delivery note. The eight
            // kinds in the next loop are offered regardless of that.
            for (int k : {Fajta::RaktariKiadas, Fajta::KomissioKiadas, Fajta::Nyugta, Fajta::Szallito,
                          Fajta::KomissioSzallito})
                offer(k, !m_lines.SzallitorolTetelVan);
            for (int k : {Fajta::Szamla, Fajta::KomissioSzamla, Fajta::ProformaSzamla, Fajta::Arajanlat,
                          Fajta::SzallitoiRendeles, Fajta::VevoiRendeles, Fajta::AjanlatKero, Fajta::ElolegSzamla})
                offer(k, true);
        }
        // The button is disabled rather than hidden, so its visibility from the rules above
        // remains. 16 is the kind that SzallitokGyujtese::Lista gives to advance invoices.
        if (pressed == Fajta::Munkalap) TipusGombok[16].engedelyezett = false;
    }
    // Consignment mode overrides what was shown above. The advance invoice is not in this hide
    // list; its button is disabled instead.
    if (BizomanyosMod) {
        for (int k : {Fajta::RaktariBevet, Fajta::BizomanybaAdas, Fajta::Nyugta, Fajta::Szallito, Fajta::Szamla,
                      Fajta::RaktarkoziMozgas, Fajta::RaktariKiadas, Fajta::ProformaSzamla, Fajta::Arajanlat,
                      Fajta::SzallitoiRendeles, Fajta::VevoiRendeles, Fajta::ProjektSzallito, Fajta::FelvasarlasiJegy,
                      Fajta::AjanlatKero, Fajta::AtveteliJegy, Fajta::ExportSzamla, Fajta::KomissioBizomany,
                      Fajta::KomissioSzallito, Fajta::KomissioSzamla, Fajta::KomissioRaktarkozi, Fajta::KomissioKiadas,
                      Fajta::KomissioExport})
            show(k, false);
        TipusGombok[16].engedelyezett = false;
    }
    // Three kinds are at work in this method: the pressed one steers the buttons, the header's own
    // decides on this button, and the profile's governs the locks below. They need not be equal,
    // so do not swap one for another.
    const int fejFajta = header("bizonylat_fajta").toInt();
    SzallitoGombLathato = has(fejFajta, KindTrait::SupplierButtonShown) && header("partner_kod").toInt() != 0
                          && header("forras_raktar_kod").toInt() != 0 && !BizomanyosMod;
    // Comes after the menu rights on purpose: with this setting at 1 the four kinds are hidden
    // even from a user who has the right to them.
    if (setup("kizarolagos_raktar") == 1)
        for (int k : {Fajta::RaktarkoziMozgas, Fajta::BizomanybaAdas, Fajta::KomissioRaktarkozi, Fajta::KomissioBizomany})
            show(k, false);
    const int kind = m_profileKind;
    // The currency and the movement type are open while there are no lines, and also on a customer
    // order that has a predecessor. This branch does not touch the two warehouse combos, so they
    // keep the state they were given elsewhere.
    if (!vanTetel || (kind == Fajta::VevoiRendeles && ElozmenyKod != 0)) {
        setActionEnabled(QStringLiteral("SpeedButton_deviza"), true);
        bool mn = true;
        // A kind with its own setting needs a 1 there; a kind without one stays open, except the
        // work sheet, which is locked right after.
        if (const char* s = mozgasnemSetting(kind)) mn = setup(s) == 1;
        if (kind == Fajta::Munkalap) mn = false;
        setControlEnabled("DBLookupComboBox_mn", mn);
    } else {
        // With lines present, only a receipt may still change its movement type, and its setting
        // is not asked here.
        setControlEnabled("DBLookupComboBox_mn", kind == Fajta::Nyugta);
        setControlEnabled("DBLookupComboBox_forras", false);
        setControlEnabled("DBLookupComboBox_cel", false);
        setActionEnabled(QStringLiteral("SpeedButton_deviza"), false);
    }
    // The two partner buttons copy the state of the warehouse combos, so these lines must stay
    // below the ones that set it.
    setControlEnabled("SpeedButton_forras_raktar_partner", controlEnabled(QStringLiteral("DBLookupComboBox_forras")));
    setControlEnabled("SpeedButton_cel_raktar_partner", controlEnabled(QStringLiteral("DBLookupComboBox_cel")));
    bool partner = true;
    if (kind == Fajta::Nyugta) partner = setup("nyugta_partnermezo_modosithato") == 1;
    else if (kind == Fajta::Arajanlat) partner = setup("arajanlat_partnermezo_modosithato") == 1;
    else if (kind == Fajta::ProjektSzallito) partner = setup("projektszallito_partnermezo_modosithato") == 1;
    // Placed last so that it overrides a setting that would allow changing the partner.
    if (has(kind, KindTrait::BetweenWarehouses) || BizomanyosMod) partner = false;
    setControlEnabled("SpeedButton_Partner", partner);
    emit gombokValtoztak();
}

// ---- the line panel -------------------------------------------------------------------

void DocumentSession::tetel_mezok_aktivalasa()
{
    // Sets the line controls for the current line. `rejtett` is rebuilt from nothing, whereas
    // `tiltott` also holds entries made by MemoryTableAfterScroll(), so only the names handled
    // here are added or removed.
    TetelVezerlok& v = TetelMezok;
    v.rejtett.clear();
    v.tiltott.remove(QStringLiteral("DBMemoMegjegyzes"));
    // The first line of a document, while it is being inserted, is a line too.
    const bool aktiv =
        m_model.MemoryTable.isActive() && (!m_model.MemoryTable.isEmpty() || m_model.MemoryTable.state() == DatasetState::Insert);
    // A line without an item code is still blank, so its fields stay disabled until an item is
    // chosen.
    const bool vanTetel = aktiv && intField(m_model.MemoryTable, "tetel_kod") != 0;
    static const QStringList soros = QStringList{QStringLiteral("DBMemoMegjegyzes"), QStringLiteral("DBEdit_mennyiseg"),
                                                 QStringLiteral("DBEdit_egyedi_azonosito"), QStringLiteral("DBEdit_Osszeg"),
                                                 QStringLiteral("SpeedButton_fokonyviszam")}
                                     + kSzszbVezerlok;
    for (const QString& c : soros) {
        // Both directions are written out, because the set carries over from the previous line:
        // moving from a blank line to a filled one has to undo the lock.
        if (vanTetel) v.tiltott.remove(c);
        else v.tiltott.insert(c);
    }
    // A line for a strictly accounted form hides the remark and shows the five form fields. Any
    // other line does the reverse, so the two groups are not visible together.
    const bool szszb = aktiv && intField(m_model.MemoryTable, "szigoruszamadasu_nyomtatvany") == 1;
    if (szszb) v.rejtett.insert(QStringLiteral("DBMemoMegjegyzes"));
    else
        for (const QString& c : kSzszbVezerlok) v.rejtett.insert(c);
    const bool raklap = !szszb;
    if (!raklap)
        for (const char* c : {"DBEdit_raklap", "Label_raklap"}) v.rejtett.insert(QString::fromLatin1(c));
    // Depends on the line and the document together: the line must not be such a form, and the
    // header's kind must be one that is reported.
    const bool ekaer = !szszb && has(header("bizonylat_fajta").toInt(), KindTrait::EkaerReported);
    if (!ekaer)
        for (const char* c : {"DBEdit_ekaer_szam", "Label_ekaer"}) v.rejtett.insert(QString::fromLatin1(c));
    v.megjegyzesLevonas = raklap ? 424 : (ekaer ? 337 : 207);
    emit gombokValtoztak();
}

// Runs whenever the current line changes and brings the panel in step with it. First it decides
// whether the amount may be edited, then it applies the general line states, and last it adds the
// locks that depend on this line.
void DocumentSession::MemoryTableAfterScroll()
{
    TetelVezerlok& v = TetelMezok;
    const bool aktiv = m_model.MemoryTable.isActive() && !m_model.MemoryTable.isEmpty();
    const int kind = header("bizonylat_fajta").toInt();
    bool osszeg = true;
    // The amount of a line collected from a delivery note is locked unless the user's setting is
    // 1.
    if (aktiv && !textField(m_model.MemoryTable, "szallito_szama").isEmpty()
        && gombBeallitasok(m_dm, m_documentSettings)("szamla_szallitobol_armodositas") != 1)
        osszeg = false;
    // True when goods leave a warehouse without a target. Together with the flag that keeps a line
    // off the main document, this locks the amount as well, except where the kind test for
    // RaktariBevet succeeds.
    const bool csakForras = header("forras_raktar_kod").toInt() != 0 && header("cel_raktar_kod").toInt() == 0;
    if (aktiv && (csakForras || has(kind, KindTrait::PricedWithoutSource))
        && intField(m_model.MemoryTable, "fobizonylaton_nem_jelenik_meg") == 1 && !isOrPicks(kind, Fajta::RaktariBevet))
        osszeg = false;
    v.szallitoSzamaTipp = aktiv ? textField(m_model.MemoryTable, "szallitos_hivszam") : QString();
    tetel_mezok_aktivalasa();
    // Must follow tetel_mezok_aktivalasa(), which removes the amount from the disabled set on a
    // line with an item. Set any earlier, the lock would be lost.
    if (!osszeg) v.tiltott.insert(QStringLiteral("DBEdit_Osszeg"));
    // The pallet-address edit shows the line's first unit.
    platform::db::MemTable& e = m_model.EgyediMemoryTable;
    if (e.isActive()) {
        // A unit row still being edited is posted before the search moves away from it.
        if (e.state() != DatasetState::Browse) e.post();
        // A line being inserted has a key no line had before: no unit row
        // names it yet, and a search would only run over every unit row.
        if (aktiv && m_model.MemoryTable.state() != DatasetState::Insert)
            e.locate(QStringLiteral("rm_kod"), intField(m_model.MemoryTable, "kod"));
    }
    const bool termekdij = aktiv && intField(m_model.MemoryTable, "termekdij_aktiv") == 1;
    const bool egyedi = aktiv && intField(m_model.MemoryTable, "egyedi") == 1;
    // Each button is set in both directions, so nothing remains from the previous line. The item
    // name can be edited only if the line is neither under the product fee nor handled by units.
    for (const auto& [c, on] : {std::pair{"SpeedButton_EditItemName", !termekdij && !egyedi},
                                std::pair{"TermekdijAdatlap", termekdij}, std::pair{"TetelEgyediKarbantartas", egyedi}}) {
        if (on) v.tiltott.remove(QString::fromLatin1(c));
        else v.tiltott.insert(QString::fromLatin1(c));
    }
    // The picture tells whether the units add up to the line's quantity: 5 of 5 shows picture 18,
    // and 3 of 5 shows 57.
    if (egyedi)
        v.egyediKepIndex = m_model.MemoryTable.fieldByName(QStringLiteral("egyed_mennyiseg")).asDecimal()
                                   == m_model.MemoryTable.fieldByName(QStringLiteral("mennyiseg")).asDecimal()
                               ? 18
                               : 57;
    // tetel_mezok_aktivalasa() has already signalled once, but before the amount lock and the
    // three buttons were set. This signal carries the final state.
    emit gombokValtoztak();
}

// Installs the handlers once. afterScroll serves as the mark of that, so a second call changes
// nothing. The handlers hold a bare `this`, so the table must not raise events after the session
// is gone.
void DocumentSession::installActionHandlers()
{
    auto& ev = m_model.MemoryTable.events();
    if (ev.afterScroll) return;
    ev.afterOpen = [this](platform::db::Dataset&) { MemoryTableAfterOpen(); };
    ev.afterEdit = [this](platform::db::Dataset&) { MemoryTableAfterEdit(); };
    ev.afterCancel = [this](platform::db::Dataset&) { MemoryTableAfterCancel(); };
    ev.afterScroll = [this](platform::db::Dataset&) { MemoryTableAfterScroll(); };
}

void DocumentSession::MemoryTableAfterOpen() { setActionEnabled(QStringLiteral("Rogzites_egy"), false); }

// An edit has begun, so there is now something to undo and something to save; cancelling switches
// both actions off again.
void DocumentSession::MemoryTableAfterEdit()
{
    setActionEnabled(QStringLiteral("Visszavonas"), true);
    setActionEnabled(QStringLiteral("Rogzites_egy"), true);
}

void DocumentSession::MemoryTableAfterCancel()
{
    setActionEnabled(QStringLiteral("Visszavonas"), false);
    setActionEnabled(QStringLiteral("Rogzites_egy"), false);
}

// ---- sorting ------------------------------------------------------------------------

void DocumentSession::DBGridMAINTitleBtnClick(const QString& fieldName)
{
    // Only a field of the line table is a sort key.
    platform::db::Field* f = m_model.MemoryTable.findField(fieldName);
    if (!f || !m_model.MemoryTable.isActive()) return;
    // A pending edit is settled first, so the line being edited is sorted with its final values.
    m_model.MemoryTable.checkBrowseMode();
    // Clicking the same column again flips the direction, while a new column keeps the current
    // one: A sorted with 1 turns to 2 on a second click, and a click on B then sorts B with 2.
    if (RendezesMezo.compare(f->name(), Qt::CaseInsensitive) == 0) RendezesIrany = RendezesIrany == 1 ? 2 : 1;
    RendezesMezo = f->name();
    m_model.MemoryTable.sortBy(RendezesMezo, RendezesIrany == 2);
}

// ---- actions --------------------------------------------------------------------------

void DocumentSession::nemElerheto() { master::showNotYetAvailable(); }

// Opens a blank line and, for a user at the window, goes straight on to choosing the item.
void DocumentSession::UjtetelExecute()
{
    if (!m_model.MemoryTable.isActive()) return;
    m_model.MemoryTable.checkBrowseMode();
    // The new line goes below the current one.
    if (m_model.MemoryTable.isEmpty() || m_model.MemoryTable.recNo() == m_model.MemoryTable.recordCount()) {
        m_model.MemoryTable.append();
    } else {
        m_model.MemoryTable.next();
        m_model.MemoryTable.insert();
    }
    // Without a user the caller fills the blank line itself, so no item search may open.
    if (!m_interactive) return;
    // With the setting at 0 the item is chosen by search; any other value leads to barcode entry.
    if (gombBeallitasok(m_dm, m_documentSettings)("vonalkodos_tkereses_szuressel") == 0) SpeedButton_EditItemNameClick();
    else VonalkodBevitelExecute();
}

void DocumentSession::TorlesExecute()
{
    // The table is reached through a pointer that may be unset, so it is tested before its state
    // is.
    if (!TetelTabla || !TetelTabla->isActive() || TetelTabla->isEmpty()) return;
    TetelTabla->deleteRecord();
}

void DocumentSession::VisszavonasExecute()
{
    platform::db::MemTable& t = m_model.MemoryTable;
    if (!t.isActive()) return;
    // cancel() is called only in the two editing states. The check below also runs when nothing
    // was being edited, so undo can clear away a blank line that was already posted.
    if (t.state() == DatasetState::Insert || t.state() == DatasetState::Edit) t.cancel();
    // A line with neither an item nor a quantity holds nothing worth keeping. Both must be
    // missing: a line with a quantity but no item yet stays.
    if (!t.isEmpty() && intField(t, "tetel_kod") == 0 && t.fieldByName(QStringLiteral("mennyiseg")).asDecimal().isZero()) {
        // The user has already asked to undo, so the delete question is turned off for this one
        // deletion. The guard turns it back on even if the deletion throws.
        TorlesKerdessel = false;
        auto vissza = qScopeGuard([this] { TorlesKerdessel = true; });
        t.deleteRecord();
    }
}

void DocumentSession::Rogzites_egyExecute()
{
    // Lines are posted before unit rows, and each table only if an edit is open, so pressing save
    // with nothing pending does no harm.
    if (m_model.MemoryTable.isActive() && m_model.MemoryTable.state() != DatasetState::Browse) m_model.MemoryTable.post();
    if (m_model.EgyediMemoryTable.isActive() && m_model.EgyediMemoryTable.state() != DatasetState::Browse) m_model.EgyediMemoryTable.post();
    if (m_interactive) m_lines.FokuszKeres = QStringLiteral("DBGridMAIN");
}

void DocumentSession::TeljesTorlesExecute()
{
    const QString name = QStringLiteral("TeljesTorles");
    // The action is off while the question is open, so it cannot be started a second time. The
    // guard enables it again on every way out, including the exception below.
    setActionEnabled(name, false);
    auto ujra = qScopeGuard([&] { setActionEnabled(name, true); });
    // No is the default answer, and closing the question without a Yes counts as No. The abort is
    // thrown instead of returned, so a caller that meant to carry on after the deletion stops too.
    if (platform::ui::askQuestion(QStringLiteral("Nem rögzített bizonylat van a panelon, valóban törölni kívánja?"),
                                  platform::ui::dialogCaption(),
                                  platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
                                  platform::ui::DialogButton::No)
        != platform::ui::DialogButton::Yes)
        throw SilentAbort();
    ClearTempTable();
    emit startSetFocusRequested();
}

bool DocumentSession::UjAblakNyitas(int kind)
{
    // Every road into a kind needs the right to its menu item.
    if (!menuLathato(tipusMenuPont(kind))) {
        platform::ui::showMessage(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        return false;
    }
    // The window itself is opened by a callback that may be unset. The method still returns true
    // then, so its result says that the user had the right, not that a window appeared.
    if (UjAblakMegnyitasa) UjAblakMegnyitasa(kind);
    foglalas_rendeles_frissit();
    return true;
}

} // namespace documents::entry
