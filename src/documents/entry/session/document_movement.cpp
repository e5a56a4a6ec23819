// Movement types and warehouses on a document: the movement types offered
// per kind and user, how a chosen type presets and locks the warehouses, the
// user bound to one warehouse, the warehouse owned by a partner and the
// warehouse lists with their partner buttons.

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/user_layouts.h"
#include "data/sql_helpers.h"
#include "data/document_series.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/header_access.h"

namespace documents::entry {

namespace {

// Keeps the movement type, the two warehouses and the partner of a document header in step with
// each other. Field changes drive it: choosing a type writes warehouses into the header, and each
// warehouse write runs that field's own handler, which loads the warehouse data and may bring in
// its owner as partner. The handlers share the loaded records, the direction in RaktarIrany and
// the set of disabled controls, and they signal the window when that set has been updated. The
// list queries build their SQL from the header's kind just before opening, so the kind has to be
// in the header first.
const QString kKizarolagosHint = QStringLiteral("Kizárólagos raktár beállítás miatt blokkolt mező!");
const QString kForrasCombo = QStringLiteral("DBLookupComboBox_forras");
const QString kCelCombo = QStringLiteral("DBLookupComboBox_cel");

} // namespace

void DocumentSession::connectMovementAndPartner()
{
    using platform::db::Field;
    // The handler is captured by value because the stored callback outlives this call. From here
    // on a write to one of these fields runs its handler, including writes made inside other
    // handlers.
    auto onChange = [this](const char* field, void (DocumentSession::*handler)()) {
        m_model.FejMemoryTable.fieldByName(QString::fromLatin1(field)).setOnChange([this, handler](Field&) { (this->*handler)(); });
    };
    onChange("forras_raktar_kod", &DocumentSession::FejMemoryTableforras_raktar_kodChange);
    onChange("cel_raktar_kod", &DocumentSession::FejMemoryTablecel_raktar_kodChange);
    onChange("partner_kod", &DocumentSession::FejMemoryTablepartner_kodChange);
    onChange("partner_gyujto", &DocumentSession::FejMemoryTablepartner_gyujtoChange);
    onChange("partner_iszam", &DocumentSession::FejMemoryTablepartner_iszamChange);
    onChange("partner_telepules", &DocumentSession::FejMemoryTablepartner_telepulesChange);
    // The tax number is hooked on validation rather than change, so the handler works on the
    // incoming value and not on one already taken over by the field.
    m_model.FejMemoryTable.fieldByName(QStringLiteral("partner_adoszam")).setOnValidate([this](Field&, QVariant& value) {
        FejMemoryTablepartner_adoszamValidate(value);
    });
    // Read again for every document: a small code table.
    MozgasnemZQuery.setKeepPlan(true);
    // The filters depend on the header's kind and the user, so the SQL is rebuilt on every open. A
    // list that is already open keeps its old filter until it is reopened.
    MozgasnemZQuery.events().beforeOpen = [this](platform::db::Dataset&) { MozgasnemZQueryBeforeOpen(); };
    MozgasnemZQuery.events().afterOpen = [this](platform::db::Dataset&) { MozgasnemZQueryAfterOpen(); };
    Raktar_nevek_forrasZQuery.events().beforeOpen = [this](platform::db::Dataset&) { Raktar_nevek_forrasZQueryBeforeOpen(); };
    Raktar_nevek_celZQuery.events().beforeOpen = [this](platform::db::Dataset&) { Raktar_nevek_celZQueryBeforeOpen(); };
}

// ---- helpers ------------------------------------------------------------------

DocumentSession::MozgasBeallitas DocumentSession::mozgasBeallitas()
{
    MozgasBeallitas b;
    // Every warehouse and movement type set on the header asks again: while
    // a document is built, it is read once.
    static const QString sql =
        QStringLiteral("SELECT (SELECT kizarolagos_raktar FROM _setup WHERE userid = $1 LIMIT 1), "
                       "(SELECT kizarolagos_raktar_kod FROM _setup WHERE userid = $1 LIMIT 1), "
                       "(SELECT kiemelt_mozgasnem_korlatozas FROM _setup_main LIMIT 1), "
                       "(SELECT kod FROM raktar_nevek WHERE (kod <> 0) AND (alapertelmezett = 1) ORDER BY 1 LIMIT 1)");
    // The user id is handed to both cache levels along with the SQL, as the answer differs by
    // user.
    const QVariantList params{IniFunct::MainTable.UserId};
    // Read once per document: a change in the settings applies from the next one.
    const platform::db::Result q = m_documentSettings.get(sql, params, [&] {
        return dmcache::seriesConstant(sql, params, [&] { return mainConnectionOf(m_dm).execPrepared(sql, params); });
    });
    if (q.rowCount() == 0) return b;
    // The columns are separate subselects, so a missing settings row gives NULL in its own column
    // and leaves the others intact. NULL is read as 0, meaning not set.
    auto val = [&q](int i) { return q.isNull(0, i) ? 0 : int(q.asInteger(0, i)); };
    b.kizarolagos_raktar = val(0);
    b.kizarolagos_raktar_kod = val(1);
    // With columns (0, 0, 0, 4) the code becomes 4; with (0, 7, 0, 4) it stays 7. With (1, 0, 0,
    // 4) it stays 0, because a bound user does not get the firm's default.
    b.kiemelt_mozgasnem_korlatozas = val(2);
    // A user bound to no warehouse of his own fills an empty warehouse of a
    // new document with the firm's default one ("Alapértelmezett" in the
    // warehouse register), so that a new invoice issues from it.
    if (b.kizarolagos_raktar != 1 && b.kizarolagos_raktar_kod == 0) b.kizarolagos_raktar_kod = val(3);
    return b;
}

void DocumentSession::cancelPendingLine()
{
    // A line still being inserted or edited is dropped before the header changes under it; lines
    // already posted are not touched. The type and warehouse handlers call this first.
    if (m_model.MemoryTable.isActive() && m_model.MemoryTable.state() != DatasetState::Browse) m_model.MemoryTable.cancel();
}

// The profile stores the disabled names, so a control that was never mentioned counts as enabled.
bool DocumentSession::controlEnabled(const QString& control) const { return !m_profile.disabledControls.contains(control); }

void DocumentSession::setControlEnabled(const char* control, bool on)
{
    const QString name = QString::fromLatin1(control);
    if (on) m_profile.disabledControls.remove(name);
    else m_profile.disabledControls.insert(name);
}

// ---- the movement-type list ----------------------------------------------------

void DocumentSession::MozgasnemZQueryBeforeOpen()
{
    // Inbound is tested first and wins over the kinds below it. Kinds matching none of the tests
    // fall through to the issuing types, tipus 2.
    const int k = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");
    QString tipus;
    if (has(k, KindTrait::Inbound)) tipus = QStringLiteral(" and tipus = 1");
    else if (isOrPicks(k, Fajta::RaktarkoziMozgas))
        // Transfers never between consignment warehouses.
        tipus = QStringLiteral(" and tipus = 3 and (not((f.raktar_tipus = 3) or (c.raktar_tipus = 3)))");
    else if (isOrPicks(k, Fajta::BizomanybaAdas)) tipus = QStringLiteral(" and tipus = 3");
    else tipus = QStringLiteral(" and tipus = 2");

    // The parameters below are bound only when their filter is used, so those of the previous open
    // must go first. Clearing later would drop the new ones.
    MozgasnemZQuery.clearParams();
    QString engedely;
    if (mozgasBeallitas().kiemelt_mozgasnem_korlatozas == 1) {
        engedely = QStringLiteral(" and (m.kod in (SELECT mozgasnem_kod FROM _mozgasnem_engedely WHERE (engedelyezett = 1) "
                                  "AND (munkatars_kod = :munkatars_kod) ))");
        // The permission table is matched on UserKod, while the settings are read by UserId; the
        // two are not interchangeable.
        MozgasnemZQuery.setParam(QStringLiteral("munkatars_kod"), IniFunct::MainTable.UserKod);
    }
    QString kapcsolat;
    // Zero means no link filter. A kind with the trait filters on itself, an advance invoice on
    // the invoice kind, and a picking kind numbered Komissio + n on n when n has the trait.
    int kapcsoltFajta = 0;
    if (has(k, KindTrait::LinkedMovementTypes)) kapcsoltFajta = k;
    else if (k == Fajta::ElolegSzamla) kapcsoltFajta = Fajta::Szamla;
    else if (k > Fajta::Komissio && has(k - Fajta::Komissio, KindTrait::LinkedMovementTypes)) kapcsoltFajta = k - Fajta::Komissio;
    if (kapcsoltFajta != 0) {
        kapcsolat = QStringLiteral(" and (bizonylat_kapcsolat = :bizonylat_kapcsolat)");
        MozgasnemZQuery.setParam(QStringLiteral("bizonylat_kapcsolat"), kapcsoltFajta);
    }
    // Both warehouses are inner joined, so a type is listed only if its source and target codes
    // both exist in raktar_nevek, code 0 included. The aliases f and c are used by the transfer
    // filter above. Unused filters leave empty lines, which do no harm in the statement.
    MozgasnemZQuery.sql().setLines({QStringLiteral("select m.*, f.raktar_tipus as forras_raktar_tipus, c.raktar_tipus as cel_raktar_tipus"),
                                    QStringLiteral("from mozgasnem m, raktar_nevek f, raktar_nevek c"),
                                    QStringLiteral("  where m.forras_raktar = f.kod"),
                                    QStringLiteral("   and m.cel_raktar = c.kod"), tipus, engedely, kapcsolat,
                                    QStringLiteral("   and sztorno = 0"), QStringLiteral("   and m.hasznalatban = 1"),
                                    QStringLiteral("  order by Lang_0000040E"), QStringLiteral(" ")});
}

// Puts the list on the header's current type after a reopen. The result is ignored, so a type that
// the new filter excludes stays in the header.
void DocumentSession::MozgasnemZQueryAfterOpen()
{
    if (m_model.FejMemoryTable.isActive()) Mozgasnem_kod_ellenorzes(headerInt(m_model.FejMemoryTable, "mozgasnem_kod"));
}

// Searches the open list from the top, comparing codes as text. On a hit the cursor stays on the
// found row, which the after-open handler relies on; on a miss it goes back to where it was.
bool DocumentSession::Mozgasnem_kod_ellenorzes(int kod)
{
    if (!m_model.FejMemoryTable.isActive() || !MozgasnemZQuery.isActive()) return false;
    const QString text = QString::number(kod);
    const int before = MozgasnemZQuery.recNo();
    MozgasnemZQuery.first();
    while (!MozgasnemZQuery.eof()) {
        if (MozgasnemZQuery.fieldByName(QStringLiteral("kod")).asString() == text) return true;
        MozgasnemZQuery.next();
    }
    // A record number of 0 or less means there was no row to return to, so the cursor is left at
    // the end.
    if (before > 0) MozgasnemZQuery.setRecNo(before);
    return false;
}

// ---- movement type chosen ---------------------------------------------------------

void DocumentSession::FejMemoryTablemozgasnem_kodChange()
{
    // Runs in a fixed order: load the type, preset the warehouses, set the combos from the type,
    // clear the side the type does not use, then apply the rules of a bound user. Later steps
    // override earlier ones, so their order matters.
    cancelPendingLine();
    const int kod = headerInt(m_model.FejMemoryTable, "mozgasnem_kod");
    // Emptied before the lookup so that with code 0 nothing of the previous type is left for the
    // steps below.
    MozgasnemAdat = TMozgasnemInfo{};
    if (kod != 0) lookupsOf(m_dm).GetMozgasnemInfo(kod, MozgasnemAdat);
    // The warehouses follow the type only on an empty document.
    if (!documentHasLines() && m_model.FejMemoryTable.isActive()) {
        const MozgasBeallitas b = mozgasBeallitas();
        const int kind = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");
        // A document without a direction is treated as an issue, and one with both directions is
        // preset on the source side too.
        const bool kiadoIrany = RaktarIrany == IranyNincs || RaktarIrany == IranyKi || RaktarIrany == IranyMindketto;
        const bool tiltott = MozgasnemAdat.raktar_csere_tiltasa != 0;
        if (b.kizarolagos_raktar == 1) {
            // One customer's work sheets always issue from warehouse 1.
            const int kizarolagos = (owner().worksheetFromWarehouseOne && kind == Fajta::Munkalap) ? 1 : b.kizarolagos_raktar_kod;
            if (kiadoIrany) {
                setHeader("forras_raktar_kod", kizarolagos);
                emit labelFlashRequested(QStringLiteral("Label_forras"), kKizarolagosHint);
            } else if (RaktarIrany == IranyBe) {
                setHeader("cel_raktar_kod", kizarolagos);
                emit labelFlashRequested(QStringLiteral("Label_cel"), kKizarolagosHint);
            }
        } else if (kod != 0) {
            // Both codes come from the type first, and an empty one on the document's own side is
            // then filled. With direction IranyKi, type warehouses 0 and 5 and default 4, the
            // source becomes 4 and the target 5; if tipus is 2, the target is cleared to 0 further
            // down.
            setHeader("forras_raktar_kod", MozgasnemAdat.forras_raktar);
            setHeader("cel_raktar_kod", MozgasnemAdat.cel_raktar);
            // When the type forbids changing warehouses and the restriction is on, an empty
            // warehouse stays empty instead of taking the default.
            if (!(tiltott && b.kiemelt_mozgasnem_korlatozas != 0)) {
                if (kiadoIrany && headerInt(m_model.FejMemoryTable, "forras_raktar_kod") == 0)
                    setHeader("forras_raktar_kod", b.kizarolagos_raktar_kod);
                else if (RaktarIrany == IranyBe && headerInt(m_model.FejMemoryTable, "cel_raktar_kod") == 0)
                    setHeader("cel_raktar_kod", b.kizarolagos_raktar_kod);
            }
        } else {
            setHeader("forras_raktar_kod", b.kizarolagos_raktar_kod);
        }
        // Combo states.
        if (tiltott) {
            setControlEnabled("DBLookupComboBox_forras", false);
            setControlEnabled("DBLookupComboBox_cel", false);
        } else if (kod != 0) {
            // Source is open for tipus 0, 2 and 3, target for 1 and 3, so a transfer has both
            // open.
            setControlEnabled("DBLookupComboBox_forras", oneOf(MozgasnemAdat.tipus, {0, 2, 3}));
            setControlEnabled("DBLookupComboBox_cel", oneOf(MozgasnemAdat.tipus, {1, 3}));
        } else {
            setControlEnabled("DBLookupComboBox_forras", true);
            setControlEnabled("DBLookupComboBox_cel", true);
        }
        // A receipt has no source, an issue no target, whatever the type names.
        if (kod != 0 && MozgasnemAdat.tipus == 1) setHeader("forras_raktar_kod", 0);
        if (kod != 0 && MozgasnemAdat.tipus == 2) setHeader("cel_raktar_kod", 0);
        // Comes last because the binding outranks the type: the states set above are replaced for
        // a bound user.
        if (b.kizarolagos_raktar == 1) {
            setControlEnabled("DBLookupComboBox_forras", BizomanyosMod);
            setControlEnabled("DBLookupComboBox_cel", RaktarIrany == IranyMindketto);
        }
    }
    // The partner buttons follow their combos.
    RaktarTiltasTetelHatasara();
}

// Only locks the combos, and leaves them as they are on a document without lines. The buttons copy
// the combo states, so this has to run after those are set.
void DocumentSession::RaktarTiltasTetelHatasara()
{
    if (documentHasLines()) {
        setControlEnabled("DBLookupComboBox_forras", false);
        setControlEnabled("DBLookupComboBox_cel", false);
    }
    setControlEnabled("SpeedButton_forras_raktar_partner", controlEnabled(kForrasCombo));
    setControlEnabled("SpeedButton_cel_raktar_partner", controlEnabled(kCelCombo));
    emit movementControlsChanged();
}

// ---- warehouses chosen ----------------------------------------------------------------

// The document's partner button: locked while a warehouse owned by a partner
// decides the partner.
void DocumentSession::warehousePartnerButton(bool forrasAdat)
{
    const int kind = forrasAdat ? headerInt(m_model.FejMemoryTable, "bizonylat_fajta") : m_profileKind;
    // Either warehouse being partner-owned is enough, so both records count whichever side
    // changed. The caller must have reloaded its own record before this.
    const bool idegen = ForrasRaktarAdat.idegen == 1 || CelRaktarAdat.idegen == 1;
    // The kinds between two warehouses; the window's own kind not the
    // picking transfer.
    const bool zarolt = has(kind, KindTrait::BetweenWarehouses) && (forrasAdat || kind != Fajta::KomissioRaktarkozi);
    setControlEnabled("SpeedButton_Partner", !(idegen && (zarolt || BizomanyosMod)));
}

void DocumentSession::putWarehouseOwner(const TRaktarInfo& raktar)
{
    // The address codes belong to the previous partner, so they are zeroed before the new one is
    // written, and the lookup is asked with zeros as well.
    setHeader("partner_szamlazasi_cim", 0);
    setHeader("partner_posta_cim", 0);
    TPartnerInfo p;
    lookupsOf(m_dm).GetPartnerInfo(raktar.Partner_kod, 0, 0, p);
    Partner_rogzitese_a_bizonylatra(p);
}

void DocumentSession::FejMemoryTableforras_raktar_kodChange()
{
    cancelPendingLine();
    const int kind = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");
    // The user bound to one warehouse gets it back.
    if (!(owner().worksheetFromWarehouseOne && kind == Fajta::Munkalap)) {
        // Work sheets under the warehouse 1 rule skip this check; otherwise the 1 set by the type
        // handler would be replaced by the user's own warehouse.
        const MozgasBeallitas b = mozgasBeallitas();
        const int forras = headerInt(m_model.FejMemoryTable, "forras_raktar_kod");
        if (b.kizarolagos_raktar == 1 && forras != 0 && forras != b.kizarolagos_raktar_kod && !BizomanyosMod) {
            // If the user is bound to 3 and 5 arrives, writing 3 runs this handler again, which
            // passes the check and does all the work. The outer run must stop here, or everything
            // would be done twice.
            setHeader("forras_raktar_kod", b.kizarolagos_raktar_kod);
            return; // the handler ran again for the warehouse put back
        }
    }
    // Emptied first so that an unset warehouse does not keep the owner data of the previous one,
    // which would hold the partner button locked.
    ForrasRaktarAdat = TRaktarInfo{};
    lookupsOf(m_dm).GetRaktarInfo(headerInt(m_model.FejMemoryTable, "forras_raktar_kod"), ForrasRaktarAdat);
    setHeader("forras_raktar_tipus", ForrasRaktarAdat.Raktar_tipus);
    // A consignment seller's warehouse brings the seller onto a sale.
    if (ForrasRaktarAdat.idegen == 1 && (has(kind, KindTrait::BetweenWarehouses) || BizomanyosMod)) {
        if (has(kind, KindTrait::OwnerFromWarehouse) && ForrasRaktarAdat.partner_tipus == 5)
            putWarehouseOwner(ForrasRaktarAdat);
    }
    warehousePartnerButton(true);
    foglalas_rendeles_frissit();
    BizonylatGombokTiltasa();
    emit movementControlsChanged();
}

void DocumentSession::FejMemoryTablecel_raktar_kodChange()
{
    cancelPendingLine();
    const int kind = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");
    const MozgasBeallitas b = mozgasBeallitas();
    const int cel = headerInt(m_model.FejMemoryTable, "cel_raktar_kod");
    // With both directions the target is free even for a bound user, since such a document is
    // bound on its source side.
    if (b.kizarolagos_raktar == 1 && cel != 0 && cel != b.kizarolagos_raktar_kod && RaktarIrany != IranyMindketto) {
        setHeader("cel_raktar_kod", b.kizarolagos_raktar_kod);
        return; // the handler ran again for the warehouse put back
    }
    CelRaktarAdat = TRaktarInfo{};
    lookupsOf(m_dm).GetRaktarInfo(cel, CelRaktarAdat);
    setHeader("cel_raktar_tipus", CelRaktarAdat.Raktar_tipus);
    if (cel != 0 && has(kind, KindTrait::BetweenWarehouses)) {
        if (CelRaktarAdat.idegen == 1) {
            // A transfer takes over any owner of the target warehouse; other kinds between
            // warehouses do so only for partner type 5.
            if (isOrPicks(kind, Fajta::RaktarkoziMozgas) || CelRaktarAdat.partner_tipus == 5) putWarehouseOwner(CelRaktarAdat);
        } else if (isOrPicks(kind, Fajta::RaktarkoziMozgas)) {
            static const QString sajatSql = QStringLiteral("SELECT partner_kod FROM tulajdonos LIMIT 1");
            const QString sajat = dmcache::firstText(dmcache::settingsRead(mainConnectionOf(m_dm), sajatSql));
            // Empty or non-numeric text converts to 0, so a missing owner row ends in the message
            // and the partner already on the document stays.
            if (sajat.toInt() != 0) {
                setHeader("partner_kod", sajat.toInt());
            } else {
                showInfo(
                    QStringLiteral("A megadott célraktárhoz / telephelyhet nincs kapcsolva belső partnerbejegyzés a "
                                   "raktártörzsben. \rKifogásolt raktár / telephely neve: ")
                        + CelRaktarAdat.nev,
                    QStringLiteral("Partnerkapcsolás hiánya"));
            }
        }
    }
    warehousePartnerButton(false);
    emit movementControlsChanged();
}

// ---- warehouse lists ---------------------------------------------------------------------

void DocumentSession::Raktar_nevek_forrasZQueryBeforeOpen()
{
    const int k = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");
    QString tipus;
    if (BizomanyosMod) tipus = QStringLiteral("  and raktar_tipus = 3");
    else if (isOrPicks(k, Fajta::BizomanybaAdas)) tipus.clear();
    else tipus = QStringLiteral("  and raktar_tipus <> 3");
    // The button is shown in just the cases where the filter above lets warehouses of type 3 into
    // the list; the two conditions must be changed together.
    ForrasRaktarPartnerGombLathato = BizomanyosMod || isOrPicks(k, Fajta::BizomanybaAdas);
    Raktar_nevek_forrasZQuery.clearParams();
    Raktar_nevek_forrasZQuery.sql().setLine(3, tipus);
    Raktar_nevek_forrasZQuery.sql().setLine(4, layoutsOf(m_dm).get_engedelyezet_raktar_filter_sql(Raktar_nevek_forrasZQuery));
}

void DocumentSession::Raktar_nevek_celZQueryBeforeOpen()
{
    const int k = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");
    const bool minden = has(k, KindTrait::AnyTargetWarehouse);
    CelRaktarPartnerGombLathato = minden;
    Raktar_nevek_celZQuery.clearParams();
    Raktar_nevek_celZQuery.sql().setLine(3, minden ? QString() : QStringLiteral("  and raktar_tipus <> 3"));
    // The query itself is passed in, so this must stay after clearParams, which would otherwise
    // remove anything bound to it here.
    Raktar_nevek_celZQuery.sql().setLine(4, layoutsOf(m_dm).get_engedelyezet_raktar_filter_sql(Raktar_nevek_celZQuery));
}

// ---- warehouse by its partner ---------------------------------------------------------------

// Picks a consignment seller and gives the first warehouse it owns; 0 when
// none was chosen or it owns none.
int DocumentSession::pickWarehouseByPartner()
{
    pick::PartnerPickRequest req;
    req.partnerTipusIndex = 3; // "Bizományos értékesítőnk"
    req.hasznalatbanIndex = 0; // "Aktív"
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    if (!r.picked()) return 0;
    // Stays empty when the partner owns no warehouse, and the conversion below turns that into 0.
    QString raktar;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT kod FROM raktar_nevek WHERE partner_kod = $1::integer LIMIT 1"), raktar,
                        {r.KivalasztottKod.toInt()});
    return raktar.toInt();
}

void DocumentSession::SpeedButton_forras_raktar_partnerClick()
{
    // Zero leaves the header as it was. A real code goes in through the field, so the change
    // handler loads the warehouse and its owner as for a manual choice.
    if (const int raktar = pickWarehouseByPartner()) setHeader("forras_raktar_kod", raktar);
}

void DocumentSession::SpeedButton_cel_raktar_partnerClick()
{
    if (const int raktar = pickWarehouseByPartner()) setHeader("cel_raktar_kod", raktar);
}

} // namespace documents::entry
