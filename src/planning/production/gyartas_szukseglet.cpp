/*
 * Turns a product and a quantity to make into component requirement rows, then checks that stock
 * and unit splits cover them. Appending a product explodes its bill into rows tied to it by key,
 * with item texts and free stock copied in. The splits hang on those rows by key, and one counter
 * numbers all three tables. forrasRaktar has to be set before the first product is added, because
 * stock is read during the explosion and not again later. Egyed_feltoltes and setFelosztas then
 * fill the splits, and ellenoriz judges the result.
 */
#include "planning/production/gyartas_szukseglet.h"
#include "planning/production/gyartas_kozos.h"

#include <QtCore/QHash>

#include "data/dm_fwd.h"
#include "data/dm_info_records.h"
#include "data/owner_switches.h"
#include "data/tetel_infok.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

using platform::Decimal;

namespace planning::production {

namespace {

// The item type of services: they keep no stock.
constexpr int kSzolgaltatasiTetel = 0;

QString idezve(const QString& nev) { return QStringLiteral("A \"") + nev + QLatin1Char('"'); }

} // namespace

void TetelSzovegek::tetelbol(const TTetelInfo& info)
{
    nev = info.nev;
    sor2 = info.sor2;
    sor3 = info.sor3;
    sor4 = info.sor4;
    mee = info.mee_nev;
    afakulcs = info.afa_kulcs;
}

// The shortage here is judged row by row: two rows needing 6 and 5 of a component with 10 free
// both look covered, while ellenoriz refuses them because it sums the need to 11. The grey
// background follows the parity of the product row's key, not its place in the sheet.
SorMegjelenes sorMegjelenes(const SzuksegletSor& s)
{
    SorMegjelenes m;
    m.szurke = s.keszaruKod % 2 != 0;
    const bool hiany = s.szabad < s.mennyiseg;
    m.piros = hiany || (s.egyedi == 1 && s.egyedMennyiseg != s.mennyiseg);
    m.felkover = hiany;
    return m;
}

// Whole pieces: 3 × 0.7 = 2.1, plus 0.4999 is 2.5999, which gives 3; an exact 2 becomes 2.4999 and
// stays 2. Otherwise the result keeps two decimals, with ties going to the even digit: 0.125 gives
// 0.12 and 0.135 gives 0.14.
Decimal szuksegletMennyiseg(const Decimal& termek, const Decimal& beepulo, bool egeszre)
{
    const Decimal x = termek * beepulo;
    if (egeszre) {
        // Whole pieces: a fraction above a ten-thousandth rounds up.
        const Decimal plusz = Decimal(4999) / Decimal(10000);
        return (x + plusz).rounded(0, platform::RoundingMode::HalfEven);
    }
    return (x * Decimal(100)).rounded(0, platform::RoundingMode::HalfEven) / Decimal(100);
}

GyartasSzukseglet::GyartasSzukseglet(TDM& dm, platform::db::Connection& conn)
    : m_dm(dm)
    , m_conn(conn)
{
}

// The key counter restarts too, so row keys are unique only between two clears. The two warehouses
// keep their values.
void GyartasSzukseglet::clear()
{
    m_termekek.clear();
    m_sorok.clear();
    m_egyedek.clear();
    m_kovetkezo = 0;
}

// The key is given before the explosion because Insert_szukseglet takes the last product and
// copies its key into keszaruKod of the new rows.
void GyartasSzukseglet::addTermek(TermekSor t)
{
    t.kod = ++m_kovetkezo;
    m_termekek << t;
    Insert_szukseglet();
}

// Appends without looking for earlier rows, so a second call for the same product would double its
// need. Does nothing when there is no product yet.
void GyartasSzukseglet::Insert_szukseglet()
{
    if (m_termekek.isEmpty()) return;
    const TermekSor& t = m_termekek.last();
    const bool egeszre = owners::ownerSwitches(tulajdonosAdoszam(m_dm)).productionWholePieces;
    const platform::db::Result r = m_conn.execPrepared(
        QStringLiteral("SELECT beepulo, mennyiseg FROM gyartas WHERE kesztermek = $1 ORDER BY mennyiseg DESC, kod"),
        {t.tetelKod});
    // The item records and the free stock of all the bill's components are
    // read at once.
    const qsizetype elso = m_sorok.size();
    // Collects the same non-zero lines that the loop below turns into rows, so both bulk reads
    // cover the components that need them.
    QList<int> tetelek;
    for (int i = 0; i < r.rowCount(); ++i)
        if (!r.asDecimal(i, 1).isZero()) tetelek << int(r.asInteger(i, 0));
    const QHash<int, TTetelInfo> infok = dminfo::GetTetelInfok(m_dm, tetelek, QString(), QString(), QString());
    for (int i = 0; i < r.rowCount(); ++i) {
        const Decimal q = r.asDecimal(i, 1);
        if (q.isZero()) continue;
        SzuksegletSor s;
        s.kod = ++m_kovetkezo;
        s.keszaruKod = t.kod;
        s.tetelKod = int(r.asInteger(i, 0));
        s.mennyiseg = szuksegletMennyiseg(t.mennyiseg, q, egeszre);
        const TTetelInfo info = infok.value(s.tetelKod);
        s.tetelbol(info);
        s.tipus = info.tetel_tipus;
        s.meeKod = info.mennyisegi_egyseg;
        s.afaSzazalek = info.afa_kulcs_szaz;
        s.akcios = info.Akcios;
        s.egyedi = info.egyedi;
        m_sorok << s;
    }
    const QHash<int, Decimal> szabad = szabadKeszletek(m_dm, tetelek, forrasRaktar);
    // Starts at the first row added by this call; rows of earlier products keep the stock read
    // when they were added. A component missing from the stock result gets 0.
    for (qsizetype i = elso; i < m_sorok.size(); ++i) {
        SzuksegletSor& s = m_sorok[i];
        s.szabad = szabad.value(s.tetelKod);
        s.keszlet = s.szabad;
    }
}

QList<EgyedFelosztas> GyartasSzukseglet::felosztas(int rmKod) const
{
    QList<EgyedFelosztas> out;
    for (const EgyedFelosztas& e : m_egyedek)
        if (e.rmKod == rmKod) out << e;
    return out;
}

// Replaces the split of one requirement as a whole: rows of other requirements are kept, then the
// new ones follow, with a key given where kod is 0. An empty list removes the split and sets
// egyedMennyiseg to 0.
void GyartasSzukseglet::setFelosztas(int rmKod, const QList<EgyedFelosztas>& uj)
{
    QList<EgyedFelosztas> maradt;
    for (const EgyedFelosztas& e : m_egyedek)
        if (e.rmKod != rmKod) maradt << e;
    Decimal osszeg;
    for (EgyedFelosztas e : uj) {
        if (e.kod == 0) e.kod = ++m_kovetkezo;
        e.rmKod = rmKod;
        osszeg += e.Mennyiseg;
        maradt << e;
    }
    m_egyedek = maradt;
    for (SzuksegletSor& s : m_sorok)
        if (s.kod == rmKod) s.egyedMennyiseg = osszeg;
}

// With two units in stock and a need of 5, no split row is made, yet egyedMennyiseg becomes 5 and
// the row is no longer red for its split; ellenoriz still sums 0 against 5 and refuses. Running it
// again replaces an automatic split instead of adding a second one.
void GyartasSzukseglet::Egyed_feltoltes()
{
    for (SzuksegletSor& s : m_sorok) {
        if (s.egyedi != 1) continue;
        const QList<EgyedKeszlet> egyedek = egyedKeszlet(m_conn, s.tetelKod, forrasRaktar);
        if (egyedek.size() == 1 && s.mennyiseg <= egyedek.first().szabad) {
            EgyedFelosztas e;
            e.egyedi_azonosito = egyedek.first().egyedi_azonosito;
            e.Mennyiseg = s.mennyiseg;
            setFelosztas(s.kod, {e});
        }
        // The mark goes; the final check still counts the real split rows.
        s.egyedMennyiseg = s.mennyiseg;
    }
}

Decimal GyartasSzukseglet::osszesIgeny(int tetelKod) const
{
    Decimal q;
    for (const SzuksegletSor& s : m_sorok)
        if (s.tetelKod == tetelKod) q += s.mennyiseg;
    return q;
}

std::optional<Elutasitas> GyartasSzukseglet::szolgaltatasEllenoriz() const
{
    for (const SzuksegletSor& s : m_sorok)
        if (s.tipus == kSzolgaltatasiTetel)
            return Elutasitas{idezve(s.nev)
                                  + QStringLiteral(" nevű tétel szolgáltatási tétel típusú, ezért a készletkezelése nem "
                                                   "lehetséges, gyártáshoz nem használható fel!"),
                              QStringLiteral("Tétel hiba")};
    return std::nullopt;
}

// Stops at the first refusal, so the caller sees one reason at a time. The split has to equal the
// need exactly; too much is refused like too little.
std::optional<Elutasitas> GyartasSzukseglet::ellenoriz() const
{
    if (auto hiba = szolgaltatasEllenoriz()) return hiba;
    for (const SzuksegletSor& s : m_sorok) {
        // Two products needing one component draw on one free stock.
        if (s.szabad < osszesIgeny(s.tetelKod))
            return Elutasitas{idezve(s.nev)
                                  + QStringLiteral(" nevű tétel szabadkészlete nem elegendő, a bizonylat ezért nem "
                                                   "zárható le!"),
                              QStringLiteral("Forrás készlet hiány.")};
        if (s.egyedi == 1) {
            Decimal osszeg;
            for (const EgyedFelosztas& e : m_egyedek)
                if (e.rmKod == s.kod) osszeg += e.Mennyiseg;
            if (osszeg != s.mennyiseg)
                return Elutasitas{idezve(s.nev)
                                      + QStringLiteral(" nevű tétel egyedfelosztása csak részlegesen történt meg, a "
                                                       "bizonylat ezért nem zárható le!"),
                                  QStringLiteral("Részleges egyedfelosztás.")};
        }
    }
    return std::nullopt;
}

// Units without free stock are returned too, so in Egyed_feltoltes they count when it looks for
// exactly one unit.
QList<EgyedKeszlet> egyedKeszlet(platform::db::Connection& conn, int tetelKod, int raktarKod)
{
    QList<EgyedKeszlet> out;
    const platform::db::Result r = conn.execPrepared(
        QStringLiteral("SELECT tetel_raktar_egyedi.egyedi_azonosito_kod, tetel_egyedi.egyedi_azonosito, "
                       "tetel_raktar_egyedi.szabad FROM tetel_raktar_egyedi JOIN tetel_egyedi "
                       "ON tetel_raktar_egyedi.egyedi_azonosito_kod = tetel_egyedi.kod "
                       "WHERE tetel_raktar_egyedi.tetel_kod = $1 AND tetel_raktar_egyedi.raktar_kod = $2 "
                       "ORDER BY tetel_egyedi.egyedi_azonosito"),
        {tetelKod, raktarKod});
    for (int i = 0; i < r.rowCount(); ++i)
        out << EgyedKeszlet{int(r.asInteger(i, 0)), r.asString(i, 1), r.asDecimal(i, 2)};
    return out;
}

} // namespace planning::production
