/*
 * Prices, checks, saves and deletes the lines of a contract, and keeps the totals on its header
 * equal to the sum of its lines. A save goes through saveContractLine: the right is checked,
 * mentesSzamitas completes a copy of the line, a header still being edited is saved, then line and
 * totals are written in one transaction, followed by the log and a refresh. Deleting follows the
 * same pattern, and importUtolsoSzamla builds a new contract from an invoice by sending each line
 * through saveContractLine.
 */
#include "crm/contracts/contract_line.h"

#include "crm/contracts/contracts.h"

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/price_service.h"
#include "data/price_lookups.h"
#include "data/dm_formula.h"
#include "data/dm_info_records.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "data/windows/rules/master_editor.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/row_reader.h"
#include "platform/db/transaction.h"

using platform::UserError;
using platform::db::Transaction;

namespace crm {

namespace {

// Every amount of a line is kept at its column's four decimals, rounded as
// the program rounds (half to even): the run bills what the window showed.
constexpr int kScale = 4;

Decimal at4(const Decimal& d) { return d.rounded(kScale); }

// A column missing from the dataset and a null one both come back empty, leaving the caller to
// decide whether that means zero or "not given".
std::optional<Decimal> decimalOf(const platform::db::Dataset& ds, const char* field)
{
    const auto* f = ds.findField(QLatin1String(field));
    if (!f || f->isNull()) return std::nullopt;
    return f->asDecimal();
}

QString noRight() { return QStringLiteral("Nincs jogosultsága ehhez a művelethez!"); }

// A contract with a blank currency counts as one in forints.
QString currencyOf(master::MasterEditor& fej)
{
    const QString d = fej.query().fieldByName(QStringLiteral("deviza_nev")).asString().trimmed();
    return d.isEmpty() ? QStringLiteral("HUF") : d;
}

// Gives for example "Bérlet; 12; tétel: 34; 56": description, contract code, item code, line code.
// The line must already have its own code when this is called.
QString lineLog(const SzerzodesSor& sor, const QString& leiras)
{
    return leiras + QStringLiteral("; ") + QString::number(sor.fej_kod) + QStringLiteral("; tétel: ")
           + QString::number(sor.tetel_kod) + QStringLiteral("; ") + QString::number(sor.kod);
}

QVariant dec(const Decimal& d) { return QVariant::fromValue(d); }
// An empty optional becomes an empty QVariant, not a zero.
QVariant dec(const std::optional<Decimal>& d) { return d ? QVariant::fromValue(*d) : QVariant(); }

// Inserts when `kod` is 0, otherwise updates, and returns the line's code either way. It opens no
// transaction; the caller holds one, so that the totals go with the line.
int writeLine(platform::db::Connection& db, const SzerzodesSor& s)
{
    // The order is that of $1 to $12 in both statements; `kod` must stay last, because the insert
    // takes only the first eleven.
    const QVariantList params{s.fej_kod,           s.tetel_kod,          s.tetel_tipus,          dec(s.mennyiseg),
                              dec(s.netto_egysegar), dec(s.brutto_egysegar), s.afakulcs,          dec(s.netto_arbevetel),
                              dec(s.brutto_arbevetel), dec(s.netto_kedvezmeny), s.megjegyzes,      s.kod};
    if (s.kod == 0) {
        const auto r = db.exec(
            QStringLiteral("INSERT INTO szerzodes (fej_kod, tetel_kod, tetel_tipus, mennyiseg, netto_egysegar, "
                           "brutto_egysegar, afakulcs, netto_arbevetel, brutto_arbevetel, netto_kedvezmeny, megjegyzes) "
                           "VALUES ($1::integer, $2::integer, $3::smallint, $4::numeric, $5::numeric, $6::numeric, "
                           "$7::integer, $8::numeric, $9::numeric, $10::numeric, $11) RETURNING kod"),
            params.mid(0, 11));
        return int(r.asInteger(0, 0));
    }
    db.exec(QStringLiteral("UPDATE szerzodes SET fej_kod = $1::integer, tetel_kod = $2::integer, tetel_tipus = $3::smallint, "
                           "mennyiseg = $4::numeric, netto_egysegar = $5::numeric, brutto_egysegar = $6::numeric, "
                           "afakulcs = $7::integer, netto_arbevetel = $8::numeric, brutto_arbevetel = $9::numeric, "
                           "netto_kedvezmeny = $10::numeric, megjegyzes = $11 WHERE kod = $12::integer"),
            params);
    return s.kod;
}

} // namespace

// Missing or null codes and line totals become 0, but quantity and unit prices stay empty, since
// ellenorzes has to tell a price not given from a price of zero.
SzerzodesSor sorFrom(const platform::db::Dataset& ds)
{
    const auto i = [&](const char* f) {
        const auto* x = ds.findField(QLatin1String(f));
        return x && !x->isNull() ? int(x->asInteger()) : 0;
    };
    SzerzodesSor s;
    s.kod = i("kod");
    s.fej_kod = i("fej_kod");
    s.tetel_kod = i("tetel_kod");
    s.tetel_tipus = i("tetel_tipus");
    s.afakulcs = i("afakulcs");
    s.mennyiseg = decimalOf(ds, "mennyiseg");
    s.netto_egysegar = decimalOf(ds, "netto_egysegar");
    s.brutto_egysegar = decimalOf(ds, "brutto_egysegar");
    s.netto_arbevetel = decimalOf(ds, "netto_arbevetel").value_or(Decimal());
    s.brutto_arbevetel = decimalOf(ds, "brutto_arbevetel").value_or(Decimal());
    s.netto_kedvezmeny = decimalOf(ds, "netto_kedvezmeny").value_or(Decimal());
    if (const auto* m = ds.findField(QStringLiteral("megjegyzes"))) s.megjegyzes = m->asString();
    return s;
}

ContractLine::ContractLine(TDM& dm) : m_dm(dm) {}

// Twelve months make a quantity of 1, other periods their number of months, so 3 gives 3. Zero
// gives nothing, and tetelValasztas then leaves the line's quantity as it was.
std::optional<Decimal> ContractLine::kezdoMennyiseg(int honapok)
{
    if (honapok == 0) return std::nullopt;
    return Decimal(honapok == 12 ? 1 : honapok);
}

void ContractLine::tetelValasztas(SzerzodesSor& sor, int tetelKod, int tetelTipus, int partnerKod, int fizmodKod,
                                  const QString& deviza, int honapok)
{
    sor.tetel_kod = tetelKod;
    sor.tetel_tipus = tetelTipus;
    if (const auto m = kezdoMennyiseg(honapok)) sor.mennyiseg = m;
    TEgysegar ar;
    pricesOf(m_dm).GetPartnerEgysegar(tetelKod, partnerKod, fizmodKod, 0, true, QDateTime::currentDateTime(), deviza, Decimal(1),
                            ar);
    sor.afakulcs = ar.afa_kulcs;
    sor.netto_egysegar = at4(ar.netto);
    sor.brutto_egysegar = at4(ar.brutto);
    // With no quantity yet, the line totals become zero while the unit prices are still filled in.
    const Decimal q = sor.mennyiseg.value_or(Decimal());
    // Multiplies the unrounded price and rounds once: 300 pieces at 0.33333 give 99.999, where the
    // rounded 0.3333 would give 99.99.
    sor.netto_arbevetel = at4(q * ar.netto);
    sor.brutto_arbevetel = at4(q * ar.brutto);
}

// Reports only the first failure, with the field it belongs to. A quantity of zero is refused like
// a missing one, but a unit price of zero passes, as only its presence is tested.
std::optional<SorHiba> ContractLine::ellenorzes(const SzerzodesSor& sor)
{
    if (!sor.mennyiseg || sor.mennyiseg->isZero())
        return SorHiba{QStringLiteral("A mennyiség mező nem maradhat üresen!"), SorMezo::Mennyiseg};
    if (!sor.netto_egysegar) return SorHiba{QStringLiteral("Az összeg mező nem maradhat üresen!"), SorMezo::Egysegar};
    if (sor.tetel_kod == 0)
        return SorHiba{QStringLiteral("A tétel megnevezése mező nem maradhat üresen!"), SorMezo::Egysegar};
    return std::nullopt;
}

// Completes the line in place and throws if it fails the check. The line totals are not recomputed
// from quantity and unit price: the total on the typed side is taken as given and the other side
// derived from it, so the caller must have set it.
void ContractLine::mentesSzamitas(SzerzodesSor& sor, const QString& deviza, bool kiskermod)
{
    // In retail mode the gross price is typed; the net one must exist for
    // the checks only once it is derived.
    if (kiskermod && sor.brutto_egysegar && !sor.netto_egysegar) sor.netto_egysegar = Decimal();
    // With both prices missing, retail mode is refused here too. Past this point quantity and net
    // unit price are known to be present, which the dereferences below rely on.
    if (const auto hiba = ellenorzes(sor)) throw UserError(hiba->szoveg, QStringLiteral("Tétel felviteli hiba"));
    TAFAInfo afa;
    lookupsOf(m_dm).GetAFAInfo(sor.afakulcs, QString(), afa);
    const Decimal rate = afa.afakulcs;
    const Decimal szaz(100);
    if (kiskermod) {
        const Decimal brutto = sor.brutto_egysegar.value_or(Decimal());
        // The tax share of the gross price in percent: at a rate of 27 it is 27 / 127 * 100, about
        // 21.26, so a gross 1270 gives a net 1000.
        const Decimal m = rate / (rate + szaz) * szaz;
        sor.netto_egysegar = at4(brutto * (szaz - m) / szaz);
        sor.netto_arbevetel = at4(sor.brutto_arbevetel * (szaz - m) / szaz);
        sor.brutto_egysegar = at4(brutto);
        sor.brutto_arbevetel = at4(sor.brutto_arbevetel);
    } else {
        const Decimal netto = *sor.netto_egysegar;
        // The other direction adds the tax: at 27 a net 1000 becomes 1270.
        sor.brutto_egysegar = at4(netto * (rate + szaz) / szaz);
        sor.brutto_arbevetel = at4(sor.netto_arbevetel * (rate + szaz) / szaz);
        sor.netto_egysegar = at4(netto);
        sor.netto_arbevetel = at4(sor.netto_arbevetel);
    }
    TEgysegar lista;
    dmprices::GetTetelEgysegar(mainConnectionOf(m_dm), sor.tetel_kod, dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(m_dm), QString()), lista);
    // The list price must be in the contract's currency before it is compared with the line's
    // price; one without a currency name is used as it is.
    if (!lista.deviza_nev.isEmpty() && lista.deviza_nev != deviza) {
        TEgysegar atvaltott;
        pricesOf(m_dm).ConvertEgysegar(deviza, lista, QDateTime::currentDateTime(), atvaltott);
        lista = atvaltott;
    }
    // The discount is measured against the list price: list 1200, net 1000 and quantity 3 give
    // 600. A price above the list gives a negative amount. The quantity is used here before its
    // own rounding on the next line.
    sor.netto_kedvezmeny = at4((lista.netto - *sor.netto_egysegar) * *sor.mennyiseg);
    sor.mennyiseg = at4(*sor.mennyiseg);
}

