// Preparation lists: the picker's rules, and the save and the load of a
// document put aside unfinished.

#include "documents/entry/session/preparation_lists.h"

#include <QtCore/QScopeGuard>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/lang_service.h"
#include "data/price_service.h"
#include "data/stock_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_copy_record.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/header_access.h"
#include "documents/entry/session/line_fields.h"
#include "platform/db/db_error.h"
#include "platform/db/read_only_query.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

using namespace lines;

// ---- the picker ------------------------------------------------------------------------

KesziteslistakGyujtese::KesziteslistakGyujtese(TDM& dm)
    : kesziteslista_fej_ZReadOnlyQuery(&mainConnectionOf(dm))
    , kesziteslista_ZReadOnlyQuery(&mainConnectionOf(dm))
    , m_dm(dm)
{
    // Frissit binds both dates at the moment it runs, so a changed date shows in the list only
    // after the next Frissit.
    datum1 = datum2 = QDate::currentDate();
    kesziteslista_fej_ZReadOnlyQuery.setName(QStringLiteral("kesziteslista_fej_ZReadOnlyQuery"));
    kesziteslista_fej_ZReadOnlyQuery.setReadOnly(true);
    // The text is set once and has one parameter, the list's key, which tetelekFrissitese binds.
    // The tables are joined through the where clause, so a line shows only when its item, unit and
    // VAT key all exist. The unit's name is renamed to mee because the item's name column is
    // called the same.
    platform::db::readOnlyQuery(kesziteslista_ZReadOnlyQuery, QStringLiteral("kesziteslista_ZReadOnlyQuery"),
        {QStringLiteral("select a.*, b.lang_0000040e, b.sor2 as tetel_sor2, b.sor3 as tetel_sor3, b.sor4 as tetel_sor4,"
                        " c.lang_0000040e as mee, d.afakulcs as afa_kulcs_ertek"),
         QStringLiteral("  from kesziteslista a, tetel b, mennyisegi_egyseg c, afa_kulcs d"),
         QStringLiteral("  where a.tetel_kod = b.kod"), QStringLiteral("    and b.mennyisegi_egyseg = c.kod"),
         QStringLiteral("    and a.afakulcs = d.kod"), QStringLiteral("    and a.fej_kod = :kod"),
         QStringLiteral("order by a.kod")});
}

// Rebuilds the SQL at each call, since csakMegBeNemToltott adds or removes a condition, and then
// reopens both queries.
void KesziteslistakGyujtese::Frissit()
{
    auto& q = kesziteslista_fej_ZReadOnlyQuery;
    // The key has to be read before the close, which takes the rows away. With list 42 current,
    // the reopened query is moved back to 42 if it still meets the conditions; 0 means that there
    // was no current list and the search is skipped.
    const int aktualis = q.isActive() && !q.isEmpty() ? num(q, "kod") : 0;
    q.close();
    q.sql().setLines({QStringLiteral("select kesziteslista_fej.*, (SELECT nev FROM partner WHERE kesziteslista_fej.partner_kod "
                                     "= partner.kod) as nev"),
                      QStringLiteral("  from kesziteslista_fej"),
                      QStringLiteral("  where kesziteslista_fej.c_date >= :datum1 and kesziteslista_fej.c_date <= :datum2"),
                      QStringLiteral("    and kesziteslista_fej.c_userid = :userid"),
                      QStringLiteral("  and bizonylat_fajta = :fajta"),
                      csakMegBeNemToltott ? QStringLiteral("  and (betoltve = 0)") : QString(),
                      QStringLiteral("   order by kesziteslista_fej.c_date, kesziteslista_fej.kod")});
    q.setParam(QStringLiteral("datum1"), datum1);
    q.setParam(QStringLiteral("datum2"), datum2);
    q.setParam(QStringLiteral("userid"), IniFunct::MainTable.UserId);
    q.setParam(QStringLiteral("fajta"), bizonylatFajta);
    q.open();
    if (aktualis != 0) q.locate(QStringLiteral("kod"), aktualis);
    // Comes after the locate, so that the lines belong to the list found again and not to the
    // first one.
    tetelekFrissitese();
}

