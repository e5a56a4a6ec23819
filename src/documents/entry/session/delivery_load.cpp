// The partner's open delivery notes, hand-overs, advance invoices and work
// sheets: the offer and the load of the chosen ones.

#include <QtCore/QScopeGuard>

#include "data/dm_connection.h"
#include "data/document_lookups_cache.h"
#include "data/info_lookups.h"
#include "data/vat_rates.h"
#include "data/document_kinds.h"
#include "data/ini_funct_dates.h"
#include "data/owner_switches.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/delivery_collection.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/header_access.h"
#include "documents/entry/session/line_fields.h"
#include "platform/db/result.h"

namespace documents::entry {

using namespace lines;

// Decides whether to signal that the header's partner has something to collect. It is a hint and
// not a preview: project, currency and dates, which the collecting dialog filters by, play no part
// here.
void DocumentSession::Szallitovane()
{
    // The signal is off until the count proves otherwise, and the guard reports the state on every
    // way out. An early return thus also tells the window to stop showing an offer left from the
    // previous partner.
    SzallitoVillog = false;
    auto jelez = qScopeGuard([this] { emit ajanlatokValtoztak(); });
    if (!m_model.FejMemoryTable.isActive() || !mainConnectionOf(m_dm).isConnected()) return;
    const int kind = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");
    const int partner = headerInt(m_model.FejMemoryTable, "partner_kod");
    if (!has(kind, KindTrait::CollectsDeliveryNotes) || partner == 0) return;
    // A header without a source warehouse is counted against warehouse 1.
    int raktar = headerInt(m_model.FejMemoryTable, "forras_raktar_kod");
    if (raktar == 0) raktar = 1;
    QString sql = QStringLiteral(
        "select Count(raktar_mozgas_fej.kod)"
        "  from raktar_mozgas_fej, raktar_mozgas, partner"
        "  where raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"
        "    and raktar_mozgas_fej.partner_kod = partner.kod"
        "    and raktar_mozgas_fej.partner_kod = $1::integer"
        "    and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)"
        "    and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)");
    // With this switch, work sheets count from any warehouse while the other kinds stay bound to
    // the header's. Without it, the warehouse applies to both. Each branch uses $2, $3 and $4, so
    // one parameter list serves either text.
    if (owner().worksheetsCollectedFromAnyWarehouse)
        sql += QStringLiteral("    and ( ( (raktar_mozgas_fej.bizonylat_fajta = ANY($3::integer[]))"
                              "    and (raktar_mozgas.forras_raktar_kod = $2::integer) )"
                              " or ( (raktar_mozgas_fej.bizonylat_fajta = $4::integer) ) )");
    else
        sql += QStringLiteral("    and (raktar_mozgas_fej.bizonylat_fajta = ANY($3::integer[]) or"
                              "         raktar_mozgas_fej.bizonylat_fajta = $4::integer)"
                              "    and (raktar_mozgas.forras_raktar_kod = $2::integer)");
    // The same test for an open line as in SzallitokGyujtese::feltetelek(). The two should change
    // together, or the hint and the dialog would disagree about what is open.
    sql += QStringLiteral("    and ((raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva) <> 0)");
    const QVariantList params{partner, raktar, kindsParam(KindTrait::InvoicedByCollecting), Fajta::Munkalap};
    const Result r = dmcache::readAhead(sql, params, [&] { return mainConnectionOf(m_dm).exec(sql, params); });
    // The join yields a row for each open line, so the number counts lines and not documents. Only
    // its being above zero matters.
    SzallitoVillog = r.rowCount() > 0 && r.asInteger(0, 0) > 0;
}

// Fills the collector from the header, lets the user choose, then loads the choice. The guard is
// set after the kind check, so a kind that collects nothing leaves the button states alone, while
// cancelling or an exception still recomputes them.
void DocumentSession::SzallitoBetoltesExecute()
{
    const int kind = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");
    if (!has(kind, KindTrait::CollectsDeliveryNotes)) return;
    // Captured by reference, since it changes after the guard is made: the progress display is
    // hidden only if it was really shown.
    bool haladas = false;
    auto vege = qScopeGuard([this, &haladas] {
        RaktarTiltasTetelHatasara();
        BizonylatGombokTiltasa();
        if (haladas) emit progressHidden();
    });
    SzallitokGyujtese gyujtes(m_dm);
    // FormShow() replaces only invalid dates, so these two limits stay in force when the dialog
    // opens.
    gyujtes.datum1 = QDate(2000, 1, 1);
    gyujtes.datum2 = IniFunct::YearEnd(QDate::currentDate());
    gyujtes.partnerKod = headerInt(m_model.FejMemoryTable, "partner_kod");
    gyujtes.projektKod = headerInt(m_model.FejMemoryTable, "projekt");
    gyujtes.raktarKod = headerInt(m_model.FejMemoryTable, "forras_raktar_kod");
    // The currency is compared for equality in the query, so padding around the name would leave
    // the list empty.
    gyujtes.deviza = headerText(m_model.FejMemoryTable, "deviza_nev").trimmed();
    // The collector is the user's window: the load's progress shows only
    // once it has closed, never over it.
    if (!szallitoGyujtoDialogus || !szallitoGyujtoDialogus(gyujtes)) return;
    emit progressShown(QStringLiteral("Adatbetöltés folyamatban..."), 0);
    haladas = true;
    szallitokBetoltese(gyujtes);
}

// Turns each open line of the chosen documents into a new line of this document. A line's fields
// are set between append() and post(), and the header's dates and the totals follow once all lines
// are in.
void DocumentSession::szallitokBetoltese(const SzallitokGyujtese& gyujtes)
{
    MemTable& t = m_model.MemoryTable;
    // A line still being edited is settled first, before the existing lines are read and new ones
    // appended.
    t.checkBrowseMode();
    // The line checks skip their price warning for lines of a delivery note.
    BetoltoTetelBeszuras = true;
    // The flag is reset through a guard so that an exception in the middle of the load cannot
    // leave the price warning switched off for lines entered by hand.
    auto jelzes = qScopeGuard([this] { BetoltoTetelBeszuras = false; });
    const bool brutto = m_lines.bruttoBevitel();
    const TPartnerInfo& partner = m_lines.partnerAdat();
    const QString masodikNyelv = partner.masodik_nyelv;
    const int kind = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");
    // Source lines already on the document are not taken again.
    QSet<int> meglevo;
    for (int i = 0; i < t.recordCount(); ++i) {
        const QVariant v = t.valueAt(i, t.fieldByName(QStringLiteral("szallitos_tetel_kod")).index());
        // A missing or zero key marks a line that was not collected from a source line, so it
        // blocks nothing.
        if (v.isValid() && v.toInt() != 0) meglevo.insert(v.toInt());
    }
    for (const SzallitokGyujtese::Valasztott& v : gyujtes.valasztottak) {
        // Advance invoices come in with a negative quantity, so they are deducted: an advance of 1
        // piece is entered as -1 at the same unit price.
        const Decimal elojel = v.fajta == Fajta::ElolegSzamla ? Decimal(-1) : Decimal(1);
        const Result fej = mainConnectionOf(m_dm).exec(
            QStringLiteral("SELECT telj_datum, megjegyzes FROM raktar_mozgas_fej WHERE kod = $1::integer"), {v.fejKod});
        // A chosen document that can no longer be found is skipped, and the others are still
        // loaded.
        if (fej.rowCount() == 0) continue;
        // The left join keeps lines that have no text row. Their text columns come back null, and
        // the name is then filled from the item's own data further down.
        const Result sorok = mainConnectionOf(m_dm).exec(
            QStringLiteral("SELECT rm.*, bs.nev AS bs_nev, bs.nev_teljes AS bs_nev_teljes, bs.mee AS bs_mee,"
                           "       bs.afa_leiras AS bs_afa_leiras, bs.szoveges_kod AS bs_szoveges_kod, bs.sor2 AS bs_sor2,"
                           "       bs.sor3 AS bs_sor3, bs.sor4 AS bs_sor4, bs.tetel_azonosito_kod AS bs_tetel_azonosito_kod"
                           "  FROM raktar_mozgas rm LEFT JOIN bizonylatszoveg bs ON bs.sor_kod = rm.kod"
                           " WHERE rm.fej_kod = $1::integer ORDER BY rm.kod"),
            {v.fejKod});
        emit progressShown(QStringLiteral("Adatbetöltés folyamatban...\r") + v.bizonylatszam, sorok.rowCount());
        for (int i = 0; i < sorok.rowCount(); ++i) {
            progress(i + 1, QStringLiteral("Adatbetöltés folyamatban...\r") + v.bizonylatszam);
            const int sorKod = int(sorok.asInteger(i, "kod"));
            const Decimal mennyiseg = sorok.asDecimal(i, "mennyiseg");
            const Decimal szamlazva = sorok.asDecimal(i, "mennyiseg_szamlazva");
            // Absolute values let negative lines through as well: 10 with 4 invoiced is open, -5
            // with -2 is open, 10 with 10 is not, and a quantity of 0 is never open.
            if (!(szamlazva.abs() < mennyiseg.abs()) || meglevo.contains(sorKod)) continue;
            const int tetel = int(sorok.asInteger(i, "tetel_kod"));
            TTetelInfo info;
            lookupsOf(m_dm).GetTetelInfo(tetel, QString(), masodikNyelv, QString::number(kind), info);
            // Copies a column only if the line table has the field and the result has the column.
            // A name missing on either side is passed over silently, so a misspelt one shows up
            // only as an unfilled field.
            const auto masol = [&](const char* mezo, const char* oszlop) {
                platform::db::Field* f = t.findField(QString::fromLatin1(mezo));
                const QString o = QString::fromLatin1(oszlop);
                if (f && sorok.columnIndex(o) >= 0) f->setValue(sorok.value(i, o));
            };
            t.append();
            setNum(t, "csak_fobizonylat_tetel", 1);
            setNum(t, "tetel_kod", tetel);
            masol("tetel_mee_kod", "mee_kod");
            masol("afakulcs", "afakulcs");
            masol("megjegyzes", "megjegyzes");
            masol("lista_egysegar_netto", "lista_egysegar_netto");
            masol("szigoruszamadasu_nyomtatvany", "szigoruszamadasu_nyomtatvany");
            for (const char* m : {"egyedi_67_raklap_szama", "egyedi_67_raklap_sulya", "egyedi_67_netto_suly",
                                  "egyedi_67_brutto_suly", "egy_egyseg_sulya", "kapcsolt_fokonyviszam",
                                  "forras_raktar_atlagar", "fobizonylaton_nem_jelenik_meg"})
                masol(m, m);
            // These three come from the item's present data, not from the source line.
            setNum(t, "tetel_tipus", info.tetel_tipus);
            setNum(t, "tizedesjegy", info.Tizedesjegy);
            setTxt(t, "zaradek", info.zaradek);
            masol("Nev_teljes", "bs_nev_teljes");
            masol("tetel_nev", "bs_nev");
            masol("tetel_mee", "bs_mee");
            masol("afa_leiras", "bs_afa_leiras");
            masol("szoveges_kod", "bs_szoveges_kod");
            masol("sor2", "bs_sor2");
            masol("sor3", "bs_sor3");
            masol("sor4", "bs_sor4");
            masol("tetel_azonosito_kod", "bs_tetel_azonosito_kod");
            // Must run after the text columns are copied, since it only fills a name they left
            // empty.
            if (txt(t, "tetel_nev").isEmpty()) setTxt(t, "tetel_nev", info.nev);
            const Decimal nyitott = mennyiseg - szamlazva;
            // Only what is not yet invoiced is taken over. For 10 with 4 invoiced the quantity is
            // 6, or -6 from an advance invoice, while "szabad" holds 6 in both cases.
            setDec(t, "mennyiseg", nyitott * elojel);
            setDec(t, "mennyiseg_szallitorol", nyitott * elojel);
            setDec(t, "szabad", nyitott);
            const Decimal forrasNetto = sorok.asDecimal(i, "netto_egysegar");
            if (brutto) setDec(t, "brutto_egysegar", sorok.asDecimal(i, "brutto_egysegar"));
            else setDec(t, "netto_egysegar", forrasNetto);
            // The discount is an amount for the whole source line, so it is divided by the full
            // quantity and not by the open part. A net price of 90 with a discount of 100 on 10
            // pieces gives a list price of 90 + 10 = 100.
            setDec(t, "lista_egysegar_netto",
                   dec(t, "netto_egysegar")
                       + (mennyiseg.isZero() ? Decimal() : sorok.asDecimal(i, "netto_kedvezmeny") / mennyiseg));
            setDec(t, "mennyiseg_szamlazva", Decimal());
            setTxt(t, "szallito_szama", v.bizonylatszam);
            // This key is what the check at the start of a later load finds, so the same source
            // line is not collected twice.
            setNum(t, "szallitos_tetel_kod", sorKod);
            fld(t, "eredeti_szallito_telj_datum").setValue(fej.value(0, QStringLiteral("telj_datum")));
            setNum(t, "szallitos_bizonylat_tipus", v.tipus);
            // Tests the list the document was chosen from, not its own kind. An advance invoice
            // taken along with delivery notes therefore falls under this rule too.
            if (v.tipus == Fajta::Szallito && info.tetel_tipus == 6 && owner().collectedKind6LinesOffMain)
                setNum(t, "fobizonylaton_nem_jelenik_meg", 1);
            // Reverse charge follows the item and the partner's declaration.
            const int forditottKulcs = dmvat::GetForditottAdosMentesAFAKulcs(mainConnectionOf(m_dm), tetel);
            // Both the item and the partner must qualify. The line then gets the reverse charge
            // rate, and the net price goes into whichever price field is being entered, as no tax
            // is charged on top.
            if (info.forditottan_adozhat == 1 && partner.forditott_ados_nyiltkozat == 1) {
                if (num(t, "afakulcs") != forditottKulcs) setNum(t, "afakulcs", forditottKulcs);
                setDec(t, brutto ? "brutto_egysegar" : "netto_egysegar", forrasNetto);
            } else if (forditottKulcs != 0 && num(t, "afakulcs") == forditottKulcs) {
                // The source line carries the reverse charge rate but the conditions no longer
                // hold, so the item's own rate is restored. In gross entry the price is rebuilt
                // from the net: 1000 at 27 percent gives 1000 * 127 / 100 = 1270.
                setNum(t, "afakulcs", info.afa_kulcs);
                TAFAInfo afa;
                lookupsOf(m_dm).GetAFAInfo(info.afa_kulcs, QString(), afa);
                if (brutto) setDec(t, "brutto_egysegar", forrasNetto * (afa.afakulcs + Decimal(100)) / Decimal(100));
                else setDec(t, "netto_egysegar", forrasNetto);
            }
            t.post();
            // Recording the key at once also covers this load: if the text join returns a line
            // twice, the second copy is skipped.
            meglevo.insert(sorKod);
            // The header takes its remark from the first loaded document that has one. A remark
            // already there is left untouched.
            if (headerText(m_model.FejMemoryTable, "megjegyzes").isEmpty()) {
                const QString m = fej.asString(0, "megjegyzes");
                if (!m.isEmpty()) setHeader("megjegyzes", m);
            }
            egyediSorok(sorKod, elojel);
        }
    }
    // Setting the remark may have left the header in edit mode, so it is posted before the period
    // and dates are worked out.
    if (m_model.FejMemoryTable.state() != platform::db::DatasetState::Browse) m_model.FejMemoryTable.post();
    // Both lists are replaced, not extended, by each load. An empty GyujtottSzallitok also has an
    // effect on the type buttons: BizonylatGombokTiltasa() offers the sibling kinds only while it
    // is empty.
    GyujtottSzallitok = owner().collectedNotesKeepNoList ? QStringList() : gyujtes.megjegyzesek();
    SzallitoTeljesitesek = gyujtes.teljesitesek();
    IdoszakSzamitas(true);
    // The fulfilment date follows the collected notes, without its window.
    afa_teljesites_datum_betoltes();
    afa_teljesites_datum_frissites();
    afa_teljesites_datum_rogzites();
    // The totals are refreshed once, after all lines and dates are in place.
    m_lines.RefreshOsszeg();
}

} // namespace documents::entry