// `:kod` is the contract's code, not a line's. The later name parts are coalesced because `||`
// with a null would make the whole name null.
QStringList szerzodesSorokSql()
{
    return {QStringLiteral("select szerzodes.*, (SELECT lang_0000040e||' '||coalesce(sor2, '')||' '||coalesce(sor3, '')||' '||"
                           "coalesce(sor4, '') FROM tetel WHERE szerzodes.tetel_kod = tetel.kod) as tetel_nev_prl"),
            QStringLiteral("  from szerzodes"), QStringLiteral("  where fej_kod = :kod"), QStringLiteral("  order by kod")};
}

// Empty for code 0, which runs no query, and for an item that is not found. concat_ws skips null
// parts, so a missing middle part leaves no double space.
QString tetelNev(TDM& dm, int tetelKod)
{
    if (tetelKod == 0) return {};
    const auto r = mainConnectionOf(dm).exec(QStringLiteral("SELECT concat_ws(' ', lang_0000040e, sor2, sor3, sor4) FROM tetel "
                                                      "WHERE kod = $1::integer"),
                                       {tetelKod});
    return r.rowCount() > 0 && !r.isNull(0, 0) ? r.asString(0, 0).trimmed() : QString();
}

// Sums all lines afresh instead of adding a difference, so it serves insert, update and delete
// alike. Without lines the subquery still returns one row, and COALESCE sets the totals to 0. Call
// it in the transaction that changed the line, or header and lines could be committed apart.
void szerzodesosszeg_rogzit(platform::db::Connection& db, int fejKod)
{
    db.exec(QStringLiteral("UPDATE szerzodes_fej f SET netto_arbevetel_vegosszeg = s.netto, "
                           "brutto_arbevetel_vegosszeg = s.brutto, netto_kedvezmeny = s.kedvezmeny "
                           "FROM (SELECT COALESCE(SUM(netto_arbevetel), 0) AS netto, COALESCE(SUM(brutto_arbevetel), 0) "
                           "AS brutto, COALESCE(SUM(netto_kedvezmeny), 0) AS kedvezmeny FROM szerzodes "
                           "WHERE fej_kod = $1::integer) s WHERE f.kod = $1::integer"),
            {fejKod});
}