// Nothing here ties the line query to the list cursor: whoever moves that cursor has to call this
// again, or the lines shown belong to the former list.
void KesziteslistakGyujtese::tetelekFrissitese()
{
    auto& f = kesziteslista_fej_ZReadOnlyQuery;
    auto& q = kesziteslista_ZReadOnlyQuery;
    q.close();
    // Without a current list the key bound is 0, the value that stands for no list, so the query
    // is still opened and can be read without a separate check.
    q.setParam(QStringLiteral("kod"), f.isActive() && !f.isEmpty() ? num(f, "kod") : 0);
    q.open();
}

// The key left in valasztottKod is what FeljegyzesBetoltesExecute loads once the dialog has
// returned; the count is raised at the choice, before the load itself.
bool KesziteslistakGyujtese::Kivalaszt()
{
    auto& f = kesziteslista_fej_ZReadOnlyQuery;
    // An empty list has nothing to choose.
    if (!f.isActive() || f.isEmpty()) return false;
    valasztottKod = num(f, "kod");
    // A count that was never set is taken as 0 and becomes 1, a count of 2 becomes 3. Once raised
    // from 0, the list no longer matches the "not loaded yet" condition of Frissit.
    dmsql::ExecSQL(mainConnectionOf(m_dm), QStringLiteral("UPDATE kesziteslista_fej SET betoltve = coalesce(betoltve, 0) + 1 WHERE kod = $1::integer"),
                   {valasztottKod});
    return true;
}

bool KesziteslistakGyujtese::Torles()
{
    auto& f = kesziteslista_fej_ZReadOnlyQuery;
    if (!f.isActive() || f.isEmpty()) return false;
    // Any answer other than Yes keeps the list and reports false.
    if (platform::ui::askQuestion(QStringLiteral("Elvégezhető a kijelölt összekészítés lista végleges törlése?"),
                                  QStringLiteral("Törlés jóváhagyása"),
                                  platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
                                  platform::ui::DialogButton::No)
        != platform::ui::DialogButton::Yes)
        return false;
    // Its lines and their units go with it.
    dmsql::ExecSQL(mainConnectionOf(m_dm), QStringLiteral("DELETE FROM kesziteslista_fej WHERE kod = $1::integer"), {num(f, "kod")});
    // The deleted key is still the current one in the open query, so Frissit looks for it without
    // finding it, and the lines are read for whichever list is current after the reopening.
    Frissit();
    return true;
}

// ---- saving a list ------------------------------------------------------------------------

namespace {

// The data fields of a table whose names are not columns of `q`.
QStringList oszlopNelkul(MemTable& t, platform::db::Dataset& q, const QStringList& kihagy)
{
    // Collects by name the stored fields that would find no column of their own in the target
    // table, so that the save can report them.
    QStringList nevek;
    for (int i = 0; i < t.fieldCount(); ++i) {
        const platform::db::Field& f = t.field(i);
        // Calculated fields hold nothing to be stored, so their absence from the table does not
        // count; the names to leave out match in any letter case.
        if (f.isCalculated() || kihagy.contains(f.name(), Qt::CaseInsensitive)) continue;
        if (!q.findField(f.name())) nevek << f.name();
    }
    return nevek;
}

// Opens a table for appending: the condition is false for each row, so no data is read, yet the
// columns are known to findField and append. The table name goes into the SQL as it is, so it must
// be a fixed name from the code, as both callers pass.
std::unique_ptr<TZQuery> ujSorok(TDM& dm, const QString& tabla)
{
    auto q = std::make_unique<TZQuery>(&mainConnectionOf(dm));
    q->sql().setText(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE false"));
    q->setUpdateTable(tabla);
    q->open();
    return q;
}

} // namespace

// The user's way to the save: it asks, settles what is still being edited, and leaves the writing
// to KeszitesListaRogzitese, whose non-zero key means success.
void DocumentSession::FeljegyzesRogzitesExecute()
{
    if (platform::ui::askQuestionIf(m_interactive,
                                    QStringLiteral("Összekészítés lista formájában kívánja menteni az eddig rögzített adatokat?"),
                                    platform::ui::DialogButton::Yes, platform::ui::dialogCaption())
        != platform::ui::DialogButton::Yes)
        return;
    // An unfinished line stays out.
    if (m_model.MemoryTable.isActive() && m_model.MemoryTable.state() != DatasetState::Browse) m_model.MemoryTable.cancel();
    // Tested after the cancel, because the line just dropped may have been the only one.
    if (!m_model.hasLines()) {
        platform::ui::showMessage(QStringLiteral("Legalább egy tétel szükséges a bizonylaton!"), QStringLiteral("Rögzítési hiba"));
        if (m_interactive) emit lookupFocusRequested(QStringLiteral("DBGridMAIN"));
        return;
    }
    // Unlike an unfinished line, an unfinished header is kept: the save copies from this table, so
    // what was typed must be posted first.
    if (m_model.FejMemoryTable.state() != DatasetState::Browse) m_model.FejMemoryTable.post();
    // On 0 nothing more is said here: the refusals and database errors inside have shown their own
    // message.
    if (KeszitesListaRogzitese() != 0 && m_interactive) {
        QString szoveg;
        langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("mentes_sikerult"), szoveg,
                         QStringLiteral("A mentés sikeresen megtörtént."));
        platform::ui::showMessage(szoveg, platform::ui::dialogCaption());
        emit startSetFocusRequested();
    }
}

