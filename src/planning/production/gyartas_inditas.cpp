#include "planning/production/gyartas_inditas.h"
#include "data/document_fields.h"
#include "planning/production/gyartas_kozos.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QtCore/QHash>

#include "data/bizonylatszam_kiosztas_error.h"
#include "data/caller_follow_up.h"
#include "data/dm_connection.h"
#include "data/document_keys.h"
#include "data/info_lookups.h"
#include "data/numbering_service.h"
#include "data/info_queries.h"
#include "data/stock_lookups.h"
#include "data/dm_storno_tx.h"
#include "data/dm_info_records.h"
#include "data/document_builder.h"
#include "data/document_kinds.h"
#include "data/document_series.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;
using platform::db::DatasetState;
using platform::db::MemTable;

namespace planning::production {

namespace {

// The kinds of the documents a run makes.
namespace Fajta = ::kinds::Fajta;
using docbuild::setDates;
using docbuild::setField;
// Item types a product may be.
constexpr int kKesztermek = 2;
constexpr int kFelkesztermek = 3;

const QString kHibaCim = QStringLiteral("Rögzítési hiba");

// The run stops: rolled back, with this text and title.
struct Leallas {
    QString uzenet;
    QString cim;
};

int userKod(TDM& dm)
{
    TUserInfo u;
    lookupsOf(dm).GetUserInfo(IniFunct::MainTable.UserId, u);
    return u.kod;
}

// One document of the run.
struct Fej {
    int kind = 0;
    int mozgasnem = 0;
    int partner = 0;
    int forras = 0;
    int cel = 0;
    int fizmod = 0;
    QString megjegyzes;
    QString fejlec;                 // the progress heading
    QString keszletVege;            // the free-stock message's ending; empty: no check
};

// A line to put on a document.
struct Sor {
    int tetelKod = 0;
    QString nev;
    Decimal mennyiseg;
    Decimal osszesIgeny;            // what the free stock is compared with
    std::optional<Decimal> osszeg;
    QList<docbuild::EgyediSor> egyedek;
    bool egyedEllenorzes = false;   // the split must cover the quantity
};

} // namespace

GyartasInditas::GyartasInditas(TDM& dm)
    : m_dm(dm)
{
}

LapBeallitas GyartasInditas::beallitas()
{
    LapBeallitas b;
    const platform::db::Result r = mainConnectionOf(m_dm).execPrepared(
        QStringLiteral(
            "SELECT coalesce(gyartas_anyag_raktar, 0), coalesce(gyartas_keszaru_raktar, 0), "
            "coalesce(gyartas_uzem_raktar, 0), coalesce(gyartas_felhasznalas_mozgasnem, 0), "
            "coalesce(gyartas_keszletrevetel_mozgasnem, 0), coalesce(gyartas_raktarakkozott_mozgasnem, 0), "
            "coalesce(gyartas_anyag_raktar_mezo_modosithato, 0), coalesce(gyartas_keszaru_raktar_mezo_modosithato, 0), "
            "coalesce(gyartas_uzem_raktar_mezo_modosithato, 0), "
            "coalesce(gyartas_felhasznalas_mozgasnem_mezo_modosithato, 0), "
            "coalesce(gyartas_keszletrevetel_mozgasnem_mezo_modosithato, 0), "
            "coalesce(gyartas_raktarakkozott_mozgasnem_mezo_modosithato, 0), "
            "coalesce(gyartas_bizonylatai_automatikusan_nyomtatodnak, 0), coalesce(kizarolagos_raktar, 0) "
            "FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    if (r.rowCount() == 0) return b;
    auto i = [&r](int c) { return int(r.asInteger(0, c)); };
    b.anyagRaktar = i(0);
    b.keszaruRaktar = i(1);
    b.uzemRaktar = i(2);
    b.felhasznalasMozgasnem = i(3);
    b.keszletrevetelMozgasnem = i(4);
    b.raktarakkozottMozgasnem = i(5);
    b.anyagRaktarModosithato = i(6) == 1;
    b.keszaruRaktarModosithato = i(7) == 1;
    b.uzemRaktarModosithato = i(8) == 1;
    b.felhasznalasModosithato = i(9) == 1;
    b.keszletrevetelModosithato = i(10) == 1;
    b.raktarakkozottModosithato = i(11) == 1;
    b.automatikusNyomtatas = i(12) == 1;
    b.kizarolagosRaktar = i(13) == 1;
    return b;
}

GyartasLap GyartasInditas::ujLap()
{
    const LapBeallitas b = beallitas();
    GyartasLap lap;
    static_cast<LapRaktarak&>(lap) = b;
    lap.kelte = QDate::currentDate();
    lap.atvevoKod = userKod(m_dm);
    return lap;
}

namespace {

QList<Valasztek> valasztek(TDM& dm, const QString& sql, const QVariantList& params = {})
{
    QList<Valasztek> out;
    const platform::db::Result r = mainConnectionOf(dm).execPrepared(sql, params);
    for (int i = 0; i < r.rowCount(); ++i) out << Valasztek{int(r.asInteger(i, 0)), r.asString(i, 1)};
    return out;
}

} // namespace

QList<Valasztek> GyartasInditas::raktarak()
{
    return valasztek(m_dm, QStringLiteral("SELECT kod, lang_0000040e FROM raktar_nevek WHERE kod <> 0 AND hasznalatban = 1 "
                                          "AND raktar_tipus <> 3 ORDER BY raktar_tipus, lang_0000040e"));
}

QList<Valasztek> GyartasInditas::uzemek()
{
    return valasztek(m_dm, QStringLiteral("SELECT kod, lang_0000040e FROM raktar_nevek WHERE kod <> 0 AND hasznalatban = 1 "
                                          "AND raktar_tipus = 4 ORDER BY raktar_tipus, lang_0000040e"));
}

// The movement types offered for a run: those linked to production sheets.
QList<Valasztek> GyartasInditas::mozgasnemek(int tipus)
{
    return valasztek(m_dm,
                     QStringLiteral("SELECT m.kod, m.lang_0000040e FROM mozgasnem m "
                                    "JOIN raktar_nevek f ON m.forras_raktar = f.kod "
                                    "JOIN raktar_nevek c ON m.cel_raktar = c.kod "
                                    "WHERE m.tipus = $1 AND m.bizonylat_kapcsolat = $2 AND m.sztorno = 0 "
                                    "AND m.hasznalatban = 1 ORDER BY m.lang_0000040e"),
                     {tipus, Fajta::GyartasiLap});
}

std::optional<Elutasitas> GyartasInditas::termekEllenoriz(int tetelTipus)
{
    if (tetelTipus == kKesztermek || tetelTipus == kFelkesztermek) return std::nullopt;
    return Elutasitas{QStringLiteral("A kiválasztott tétel nem kész- vagy félkésztermék típusú."),
                      QStringLiteral("Tétel hiba")};
}

std::optional<Elutasitas> GyartasInditas::mennyisegEllenoriz(const Decimal& mennyiseg)
{
    if (!mennyiseg.rounded(0, platform::RoundingMode::HalfEven).isZero()) return std::nullopt;
    return Elutasitas{QStringLiteral("A mennyiség mező nem maradhat üresen!"), QStringLiteral("Tétel felviteli hiba")};
}

std::optional<Elutasitas> GyartasInditas::ellenoriz(const GyartasLap& lap)
{
    TRaktarInfo uzem;
    if (lap.uzemRaktar != 0) lookupsOf(m_dm).GetRaktarInfo(lap.uzemRaktar, uzem);
    return ellenoriz(lap, beallitas(), uzem);
}

std::optional<Elutasitas> GyartasInditas::ellenoriz(const GyartasLap& lap, const LapBeallitas& b,
                                                    const TRaktarInfo& uzem)
{
    if (b.kizarolagosRaktar)
        return Elutasitas{QStringLiteral("Önnek kizárólag egy meghatározott raktárban van joga eljárni!\rA gyártási "
                                         "folyamat pegig több raktárat is érint, ezért gyártásra nem jogosult!\rA "
                                         "jogosultságok módosítására az Adminisztrátor jogú felhasználónak van "
                                         "lehetősége."),
                          kHibaCim};
    if (lap.sorok.isEmpty())
        return Elutasitas{QStringLiteral("Legalább egy tétel szükséges a gyártási lapon!"), kHibaCim};
    if (!lap.kelte.isValid())
        return Elutasitas{QStringLiteral("A gyártás dátumát kötelező megadni!"), kHibaCim};
    if (lap.anyagRaktar == 0 || lap.keszaruRaktar == 0 || lap.uzemRaktar == 0)
        return Elutasitas{QStringLiteral("A gyártáshoz szükséges raktárak mindegyikét kötelező megadni!"), kHibaCim};
    if (lap.felhasznalasMozgasnem == 0 || lap.keszletrevetelMozgasnem == 0 || lap.raktarakkozottMozgasnem == 0)
        return Elutasitas{QStringLiteral("A gyártáshoz szükséges mozgásnemek mindegyikét kötelező megadni!"), kHibaCim};
    if (uzem.Partner_kod == 0)
        return Elutasitas{QStringLiteral("A gyártó üzem raktárhoz belső partnert kell rendelni! Ezt a raktárak "
                                         "törzsben teheti meg!"),
                          kHibaCim};
    return std::nullopt;
}

void GyartasInditas::szukseglet(const GyartasLap& lap, GyartasSzukseglet& sz)
{
    sz.clear();
    sz.forrasRaktar = lap.anyagRaktar;
    sz.celRaktar = lap.keszaruRaktar;
    for (const TermekSor& t : lap.sorok) sz.addTermek(t);
}

namespace {

class Futas {
public:
    Futas(TDM& dm, const std::function<void(const QString&, int, int)>& halad)
        : m_dm(dm)
        , m_halad(halad)
    {
    }

    TBizonylat epit(const GyartasLap& lap, const Fej& f, const QList<Sor>& sorok)
    {
        // The entry's own check would refuse a document without lines with a
        // box while the run's transaction is open; the run says it after.
        if (sorok.isEmpty()) throw Leallas{QStringLiteral("Legalább egy tétel szükséges a bizonylaton!"), kHibaCim};
        // The settings and master rows the document reads again and again
        // while it is opened, filled in and saved stay the same for that
        // moment: each is read once.
        dmcache::DocumentLookups beallitasok;
        const dmcache::ActiveLookups kesz(beallitasok);
        std::unique_ptr<docbuild::DocumentBuilder> doc = docbuild::create();
        if (!doc) throw Leallas{QStringLiteral("A bizonylatkészítés nem érhető el."), kHibaCim};
        doc->openAutomatic(f.kind);
        {
            auto datumok = doc->detachDateHandlers(true);
            MemTable& h = doc->FejMemoryTable();
            // The movement type first: its change empties the warehouses.
            setField(h, "mozgasnem_kod", f.mozgasnem);
            setField(h, "forras_raktar_kod", f.forras);
            setField(h, "cel_raktar_kod", f.cel);
            setField(h, "partner_kod", f.partner);
            setField(h, "fizetesmod_kod", f.fizmod);
            setDates(h, QDate::currentDate());
            setField(h, "megjegyzes", f.megjegyzes);
            setField(h, "Bizonylatszam", lap.bizonylatszam);
            setField(h, "gyartasiszam", lap.gyartasiszam);
            if (h.state() != DatasetState::Browse) h.post();
        }
        {
            auto csendes = doc->detachLinePostHandler();
            // The lines' items, their stock and prices are read for all the
            // lines at once, for the header as set above.
            {
                QList<int> tetelek;
                for (const Sor& s : sorok) tetelek << s.tetelKod;
                doc->TetelekElore(tetelek);
            }
            // The free stock of the lines' items (of the source warehouse,
            // which the header holds) as the lines read it ahead with their
            // items; nothing this document does moves stock before it is
            // saved. An item not read so has it read for all at once.
            std::optional<QHash<int, Decimal>> szabadKeszlet;
            const bool elorebol =
                doc->FejMemoryTable().fieldByName(QStringLiteral("forras_raktar_kod")).asInteger() == f.forras;
            const auto szabadja = [&](int tetelKod) {
                if (elorebol)
                    if (const std::optional<Decimal> elore = doc->SzabadKeszletElore(tetelKod)) return *elore;
                if (!szabadKeszlet) {
                    QList<int> tetelek;
                    for (const Sor& s : sorok) tetelek << s.tetelKod;
                    szabadKeszlet = szabadKeszletek(m_dm, tetelek, f.forras);
                }
                return szabadKeszlet->value(tetelKod);
            };
            int n = 0;
            for (const Sor& s : sorok) {
                ++n;
                if (m_halad) m_halad(f.fejlec, n, int(sorok.size()));
                if (!f.keszletVege.isEmpty()) {
                    const Decimal szabad = szabadja(s.tetelKod);
                    if (s.osszesIgeny > szabad) {
                        doc->cancel();
                        throw Leallas{QStringLiteral("A ") + s.nev + QStringLiteral(" termék nem elérhető (")
                                          + s.mennyiseg.toString() + f.keszletVege,
                                      QStringLiteral("Készlet nem áll rendelkezésre")};
                    }
                }
                if (s.egyedEllenorzes) {
                    Decimal osszeg;
                    for (const docbuild::EgyediSor& e : s.egyedek) osszeg += e.Mennyiseg;
                    if (osszeg != s.mennyiseg) {
                        doc->cancel();
                        throw Leallas{QStringLiteral("A \"") + s.nev
                                          + QStringLiteral("\" nevű tétel egyedfelosztása csak részlegesen történt meg, "
                                                           "a bizonylat ezért nem zárható le!"),
                                      QStringLiteral("Részleges egyedfelosztás.")};
                    }
                }
                std::optional<Decimal> osszeg;
                if (s.osszeg) {
                    const QString mezo = doc->OsszegMezo();
                    const auto brutto = [&](const Decimal& netto) {
                        TTetelInfo info;
                        lookupsOf(m_dm).GetTetelInfo(s.tetelKod, QString(), QString(), QString::number(f.kind), info);
                        return netto * (info.afa_kulcs_szaz + Decimal(100)) / Decimal(100);
                    };
                    if (mezo == QLatin1String("netto_egysegar")) osszeg = *s.osszeg / s.mennyiseg;
                    else if (mezo == QLatin1String("brutto_osszeg")) osszeg = brutto(*s.osszeg);
                    else if (mezo == QLatin1String("brutto_egysegar")) osszeg = brutto(*s.osszeg / s.mennyiseg);
                    else osszeg = s.osszeg;
                }
                doc->addLine(s.tetelKod, s.mennyiseg, osszeg, s.egyedek);
                MemTable& t = doc->MemoryTable();
                t.last();
                t.edit();
                t.fieldByName(QStringLiteral("megjegyzes")).setAsString(QString());
                t.post();
            }
        }
        doc->RefreshOsszeg();
        const TBizonylat saved = doc->saveInCallerTransaction();
        if (saved.kod == 0) {
            const QString ok = doc->refusalText();
            doc->cancel();
            throw Leallas{ok.isEmpty() ? QStringLiteral("A bizonylat mentése nem sikerült.") : ok, kHibaCim};
        }
        return saved;
    }

private:
    TDM& m_dm;
    const std::function<void(const QString&, int, int)>& m_halad;
};

// What a document's lines of each item recorded: their cost (average cost ×
// quantity) and quantity, by item.
struct Ertek {
    Decimal ertek;
    Decimal mennyiseg;
};
QHash<int, Ertek> tetelErtekek(TDM& dm, int fejKod)
{
    QHash<int, Ertek> out;
    const platform::db::Result r = mainConnectionOf(dm).execPrepared(
        QStringLiteral("SELECT tetel_kod, sum(coalesce(forras_raktar_atlagar, 0) * coalesce(mennyiseg, 0)), "
                       "sum(coalesce(mennyiseg, 0)) FROM raktar_mozgas WHERE fej_kod = $1 GROUP BY tetel_kod"),
        {fejKod});
    for (int i = 0; i < r.rowCount(); ++i) out.insert(int(r.asInteger(i, 0)), {r.asDecimal(i, 1), r.asDecimal(i, 2)});
    return out;
}

} // namespace

QString GyartasInditas::elsoFejlec(const GyartasLap& lap)
{
    return lap.anyagRaktar != lap.uzemRaktar ? kFejlecAnyagMozgatas : kFejlecFelhasznalas;
}

GyartasEredmeny GyartasInditas::futtat(const GyartasLap& lapBe, const GyartasSzukseglet& sz,
                                       const std::function<void(const QString&, int, int)>& halad)
{
    GyartasEredmeny e;
    // The run's documents are made one after another in one transaction:
    // the settings and code tables each of them reads are read once, until
    // the run ends.
    std::optional<dmcache::DocumentSeries> sorozat;
    sorozat.emplace();
    // Stock documents only: no partner's balance moves within the run.
    sorozat->setBalancesUnchanged();
    // The settings and the plant as the checks read them serve the run.
    const LapBeallitas b = beallitas();
    TRaktarInfo uzem;
    if (lapBe.uzemRaktar != 0) lookupsOf(m_dm).GetRaktarInfo(lapBe.uzemRaktar, uzem);
    if (const auto hiba = ellenoriz(lapBe, b, uzem)) {
        e.uzenet = hiba->uzenet;
        e.cim = hiba->cim;
        return e;
    }
    // A service component would be refused by its stock document inside
    // the run's transaction: it is refused here, before anything is begun.
    if (const auto hiba = sz.szolgaltatasEllenoriz()) {
        e.uzenet = hiba->uzenet;
        e.cim = hiba->cim;
        return e;
    }
    const bool automatikusNyomtatas = b.automatikusNyomtatas;
    GyartasLap lap = lapBe;
    int tulajdonosPartner = 0;
    {
        static const QString sql = QStringLiteral("SELECT partner_kod FROM tulajdonos LIMIT 1");
        tulajdonosPartner = dmcache::firstText(dmcache::settingsRead(mainConnectionOf(m_dm), sql)).toInt();
    }
    const int kp = dminfo::GetKpFizmodKod(mainConnectionOf(m_dm));
    const int user = userKod(m_dm);

    // The requirement's lines, in requirement order, with their units.
    QList<Sor> anyagok;
    for (const SzuksegletSor& s : sz.sorok()) {
        Sor sor;
        sor.tetelKod = s.tetelKod;
        sor.nev = s.nev;
        sor.mennyiseg = s.mennyiseg;
        sor.osszesIgeny = sz.osszesIgeny(s.tetelKod);
        if (s.egyedi == 1) {
            sor.egyedEllenorzes = true;
            for (const EgyedFelosztas& f : sz.felosztas(s.kod))
                sor.egyedek << docbuild::EgyediSor{f.egyedi_azonosito, f.Mennyiseg};
        }
        anyagok << sor;
    }

    QList<TBizonylat> mentett;
    platform::db::Connection& conn = mainConnectionOf(m_dm);
    try {
        platform::db::Transaction tx(conn);
        // Stock first, so that the free stock the lines are checked against
        // holds until the commit. Taken whole (no item of this transaction
        // locked before), it is marked so, as keszlet_tetelek_zarolasa marks
        // it past its bound: the documents' saves then lock no item one by
        // one under it.
        conn.exec(QStringLiteral("SELECT keszlet_zarolas(), CASE WHEN current_setting('lumaro.keszlet_tetelek', true)"
                                 " IS DISTINCT FROM 'on' THEN set_config('lumaro.keszlet_tetelek', 'egesz', true) END"));

        // The production number.
        if (lap.gyartasiszam.trimmed().isEmpty()) {
            lap.gyartasiszam.clear();
            if (owners::ownerSwitches(tulajdonosAdoszam(m_dm)).productionNumberFromUnit && sz.sorok().size() == 1
                && sz.sorok().first().egyedi == 1 && sz.egyedek().size() == 1)
                lap.gyartasiszam = sz.egyedek().first().egyedi_azonosito;
            if (lap.gyartasiszam.isEmpty()) {
                const QString szam = numberingOf(m_dm).AddNewBizszam2(dmkeys::kBizszamGyartas, true, QDate::currentDate(), true, false, 0);
                if (szam.isEmpty()) throw EBizonylatszamKiosztasError(QStringLiteral("Sikertelen bizonylatszám kiosztás !"));
                lap.gyartasiszam = QStringLiteral("Gy") + szam;
            }
        }
        // A number already on a document would tie this run to another one
        // (and a revocation would cancel both). The lock keeps two runs with
        // the same number from both finding it free.
        // (The lock and the look-up go in one exchange, the lock first.)
        {
            const std::vector<platform::db::Result> r = conn.execPreparedBatch(
                {{QByteArrayLiteral("SELECT pg_advisory_xact_lock(50, hashtext($1))"), {lap.gyartasiszam}},
                 {QByteArrayLiteral("SELECT 1 FROM raktar_mozgas_fej WHERE gyartasiszam = $1 LIMIT 1"), {lap.gyartasiszam}}});
            if (r.at(1).rowCount() > 0)
                throw Leallas{QStringLiteral("A(z) '") + lap.gyartasiszam
                                  + QStringLiteral("' gyártási szám már használatban van!"),
                              kHibaCim};
        }

        Futas futas(m_dm, halad);
        // A: the materials to the plant.
        if (lap.anyagRaktar != lap.uzemRaktar)
            mentett << futas.epit(
                lap,
                {Fajta::RaktarkoziMozgas, lap.raktarakkozottMozgasnem, uzem.Partner_kod, lap.anyagRaktar, lap.uzemRaktar, 0,
                 QStringLiteral("Gyártás során felhasználandó alapanyag bevételezése a gyártóüzem raktárába."),
                 kFejlecAnyagMozgatas,
                 QStringLiteral(") mennyiségben a forrásraktárból!")},
                anyagok);
        // B: their consumption in the plant.
        const TBizonylat b = futas.epit(
            lap,
            {Fajta::RaktariKiadas, lap.felhasznalasMozgasnem, tulajdonosPartner, lap.uzemRaktar, 0, kp,
             QStringLiteral("Gyártáshoz felhasznált anyagok kivételezés a gyártóüzem raktárából."),
             kFejlecFelhasznalas,
             QStringLiteral(") mennyiségben a gyártóüzem raktárából!")},
            anyagok);
        mentett << b;

        // The consumption's value, as B recorded it, divided by product: each
        // takes the recorded cost of its own requirement lines, to the
        // fillér, the last one the rest, so the receipts sum to it.
        const QHash<int, Ertek> ertekek = tetelErtekek(m_dm, b.kod);
        Decimal V;
        for (const Ertek& x : ertekek) V += x.ertek;
        QList<Decimal> reszek;
        Decimal kiosztva;
        for (int i = 0; i < lap.sorok.size(); ++i) {
            if (i == lap.sorok.size() - 1) {
                reszek << V - kiosztva;
                break;
            }
            const int termekKod = i < sz.termekek().size() ? sz.termekek().at(i).kod : 0;
            Decimal sajat;
            for (const SzuksegletSor& s : sz.sorok()) {
                if (s.keszaruKod != termekKod) continue;
                const Ertek x = ertekek.value(s.tetelKod);
                if (!x.mennyiseg.isZero()) sajat += x.ertek * s.mennyiseg / x.mennyiseg;
            }
            sajat = sajat.rounded(2, platform::RoundingMode::HalfEven);
            reszek << sajat;
            kiosztva += sajat;
        }

        // The production number joins the unit register once, for C and D.
        dmstock::AddTetelEgyediInfo(mainConnectionOf(m_dm), lap.gyartasiszam, QString(), lap.kelte, user, QString(), 0,
                                    lap.bizonylatszam + QStringLiteral(" / ") + lap.megjegyzes);
        QList<Sor> termekek;
        for (int i = 0; i < lap.sorok.size(); ++i) {
            const TermekSor& t = lap.sorok.at(i);
            Sor sor;
            sor.tetelKod = t.tetelKod;
            sor.nev = t.nev;
            sor.mennyiseg = t.mennyiseg;
            for (const TermekSor& u : lap.sorok)
                if (u.tetelKod == t.tetelKod) sor.osszesIgeny += u.mennyiseg;
            sor.egyedek << docbuild::EgyediSor{lap.gyartasiszam, t.mennyiseg};
            termekek << sor;
        }
        // C: the products into the plant's stock at the consumption's cost.
        QList<Sor> cSorok = termekek;
        for (int i = 0; i < cSorok.size(); ++i) cSorok[i].osszeg = reszek.value(i);
        mentett << futas.epit(lap,
                              {Fajta::RaktariBevet, lap.keszletrevetelMozgasnem, tulajdonosPartner, 0,
                               lap.uzemRaktar, kp, QStringLiteral("Gyártott tételek bevételezése a gyártóüzem raktárába."),
                               kFejlecKeszletrevetel, QString()},
                              cSorok);
        // D: the products on to the finished-goods warehouse.
        if (lap.keszaruRaktar != lap.uzemRaktar)
            mentett << futas.epit(lap,
                                  {Fajta::RaktarkoziMozgas, lap.raktarakkozottMozgasnem, uzem.Partner_kod, lap.uzemRaktar,
                                   lap.keszaruRaktar, 0, QStringLiteral("Gyártott készáru bevételezése a célraktárába."),
                                   kFejlecKeszaruMozgatas,
                                   QStringLiteral(") mennyiségben a gyártóüzem raktárában!")},
                                  termekek);
        tx.commit();
        e.sikeres = true;
    } catch (const Leallas& l) {
        e.uzenet = l.uzenet;
        e.cim = l.cim;
    } catch (const platform::db::SilentAbort&) {
    } catch (const platform::db::CommitUncertain& err) {
        // The run may be stored: the user is told to check it.
        IniFunct::WriteLog(QString::fromUtf8(err.what()));
        e.uzenet = platform::db::CommitUncertain::text();
        e.cim = kHibaCim;
    } catch (const std::exception& err) {
        e.uzenet = QString::fromUtf8(err.what());
        e.cim = kHibaCim;
    }
    sorozat.reset();
    if (!e.sikeres) {
        // A document's own refusal waits for the rollback and is shown then;
        // the run does not say it twice.
        if (dmop::callerFollowUpOf(m_dm).failureTexts().contains(e.uzenet)) e.uzenet.clear();
        dmop::callerFollowUpOf(m_dm).run(false);
        return e;
    }
    dmop::callerFollowUpOf(m_dm).run(true);
    e.gyartasiszam = lap.gyartasiszam;
    e.bizonylatok = mentett;
    // Printing follows the commit: a rolled-back run leaves no paper, and a
    // failed print leaves the run saved.
    if (automatikusNyomtatas) nyomtat(mentett);
    return e;
}

} // namespace planning::production
