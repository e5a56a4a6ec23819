// A line's item from the item picker or the barcode prompt, and the repeat
// of every line with the opposite sign.

#include <QtCore/QScopeGuard>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_copy_record.h"
#include "data/ini_funct_log.h"
#include "data/owner_switches.h"
#include "data/pick_contract.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/entry_windows.h"
#include "documents/entry/session/header_access.h"
#include "documents/entry/session/line_fields.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

using namespace lines;

namespace {

bool sorSzerkesztve(const MemTable& t) { return t.state() == DatasetState::Edit || t.state() == DatasetState::Insert; }

// A line loaded from a delivery note keeps its item.
[[noreturn]] void szallitorolBetoltott(DocumentSession& s)
{
    // Tells the user why the item is fixed, sends the focus to the quantity in an interactive
    // session and leaves with SilentAbort. It does not return, so callers need no return after it.
    MemTable& t = s.model().MemoryTable;
    platform::ui::showMessage(QStringLiteral("Ez egy a ") + txt(t, "szallito_szama")
                                  + QStringLiteral(" szállítóról betöltött tétel, nem változtatható meg a tétel "
                                                   "megnevezése.\rA mennyisgége maximum ")
                                  + fld(t, "mennyiseg_szallitorol").asDecimal().toString()
                                  + QStringLiteral(" értékre növelhető.\rAkár törölhető is. Továbbá a számlára "
                                                   "szálítótól független tételek is rögzíthetők."),
                              QStringLiteral("Szállítóról származó tétel neve nem módosítható."));
    if (s.interactive()) {
        s.lines().FokuszKeres = QStringLiteral("DBEdit_mennyiseg");
        emit s.lookupFocusRequested(s.lines().FokuszKeres);
    }
    throw SilentAbort();
}

// The line a refused item was picked for goes, without a question: a new
// line is dropped, a posted one deleted.
void sorTorlese(DocumentSession& s)
{
    MemTable& t = s.model().MemoryTable;
    // A new line has no posted row behind it, so cancelling is enough. An edited one is first put
    // back to its posted state and then deleted.
    if (t.state() == DatasetState::Insert) {
        t.cancel();
        return;
    }
    if (t.state() == DatasetState::Edit) t.cancel();
    if (t.isEmpty()) return;
    s.TorlesKerdessel = false;
    // The guard turns the question back on even if the delete throws; otherwise later deletions by
    // the user would go through unasked.
    auto vissza = qScopeGuard([&s] { s.TorlesKerdessel = true; });
    t.deleteRecord();
}

// Where the typing goes on after a line got its item: the form-code edit of
// a strict-accountability item, else the quantity or the remark.
void fokuszASoron(DocumentSession& s)
{
    if (!s.interactive()) return;
    const QString cel = s.SorFokuszCel();
    if (!cel.isEmpty()) emit s.lookupFocusRequested(cel);
}

// A window of the main menu, by the right of its item.
void menuAblak(DocumentSession& s, const QString& menuPont)
{
    // The right is checked before the seam, because the window behind it relies on its caller for
    // that.
    if (!s.menuLathato(menuPont)) {
        platform::ui::showMessage(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        return;
    }
    // Empty until a window library fills it; the user is then told by nemElerheto instead of an
    // empty function being called.
    const auto& ablak = entryWindows().menuAblak;
    if (!ablak) {
        DocumentSession::nemElerheto();
        return;
    }
    ablak(menuPont);
}

} // namespace

void DocumentSession::PartnerTorzsExecute() { menuAblak(*this, QStringLiteral("Partner1")); }

void DocumentSession::TeteltorzsNyitasExecute() { menuAblak(*this, QStringLiteral("Tteltrzskarbantarts1")); }

void DocumentSession::KomissioBizonylatokSzamlaExecute() { menuAblak(*this, QStringLiteral("Komissibizonylatok1")); }

// Names the edit that should get the focus, or gives an empty text when that edit is hidden or
// disabled. FokuszMezo replaces the quantity as the target, and a strict-accountability item
// overrides both. The hidden and disabled sets are looked at last, so they apply to the final
// target: if DBEdit_szszb_kod is disabled, nothing is focused and there is no falling back to the
// quantity.
QString DocumentSession::SorFokuszCel()
{
    QString cel = FokuszMezo.isEmpty() ? QStringLiteral("DBEdit_mennyiseg") : FokuszMezo;
    if (m_model.MemoryTable.isActive() && num(m_model.MemoryTable, "szigoruszamadasu_nyomtatvany") == 1)
        cel = QStringLiteral("DBEdit_szszb_kod");
    if (TetelMezok.rejtett.contains(cel) || TetelMezok.tiltott.contains(cel)) return {};
    return cel;
}

// Opens the item picker, preset from the current line and the header, and returns the code picked.
// An empty `kod` searches for the line's present item; a text that is not a number searches for 0.
// Header values read as 0 while the header table is closed.
QString DocumentSession::TetelValasztas(const QString& kod)
{
    MemTable& t = m_model.MemoryTable;
    const MemTable& h = m_model.FejMemoryTable;
    pick::PickRequest r;
    r.KeresettKod = kod.isEmpty() ? num(t, "tetel_kod") : kod.toInt();
    r.presets.insert(QStringLiteral("NevSzuro"), txt(t, "tetel_nev").left(15));
    r.presets.insert(QStringLiteral("TeljesTetelInfo"), false);
    r.presets.insert(QStringLiteral("KeszletRaktarKod"), headerInt(h, "forras_raktar_kod"));
    r.presets.insert(QStringLiteral("SzuroPartnerKod"), headerInt(h, "partner_kod"));
    r.presets.insert(QStringLiteral("HivoBizonylatFajta"), headerInt(h, "bizonylat_fajta"));
    return pick::TetelPicker::pick(r).KivalasztottKod;
}

// Picks an item for the current line, or for a new one. The checks on type and repetition come
// before the line is touched, so a refusal either leaves the line as it was or removes it; after
// them the code is set and GetTetelData fills in the rest.
void DocumentSession::SpeedButton_EditItemNameClick()
{
    MemTable& t = m_model.MemoryTable;
    if (!t.isActive()) return;
    // An empty table has no line to read unless one is being inserted. The refusal is thrown
    // outside the try block below, so it goes on to the caller.
    if (!t.isEmpty() || t.state() == DatasetState::Insert)
        if (!txt(t, "szallito_szama").isEmpty()) szallitorolBetoltott(*this);
    // A dialog that is not set is treated like one the user cancelled.
    const QString valasztott = m_lines.tetelDialogusok.tetel ? m_lines.tetelDialogusok.tetel(QString()).trimmed() : QString();
    if (valasztott.isEmpty()) {
        // An empty new line disappears.
        if (sorSzerkesztve(t) && num(t, "tetel_kod") == 0) VisszavonasExecute();
        return;
    }
    const int kod = valasztott.toInt();
    QString lepes;
    try {
        const int kind = profileKind();
        QString tipusSzoveg;
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT tetel_tipus FROM tetel WHERE kod = $1::integer"), tipusSzoveg, {kod});
        const int tipus = tipusSzoveg.toInt();
        // With this trait, types 0 and 7 to 12 are refused: 6 passes, 7 does not. A type text that
        // is not a number reads as 0 and is refused too.
        if (has(kind, KindTrait::StockItemPick) && (tipus == 0 || (tipus >= 7 && tipus <= 12))) {
            platform::ui::showMessage(QStringLiteral("Nem készlet jellegű tétel raktárbizonylaton nem alkalmazható!"));
            sorTorlese(*this);
            return;
        }
        if (tipus == kElolegTipus && !has(kind, KindTrait::AdvanceItemAllowed)) {
            platform::ui::showMessage(QStringLiteral(
                "Előleg típusú tételt közvetlenül csak előleg számlára vagy proforma számlára lehet rögzíteni!"));
            sorTorlese(*this);
            return;
        }
        // The line being edited counts its own item once: picking it again
        // for the same line is no repeat.
        qsizetype szerepel = TetelKodLista.count(valasztott);
        // Example: the line being edited holds item 15 and 15 is picked again. The list has it
        // once, the count drops to 0 and neither the refusal nor the notice appears. If another
        // line has 15 as well, 1 remains.
        if (t.state() == DatasetState::Edit && m_lines.SzerkesztettTetelKod == valasztott) --szerepel;
        const bool ismetlesTiltott = has(kind, KindTrait::NoRepeatedItems)
                                     || (kind == Fajta::Arajanlat && owner().noRepeatedItemsOnQuote);
        if (szerepel > 0 && ismetlesTiltott) {
            QString engedett;
            // A value other than 0 in the settings lifts the ban. The notice in the branch below
            // is not shown then, since it belongs to documents without a ban.
            dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT bizonylaton_tetel_ismetlodes FROM _setup_main LIMIT 1"), engedett);
            if (engedett.trimmed().toInt() == 0) {
                platform::ui::showMessage(QStringLiteral("Ez a tétel már szerepel a bizonylaton!"));
                // A line without a quantity has nothing to keep: it is removed and the cursor goes
                // to the line that already has the item. A line with a quantity stays as it is.
                if (dec(t, "mennyiseg").isZero()) {
                    sorTorlese(*this);
                    t.locate(QStringLiteral("tetel_kod"), kod);
                }
                return;
            }
        } else if (szerepel > 0 && owner().repeatedItemNotice) {
            platform::ui::showMessage(
                QStringLiteral("Ez a tétel már szerepel a bizonylaton, több tétel felvitele engedélyezett!"));
        }
        if (!sorSzerkesztve(t)) t.edit();
        setNum(t, "tetel_kod", kod);
        // `lepes` is declared outside the try block so that the handler can log the step at which
        // filling the line stopped.
        m_lines.GetTetelData(kod, lepes);
    } catch (const SilentAbort&) {
        // A refusal has said why already.
        if (!lepes.isEmpty())
            IniFunct::WriteLog(QStringLiteral("Raktármozgás: tételkiválasztás (GetTetelData) sikertelen (részfolyamat: ")
                               + lepes + QStringLiteral(")"));
        return;
    } catch (const std::exception& e) {
        // Unlike a refusal, an unexpected error is logged and passed on.
        IniFunct::WriteLog(QStringLiteral("Raktármozgás: tételkiválasztás sikertelen: ") + QString::fromUtf8(e.what()));
        throw;
    }
    fokuszASoron(*this);
    // The price stays closed on a line hidden from the main document, but
    // not on a goods receipt.
    const int kind = profileKind();
    const bool zart = num(t, "fobizonylaton_nem_jelenik_meg") == 1 && kind != Fajta::RaktariBevet
                      && kind != Fajta::KomissioBevet;
    // The set outlives the line, so the price closed by an earlier pick has to be opened again in
    // the other case.
    if (zart) TetelMezok.tiltott.insert(QStringLiteral("DBEdit_Osszeg"));
    else TetelMezok.tiltott.remove(QStringLiteral("DBEdit_Osszeg"));
    emit gombokValtoztak();
}

// Takes items from the barcode prompt until the user cancels it. The first scan goes into the line
// being edited, if there is one; later ones append, because the line before them has been posted.
void DocumentSession::VonalkodBevitelExecute()
{
    MemTable& t = m_model.MemoryTable;
    if (!t.isActive()) return;
    for (;;) {
        if (sorSzerkesztve(t) && !txt(t, "szallito_szama").isEmpty()) szallitorolBetoltott(*this);
        if (!vonalkodDialogus) return;
        const VonalkodValasztas v = vonalkodDialogus();
        if (!v.valasztott || v.tetelKod == 0) return;
        // Read with the line's kept look-ups, and handed on, so that the item
        // is read once per scan.
        const dmcache::ActiveLookups keptLookups(m_lines.lineLookups());
        TTetelInfo info;
        lookupsOf(m_dm).GetTetelInfo(v.tetelKod, QString(), m_lines.partnerAdat().masodik_nyelv,
                          QString::number(headerInt(m_model.FejMemoryTable, "bizonylat_fajta")), info);
        // An item that is not there any more: the prompt again.
        if (info.nev.isEmpty()) continue;
        if (!sorSzerkesztve(t)) t.append();
        // A text that cannot be read as a number leaves the line's quantity as it is. The quantity
        // and the item code are set before GetTetelData works on the line.
        if (const std::optional<Decimal> m = Decimal::parseHungarian(v.mennyiseg.trimmed()))
            setDec(t, "mennyiseg", *m);
        setNum(t, "tetel_kod", v.tetelKod);
        QString lepes;
        m_lines.GetTetelData(v.tetelKod, lepes, &info);
        // A step left in `lepes` means the line was not filled to the end: scanning stops and the
        // line stays unposted for the user.
        if (!lepes.isEmpty()) return;
        // Outgoing and two-way documents post the line and prompt for the next item at once. On
        // others the line stays open with the focus in it, and the scanning ends.
        if (RaktarIrany == IranyKi || RaktarIrany == IranyMindketto) {
            t.post();
            continue;
        }
        fokuszASoron(*this);
        return;
    }
}

// Works in two passes through the scratch table, because appending to the lines while walking them
// would make the walk meet its own new rows. The factor -1 is applied on the way into the scratch
// table; the second pass copies the values back unchanged.
void DocumentSession::tetelek_ismetlese_ellenkezo_elojellelExecute()
{
    MemTable& t = m_model.MemoryTable;
    MemTable& masolat = m_model.MemoryTable_copy;
    if (!t.isActive() || t.isEmpty()) return;
    // Settles a pending edit first, so that the walk sees finished lines.
    t.checkBrowseMode();
    if (masolat.isActive()) masolat.close();
    masolat.open();
    auto bezar = qScopeGuard([&masolat] { masolat.close(); });
    {
        // Covers the walk alone; the block ends before the second pass, so the new lines are
        // appended and posted without it.
        Csendben csendben(t);
        for (t.first(); !t.eof(); t.next()) {
            masolat.append();
            IniFunct::CopyRecordFieldsFactor(t, masolat, Decimal(-1));
            masolat.post();
        }
    }
    for (masolat.first(); !masolat.eof(); masolat.next()) {
        t.append();
        try {
            IniFunct::CopyRecordFields(masolat, t);
            t.post();
        } catch (...) {
            // The refused copy goes; the copies before it stay.
            if (t.state() == DatasetState::Insert) t.cancel();
            throw;
        }
    }
    // The totals are refreshed once, after the last copy has been posted.
    m_lines.RefreshOsszeg();
}

} // namespace documents::entry
