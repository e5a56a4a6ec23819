/*
 * Turns the amounts and keys of a supplier invoice into checked, stored rows: change handlers on
 * the edited dataset keep net, VAT, gross and payable in step, SzsSorbol copies the row into a
 * SzallitoiSzamla, and Rogzites writes it with its VAT breakdown line. Editing breakdown lines
 * runs the other way: TetelRogzites and TetelTorles change a line and fejTotalok sums the lines
 * back into the header. With one line the header is the source, with several the lines are, and
 * SzsOsszegEgyezes refuses a header that disagrees with them. Writes to header and lines share one
 * transaction, while messages, audit entries and the immediate payment come after it. The
 * remaining functions build the statements for the list and the pickers.
 */
#include "documents/registers/rules/szallitoi_szamlak.h"

#include <memory>

#include <QtCore/QScopeGuard>
#include <QtCore/QVariantMap>

#include "data/cash_service.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "data/price_service.h"
#include "data/project_lookups.h"
#include "data/info_queries.h"
#include "data/sql_helpers.h"
#include "data/dm_info_records.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "documents/entry/session/db_names.h"
#include "platform/db/dataset.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/core/display_format.h"
#include "platform/core/user_error.h"
#include "data/projekt_info.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

using platform::ui::DialogButton;

namespace {

const QString kFelviteliHiba = QStringLiteral("Tétel felviteli hiba");
const QString kNaplo = QStringLiteral("SZÁLLÍTÓI SZÁMLÁK");

QVariant szsPenz(const OptDecimal& d)
{
    // An empty amount is written as 0, never as a broken statement.
    return QVariant::fromValue(d.value_or(Decimal(0)));
}

// An invalid date becomes an empty QVariant instead of an invalid QDate, so that a date not given
// is bound as no value. Rogzites has already refused invoices lacking one of the three dates by
// the time it calls this.
QVariant szsDatum(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Missing and zero count as the same here, unlike in a plain test of the optional. The header
// branch of SzsBruttoValtozott relies on it to treat a VAT of 0 as not yet worked out.
bool szsNulla(const OptDecimal& d)
{
    return !d || d->isZero();
}

} // namespace

// An empty country counts as domestic, so a partner without one still gets VAT. Case and outer
// spaces do not matter: " Magyarország" gives false, "Ausztria" gives true.
bool SzsKulfoldi(const QString& orszag)
{
    const QString o = orszag.trimmed().toUpper();
    return !o.isEmpty() && !o.startsWith(QStringLiteral("MAGYAR"));
}

Decimal SzsKerekit(const Decimal& d, const QString& deviza)
{
    const QString dv = deviza.trimmed();
    return d.rounded(dv.isEmpty() || dv == QLatin1String("HUF") ? 0 : 2, RoundingMode::HalfEven);
}

// Net is the leading value here: 1000 at 27 percent in HUF gives VAT 270, gross 1270 and, on a
// header, payable 1270. A foreign partner's header gets VAT 0, so gross equals net. An empty net
// leaves VAT and gross as they were, but a header's payable is still set to the gross.
void SzsNettoValtozott(SzsOsszegek& o, const Decimal& rate, bool kulfoldi, const QString& deviza, bool fejlec)
{
    if (o.netto) o.afa = fejlec && kulfoldi ? Decimal(0) : SzsKerekit(*o.netto * rate / Decimal(100), deviza);
    if (o.netto && o.afa) o.brutto = *o.netto + *o.afa;
    if (fejlec) o.fizetendo = o.brutto;
}

// Works backwards from the gross and mostly fills gaps: amounts already entered by hand are kept
// where possible. The header and the line differ in what counts as a gap, so the two branches must
// not be merged.
void SzsBruttoValtozott(SzsOsszegek& o, const Decimal& rate, bool kulfoldi, const QString& deviza, bool fejlec)
{
    // The VAT share of a gross amount: rate / (100 + rate).
    const auto afaBruttobol = [&](const Decimal& brutto) {
        // With gross 1270 and rate 27 this is 1270 * 27 / 127 = 270, which leaves 1000 as the net.
        return SzsKerekit(brutto * rate / (Decimal(100) + rate), deviza);
    };
    if (fejlec) {
        // A header VAT that is empty or 0 is worked out again and the net is overwritten with it,
        // even if a net was there. With a VAT other than 0, only an empty net is filled; if both
        // are present, the new gross changes nothing but the payable amount.
        if (szsNulla(o.afa) && o.brutto) {
            o.afa = kulfoldi ? Decimal(0) : afaBruttobol(*o.brutto);
            o.netto = SzsKerekit(*o.brutto - *o.afa, deviza);
        } else if (!o.netto && o.brutto && o.afa) {
            o.netto = *o.brutto - *o.afa;
        }
        o.fizetendo = o.brutto;
        return;
    }
    // On a line only a truly empty VAT is calculated, so an entered 0 stays. VAT has to come first
    // because the net on the next line is the gross less that VAT.
    if (!o.afa && o.brutto) o.afa = afaBruttobol(*o.brutto);
    if (!o.netto && o.afa && o.brutto) o.netto = *o.brutto - *o.afa;
}

// A new VAT key keeps the net and rebuilds the other two from it; without a net there is nothing
// to start from and nothing changes. The closing call to the gross rule is what brings a header's
// payable amount up to date. On a line it finds all three amounts filled and alters none.
void SzsAfakulcsValtozott(SzsOsszegek& o, const Decimal& rate, bool kulfoldi, const QString& deviza, bool fejlec)
{
    if (!o.netto) return;
    o.afa = *o.netto * rate / Decimal(100);
    o.brutto = *o.netto + *o.afa;
    SzsBruttoValtozott(o, rate, kulfoldi, deviza, fejlec);
}

// The payable amount may differ from the gross, so it is copied only into an empty gross. Net and
// VAT are left alone.
void SzsFizetendoValtozott(SzsOsszegek& o)
{
    if (!o.brutto) o.brutto = o.fizetendo;
}

// Stops at the first missing field and returns its message with the field's name. An empty szoveg
// in the result means that the invoice passed, and that is what Rogzites tests. A number made only
// of spaces counts as missing; partner and amounts are not looked at.
SzsHiba SzsEllenorzes(const SzallitoiSzamla& sz)
{
    if (sz.bizonylatszam.trimmed().isEmpty())
        return {QStringLiteral("A bizonylatszám mező nem maradhat üresen!"), QStringLiteral("bizonylatszam")};
    if (sz.fizetesmod_kod == 0)
        return {QStringLiteral("A fizetésmód mező nem maradhat üresen!"), QStringLiteral("fizetesmod_kod")};
    if (!sz.kelte.isValid()) return {QStringLiteral("A kelte mező nem maradhat üresen!"), QStringLiteral("kelte")};
    if (!sz.telj_datum.isValid())
        return {QStringLiteral("A teljesítés dátum mező nem maradhat üresen!"), QStringLiteral("telj_datum")};
    if (!sz.fiz_hatarido.isValid())
        return {QStringLiteral("A fizetési határidő mező nem maradhat üresen!"), QStringLiteral("fiz_hatarido")};
    return {};
}

// Empty amounts count as 0, so a line with nothing filled in passes. The comparison is exact, with
// no rounding tolerance: 1000 + 270 against 1270 passes, against 1271 it returns the message. An
// empty string means no error.
QString SzsTetelHiba(const SzsOsszegek& o)
{
    const Decimal netto = o.netto.value_or(Decimal(0));
    const Decimal afa = o.afa.value_or(Decimal(0));
    const Decimal brutto = o.brutto.value_or(Decimal(0));
    if (netto + afa == brutto) return {};
    const auto n = [](const Decimal& d) { return platform::formatNumber(QStringLiteral("###,###,###,##0.####"), d); };
    return QStringLiteral("Az áfa bontás sorának bruttó összege (%1) nem egyezik a nettó (%2) és az áfa (%3) "
                          "összegével!")
        .arg(n(brutto), n(netto), n(afa));
}

// An aggregate without GROUP BY returns one row even for an invoice without lines, so row 0 can be
// read unchecked, and COALESCE turns the null sums into 0. The count is returned as well because
// SzsOsszegEgyezes has to know how many lines stand behind the sums.
SzsSorosszeg SzsSorokOsszege(platform::db::Connection& conn, int fejKod)
{
    const auto r = conn.exec(QStringLiteral("SELECT count(*), COALESCE(SUM(netto_vegosszeg), 0), "
                                            "COALESCE(SUM(afa_vegosszeg), 0), COALESCE(SUM(brutto_vegosszeg), 0) AS brutto "
                                            "FROM szallitoi_szamlak_tetel WHERE fej_kod = $1"),
                             {fejKod});
    SzsSorosszeg s;
    s.db = int(r.asInteger(0, 0));
    s.netto = r.asDecimal(0, 1);
    s.afa = r.asDecimal(0, 2);
    s.brutto = r.asDecimal(0, QStringLiteral("brutto"));
    return s;
}

// With no line or a single one there is nothing to disagree with, because SorokIrasa overwrites a
// single line from the header. From two lines on, net, VAT and gross must each match exactly. The
// payable amount is not compared, as it may differ from the gross.
QString SzsOsszegEgyezes(const SzsOsszegek& fej, const SzsSorosszeg& sorok)
{
    if (sorok.db < 2) return {};
    const Decimal netto = fej.netto.value_or(Decimal(0));
    const Decimal afa = fej.afa.value_or(Decimal(0));
    const Decimal brutto = fej.brutto.value_or(Decimal(0));
    if (netto == sorok.netto && afa == sorok.afa && brutto == sorok.brutto) return {};
    const auto n = [](const Decimal& d) { return platform::formatNumber(QStringLiteral("###,###,###,##0.####"), d); };
    return QStringLiteral("A számla végösszegei nem egyeznek az áfa bontás sorainak összegével!\r"
                          "A számlán: nettó %1, áfa %2, bruttó %3.\r"
                          "Az áfa bontás %4 sora szerint: nettó %5, áfa %6, bruttó %7.\r"
                          "Frissítse a számlát, vagy javítsa az áfa bontás sorait!")
        .arg(n(netto), n(afa), n(brutto), QString::number(sorok.db), n(sorok.netto), n(sorok.afa), n(sorok.brutto));
}

// Key 0 means that the invoice has not been saved, so it cannot have lines yet and the query is
// spared.
QString SzsOsszegEgyezes(platform::db::Connection& conn, int fejKod, const SzsOsszegek& fej)
{
    if (fejKod == 0) return {};
    return SzsOsszegEgyezes(fej, SzsSorokOsszege(conn, fejKod));
}

// The two halves of the union differ only in the currency test and in the ok column, which sorts
// accounts in the invoice's currency ahead of the others. SzsAlapPenzeszkoz depends on this order
// for its fallback. An empty currency is taken as HUF.
void EpitSzsPenzeszkozLista(platform::db::Query& q, int fizetesmodKod, const QString& deviza)
{
    q.sql().setLines({
        QStringLiteral("select 1 as ok, kod, lang_0000040e, deviza_nev, alapertelmezett,"),
        QStringLiteral("       lang_0000040e || ' (' || coalesce(deviza_nev, '') || ')' as szoveg"),
        QStringLiteral("  from penzeszkoz_nevek"),
        QStringLiteral("  where (kod <> 0) and tipus = :tipus and deviza_nev = :deviza_nev"),
        QStringLiteral("union all"),
        QStringLiteral("select 2 as ok, kod, lang_0000040e, deviza_nev, alapertelmezett,"),
        QStringLiteral("       lang_0000040e || ' (' || coalesce(deviza_nev, '') || ')' as szoveg"),
        QStringLiteral("  from penzeszkoz_nevek"),
        QStringLiteral("  where (kod <> 0) and tipus = :tipus and deviza_nev <> :deviza_nev"),
        QStringLiteral("  order by ok, lang_0000040e"),
    });
    // A deferred payment is settled through a bank account (kind 2), any
    // other from a cash desk (kind 1).
    int tipus = 1;
    if (fizetesmodKod != 0) {
        const auto r = q.connection()->exec(
            QStringLiteral("SELECT COALESCE(halasztott_fizetesu, 0) FROM fizetesmod WHERE kod = $1"), {fizetesmodKod});
        // The deferred flag plus one is the kind: flag 0 gives 1, flag 1 gives 2. A payment method
        // key that is not found keeps kind 1, as does key 0.
        if (r.rowCount() > 0) tipus = int(r.asInteger(0, 0)) + 1;
    }
    q.clearParams();
    q.setParam(QStringLiteral("tipus"), tipus);
    q.setParam(QStringLiteral("deviza_nev"), deviza.trimmed().isEmpty() ? QStringLiteral("HUF") : deviza.trimmed());
}

// Picks the first default account in the wanted currency. If there is none it takes the first row,
// which in a list built by EpitSzsPenzeszkozLista is an account in that currency whenever one
// exists. A closed or empty list gives 0.
int SzsAlapPenzeszkoz(platform::db::Dataset& lista, const QString& deviza)
{
    if (!lista.isActive() || lista.isEmpty()) return 0;
    const QString dv = deviza.trimmed().isEmpty() ? QStringLiteral("HUF") : deviza.trimmed();
    const int kod = lista.fieldByName(QStringLiteral("kod")).index();
    const int dev = lista.fieldByName(QStringLiteral("deviza_nev")).index();
    const int alap = lista.fieldByName(QStringLiteral("alapertelmezett")).index();
    for (int r = 0; r < lista.recordCount(); ++r)
        if (lista.valueAt(r, dev).toString().trimmed() == dv && lista.valueAt(r, alap).toInt() == 1)
            return lista.valueAt(r, kod).toInt();
    return lista.valueAt(0, kod).toInt();
}

// The first select adds a blank row with key 0, so that an invoice can be left without a partner
// account. Its ures value of 0 sorts it ahead of the real accounts, which carry 1; among those the
// default one comes first. In a union the first select names the columns, so the ORDER BY names
// must exist there.
void EpitSzsPartnerBankLista(platform::db::Query& q, int partnerKod)
{
    q.sql().setLines({
        QStringLiteral("select 0 as kod, '' as bank_neve, '' as bankszamla, '' as iban, '' as swift,"),
        QStringLiteral("       0 as alapertelmezetett, '' as info_sor, 0 as ures"),
        QStringLiteral("union all"),
        QStringLiteral("select kod, coalesce(bank_neve, ''), coalesce(bankszamla, ''), coalesce(iban, ''),"),
        QStringLiteral("       coalesce(swift, ''), alapertelmezetett,"),
        QStringLiteral("       case when coalesce(bankszamla, '') = '' then ''"),
        QStringLiteral("            else bankszamla || ' / ' || coalesce(bank_neve, '') end, 1"),
        QStringLiteral("  from partner_bank where partner_kod = :partner_kod"),
        QStringLiteral("  order by ures, alapertelmezetett desc, kod"),
    });
    q.clearParams();
    q.setParam(QStringLiteral("partner_kod"), partnerKod);
}

// A project key that the lookup does not find leaves p.kod at 0 and gives the same dash as no
// project at all.
QString SzsProjektSzoveg(TDM& dm, int projekt)
{
    if (projekt == 0) return QStringLiteral("-");
    TProjektInfo p;
    dmprojects::GetProjektInfo(mainConnectionOf(dm), projekt, p);
    if (p.kod == 0) return QStringLiteral("-");
    return p.helyszin + QStringLiteral("; ") + p.leiras + QStringLiteral("; ") + p.megjegyzes;
}

// Builds the statement in a frame of 30 lines in which each optional condition has its own fixed
// index, and an unused one stays blank. Parameters are collected beside the text, so that a value
// is bound only if its condition is in the statement.
void EpitSzallitoiSzamlakLista(const SzsSzuro& s, platform::db::Query& q)
{
    QStringList l{
        QStringLiteral("select *"),
        QStringLiteral("  from szallitoi_szamlak"),
        QStringLiteral("  where upper(bizonylatszam) like upper(:bizonylatszam)"),
        QStringLiteral("    and upper(kapcsolt_fokonyviszam) like upper(:kapcsolt_fokonyviszam)  and ((kod = :kod) or "
                       "(0 = :kod))"),
    };
    while (l.size() < 30) l << QString();
    QVariantMap p;
    // Both text filters match from the start of the value: "2024" becomes "2024%". An empty filter
    // becomes a lone "%", which accepts any text, so these two conditions can stay in the
    // statement permanently.
    p.insert(QStringLiteral("bizonylatszam"), s.bizonylatszam + u'%');
    p.insert(QStringLiteral("kapcsolt_fokonyviszam"), s.fokonyviszam + u'%');
    bool ok = false;
    const qlonglong iktato = s.iktato.trimmed().toLongLong(&ok);
    // Text that is not a whole number, empty text included, is bound as 0, and the condition (0 =
    // :kod) then lets each row through. "125" narrows the list to the invoice with key 125.
    p.insert(QStringLiteral("kod"), ok ? iktato : 0);
    if (s.partner != 0) {
        l[4] = QStringLiteral("  and partner_kod = :partner");
        p.insert(QStringLiteral("partner"), s.partner);
    }
    if (s.fizetesmod != 0) {
        l[5] = QStringLiteral("  and fizetesmod_kod = :fizetesmod");
        p.insert(QStringLiteral("fizetesmod"), s.fizetesmod);
    }
    // A column name cannot be bound as a parameter, so it goes into the text, chosen from three
    // constants. Any other setting falls back to the issue date. Both ends of the date range are
    // inclusive.
    const QString mezo = s.datumMezo == SzsDatumMezo::TeljDatum     ? QStringLiteral("telj_datum")
                         : s.datumMezo == SzsDatumMezo::FizHatarido ? QStringLiteral("fiz_hatarido")
                                                                     : QStringLiteral("kelte");
    l[6] = QStringLiteral("  and %1 >= :datum1 and %1 <= :datum2").arg(mezo);
    p.insert(QStringLiteral("datum1"), s.datum1);
    p.insert(QStringLiteral("datum2"), s.datum2);
    // Every reverse-charge key counts (a key carries one VAT kind only).
    if (s.forditottAdozas)
        l[7] = QStringLiteral("  and (SELECT count(*) FROM szallitoi_szamlak_tetel         WHERE "
                              "szallitoi_szamlak_tetel.fej_kod = szallitoi_szamlak.kod           AND (afakulcs_kod IN "
                              "(SELECT kod from afa_kulcs WHERE forditott_adozas = 1)) ) > 0");
    // The sort column also goes into the text, so only names in this list are accepted; with any
    // other the list has no ORDER BY. The name is lowercased first because a quoted name is
    // case-sensitive in PostgreSQL. For example "Kelte" with devizaElol and direction 1 sorts by
    // deviza_nev, then by kelte descending.
    static const QStringList rendezheto = {
        QStringLiteral("kod"), QStringLiteral("bizonylatszam"), QStringLiteral("kelte"), QStringLiteral("telj_datum"),
        QStringLiteral("fiz_hatarido"), QStringLiteral("fizetendo"), QStringLiteral("fizetendo_huf"),
        QStringLiteral("deviza_nev"), QStringLiteral("partner_nev"), QStringLiteral("partner_iszam"),
        QStringLiteral("partner_telepules"), QStringLiteral("partner_cim"), QStringLiteral("kapcsolt_fokonyviszam"),
        QStringLiteral("c_userid"), QStringLiteral("c_date"), QStringLiteral("c_time"), QStringLiteral("m_userid"),
        QStringLiteral("m_date"), QStringLiteral("m_time")};
    const QString r = s.rendezoMezo.trimmed().toLower();
    if (rendezheto.contains(r))
        l[20] = QStringLiteral("  order by ") + (s.devizaElol ? QStringLiteral("deviza_nev, ") : QString())
                + platform::db::quoteIdentifier(r) + (s.rendezesIrany == 1 ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    q.sql().setLines(l);
    q.clearParams();
    for (auto it = p.cbegin(); it != p.cend(); ++it) q.setParam(it.key(), it.value());
}

// ---- the row being edited ----------------------------------------------------------------

namespace {

// Keeps null apart from 0, because the amount rules fill an empty field but may respect an entered
// 0. szsIr is the counterpart and writes an empty amount back as null.
OptDecimal szsOlvas(platform::db::Dataset& ds, const char* f)
{
    const platform::db::Field& m = ds.fieldByName(QLatin1String(f));
    if (m.isNull()) return std::nullopt;
    return m.asDecimal();
}

void szsIr(platform::db::Dataset& ds, const char* f, const OptDecimal& d)
{
    platform::db::Field& m = ds.fieldByName(QLatin1String(f));
    if (d) m.setAsDecimal(*d);
    else m.setNull();
}

} // namespace

// Copies the edited row into the structure that Rogzites takes. Empty amounts stay empty rather
// than turning into 0. The partner's name and address are not copied, as Rogzites reads them again
// by partner key.
SzallitoiSzamla SzsSorbol(platform::db::Dataset& ds)
{
    const auto i = [&ds](const char* f) { return int(ds.fieldByName(QLatin1String(f)).asInteger()); };
    const auto t = [&ds](const char* f) { return ds.fieldByName(QLatin1String(f)).asString(); };
    const auto d = [&ds](const char* f) { return ds.fieldByName(QLatin1String(f)).asDate(); };
    SzallitoiSzamla sz;
    sz.kod = i("kod");
    sz.bizonylatszam = t("bizonylatszam");
    sz.bizonylat_fajta = i("bizonylat_fajta");
    sz.partner_kod = i("partner_kod");
    sz.kelte = d("kelte");
    sz.telj_datum = d("telj_datum");
    sz.fiz_hatarido = d("fiz_hatarido");
    sz.fizetesmod_kod = i("fizetesmod_kod");
    sz.afakulcs_kod = i("afakulcs_kod");
    sz.osszeg = {szsOlvas(ds, "netto_vegosszeg"), szsOlvas(ds, "afa_vegosszeg"), szsOlvas(ds, "brutto_vegosszeg"),
                 szsOlvas(ds, "fizetendo")};
    sz.deviza_nev = t("deviza_nev");
    // A missing rate counts as 1, so the forint amounts calculated from it equal the invoice
    // amounts instead of becoming 0.
    sz.deviza_arfolyam = szsOlvas(ds, "deviza_arfolyam").value_or(Decimal(1));
    sz.megjegyzes = t("megjegyzes");
    sz.projekt = i("projekt");
    sz.penzeszkoz_kod = i("penzeszkoz_kod");
    sz.partner_bank = i("partner_bank");
    sz.kapcsolt_fokonyviszam = t("kapcsolt_fokonyviszam");
    return sz;
}

namespace {

// The amount rules on the net, gross, VAT-key (and on a header, payable)
// fields of `ds`; `deviza` gives the currency amounts are rounded in.
void szsOsszegSzabalyok(TDM& dm, platform::db::Dataset& ds, bool fejlec,
                        std::function<QString(platform::db::Dataset&)> deviza)
{
    // One flag is shared by the handlers set in this call, since each copy of the lambda holds the
    // same pointer. Writing the results back changes fields that have handlers themselves; without
    // the flag, setting the net would start the gross rule in the middle of the net rule.
    auto kotes = std::make_shared<bool>(false);
    const auto osszegek = [&dm, kotes, fejlec, deviza](platform::db::Dataset& d, auto szabaly) {
        if (*kotes) return;
        *kotes = true;
        // Clears the flag on an exception too. If it stayed true, the amount rules of this dataset
        // would stop working without a sign.
        const auto vege = qScopeGuard([kotes] { *kotes = false; });
        TAFAInfo afa;
        lookupsOf(dm).GetAFAInfo(int(d.fieldByName(QStringLiteral("afakulcs_kod")).asInteger()), QString(), afa);
        const platform::db::Field* orszag = d.findField(QStringLiteral("partner_orszag"));
        // Only a header can count as foreign. A breakdown line is calculated with the rate of its
        // own VAT key whatever the partner's country is.
        const bool kulfoldi = fejlec && orszag && SzsKulfoldi(orszag->asString());
        platform::db::Field* fizetendo = fejlec ? d.findField(QStringLiteral("fizetendo")) : nullptr;
        SzsOsszegek o{szsOlvas(d, "netto_vegosszeg"), szsOlvas(d, "afa_vegosszeg"), szsOlvas(d, "brutto_vegosszeg"),
                      fizetendo ? szsOlvas(d, "fizetendo") : OptDecimal()};
        // The rule works on a copy of the four amounts and the results are written back together
        // afterwards, so it never sees a half-updated row. The currency is asked for at each
        // change, because it may have been altered since the handlers were set.
        szabaly(o, afa.afakulcs, kulfoldi, deviza(d), fejlec);
        szsIr(d, "netto_vegosszeg", o.netto);
        szsIr(d, "afa_vegosszeg", o.afa);
        szsIr(d, "brutto_vegosszeg", o.brutto);
        if (fizetendo) szsIr(d, "fizetendo", o.fizetendo);
    };
    const auto mezo = [&ds](const char* f) -> platform::db::Field* { return ds.findField(QLatin1String(f)); };
    // A dataset lacking one of these fields simply gets no handler for it. The handlers hold a
    // reference to dm, which therefore has to outlive the dataset.
    if (auto* f = mezo("netto_vegosszeg"))
        f->setOnChange([osszegek](platform::db::Field& m) { osszegek(m.dataset(), SzsNettoValtozott); });
    if (auto* f = mezo("brutto_vegosszeg"))
        f->setOnChange([osszegek](platform::db::Field& m) { osszegek(m.dataset(), SzsBruttoValtozott); });
    if (auto* f = mezo("afakulcs_kod"))
        f->setOnChange([osszegek](platform::db::Field& m) { osszegek(m.dataset(), SzsAfakulcsValtozott); });
    if (!fejlec) return;
    if (auto* f = mezo("fizetendo"))
        f->setOnChange([osszegek](platform::db::Field& m) {
            // The payable rule needs neither rate nor currency; this wrapper gives it the same
            // parameter list as the other rules, so that it runs under the same flag.
            osszegek(m.dataset(), [](SzsOsszegek& o, const Decimal&, bool, const QString&, bool) { SzsFizetendoValtozott(o); });
        });
}

} // namespace

// A breakdown line takes its currency from the caller, normally that of the header being edited.
// Without a callback the currency is empty and SzsKerekit rounds to whole units.
void SzsSorSzabalyok(TDM& dm, platform::db::Dataset& sor, std::function<QString()> deviza)
{
    szsOsszegSzabalyok(dm, sor, false, [deviza](platform::db::Dataset&) { return deviza ? deviza() : QString(); });
}

void SzsMezoSzabalyok(TDM& dm, platform::db::Dataset& ds)
{
    szsOsszegSzabalyok(dm, ds, true, [](platform::db::Dataset& d) {
        return d.fieldByName(QStringLiteral("deviza_nev")).asString();
    });
    const auto mezo = [&ds](const char* f) -> platform::db::Field* { return ds.findField(QLatin1String(f)); };
    if (auto* f = mezo("partner_kod"))
        f->setOnChange([&dm](platform::db::Field& m) {
            TPartnerInfo p;
            // Key 0 skips the lookup and leaves p at its defaults, so the fields below are
            // overwritten and do not keep the previous partner's name and address.
            if (m.asInteger() != 0) lookupsOf(dm).GetPartnerInfo(int(m.asInteger()), 0, 0, p);
            platform::db::Dataset& d = m.dataset();
            d.fieldByName(QStringLiteral("partner_nev")).setAsString(p.nev);
            d.fieldByName(QStringLiteral("partner_orszag")).setAsString(p.Orszag);
            d.fieldByName(QStringLiteral("partner_iszam")).setAsString(p.Iszam);
            d.fieldByName(QStringLiteral("partner_telepules")).setAsString(p.Telepules);
            d.fieldByName(QStringLiteral("partner_cim")).setAsString(p.Cim);
        });
    // A date given fills the other two while they are empty.
    const char* const datumok[] = {"kelte", "telj_datum", "fiz_hatarido"};
    for (const char* n : datumok)
        if (auto* f = mezo(n))
            f->setOnChange([n](platform::db::Field& m) {
                if (m.isNull()) return;
                for (const char* masik : {"kelte", "telj_datum", "fiz_hatarido"}) {
                    if (qstrcmp(masik, n) == 0) continue;
                    platform::db::Field& o = m.dataset().fieldByName(QLatin1String(masik));
                    if (o.isNull()) o.setAsDate(m.asDate());
                }
            });
    if (auto* f = mezo("deviza_nev"))
        f->setOnChange([&dm](platform::db::Field& m) {
            platform::db::Dataset& d = m.dataset();
            const QDate telj = d.fieldByName(QStringLiteral("telj_datum")).asDate();
            // The exchange rate is asked for the day of fulfilment. If that date is still empty, a
            // null QDateTime is passed in its place.
            const Decimal arf = pricesOf(dm).GetArfolyam(m.asString(), false, telj.isValid() ? telj.startOfDay() : QDateTime());
            platform::db::Field& r = d.fieldByName(QStringLiteral("deviza_arfolyam"));
            // The rate is written only when it differs, so choosing a currency with the same rate
            // does not mark the field as changed.
            if (r.asDecimal() != arf) r.setAsDecimal(arf);
            CloseLookup(dm, QStringLiteral("deviza"));
        });
}

// ---- the writes ------------------------------------------------------------------------

SzallitoiSzamlak::SzallitoiSzamlak(TDM& dm)
    : m_dm(dm)
{
}

// 'i' stands for insert and 'd' for delete; any other letter checks the edit right. The column
// name comes from these constants and the user key is bound. A user without a row in _setup has no
// right, and with several rows the one with the lowest key decides.
bool SzallitoiSzamlak::jog(char fajta) const
{
    const QString oszlop = fajta == 'i'   ? QStringLiteral("torzs_jog_szallitoi_szamlak_i")
                           : fajta == 'd' ? QStringLiteral("torzs_jog_szallitoi_szamlak_d")
                                          : QStringLiteral("torzs_jog_szallitoi_szamlak_e");
    const auto r = mainConnectionOf(m_dm).exec(QStringLiteral("SELECT COALESCE(%1, 0) FROM _setup WHERE userid = $1 "
                                                        "ORDER BY kod LIMIT 1")
                                             .arg(oszlop),
                                         {IniFunct::MainTable.UserId});
    return r.rowCount() > 0 && r.asInteger(0, 0) == 1;
}

QString SzallitoiSzamlak::nincsJogSzoveg()
{
    QString szoveg = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
    langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("Nincsjog!"), szoveg, szoveg);
    return szoveg;
}

// Shows the refusal and returns false, for methods that report failure through their result, such
// as Rogzites and Torles. jogKell throws instead, because TetelRogzites returns a key and
// TetelTorles nothing, so neither could report a refusal.
bool SzallitoiSzamlak::jogUzenettel(char fajta)
{
    if (jog(fajta)) return true;
    platform::ui::showMessage(nincsJogSzoveg(), IniFunct::DialogCaption());
    return false;
}

void SzallitoiSzamlak::jogKell(char fajta)
{
    if (!jog(fajta)) throw platform::UserError(nincsJogSzoveg(), IniFunct::DialogCaption());
}

// Replaces the whole structure, so nothing of the previous invoice survives, its key included.
// Only the VAT key and the payment method get preset values.
void SzallitoiSzamlak::UjFejlec(SzallitoiSzamla& sz)
{
    sz = SzallitoiSzamla{};
    sz.afakulcs_kod = dminfo::GetAlapertelmezettAfa(mainConnectionOf(m_dm));
    sz.fizetesmod_kod = dminfo::GetAlapertelmezettFizetesmod(mainConnectionOf(m_dm));
}

// Makes the lines the source of the header's totals: lines of 1000/270/1270 and 500/25/525 give
// 1500/295/1795, and 1795 as payable. It opens no transaction and relies on the one its callers
// hold, so that line and totals are stored together.
void SzallitoiSzamlak::fejTotalok(int kod)
{
    mainConnectionOf(m_dm).exec(
        QStringLiteral("UPDATE szallitoi_szamlak SET "
                       "netto_vegosszeg = (SELECT SUM(netto_vegosszeg) FROM szallitoi_szamlak_tetel WHERE fej_kod = $1), "
                       "afa_vegosszeg = (SELECT SUM(afa_vegosszeg) FROM szallitoi_szamlak_tetel WHERE fej_kod = $1), "
                       "brutto_vegosszeg = (SELECT SUM(brutto_vegosszeg) FROM szallitoi_szamlak_tetel WHERE fej_kod = $1), "
                       "fizetendo = (SELECT SUM(brutto_vegosszeg) FROM szallitoi_szamlak_tetel WHERE fej_kod = $1) "
                       "WHERE kod = $1"),
        {kod});
    // This has to be a second statement. An UPDATE reads the column values from before it started,
    // so multiplying in the first one would use the old totals.
    mainConnectionOf(m_dm).exec(QStringLiteral("UPDATE szallitoi_szamlak SET netto_vegosszeg_huf = netto_vegosszeg * "
                                         "deviza_arfolyam, afa_vegosszeg_huf = afa_vegosszeg * deviza_arfolyam, "
                                         "brutto_vegosszeg_huf = brutto_vegosszeg * deviza_arfolyam, fizetendo_huf = "
                                         "fizetendo * deviza_arfolyam WHERE kod = $1"),
                          {kod});
}

// Returns false, after a message, when the right, a required field or the agreement with the lines
// is missing; database errors leave as exceptions. For a new invoice sz.kod receives the new key.
// The audit entry and the payment come after the commit, so they concern only an invoice that is
// really stored.
bool SzallitoiSzamlak::Rogzites(SzallitoiSzamla& sz, bool uj)
{
    if (!jogUzenettel(uj ? 'i' : 'e')) return false;
    const SzsHiba h = SzsEllenorzes(sz);
    if (!h.szoveg.isEmpty()) {
        platform::ui::showMessage(h.szoveg, kFelviteliHiba);
        return false;
    }
    // This early comparison spares the user a write that would be refused. It does not replace the
    // one after the UPDATE, because lines may change between the two.
    if (!uj) {
        const QString elteres = SzsOsszegEgyezes(mainConnectionOf(m_dm), sz.kod, sz.osszeg);
        if (!elteres.isEmpty()) {
            platform::ui::showMessage(elteres, kFelviteliHiba);
            return false;
        }
    }
    TPartnerInfo p;
    if (sz.partner_kod != 0) lookupsOf(m_dm).GetPartnerInfo(sz.partner_kod, 0, 0, p);
    const Decimal arf = sz.deviza_arfolyam;
    // Forint amounts are the invoice amounts times the rate, an empty amount counting as 0: 100 at
    // a rate of 390 gives 39000.
    const auto huf = [&arf](const OptDecimal& d) { return QVariant::fromValue(d.value_or(Decimal(0)) * arf); };
    const SzsOsszegek& o = sz.osszeg;
    // The order is that of the placeholders $1 to $29 in both statements below, so a new column
    // must be added at the same place in all three. The last value is the user, stored as creator
    // by the INSERT and as modifier by the UPDATE; the UPDATE appends the key as $30.
    const QVariantList ertekek{
        sz.bizonylatszam, sz.bizonylat_fajta, sz.partner_kod, p.nev, p.Orszag, p.Iszam, p.Telepules, p.Cim,
        szsDatum(sz.kelte), szsDatum(sz.telj_datum), szsDatum(sz.fiz_hatarido), sz.fizetesmod_kod, sz.afakulcs_kod,
        szsPenz(o.netto), szsPenz(o.afa), szsPenz(o.brutto), szsPenz(o.fizetendo), huf(o.netto), huf(o.afa),
        huf(o.brutto), huf(o.fizetendo), sz.deviza_nev, QVariant::fromValue(arf), sz.megjegyzes, sz.projekt,
        sz.penzeszkoz_kod, sz.partner_bank, sz.kapcsolt_fokonyviszam, IniFunct::MainTable.UserId};
    // Declared outside the block so that the message appears only after the transaction has ended.
    // Otherwise the header row would stay locked for as long as the user leaves the message open.
    QString elteres;
    {
        platform::db::Transaction tx(mainConnectionOf(m_dm));
        if (uj) {
            const auto r = mainConnectionOf(m_dm).exec(
                QStringLiteral(
                    "INSERT INTO szallitoi_szamlak (bizonylatszam, bizonylat_fajta, partner_kod, partner_nev, "
                    "partner_orszag, partner_iszam, partner_telepules, partner_cim, kelte, telj_datum, fiz_hatarido, "
                    "fizetesmod_kod, afakulcs_kod, netto_vegosszeg, afa_vegosszeg, brutto_vegosszeg, fizetendo, "
                    "netto_vegosszeg_huf, afa_vegosszeg_huf, brutto_vegosszeg_huf, fizetendo_huf, deviza_nev, "
                    "deviza_arfolyam, megjegyzes, projekt, penzeszkoz_kod, partner_bank, kapcsolt_fokonyviszam, "
                    "c_userid, c_date, c_time) VALUES ($1, $2, $3, COALESCE($4, ''), COALESCE($5, ''), COALESCE($6, ''), "
                    "COALESCE($7, ''), COALESCE($8, ''), $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20, $21, "
                    "$22, $23, $24, $25, $26, $27, $28, $29, current_date, localtime(0)) RETURNING kod"),
                ertekek);
            // SorokIrasa needs this key for the first breakdown line, so it must be set before
            // that call.
            sz.kod = int(r.asInteger(0, 0));
        } else {
            QVariantList e = ertekek;
            e << sz.kod;
            mainConnectionOf(m_dm).exec(
                QStringLiteral(
                    "UPDATE szallitoi_szamlak SET bizonylatszam = $1, bizonylat_fajta = $2, partner_kod = $3, "
                    "partner_nev = COALESCE($4, ''), partner_orszag = COALESCE($5, ''), partner_iszam = COALESCE($6, ''), "
                    "partner_telepules = COALESCE($7, ''), partner_cim = COALESCE($8, ''), kelte = $9, telj_datum = $10, "
                    "fiz_hatarido = $11, fizetesmod_kod = $12, afakulcs_kod = $13, netto_vegosszeg = $14, "
                    "afa_vegosszeg = $15, brutto_vegosszeg = $16, fizetendo = $17, netto_vegosszeg_huf = $18, "
                    "afa_vegosszeg_huf = $19, brutto_vegosszeg_huf = $20, fizetendo_huf = $21, deviza_nev = $22, "
                    "deviza_arfolyam = $23, megjegyzes = $24, projekt = $25, penzeszkoz_kod = $26, partner_bank = $27, "
                    "kapcsolt_fokonyviszam = $28, m_userid = $29, m_date = current_date, m_time = localtime(0) "
                    "WHERE kod = $30"),
                e);
            // The header row is locked now: lines written meanwhile by
            // another workstation count.
            elteres = SzsOsszegEgyezes(mainConnectionOf(m_dm), sz.kod, sz.osszeg);
        }
        if (elteres.isEmpty()) {
            SorokIrasa(sz, uj);
            tx.commit();
        }
    }
    if (!elteres.isEmpty()) {
        platform::ui::showMessage(elteres, kFelviteliHiba);
        return false;
    }
    auditOf(m_dm).AddLogItem(kNaplo, (uj ? QStringLiteral("Új tétel rögzítve: ") : QStringLiteral("Módosítás rögzítve: "))
                                + sz.bizonylatszam + QStringLiteral("; ") + QString::number(sz.kod));
    if (uj) AzonnaliFizetes(sz);
    return true;
}

// Acts only when the chosen cash desk or account has setting 1, 2, 4 or 5 and the payment method
// is not deferred. Settings 4 and 5 take the invoice as paid at once, 1 and 2 ask first. A No is
// logged and no movement is made.
void SzallitoiSzamlak::AzonnaliFizetes(const SzallitoiSzamla& sz)
{
    TPenzeszkozInfo pe;
    lookupsOf(m_dm).GetPenzeszkozInfo(sz.penzeszkoz_kod, pe);
    const int b = pe.penztarbiz_kezeles_azonnaliszamla_eseten;
    if (b != 1 && b != 2 && b != 4 && b != 5) return;
    TFizmodInfo fm;
    lookupsOf(m_dm).GetFizmodInfo(sz.fizetesmod_kod, QString(), fm);
    if (fm.halasztott_fizetesu == 1) return;
    const bool fizetve = b == 4 || b == 5
                         || platform::ui::askQuestion(QStringLiteral("Készpénzel azonnal fizetve?"),
                                                      QStringLiteral("Kiegyenlítés"))
                                == DialogButton::Yes;
    if (!fizetve) {
        auditOf(m_dm).AddLogItem(QStringLiteral("SZÁLLÍTÓI SZÁMA"),
                        QStringLiteral("Azonnali fizetésmódú bizonylat / halasztott fizetésű kp számla: ") + sz.bizonylatszam);
        return;
    }
    auditOf(m_dm).AddLogItem(QStringLiteral("SZÁLLÍTÓI SZÁMA"),
                    QStringLiteral("Azonnali fizetésmódú bizonylat / kp azonnal fizetve: ") + sz.bizonylatszam);
    // Settings 2 and 5 pass -1, 1 and 4 pass 0. So setting 5 asks nothing and passes -1, while
    // setting 1 asks and passes 0. The same value goes to the printing call at the end.
    const int irany = b == 2 || b == 5 ? -1 : 0;
    QString bizonylat;
    try {
        bizonylat = cashOf(m_dm).AddNew_PenzeszkozValt(
            sz.partner_kod, sz.bizonylatszam, sz.kelte, sz.penzeszkoz_kod, 0, sz.osszeg.fizetendo.value_or(Decimal(0)),
            QStringLiteral("Szállítói számla azonnali fizetéssel"), QString(), 0, sz.kod, irany, QString(), true);
    } catch (const platform::db::SilentAbort&) {
        // A silent abort is meant to end without a message, so it is caught ahead of the general
        // handler; the saved invoice is not affected.
        return;
    } catch (const std::exception& e) {
        // The invoice stands; only its payment failed.
        platform::ui::showMessage(QStringLiteral("A pénzmozgás rögzítése nem sikerült!\r\r") + QString::fromStdString(e.what()),
                                  IniFunct::DialogCaption());
        return;
    }
    // The payment is committed: a printer failing now is the print's failure.
    dmcash::Print_PenztarbizonylatRogzitve(m_dm, irany, bizonylat);
}

// Runs inside the transaction of Rogzites, after the header is written. A new invoice gets one
// breakdown line with the header's amounts and VAT key, so the lines add up to the header from the
// start.
void SzallitoiSzamlak::SorokIrasa(const SzallitoiSzamla& sz, bool uj)
{
    const SzsOsszegek& o = sz.osszeg;
    if (uj) {
        mainConnectionOf(m_dm).exec(QStringLiteral("INSERT INTO szallitoi_szamlak_tetel (fej_kod, netto_vegosszeg, "
                                             "afakulcs_kod, afa_vegosszeg, brutto_vegosszeg) VALUES ($1, $2, $3, $4, $5)"),
                              {sz.kod, szsPenz(o.netto), sz.afakulcs_kod, szsPenz(o.afa), szsPenz(o.brutto)});
        return;
    }
    // The count decides who leads. With exactly one line the UPDATE can select by fej_kod alone
    // and still touch just that line; with several it would give them all the header's full
    // amounts, so they are left as they are.
    const auto r = mainConnectionOf(m_dm).exec(QStringLiteral("SELECT count(*) FROM szallitoi_szamlak_tetel WHERE fej_kod = $1"),
                                         {sz.kod});
    // The single line is the header; several lines make the header.
    if (r.rowCount() > 0 && r.asInteger(0, 0) == 1)
        mainConnectionOf(m_dm).exec(QStringLiteral("UPDATE szallitoi_szamlak_tetel SET netto_vegosszeg = $2, "
                                             "afakulcs_kod = $3, afa_vegosszeg = $4, brutto_vegosszeg = $5 "
                                             "WHERE fej_kod = $1"),
                              {sz.kod, szsPenz(o.netto), sz.afakulcs_kod, szsPenz(o.afa), szsPenz(o.brutto)});
}

// Line key 0 inserts, any other updates, and the line's key is returned. Even a new line needs the
// edit right, since it alters an existing invoice. On an update fejKod serves only to recalculate
// the totals, so it must be the invoice that the line belongs to.
int SzallitoiSzamlak::TetelRogzites(int fejKod, int tetelKod, int afakulcs, const SzsOsszegek& o)
{
    jogKell('e');
    const QString hiba = SzsTetelHiba(o);
    if (!hiba.isEmpty()) throw platform::UserError(hiba, kFelviteliHiba);
    platform::db::Transaction tx(mainConnectionOf(m_dm));
    int kod = tetelKod;
    if (tetelKod == 0) {
        // Selecting from the header supplies its exchange rate for the forint amounts and also
        // proves that the invoice exists: with no such header nothing is inserted, no key comes
        // back and the exception below ends the transaction without a commit.
        const auto r = mainConnectionOf(m_dm).exec(
            QStringLiteral("INSERT INTO szallitoi_szamlak_tetel (fej_kod, afakulcs_kod, netto_vegosszeg, afa_vegosszeg, "
                           "brutto_vegosszeg, netto_vegosszeg_huf, afa_vegosszeg_huf, brutto_vegosszeg_huf) "
                           "SELECT $1, $2, $3::numeric, $4::numeric, $5::numeric, $3::numeric * deviza_arfolyam, "
                           "$4::numeric * deviza_arfolyam, $5::numeric * deviza_arfolyam FROM szallitoi_szamlak "
                           "WHERE kod = $1 RETURNING kod"),
            {fejKod, afakulcs, szsPenz(o.netto), szsPenz(o.afa), szsPenz(o.brutto)});
        if (r.rowCount() == 0) throw std::runtime_error("supplier invoice not found");
        kod = int(r.asInteger(0, 0));
    } else {
        mainConnectionOf(m_dm).exec(
            QStringLiteral("UPDATE szallitoi_szamlak_tetel t SET afakulcs_kod = $2, netto_vegosszeg = $3::numeric, "
                           "afa_vegosszeg = $4::numeric, brutto_vegosszeg = $5::numeric, netto_vegosszeg_huf = "
                           "$3::numeric * f.deviza_arfolyam, afa_vegosszeg_huf = $4::numeric * f.deviza_arfolyam, "
                           "brutto_vegosszeg_huf = $5::numeric * f.deviza_arfolyam FROM szallitoi_szamlak f "
                           "WHERE t.kod = $1 AND f.kod = t.fej_kod"),
            {tetelKod, afakulcs, szsPenz(o.netto), szsPenz(o.afa), szsPenz(o.brutto)});
    }
    // Recalculated before the commit, so other users never see the changed line beside the old
    // totals.
    fejTotalok(fejKod);
    tx.commit();
    return kod;
}

void SzallitoiSzamlak::TetelTorles(int tetelKod)
{
    jogKell('e');
    platform::db::Transaction tx(mainConnectionOf(m_dm));
    // The caller knows only the line's key, so RETURNING supplies the invoice whose totals must be
    // recalculated. If the line is already gone no row comes back and no header is touched.
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("DELETE FROM szallitoi_szamlak_tetel WHERE kod = $1 RETURNING fej_kod"), {tetelKod});
    if (r.rowCount() > 0) fejTotalok(int(r.asInteger(0, 0)));
    tx.commit();
}