// Writes the document as a new list and returns its key, or 0 when nothing was saved. The unit
// check runs first, then the column check, then one transaction for the header, the lines and
// their units.
int DocumentSession::KeszitesListaRogzitese()
{
    MemTable& t = m_model.MemoryTable;
    MemTable& e = m_model.EgyediMemoryTable;
    // An unfinished line stays out, whoever calls.
    if (t.isActive() && t.state() != DatasetState::Browse) t.cancel();
    // What a window must say comes before the transaction: a partial unit
    // split refuses the save.
    {
        Csendben csendben(t);
        for (t.first(); !t.eof(); t.next()) {
            // Only lines marked with 1 are split into units. A line of 5 with units of 2 and 3
            // passes; with 2 and 2 the sum is 4 and the whole save is refused. A marked line
            // without units sums to 0 and fails too, unless its quantity is 0.
            if (num(t, "egyedi") != 1) continue;
            Decimal osszeg;
            const int kod = num(t, "kod");
            for (int i = 0; i < e.recordCount(); ++i)
                if (e.valueAt(i, fld(e, "rm_kod").index()).toInt() == kod)
                {
                    // The unit table may hold the quantity as typed text or as a number.
                    const QVariant v = e.valueAt(i, fld(e, "Mennyiseg").index());
                    // Text that cannot be read as a number counts as zero, so it normally surfaces
                    // as a partial split and not as an error of its own.
                    osszeg += v.metaType() == QMetaType::fromType<Decimal>()
                                  ? v.value<Decimal>()
                                  : Decimal::parse(v.toString()).value_or(Decimal());
                }
            if (osszeg != dec(t, "mennyiseg")) {
                platform::ui::showMessage(QStringLiteral("A \"") + txt(t, "Nev_teljes")
                                              + QStringLiteral("\" nevű tétel egyedfelosztása csak részlegesen történt meg, "
                                                               "a bizonylat ezért nem zárható le!"),
                                          QStringLiteral("Részleges egyedfelosztás."));
                return 0;
            }
        }
        t.first();
    }
    auto fej = ujSorok(m_dm, QStringLiteral("kesziteslista_fej"));
    auto sorok = ujSorok(m_dm, QStringLiteral("kesziteslista"));
    const QStringList hianyzo = oszlopNelkul(t, *sorok, {QStringLiteral("kod")});
    // This is a notice: the save goes on after it, whatever fields are listed.
    if (!hianyzo.isEmpty()) platform::ui::showMessage(QStringLiteral("MemoryTable\r") + hianyzo.join(QLatin1Char('\r')));
    // Both lists are emptied before the transaction starts, so they stay empty even when the save
    // then fails.
    HivatkozottSzallitok.clear();
    BizomanyosTetelLista.clear();
    emit busy(true);
    // Ends the busy state on each way out, including the returns from the catch blocks.
    auto vissza = qScopeGuard([this] { emit busy(false); });
    int fejKod = 0;
    QString hiba;
    try {
        // The header, the lines and the units belong together, so a single commit after the last
        // line covers them all. The object lives inside the try block and is already gone when a
        // handler runs.
        platform::db::Transaction tr(mainConnectionOf(m_dm));
        fej->append();
        IniFunct::CopyRecordFields(m_model.FejMemoryTable, *fej);
        // Has to follow the copy, which could otherwise put the open document's number back on the
        // list.
        setTxt(*fej, "raktar_mozgas_bizonylat", QString());
        auditOf(m_dm).StoreUserData(*fej);
        fej->post();
        // The key can be read only after the post; each line needs it as fej_kod, by which the
        // picker and the load find the lines.
        fejKod = num(*fej, "kod");
        Csendben csendben(t);
        // The lines keep their order: the picker reads them by key.
        for (t.first(); !t.eof(); t.next()) {
            sorok->append();
            IniFunct::CopyRecordFields(t, *sorok);
            // The header's two warehouses replace whatever the line carried, so all lines of a
            // list agree with its header. These assignments must stay behind the copy.
            setNum(*sorok, "forras_raktar_kod", headerInt(m_model.FejMemoryTable, "forras_raktar_kod"));
            setNum(*sorok, "cel_raktar_kod", headerInt(m_model.FejMemoryTable, "cel_raktar_kod"));
            setTxt(*sorok, "raktar_mozgas_bizonylat", QString());
            setNum(*sorok, "fej_kod", fejKod);
            setTxt(*sorok, "megjegyzes", txt(t, "megjegyzes"));
            // The memory table has this unit under another name, so it is carried over by hand;
            // the load finds the unit's name through it.
            setNum(*sorok, "mee_kod", num(t, "tetel_mee_kod"));
            sorok->post();
            if (num(t, "egyedi") != 1) continue;
            // A line has two keys here: the one in the memory table, to which its units refer, and
            // the one the database row has just received. With 3 in memory and 870 in the
            // database, the units whose rm_kod is 3 are stored with rm_kod 870.
            const int memKod = num(t, "kod");
            const int sorKod = num(*sorok, "kod");
            for (int i = 0; i < e.recordCount(); ++i) {
                if (e.valueAt(i, fld(e, "rm_kod").index()).toInt() != memKod) continue;
                TTetelEgyediInfo info;
                // The memory table identifies a unit by its text and the stored row by its key, so
                // the key is looked up here; the load makes the reverse step.
                dmstock::GetTetelEgyediInfo(mainConnectionOf(m_dm), e.valueAt(i, fld(e, "egyedi_azonosito").index()).toString(), true, info);
                // Sent over the connection on which the transaction was opened, so the units are
                // committed together with their line.
                mainConnectionOf(m_dm).exec(
                    QStringLiteral("INSERT INTO kesziteslista_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg,"
                                   " csak_fobizonylat_tetel) VALUES ($1::integer, $2::integer, $3::numeric, $4::integer)"),
                    {sorKod, info.kod, e.valueAt(i, fld(e, "Mennyiseg").index()), num(t, "egyedi_szallitorol")});
            }
        }
        tr.commit();
        t.first();
    } catch (const SilentAbort&) {
        // A silent abort ends the save without a further message. A row still being appended is
        // cancelled first, so that neither query is left in the middle of an edit.
        if (fej->state() != DatasetState::Browse) fej->cancel();
        if (sorok->state() != DatasetState::Browse) sorok->cancel();
        return 0;
    } catch (const platform::db::DbError& ex) {
        if (fej->state() != DatasetState::Browse) fej->cancel();
        if (sorok->state() != DatasetState::Browse) sorok->cancel();
        // Kept until the handler is over, so the message box opens only after the transaction has
        // ended and the pending rows are cancelled.
        hiba = ex.message();
    }
    if (!hiba.isEmpty()) {
        platform::ui::showMessage(QStringLiteral("Bizonylat rögzítési hiba!\r\r") + hiba, platform::ui::dialogCaption());
        return 0;
    }
    return fejKod;
}