bool szerzodesJog(TDM& dm, platform::db::Connection& db, char jog)
{
    // A column name cannot be a bound parameter, so it is picked from three fixed ones; a letter
    // other than 'i' or 'e' asks for the delete right.
    const QString column = jog == 'i' ? QStringLiteral("torzs_jog_szerzodes_i")
                           : jog == 'e' ? QStringLiteral("torzs_jog_szerzodes_e")
                                        : QStringLiteral("torzs_jog_szerzodes_d");
    Q_UNUSED(dm);
    const auto r = db.exec(QStringLiteral("SELECT ") + column
                               + QStringLiteral(" FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
                           {IniFunct::MainTable.UserId});
    // Only a stored 1 grants the right: no row for the user, a null or another number all refuse.
    return r.rowCount() > 0 && !r.isNull(0, 0) && r.asInteger(0, 0) == 1;
}

// Returns the line's code. `sor` is overwritten only after the commit, so when a step before that
// throws, the caller still holds the line as it was typed.
int saveContractLine(TDM& dm, master::MasterEditor& fej, SzerzodesSor& sor)
{
    auto& db = fej.connection();
    // Kept from the start, because the line has a code by the time the log text is chosen.
    const bool uj = sor.kod == 0;
    // The right is the service's to check, whatever the buttons allowed.
    if (!szerzodesJog(dm, db, uj ? 'i' : 'e')) throw UserError(noRight());
    SzerzodesSor szamolt = sor;
    // Calculated before the contract is saved, so a faulty line stops everything before the header
    // is written.
    ContractLine(dm).mentesSzamitas(szamolt, currencyOf(fej), felhasznaloBeallitas(db, "kiskermod") == 1);
    // A contract still being edited is saved first, on its own: its save may
    // ask or warn, and no box may come while the line's transaction is open.
    if (fej.isEditing()) {
        // Saving the header needs its own right: a new line on an existing contract under edit
        // takes both 'i' and 'e'.
        if (!szerzodesJog(dm, db, fej.isInserting() ? 'i' : 'e')) throw UserError(noRight());
        fej.Rogzites();
        // Still editing means the contract was not saved, and the line must not be written either.
        if (fej.isEditing()) throw platform::db::SilentAbort();
    }
    // Read only now, since a new contract has no code until it is saved.
    szamolt.fej_kod = int(fej.query().fieldByName(QStringLiteral("kod")).asInteger());
    if (szamolt.fej_kod == 0) throw platform::db::SilentAbort();
    {
        // Line and totals share one commit, so the header's sums match its lines once it is done.
        Transaction tx(db);
        szamolt.kod = writeLine(db, szamolt);
        szerzodesosszeg_rogzit(db, szamolt.fej_kod);
        tx.commit();
    }
    sor = szamolt;
    // Logged after the commit, so that only a stored change is recorded.
    auditOf(dm).AddLogItem(QStringLiteral("SZERZŐDÉS"), (uj ? QStringLiteral("Új tétel rögzítve: ") : QStringLiteral("Módosítás rögzítve: "))
                                                  + lineLog(sor, fej.query().fieldByName(QStringLiteral("leiras")).asString()));
    // The totals were written by SQL past the editor, which has to read the contract again to show
    // them.
    fej.Frissit();
    return sor.kod;
}

void deleteContractLine(TDM& dm, master::MasterEditor& fej, int sorKod)
{
    auto& db = fej.connection();
    if (!szerzodesJog(dm, db, 'd')) throw UserError(noRight());
    SzerzodesSor sor;
    {
        Transaction tx(db);
        // RETURNING supplies the contract and item codes, needed for the totals and the log once
        // the row is gone.
        const auto r = db.exec(QStringLiteral("DELETE FROM szerzodes WHERE kod = $1::integer RETURNING fej_kod, tetel_kod"),
                               {sorKod});
        // The line no longer exists: nothing is changed, logged or refreshed.
        if (r.rowCount() == 0) return;
        sor.kod = sorKod;
        sor.fej_kod = int(r.asInteger(0, 0));
        sor.tetel_kod = int(r.asInteger(0, 1));
        szerzodesosszeg_rogzit(db, sor.fej_kod);
        tx.commit();
    }
    auditOf(dm).AddLogItem(QStringLiteral("SZERZŐDÉS"),
                  QStringLiteral("Törölve: ") + lineLog(sor, fej.query().fieldByName(QStringLiteral("leiras")).asString()));
    fej.Frissit();
}

// Returns the new contract's code, or 0 if the partner has no suitable invoice, the editor did not
// begin a new record, or the header was not saved.
int importUtolsoSzamla(TDM& dm, master::MasterEditor& fej, int partnerKod)
{
    auto& db = fej.connection();
    // The latest invoice that stands: neither a storno nor cancelled by one;
    // of one day's invoices the later recorded.
    const auto h = db.exec(QStringLiteral("SELECT kod, deviza_nev, mozgasnem_kod, fizetesmod_kod, megjegyzes, "
                                          "(fiz_hatarido - kelte) AS napok FROM raktar_mozgas_fej "
                                          "WHERE partner_kod = $1::integer AND bizonylat_fajta = $2::integer "
                                          "AND sztornozott_bizonylat_kod = 0 AND sztornozo_bizonylat_kod = 0 "
                                          "ORDER BY kelte DESC NULLS LAST, kod DESC LIMIT 1"),
                           {partnerKod, kinds::Fajta::Szamla});
    if (h.rowCount() == 0) return 0;
    const auto s = [&](const char* c) { return h.isNull(0, QLatin1String(c)) ? QString() : h.asString(0, QLatin1String(c)); };
    // A null counts as 0. For `napok`, an invoice dated 1 March and due on 9 March gives 8 days,
    // while one without a due date gives 0.
    const auto n = [&](const char* c) { return h.isNull(0, QLatin1String(c)) ? 0 : int(h.asInteger(0, QLatin1String(c))); };
    const int szamla = n("kod");

    fej.Ujtetel();
    if (!fej.isInserting()) return 0;
    auto& q = fej.query();
    const auto set = [&](const char* f, const QVariant& v) { q.fieldByName(QLatin1String(f)).setValue(v); };
    set("partner_kod", partnerKod);
    set("leiras", QStringLiteral("?"));
    set("szam", QString());
    set("kezdete", QDate::currentDate());
    set("deviza_nev", s("deviza_nev").isEmpty() ? QStringLiteral("HUF") : s("deviza_nev"));
    set("partner_szamlazasi_cim", 0);
    set("partner_posta_cim", 0);
    set("vonatkozo_idoszak", 1);
    set("elore_szamlazas", 0);
    set("reszletek_szama", 0);
    set("reszletek_szama_teljesult", 0);
    set("mozgasnem_kod", n("mozgasnem_kod"));
    set("fizetesmod_kod", n("fizetesmod_kod"));
    set("fizetesi_hatarido_napban", n("napok"));
    set("megjegyzes", s("megjegyzes"));
    fej.Rogzites();
    // Still editing means the header was not stored, so there is no contract to attach lines to.
    if (fej.isEditing()) return 0;
    const int fejKod = int(q.fieldByName(QStringLiteral("kod")).asInteger());

    // Read in the order of recording, so the contract's lines, also listed by code, keep the
    // invoice's order.
    const auto sorok = db.exec(QStringLiteral("SELECT tetel_kod, tetel_tipus, afakulcs, mennyiseg, netto_egysegar, "
                                              "brutto_egysegar, netto_arbevetel, brutto_arbevetel, megjegyzes "
                                              "FROM raktar_mozgas WHERE fej_kod = $1::integer ORDER BY kod"),
                               {szamla});
    // The quantity and the unit prices keep "not given" apart from zero.
    const auto d = [&](int i, const char* c) -> std::optional<Decimal> {
        if (sorok.isNull(i, QLatin1String(c))) return std::nullopt;
        return sorok.asDecimal(i, QLatin1String(c));
    };
    // `kod` stays 0, which makes saveContractLine insert each line. The totals come from the
    // invoice and serve as the basis for mentesSzamitas, while the discount is worked out anew
    // from today's list price.
    QList<SzerzodesSor> lines = platform::db::readRows<SzerzodesSor>(
        sorok,
        {{"tetel_kod", &SzerzodesSor::tetel_kod},
         {"tetel_tipus", &SzerzodesSor::tetel_tipus},
         {"afakulcs", &SzerzodesSor::afakulcs},
         {"netto_arbevetel", &SzerzodesSor::netto_arbevetel},
         {"brutto_arbevetel", &SzerzodesSor::brutto_arbevetel},
         {"megjegyzes", &SzerzodesSor::megjegyzes}},
        [&](SzerzodesSor& sor, int i) {
            // saveContractLine sets this again from the editor's current record, so the editor
            // must stay on the new contract throughout the import.
            sor.fej_kod = fejKod;
            sor.mennyiseg = d(i, "mennyiseg");
            sor.netto_egysegar = d(i, "netto_egysegar");
            sor.brutto_egysegar = d(i, "brutto_egysegar");
        });
    // A line that fails its check ends the import; the contract and the
    // lines before it stay.
    for (SzerzodesSor& sor : lines) saveContractLine(dm, fej, sor);
    return fejKod;
}

} // namespace crm