// Asks before deleting, with No as the preset answer, and asks again if cash movements belong to
// the invoice. Returns true only after a committed delete; a missing key, a missing right, a No to
// the first question or a database error gives false.
bool SzallitoiSzamlak::Torles(int kod)
{
    if (kod == 0) return false;
    if (!jogUzenettel('d')) return false;
    if (platform::ui::askQuestion(QStringLiteral("Törölhető a kijelölt tétel?"), IniFunct::DialogCaption(),
                                  DialogButton::Yes | DialogButton::No, DialogButton::No)
        != DialogButton::Yes)
        return false;
    QString szam, db;
    // The number is read now because the audit entry needs it after the row is gone.
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT bizonylatszam FROM szallitoi_szamlak WHERE kod = $1"), szam, {kod});
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT count(*) FROM penzeszkoz_iktato WHERE szallitoi_szamlak_kod = $1"), db, {kod});
    // A No here does not cancel the deletion: it goes on without removing the movements. The
    // question is skipped when the count is 0.
    const bool mozgasokkal = db.toInt() > 0
                             && platform::ui::askQuestion(QStringLiteral("Törölhető a ") + db
                                                              + QStringLiteral(" db kapcsolódó pénzmozgás is?"),
                                                          IniFunct::DialogCaption())
                                    == DialogButton::Yes;
    try {
        // The movements go only with their invoice: a refused delete keeps both.
        platform::db::Transaction tx(mainConnectionOf(m_dm));
        if (mozgasokkal)
            mainConnectionOf(m_dm).exec(QStringLiteral("DELETE FROM penzeszkoz_iktato WHERE szallitoi_szamlak_kod = $1"), {kod});
        // The rows that refer to the invoice are deleted before the invoice itself, so that a
        // foreign key on them would not block the last statement.
        mainConnectionOf(m_dm).exec(QStringLiteral("DELETE FROM szallitoi_szamlak_tetel WHERE fej_kod = $1"), {kod});
        mainConnectionOf(m_dm).exec(QStringLiteral("DELETE FROM szallitoi_szamlak WHERE kod = $1"), {kod});
        tx.commit();
    } catch (const platform::db::DbError& e) {
        platform::ui::showMessage(QStringLiteral("A tétel nem törölhető!\r\r") + QString::fromStdString(e.what()),
                                  IniFunct::DialogCaption());
        return false;
    }
    auditOf(m_dm).AddLogItem(kNaplo, QStringLiteral("Törölve: ") + szam + QStringLiteral("; ") + QString::number(kod));
    return true;
}