// ---- loading a list ------------------------------------------------------------------------

void DocumentSession::FeljegyzesBetoltesExecute()
{
    // The dialog is a callback set from outside: when it is absent or returns false, nothing is
    // loaded. The kind comes from the open header, so the picker offers lists of that kind alone.
    KesziteslistakGyujtese picker(m_dm);
    picker.bizonylatFajta = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");
    if (!keszitesListaDialogus || !keszitesListaDialogus(picker)) return;
    if (picker.valasztottKod != 0) KeszitesListaBetoltese(picker.valasztottKod);
}

// Puts a stored list in place of the current content: header, lines, units, then totals and button
// states. Both reads stand before ClearTempTable and outside the try block, so an error in them
// goes to the caller with the document untouched.
void DocumentSession::KeszitesListaBetoltese(int fejKod)
{
    emit busy(true);
    // Set for the whole load and reset by the guard below, also when a silent abort is passed on.
    BetoltoTetelBeszuras = true;
    auto vissza = qScopeGuard([this] {
        BetoltoTetelBeszuras = false;
        emit busy(false);
    });
    const auto fej = dmsql::GetSQLResultTable(mainConnectionOf(m_dm), QStringLiteral("SELECT * FROM kesziteslista_fej WHERE kod = $1::integer"), {fejKod});
    // The left join keeps items that have no stock row in the list's source warehouse; their free
    // stock is 0. Ordering by key gives back the order in which the lines were saved.
    const auto sorok = dmsql::GetSQLResultTable(
        mainConnectionOf(m_dm), QStringLiteral("SELECT k.*, coalesce(tr.szabad, 0) AS mai_szabad,"
                       "       (SELECT lang_0000040e FROM mennyisegi_egyseg me WHERE me.kod = k.mee_kod) AS mee_nev"
                       "  FROM kesziteslista k LEFT JOIN tetel_raktar tr"
                       "    ON tr.tetel_kod = k.tetel_kod AND tr.raktar_kod = $2::integer"
                       " WHERE k.fej_kod = $1::integer ORDER BY k.kod"),
        {fejKod, fej->isEmpty() ? 0 : num(*fej, "forras_raktar_kod")});
    MemTable& t = m_model.MemoryTable;
    try {
        ClearTempTable();
        if (!fej->isEmpty()) {
            DatumKezelokLeveve leveve(*this);
            headerEdit();
            setTxt(m_model.FejMemoryTable, "deviza_nev", txt(*fej, "deviza_nev"));
            IniFunct::CopyRecordFields(*fej, m_model.FejMemoryTable);
            // A list is finished today.
            const QDate ma = SzerverIdo.Date.isValid() ? SzerverIdo.Date : QDate::currentDate();
            // The dates and the time have to be set after the copy, which brings the values stored
            // with the list. The server's date is preferred; the client's is used when that one is
            // not valid.
            fld(m_model.FejMemoryTable, "kelte").setAsDate(ma);
            fld(m_model.FejMemoryTable, "Datum").setAsDate(ma);
            fld(m_model.FejMemoryTable, "ido").setValue(QTime::currentTime());
            const QString deviza = txt(m_model.FejMemoryTable, "deviza_nev").trimmed();
            if (!deviza.isEmpty() && deviza != QLatin1String("HUF")) {
                const QDate telj = fld(m_model.FejMemoryTable, "telj_datum").asDate();
                // The rate is asked for the delivery date, or for today without one. An answer
                // that is not positive is ignored: with 390 stored, 0 leaves 390 and 395 replaces
                // it.
                const Decimal arfolyam = pricesOf(m_dm).GetArfolyam(deviza, true, QDateTime(telj.isValid() ? telj : ma, QTime(0, 0)));
                if (arfolyam > Decimal(0) && arfolyam != dec(m_model.FejMemoryTable, "deviza_arfolyam"))
                    setDec(m_model.FejMemoryTable, "deviza_arfolyam", arfolyam);
            }
            m_model.FejMemoryTable.post();
        }
        auto& ev = t.events();
        // The handler is taken off while the lines are posted, and the totals are refreshed once
        // at the end. The guard sits inside the try block, so the handler is back before a catch
        // block or the closing steps run.
        auto utanPost = ev.afterPost;
        ev.afterPost = nullptr;
        auto visszaKapcsol = qScopeGuard([&] {
            t.events().afterPost = utanPost;
            m_lines.RefreshOsszeg();
        });
        const bool brutto = m_lines.bruttoBevitel();
        const int forras = headerInt(m_model.FejMemoryTable, "forras_raktar_kod");
        QString minusz;
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT minusz_keszlet FROM _setup_main LIMIT 1"), minusz);
        for (sorok->first(); !sorok->eof(); sorok->next()) {
            t.append();
            IniFunct::CopyRecordFields(*sorok, t);
            setNum(t, "csak_fobizonylat_tetel", num(*sorok, "csak_fobizonylat_tetel"));
            setDec(t, "mennyiseg", dec(*sorok, "mennyiseg"));
            static const char* const kBrutto[] = {"brutto_egysegar", "brutto_osszeg", "brutto_arbevetel"};
            static const char* const kNetto[] = {"netto_egysegar", "netto_osszeg", "netto_arbevetel"};
            // One set of three amounts is taken over, gross or net, according to the input mode in
            // force at the load and not when the list was saved.
            for (const char* m : brutto ? kBrutto : kNetto) setDec(t, m, dec(*sorok, m));
            setTxt(t, "Nev_teljes", txt(*sorok, "nev_teljes"));
            // The free stock is today's, not the one stored with the list.
            const Decimal szabad = dec(*sorok, "mai_szabad");
            setDec(t, "szabad", szabad);
            const int tipus = num(*sorok, "tetel_tipus");
            // Type 0 and types 7 to 10 are exempt from the stock test; 6 and 11, for example, are
            // tested.
            const bool keszletes = tipus != 0 && !(tipus >= 7 && tipus <= 10);
            // All the conditions must hold to refuse a line. With 5 wanted and 3 free it is
            // refused, with 3 and 3 it passes. The test does not apply without a source warehouse
            // or item, without a window on screen, or when minusz_keszlet is 1.
            bool tiltott = forras != 0 && num(t, "tetel_kod") != 0 && keszletes && dec(t, "mennyiseg") > szabad
                           && RaktarIrany != IranyNincs && m_interactive && minusz.trimmed().toInt() != 1;
            // With this switch a shortage counts only when the source is warehouse 2; from
            // warehouse 1 the same line is loaded.
            if (tiltott && owner().overdrawOutsideWarehouse2) tiltott = forras == 2;
            if (tiltott) {
                platform::ui::showMessage(QStringLiteral("Egy tétel betöltése meghiúsult a forráskészlet elégtelensége miatt! (")
                                          + txt(t, "Nev_teljes") + QStringLiteral("; ") + dec(t, "mennyiseg").toString()
                                          + QStringLiteral(" ") + txt(*sorok, "mee_nev"));
                // Drops this line alone and goes on with the next; its units are skipped as well,
                // since they are read further down.
                t.cancel();
                continue;
            }
            t.post();
            // The units appended below refer to this memory key, while they are read from the
            // database by the stored line's key.
            const int memKod = num(t, "kod");
            const Result egyedek = mainConnectionOf(m_dm).exec(
                QStringLiteral("SELECT egyedi_azonosito_kod, mennyiseg FROM kesziteslista_egyedi WHERE rm_kod = $1::integer"
                               " ORDER BY kod"),
                {num(*sorok, "kod")});
            if (egyedek.rowCount() == 0) continue;
            Decimal osszes;
            for (int i = 0; i < egyedek.rowCount(); ++i) {
                TTetelEgyediInfo info;
                dmstock::GetTetelEgyediInfo_via_kod(mainConnectionOf(m_dm), int(egyedek.asInteger(i, 0)), info);
                m_model.EgyediMemoryTable.append();
                setNum(m_model.EgyediMemoryTable, "rm_kod", memKod);
                setDec(m_model.EgyediMemoryTable, "Mennyiseg", egyedek.asDecimal(i, 1));
                setTxt(m_model.EgyediMemoryTable, "egyedi_azonosito", info.egyedi_azonosito);
                m_model.EgyediMemoryTable.post();
                osszes += egyedek.asDecimal(i, 1);
            }
            // The line is found again by its key, so the edit does not depend on where the cursor
            // stands after the units. Units of 2 and 3 give an egyed_mennyiseg of 5, which needs
            // this second post.
            t.locate(QStringLiteral("kod"), memKod);
            t.edit();
            setDec(t, "egyed_mennyiseg", osszes);
            t.post();
        }
        t.first();
    } catch (const SilentAbort&) {
        if (m_model.FejMemoryTable.state() != DatasetState::Browse) m_model.FejMemoryTable.cancel();
        if (t.state() != DatasetState::Browse) t.cancel();
        // Passed on to the caller, unlike in the save, which turns it into 0.
        throw;
    } catch (const platform::db::DbError&) {
        if (m_model.FejMemoryTable.state() != DatasetState::Browse) m_model.FejMemoryTable.cancel();
        if (t.state() != DatasetState::Browse) t.cancel();
        platform::ui::showMessage(QStringLiteral("Feljegyzés betöltési hiba"), platform::ui::dialogCaption());
        return;
    }
    // Reached only after a load without an error: both handlers above leave before these two
    // calls.
    RaktarTiltasTetelHatasara();
    BizonylatGombokTiltasa();
}

} // namespace documents::entry
