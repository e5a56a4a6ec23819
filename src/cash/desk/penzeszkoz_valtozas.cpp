/*
 * Collects the lines of a cash voucher or bank movement in memory and posts them together in one
 * transaction. FormShow sets the defaults and opens the first line; Rogzites checks the edited
 * line, moves it to FejMemoryTable and opens the next; BizonylatRogzites adds a rounding line
 * where needed and calls post. The Alap fields carry values from one line to the next, and the
 * Felhasznalt lists remember the documents already taken. A line that settles a document keeps the
 * balance it saw, which post compares with the current one under lock. Refusals leave as
 * platform::UserError.
 */
#include "cash/desk/penzeszkoz_valtozas.h"

#include <algorithm>
#include <exception>

#include <QtCore/QHash>

#include "cash/desk/penzeszkoz_mozgasok.h"
#include "data/cash_service.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace cash {

namespace {

// Also serves as a marker: Rogzites does not carry a remark equal to this text over to the next
// line.
const QString kKerekites = QStringLiteral("pénztári bizonylat kerekítése");
// The date rule moves only dates later than this one; this day and anything earlier pass
// unchanged.
const QDate kDatumAlja(2000, 1, 1);

// A settled document whose balance moved under another workstation.
class EgyenlegValtozott : public std::exception {
public:
    // The UTF-8 copy is a member because what() returns a pointer into it, which must live as long
    // as the exception.
    explicit EgyenlegValtozott(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const char* what() const noexcept override { return m_utf8.constData(); }
    const QString& text() const { return m_text; }

private:
    QString m_text;
    QByteArray m_utf8;
};

// The number as plain text: no thousands grouping, no trailing zeros.
QString plainNumber(const Decimal& d)
{
    QString s = d.toString();
    // Zeros are cut only behind a decimal point, so 1500.00 becomes 1500 and 12.50 becomes 12.5,
    // while a plain 1500 keeps its zeros.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

QString intArray(QList<int> keys)
{
    // Sorted and without duplicates, the keys 7, 3, 7 become {3,7}. std::unique only drops
    // neighbours, so the sort has to come first.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    QStringList parts;
    for (int k : keys) parts << QString::number(k);
    return u'{' + parts.join(u',') + u'}';
}

} // namespace

PenzeszkozValtozas::PenzeszkozValtozas(TDM& dm)
    : m_dm(dm)
{
}

void PenzeszkozValtozas::refuse(const QString& text, const QString& caption) const
{
    throw platform::UserError(text, caption);
}

QString PenzeszkozValtozas::FokonyviszamKodbol(int kod) const
{
    QString account;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT fokonyviszam FROM fokonyviszamok WHERE kod = $1::integer"), account,
                        {kod});
    return account;
}

QString PenzeszkozValtozas::penzeszkozDeviza(int kod) const
{
    TPenzeszkozInfo info;
    lookupsOf(m_dm).GetPenzeszkozInfo(kod, info);
    return info.deviza_nev;
}

// The order matters here: the edit flag is off before ObjectRefresh, so that the currency is read
// from AlapCel and not from a left-over line, and CelDeviza must be filled before MaxSorIndex is
// chosen from it. UjSor comes last because it copies the defaults into the new line.
void PenzeszkozValtozas::FormShow()
{
    keresesLathato = false;
    keresesTalalatok.clear();
    m_datumSzabaly.reset();
    const auto lista = [this](int tipus) {
        std::vector<PenzeszkozValasztek> out;
        // Kind 0 means that this side is not used, so its list stays empty and its default becomes
        // 0.
        if (tipus == 0) return out;
        const platform::db::Result r = mainConnectionOf(m_dm).exec(
            QStringLiteral("select kod, lang_0000040e, deviza_nev from penzeszkoz_nevek "
                           "where tipus = $1::smallint and kod <> 0 order by Lang_0000040E"),
            {qlonglong(tipus)});
        for (int i = 0; i < r.rowCount(); ++i) {
            PenzeszkozValasztek v;
            v.kod = int(r.asInteger(i, 0));
            v.nev = r.asString(i, 1);
            v.deviza_nev = r.asString(i, 2);
            v.leiras = v.nev + QStringLiteral(" (") + v.deviza_nev + u')';
            out.push_back(v);
        }
        return out;
    };
    forrasLista = lista(ForrasTipus);
    celLista = lista(CelTipus);
    MindenSzamla = false;
    setAktualisPartner(0, {});

    MaiNap = auditOf(m_dm).GetDate();
    // MaiNap is the upper limit for line dates in ellenorzes, so it must hold a valid date; the
    // workstation's own date stands in when the one read is not.
    if (!MaiNap.isValid()) MaiNap = QDate::currentDate();
    AlapDatum = MaiNap;

    AlapForras = ForrasTipus == 0 || forrasLista.empty() ? 0 : forrasLista.front().kod;
    AlapCel = CelTipus == 0 || celLista.empty() ? 0 : celLista.front().kod;

    AlapMegjegyzes.clear();
    AlapFokonyviszam.clear();

    FejMemoryTable.clear();
    szerkesztes = false;
    FelhasznaltBizonylatok.clear();
    FelhasznaltSzallitoiSzamlak.clear();
    tartozoSzamlak.clear();
    ObjectRefresh();

    // Leaves room for the rounding line, so that a voucher has at most six lines either way. With
    // 4, a new line is allowed while up to four are stored, giving five entered lines and one of
    // rounding; with 5, six can be entered.
    MaxSorIndex = CelDeviza.bizonylat_vegosszeg_kerekites == IniFunct::kRoundToFive && CelTipus == 1 ? 4 : 5;
    UjSor();
}

bool PenzeszkozValtozas::ujSorEngedett() const
{
    return !PenztarBizonylatMod || int(FejMemoryTable.size()) <= MaxSorIndex;
}

bool PenzeszkozValtozas::UjSor()
{
    if (!ujSorEngedett()) {
        szerkesztes = false;
        return false;
    }
    sor = PenzeszkozSor{};
    sor.forras_penzeszkoz = AlapForras;
    sor.cel_penzeszkoz = AlapCel;
    szerkesztes = true;
    PresetData();
    return true;
}

void PenzeszkozValtozas::PresetData()
{
    // The source is tested first, so a movement between two cash desks gets the direction of a
    // payment, -1. Without voucher mode, or with no cash desk on either side, it is 0. The
    // direction has to be set before SetDatum below, whose date rule reads it.
    sor.penztar_bizonylat_irany = !PenztarBizonylatMod ? 0 : ForrasTipus == 1 ? -1 : CelTipus == 1 ? 1 : 0;
    sor.megjegyzes = AlapMegjegyzes;
    sor.fokonyviszam = AlapFokonyviszam;
    // A voucher's later lines take its date, which the date rule checked on
    // its first line and checks again when the voucher is posted.
    if (datumZarolt())
        sor.Datum = AlapDatum;
    else
        SetDatum(AlapDatum);
    sor.Bizonylatszam.clear();
    const QString forras = sor.forras_penzeszkoz != 0 ? penzeszkozDeviza(sor.forras_penzeszkoz) : QString();
    const QString cel = sor.cel_penzeszkoz != 0 ? penzeszkozDeviza(sor.cel_penzeszkoz) : QString();
    // The target's currency overrides the source's when both are set; with neither, the line keeps
    // the currency it had.
    if (!forras.isEmpty()) sor.deviza_nev = forras;
    if (!cel.isEmpty()) sor.deviza_nev = cel;
    // A changed cash means settles nothing it took before.
    sor.raktar_mozgas_fej_kod = 0;
    sor.szallitoi_szamlak_kod = 0;
    sor.tartozasRogzitve = false;
    sor.partner_kod = AktualisPartner;
    sor.partner_nev = AktualisPartnerNev;
    sor.osszeg = Decimal(0);
    // The list is read for the current partner, and with no partner there is nothing to read here.
    if (AktualisPartner != 0) TartozoSzamlakFrissites();
}

bool PenzeszkozValtozas::datumSzabaly() const
{
    if (!PenztarBizonylatMod) return false;
    // The owner's tax number is looked up once and the answer kept; FormShow drops it, so a change
    // takes effect when the form is next opened.
    if (!m_datumSzabaly) {
        QString adoszam;
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT adoszam FROM tulajdonos ORDER BY kod LIMIT 1"), adoszam);
        m_datumSzabaly = !owners::ownerSwitches(adoszam.trimmed()).voucherDatesKept;
    }
    return *m_datumSzabaly;
}

QDate PenzeszkozValtozas::szabalyosDatum(const QDate& d, int irany, bool* moved) const
{
    if (moved) *moved = false;
    if (!d.isValid() || !datumSzabaly()) return d;
    // BizonylatRogzites leaves the date of the voucher just posted in m_ismertUtolso, which saves
    // a query. It counts only for the same direction, since receipts and payments each have their
    // own latest date.
    const QDate last = m_ismertUtolso && m_ismertUtolso->first == irany ? m_ismertUtolso->second
                                                                        : cashOf(m_dm).GetLastPenztBizKelt(irany);
    // If the latest voucher of the direction is of 10 March, a date of 7 March becomes 10 March
    // and moved is set; 10 March itself and later dates stay. With no earlier voucher, last is
    // invalid and nothing moves.
    if (last.isValid() && d < last && d > kDatumAlja) {
        if (moved) *moved = true;
        return last;
    }
    return d;
}

void PenzeszkozValtozas::SetDatum(const QDate& datum)
{
    bool moved = false;
    sor.Datum = szabalyosDatum(datum, sor.penztar_bizonylat_irany, &moved);
    if (moved)
        platform::ui::showWarningIf(interactive,
                                    QStringLiteral("A bizonylat dátuma nem lehet kisebb a megelőző bizonylaténál!\r"
                                                   "A bizonylat dátuma a lehető legkisebb időpontra állítva."),
                                    QStringLiteral("Rögzítés hiba"));
}

void PenzeszkozValtozas::SetForras(int kod)
{
    // Changing a side starts the line over: PresetData works out direction, date and currency
    // again and clears the amount and the document taken.
    sor.forras_penzeszkoz = kod;
    PresetData();
}

void PenzeszkozValtozas::SetCel(int kod)
{
    sor.cel_penzeszkoz = kod;
    PresetData();
}

bool PenzeszkozValtozas::oldalEngedett(int tipus) const
{
    // Once a line is stored both sides are fixed, because post books the whole voucher under one
    // direction.
    if (tipus == 0 || !FejMemoryTable.empty()) return false;
    // A cash desk side stays fixed for a user bound to one site.
    return tipus != 1 || !PenzeszkozMozgasok(m_dm).telephelyhezKotott();
}

bool PenzeszkozValtozas::forrasEngedett() const { return oldalEngedett(ForrasTipus); }

bool PenzeszkozValtozas::celEngedett() const { return oldalEngedett(CelTipus); }

bool PenzeszkozValtozas::datumZarolt() const { return PenztarBizonylatMod && !FejMemoryTable.empty(); }

bool PenzeszkozValtozas::rogzitesEngedett() const
{
    // Tests the same limit as ujSorEngedett, so a full voucher neither opens nor stores another
    // line.
    return !(PenztarBizonylatMod && int(FejMemoryTable.size()) > MaxSorIndex);
}

void PenzeszkozValtozas::ObjectRefresh()
{
    // While a line is edited its own target decides the currency, otherwise the default for the
    // next line does.
    const int cel = szerkesztes ? sor.cel_penzeszkoz : AlapCel;
    CelDeviza = TDevizaInfo{};
    lookupsOf(m_dm).GetDevizaInfo(penzeszkozDeviza(cel), CelDeviza);
    // The line limit and the posting compare with kRoundToFive alone and test for a cash desk
    // themselves, so the cash-only setting is folded into it here.
    if (CelDeviza.bizonylat_vegosszeg_kerekites == IniFunct::kRoundToFiveIfCash)
        CelDeviza.bizonylat_vegosszeg_kerekites = IniFunct::kRoundToFive;
    TartozoSzamlakFrissites();
}

// Throws at the first rule broken, before Rogzites stores anything. It also changes the line: the
// currency follows the source, and a transfer loses its document.
void PenzeszkozValtozas::ellenorzes(PenzeszkozSor& s)
{
    if (forrasEngedett() && celEngedett()
        && penzeszkozDeviza(s.forras_penzeszkoz) != penzeszkozDeviza(s.cel_penzeszkoz))
        refuse(QStringLiteral("A cél és a forrás pénzeszköz csak azonos devizanemű lehet!"),
               platform::ui::applicationTitle());
    if (s.forras_penzeszkoz != 0) s.deviza_nev = penzeszkozDeviza(s.forras_penzeszkoz);
    // Also catches a line with neither side set, as both are then 0.
    if (s.forras_penzeszkoz == s.cel_penzeszkoz)
        refuse(QStringLiteral("Azonos forrás és cél pénzeszköz beállítás mellett nem lehet mozgást kezdeményezni!"));
    if (s.Datum.isValid() && s.Datum > MaiNap) refuse(QStringLiteral("A megadott dátum nagyobb a mainapnál!"));
    if (s.osszeg.isZero()) refuse(QStringLiteral("Érték nélkül nem rögzíthető tétel!"));
    const QString egyszer = QStringLiteral("Egy számviteli bizonylathoz csak egy pénzmozgás bizonylat sor kapcsolódhat!");
    // The list covers the whole voucher being put together, so a document taken by an earlier line
    // is refused here, before anything reaches the database.
    if (s.raktar_mozgas_fej_kod != 0) {
        if (FelhasznaltBizonylatok.contains(s.raktar_mozgas_fej_kod)) refuse(egyszer);
        FelhasznaltBizonylatok << s.raktar_mozgas_fej_kod;
    }
    if (s.szallitoi_szamlak_kod != 0) {
        if (FelhasznaltSzallitoiSzamlak.contains(s.szallitoi_szamlak_kod)) refuse(egyszer);
        FelhasznaltSzallitoiSzamlak << s.szallitoi_szamlak_kod;
    }
    if (s.forras_penzeszkoz != 0 && s.cel_penzeszkoz != 0) {
        // A transfer between own cash means settles no document.
        s.raktar_mozgas_fej_kod = 0;
        s.szallitoi_szamlak_kod = 0;
        s.tartozasRogzitve = false;
    }
}

bool PenzeszkozValtozas::Rogzites()
{
    if (!szerkesztes || !rogzitesEngedett()) return false;
    ellenorzes(sor);
    FejMemoryTable.push_back(sor);
    szerkesztes = false;
    AlapDatum = sor.Datum;
    AlapForras = sor.forras_penzeszkoz;
    AlapCel = sor.cel_penzeszkoz;
    // The defaults are copied before UjSor below reads them, which is how the next line starts
    // with the same date, sides, remark and account.
    if (sor.megjegyzes != kKerekites) AlapMegjegyzes = sor.megjegyzes;
    AlapFokonyviszam = sor.fokonyviszam;
    ObjectRefresh();
    UjSor();
    return true;
}

void PenzeszkozValtozas::Visszavonas()
{
    // Drops only the line being edited; the stored lines remain and a fresh one is opened from the
    // defaults.
    szerkesztes = false;
    TartozoSzamlakFrissites();
    UjSor();
}

PenzeszkozOsszegek PenzeszkozValtozas::SumData() const
{
    PenzeszkozOsszegek o;
    // The decreases stay negative, so the balance is a plain sum: lines of 500 and -200 give 500,
    // -200 and 300.
    for (const PenzeszkozSor& s : FejMemoryTable) {
        if (s.osszeg.isNegative())
            o.csokkenes += s.osszeg;
        else
            o.novekedes += s.osszeg;
    }
    o.egyenleg = o.novekedes + o.csokkenes;
    return o;
}

void PenzeszkozValtozas::post()
{
    platform::db::Connection& conn = mainConnectionOf(m_dm);
    // Everything up to the commit happens in this transaction: the row locks, the second reading
    // of the balances and the insert. The locks would be worthless if any of these steps ran
    // outside it.
    platform::db::Transaction tr(conn);

    // Lock order, as every writer keeps it: settled documents (by key),
    // then the voucher direction, then the number series.
    QList<int> fejek, szallitoiak;
    for (const PenzeszkozSor& s : FejMemoryTable) {
        if (s.raktar_mozgas_fej_kod != 0) fejek << s.raktar_mozgas_fej_kod;
        if (s.szallitoi_szamlak_kod != 0) szallitoiak << s.szallitoi_szamlak_kod;
    }
    if (!fejek.isEmpty())
        conn.execPrepared(
            QStringLiteral("SELECT kod FROM raktar_mozgas_fej WHERE kod = ANY($1::integer[]) ORDER BY kod FOR UPDATE"),
            {intArray(fejek)});
    if (!szallitoiak.isEmpty())
        conn.execPrepared(
            QStringLiteral("SELECT kod FROM szallitoi_szamlak WHERE kod = ANY($1::integer[]) ORDER BY kod FOR UPDATE"),
            {intArray(szallitoiak)});
    // A document settled by another workstation since the line took it
    // would be paid twice: the balances are read again, now that the
    // documents are ours.
    const auto egyenlegek = [&](bool fej, const QList<int>& kodok) {
        QHash<int, Decimal> out;
        if (kodok.isEmpty()) return out;
        // Must run after the FOR UPDATE statements above; read earlier, a balance could still
        // change before the insert.
        const platform::db::Result r = conn.execPrepared(TartozoSzamlak::aktualisTartozasokSql(fej), {intArray(kodok)});
        for (int i = 0; i < r.rowCount(); ++i) out.insert(int(r.asInteger(i, 0)), r.asDecimal(i, 1));
        return out;
    };
    const QHash<int, Decimal> fejEgyenleg = egyenlegek(true, fejek);
    const QHash<int, Decimal> szallitoiEgyenleg = egyenlegek(false, szallitoiak);
    for (const PenzeszkozSor& s : FejMemoryTable) {
        // Only a line that took a document has a balance to compare. The comparison uses tartozas,
        // the balance seen when the document was taken, and not osszeg, which may differ from it.
        // If the line saw 10000 and another desk has since booked 4000, the posting stops.
        if (!s.tartozasRogzitve) continue;
        const bool fej = s.raktar_mozgas_fej_kod != 0;
        const int kod = fej ? s.raktar_mozgas_fej_kod : s.szallitoi_szamlak_kod;
        if (kod == 0) continue;
        if ((fej ? fejEgyenleg : szallitoiEgyenleg).value(kod) != s.tartozas)
            throw EgyenlegValtozott(QStringLiteral("A(z) ") + s.Bizonylatszam
                                    + QStringLiteral(" bizonylat egyenlege időközben megváltozott!"));
    }

    // The rows go in together: the direction lock, the date rule read again
    // under it (no voucher of this direction can then be dated later than
    // this one with a lower number), one number, one insert.
    const int irany = FejMemoryTable.back().penztar_bizonylat_irany;
    std::vector<TPenzeszkozTetel> tetelek;
    tetelek.reserve(FejMemoryTable.size());
    for (int i = 0; i < int(FejMemoryTable.size()); ++i) {
        if (probe) probe(PostingStage::BeforeRow, i);
        const PenzeszkozSor& s = FejMemoryTable[size_t(i)];
        TPenzeszkozTetel t;
        t.partnerKod = s.partner_kod;
        t.bizonylatszam = s.Bizonylatszam;
        t.datum = s.Datum;
        t.forras = s.forras_penzeszkoz;
        t.cel = s.cel_penzeszkoz;
        t.osszeg = s.osszeg;
        t.megjegyzes = s.megjegyzes;
        t.fokonyviszam = s.fokonyviszam;
        t.raktarMozgasFejKod = s.raktar_mozgas_fej_kod;
        t.szallitoiSzamlakKod = s.szallitoi_szamlak_kod;
        tetelek.push_back(std::move(t));
    }
    TPenztarBizonylatRogzites rogzites;
    // The date rule is asked for only when the movement has a direction, that is, when it becomes
    // a cash desk voucher. The date and the print flag come back in rogzites, since they are
    // settled during the insert.
    const QString voucher =
        dmcash::AddNew_PenztarBizonylat(m_dm, tetelek, irany, irany != 0 && datumSzabaly(), &rogzites);
    if (probe) probe(PostingStage::BeforeCommit, -1);
    try {
        tr.commit();
    } catch (const platform::db::CommitUncertain& e) {
        // The server may or may not have stored the voucher. Its number, direction and date are
        // put aside with the pending commit, so that the next BizonylatRogzites can either adopt
        // them or book again; booking again without asking could store the voucher twice.
        auto pending = std::make_shared<platform::db::PendingCommit>();
        pending->remember(e);
        m_bizonytalan = Bizonytalan{std::move(pending), voucher, irany, rogzites.nyomtatando, rogzites.utolsoDatum};
        throw;
    }
    // Reached only after a confirmed commit, so these fields never describe a voucher that was not
    // stored.
    m_lastVoucher = voucher;
    m_lastIrany = irany;
    m_lastNyomtatando = rogzites.nyomtatando;
    m_lastUtolsoDatum = rogzites.utolsoDatum;
}

bool PenzeszkozValtozas::BizonylatRogzites()
{
    szerkesztes = false;
    // An earlier posting whose outcome is not known yet is settled first:
    // stored, it is the booking; rolled back, this one books afresh.
    bool korabbi = false;
    if (m_bizonytalan) {
        const platform::db::CommitOutcome outcome = m_bizonytalan->commit->resolve(mainConnectionOf(m_dm));
        // With the outcome still unknown, refuse throws and m_bizonytalan stays set, so the next
        // attempt asks again.
        if (outcome == platform::db::CommitOutcome::Unknown) refuse(platform::db::CommitUncertain::text());
        // Taken out and cleared in one step: a settled outcome must not be resolved a second time
        // by a later posting.
        const Bizonytalan earlier = *std::exchange(m_bizonytalan, std::nullopt);
        if (outcome == platform::db::CommitOutcome::Committed) {
            korabbi = true;
            m_lastVoucher = earlier.voucher;
            m_lastIrany = earlier.irany;
            m_lastNyomtatando = earlier.nyomtatando;
            m_lastUtolsoDatum = earlier.utolsoDatum;
        }
    }
    // post reads the last line's direction and relies on this check that there is one.
    if (!korabbi && FejMemoryTable.empty()) {
        UjSor();
        return false;
    }
    if (!korabbi) {
        Decimal total;
        for (const PenzeszkozSor& s : FejMemoryTable) total += s.osszeg;
        const int code = CelDeviza.bizonylat_vegosszeg_kerekites;
        const Decimal diff = IniFunct::RoundDecimals(code, total) - total;
        bool kerekitett = false;
        // The difference goes in as a line of its own, so that the voucher's total is the rounded
        // one: if 1003 is rounded to 1005, the line holds 2. It copies the last line for cash
        // means, partner, date and direction, but settles no document, which is why the document
        // keys are cleared.
        if (code == IniFunct::kRoundToFive && CelTipus == 1 && !diff.isZero()) {
            PenzeszkozSor k = FejMemoryTable.back();
            k.Bizonylatszam.clear();
            k.raktar_mozgas_fej_kod = 0;
            k.szallitoi_szamlak_kod = 0;
            k.tartozasRogzitve = false;
            k.fokonyviszam = AlapFokonyviszam;
            k.megjegyzes = kKerekites;
            k.osszeg = diff;
            FejMemoryTable.push_back(k);
            kerekitett = true;
        }

        // Cleared before the attempt, so that a failed posting does not leave the previous
        // voucher's number behind.
        m_lastVoucher.clear();
        m_lastIrany = 0;
        m_lastNyomtatando = false;
        m_lastUtolsoDatum = QDate();
        // Each handler takes the rounding line off again, because the next attempt works it out
        // afresh and would otherwise add a second one. Each also ends in refuse, so the code below
        // runs only for a booked voucher. The general handler must stay last, since
        // EgyenlegValtozott is a std::exception too.
        try {
            post();
        } catch (const EgyenlegValtozott& e) {
            if (kerekitett) FejMemoryTable.pop_back();
            UjSor();
            refuse(e.text());
        } catch (const platform::db::CommitUncertain&) {
            // The lines stay on screen; the next posting asks the server.
            // No new line is prepared: its presets would need the server.
            if (kerekitett) FejMemoryTable.pop_back();
            refuse(platform::db::CommitUncertain::text());
        } catch (const std::exception& e) {
            if (kerekitett) FejMemoryTable.pop_back();
            const QString text = QStringLiteral("Hiba a rögzítéskor e:") + QString::fromUtf8(e.what());
            UjSor();
            refuse(text);
        }
    }

    // Booked: a printer failing now leaves the voucher standing.
    const bool nyomtat = m_lastIrany != 0 && !m_lastVoucher.isEmpty() && m_lastNyomtatando;
    if (nyomtat) dmcash::Print_PenztarbizonylatRogzitve(m_dm, m_lastIrany, m_lastVoucher, true);

    // The partner is reset before ObjectRefresh, which then empties the list of open documents
    // instead of reading it again.
    FejMemoryTable.clear();
    FelhasznaltBizonylatok.clear();
    FelhasznaltSzallitoiSzamlak.clear();
    setAktualisPartner(0, {});
    ObjectRefresh();
    // The next voucher's first line meets the date rule at once: straight
    // after the commit the direction's latest date is the one the posting
    // left, unless a print (and its messages) ran in between.
    if (!nyomtat && m_lastUtolsoDatum.isValid()) m_ismertUtolso.emplace(m_lastIrany, m_lastUtolsoDatum);
    // The remembered date holds for the one UjSor below and is dropped on leaving, even by an
    // exception. Kept longer, it would hide vouchers that other workstations post in the meantime.
    struct Elfelejt {
        std::optional<std::pair<int, QDate>>& ismert;
        ~Elfelejt() { ismert.reset(); }
    } elfelejt{m_ismertUtolso};
    UjSor();
    return true;
}

// Discards the whole voucher, stored lines included, without touching the database. The defaults
// in the Alap fields survive, so the new first line starts with the last date, sides, remark and
// account.
void PenzeszkozValtozas::BizonylatTorles()
{
    szerkesztes = false;
    FejMemoryTable.clear();
    ObjectRefresh();
    setAktualisPartner(0, {});
    // setAktualisPartner does not refresh this list, and ObjectRefresh ran while the old partner
    // was still set, so it is emptied here.
    tartozoSzamlak.clear();
    FelhasznaltBizonylatok.clear();
    FelhasznaltSzallitoiSzamlak.clear();
    UjSor();
}

// ---- settling documents ------------------------------------------------------------------

void PenzeszkozValtozas::TartozoSzamlakFrissites()
{
    if (AktualisPartner == 0) {
        tartozoSzamlak.clear();
        return;
    }
    tartozoSzamlak = TartozoSzamlak(m_dm, mainConnectionOf(m_dm), bejovo()).nyitottak(AktualisPartner, MindenSzamla);
}

void PenzeszkozValtozas::setMindenSzamla(bool on)
{
    MindenSzamla = on;
    TartozoSzamlakFrissites();
}

void PenzeszkozValtozas::setAktualisPartner(int kod, const QString& nev)
{
    AktualisPartner = kod;
    AktualisPartnerNev = nev;
    AktualisPartnerCim = {};
    // Partner 0 means none: the address has just been emptied and there is nothing to look up.
    if (kod == 0) return;
    TPartnerInfo info;
    lookupsOf(m_dm).GetPartnerInfo(kod, 0, 0, info);
    AktualisPartnerCim.Iszam = info.Iszam;
    AktualisPartnerCim.Telepules = info.Telepules;
    AktualisPartnerCim.Cim = info.Cim;
}

// Sets the partner on the line and as the current one, so that later lines of the voucher start
// with the same partner.
void PenzeszkozValtozas::PartnerValasztas(int kod, const QString& nev)
{
    sor.partner_kod = kod;
    sor.partner_nev = nev;
    setAktualisPartner(kod, nev);
    TartozoSzamlakFrissites();
}

void PenzeszkozValtozas::SetFokonyviszam(int fejKod)
{
    const auto accounts = TartozoSzamlak(m_dm, mainConnectionOf(m_dm), true).Fokonyviszamok(fejKod);
    // A document without accounts leaves the line's account as it was.
    if (accounts.empty()) return;
    sor.fokonyviszam = accounts.front().first;
    // The first account is already on the line; the message lists them all with their counts, so
    // that the user can choose another.
    if (accounts.size() > 1) {
        QString text = QStringLiteral("A választott bizonylatszámhoz több főkönyvi szám is kapcsolódik.\r\rEzek a következők:\r");
        for (const auto& [account, db] : accounts)
            text += account + QStringLiteral(" (") + QString::number(db) + QStringLiteral(")") + u'\r';
        platform::ui::showWarningIf(interactive, text);
    }
}

void PenzeszkozValtozas::takeDocument(const TartozoSzamla& doc, bool fromSearch)
{
    // The incoming side settles a raktar_mozgas_fej document and looks its account up, the other a
    // supplier invoice that brings its account along. post locks and reads the two kinds
    // separately by these keys.
    if (bejovo()) {
        sor.raktar_mozgas_fej_kod = doc.kod;
        SetFokonyviszam(doc.kod);
    } else {
        sor.szallitoi_szamlak_kod = doc.kod;
        sor.fokonyviszam = doc.kapcsolt_fokonyviszam;
    }
    sor.osszeg = doc.Tartozas;
    // Makes post compare the balance again under lock.
    sor.tartozasRogzitve = true;
    sor.tartozas = doc.Tartozas;
    // A search can find another partner's document, so the partner follows it. The refresh
    // replaces tartozoSzamlak, so doc must not be an element of that list when fromSearch is true;
    // DBGrid2CellClick passes false.
    if (fromSearch) {
        sor.partner_kod = doc.partner_kod;
        sor.partner_nev = doc.partner_nev;
        setAktualisPartner(doc.partner_kod, doc.partner_nev);
        TartozoSzamlakFrissites();
        if (doc.brutto_vegosszeg != doc.Tartozas)
            platform::ui::showWarningIf(
                interactive, QStringLiteral("A ") + doc.bizonylatszam + QStringLiteral(" számú számla végösszege: ")
                                 + plainNumber(doc.brutto_vegosszeg) + u' ' + doc.deviza_nev
                                 + QStringLiteral("; a jelen bizonylat rögzítését megelőző aktuális egyenlege: ")
                                 + plainNumber(-doc.Tartozas) + u' ' + doc.deviza_nev);
        if (doc.deviza_nev != sor.deviza_nev) {
            // The document's amount means nothing in another currency. At 0 the line is refused by
            // ellenorzes until an amount is entered.
            sor.osszeg = Decimal(0);
            platform::ui::showWarningIf(interactive,
                                        QStringLiteral("Ezen a bizonylat nem a jelen devizában lett kiállítva!"));
        }
    }
}

void PenzeszkozValtozas::pickDocument(const TartozoSzamla& doc, bool fromSearch)
{
    sor.Bizonylatszam = doc.bizonylatszam;
    takeDocument(doc, fromSearch);
    // Money comes in at the target and goes out at the source, so that is the side compared with
    // the cash means named on the document. A document naming none (0) is not compared, and a
    // mismatch only warns.
    const int side = bejovo() ? sor.cel_penzeszkoz : sor.forras_penzeszkoz;
    if (doc.penzeszkoz_kod != 0 && doc.penzeszkoz_kod != side)
        platform::ui::showWarningIf(interactive,
                                    QStringLiteral("Ennek a bizonylatnak nem a célként megjelölt pénzeszközre kell teljesülnie!"));
}

void PenzeszkozValtozas::DBGrid2CellClick(const TartozoSzamla& doc)
{
    if (!szerkesztes) return;
    pickDocument(doc, false);
    if (doc.deviza_nev != sor.deviza_nev) {
        sor.osszeg = Decimal(0);
        platform::ui::showWarningIf(interactive,
                                    QStringLiteral("Ezen bizonylat nem a jelen használt fizetőeszközben lett kiállítva!"));
    }
}

void PenzeszkozValtozas::KeresesValasztas(const TartozoSzamla& doc)
{
    if (!szerkesztes) return;
    pickDocument(doc, true);
    keresesLathato = false;
    // Emptied only after pickDocument has finished, because doc may refer to an element of this
    // very list.
    keresesTalalatok.clear();
}

void PenzeszkozValtozas::BizonylatszamChange(const QString& text)
{
    if (!szerkesztes) return;
    nemTalalt = false;
    talaltFajta = 0;
    const TartozoSzamlak szamlak(m_dm, mainConnectionOf(m_dm), bejovo());
    QString s = text;
    if (bejovo() && !text.isEmpty()) {
        // On the incoming side the typed text is first completed to a full number, with today's
        // date as a reference. Whether that worked is kept in nemTalalt, and the search below runs
        // in either case with the text that came back.
        bool found = true;
        s = szamlak.Kiegeszites(text, MaiNap.isValid() ? MaiNap : QDate::currentDate(), &found);
        nemTalalt = !found;
        // Called for talaltFajta alone; the balance it returns is not used.
        if (found) szamlak.NyitottEgyenleg(s, &talaltFajta);
    }
    sor.Bizonylatszam = s;
    if (s.isEmpty()) return;
    const std::vector<TartozoSzamla> rows = szamlak.kereses(s);
    // A single hit is taken at once, as if picked from the search list. Several hits open that
    // list and wait for KeresesValasztas, and none leaves just the number on the line.
    if (rows.size() == 1) {
        sor.Bizonylatszam = s;
        takeDocument(rows.front(), true);
    } else if (rows.size() > 1) {
        keresesTalalatok = rows;
        keresesLathato = true;
    }
}

} // namespace cash