// The unfiltered form of the list, padded to the same 30 lines as in EpitSzallitoiSzamlakLista,
// where conditions are placed by line index.
QStringList SzsListaSql()
{
    QStringList l{QStringLiteral("select *"), QStringLiteral("  from szallitoi_szamlak")};
    while (l.size() < 30) l << QString();
    return l;
}

QString SzsAfaKulcsokSql() { return QStringLiteral("SELECT kod, lang_0000040e FROM afa_kulcs ORDER BY kod"); }

QStringList SzsTetelekSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from szallitoi_szamlak_tetel"),
            QStringLiteral("  where fej_kod = :fej_kod")};
}

// The count arrives as text; if the text is empty or not a number, toInt gives 0, which reads as
// no movements.
int SzsPenzmozgasok(TDM& dm, int kod)
{
    QString db;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT count(*) FROM penzeszkoz_iktato WHERE szallitoi_szamlak_kod = $1"), db, {kod});
    return db.toInt();
}

// Removes what depends on the invoice but not the invoice itself, and neither opens nor commits a
// transaction. The caller should hold one on conn and delete the header in it, or the invoice
// could be left without its lines. With mozgasokkal false the cash movements stay.
void SzsTorlesElott(platform::db::Connection& conn, int kod, bool mozgasokkal)
{
    if (mozgasokkal) conn.exec(QStringLiteral("DELETE FROM penzeszkoz_iktato WHERE szallitoi_szamlak_kod = $1"), {kod});
    conn.exec(QStringLiteral("DELETE FROM szallitoi_szamlak_tetel WHERE fej_kod = $1"), {kod});
}

} // namespace documents::registers
