// Storno and correction of a saved document: a negating document of the same
// kind, linked with it both ways, that books the opposite stock movement,
// carries its own numbers, gives invoiced quantities back to delivery notes
// and negates the document's cash entries.

#include <set>

#include "data/bizonylatszam_kiosztas_error.h"
#include "data/cash_service.h"
#include "data/dm.h"
#include "data/delivery_invoicing.h"
#include "data/dm_storno_tx.h"
#include "data/foglalas_frissites.h"
#include "data/numbering_service.h"
#include "data/dm_windows.h"
#include "data/document_kinds.h"
#include "data/storno_service.h"
#include "data/ini_funct_copy_record.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_numbers.h"
#include "data/message_box.h"
#include "data/z_query.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"


using platform::Decimal;
using platform::db::Dataset;
using dmop::Dec;
using dmop::Num;
using dmop::Set;
using dmop::Str;
using platform::db::SilentAbort;

// What the correction does otherwise than the storno.
namespace dmop {
struct SztornoValtozat {
    // Customer orders, like delivery notes, cancel only their uninvoiced rest.
    bool rendelesMaradek = true;
    // The new line's invoiced quantity: 0, or the negated copy.
    bool szamlazottNegalva = false;
    // Shelf rows: every document's with its expiry, or only a picking
    // document's without it.
    bool polcMindig = true;
    // After the commit, tell the user that the delivery notes named in the
    // remark can be invoiced again.
    bool szallitoUzenet = false;
};
} // namespace dmop

namespace dmop {
// The writing of a storno, inside a transaction its caller holds.
int sztornoTorzs(TDM& dm, const SztornoKeres& keres, const SztornoValtozat& v, AfterCommitSteps& utana);
} // namespace dmop

namespace {

namespace Fajta = ::kinds::Fajta;
using ::kinds::KindTrait;

// The delivery note's invoices and whether anything of it is left to cancel:
// the numbers of the documents invoiced from its lines, each once, and the
// sum of the uninvoiced rests.
struct SzallitoAllapot {
    QStringList szamlak;
    Decimal maradek;
};

SzallitoAllapot szallitoAllapot(TDM& dm, Dataset& sorok)
{
    SzallitoAllapot a;
    for (sorok.first(); !sorok.eof(); sorok.next()) {
        const Decimal szamlazva = Dec(sorok, "mennyiseg_szamlazva");
        if (!szamlazva.isZero()) {
            for (const QString& szam : dmszamlazas::GetSzamlaNev(dm.ZConnection, Num(sorok, "kod")))
                if (!a.szamlak.contains(szam)) a.szamlak << szam;
        }
        const Decimal maradek = Dec(sorok, "mennyiseg") - szamlazva;
        a.maradek += maradek < Decimal(0) ? -maradek : maradek;
    }
    return a;
}

std::unique_ptr<TZQuery> sorokOlvas(TDM& dm, int kod, bool zarolva)
{
    return dmop::openQuery(dm, QStringLiteral("SztornoSorokSQL"),
                       QStringLiteral("SELECT * FROM raktar_mozgas WHERE fej_kod = $1::integer ORDER BY kod")
                           + (zarolva ? QStringLiteral(" FOR UPDATE") : QString()),
                       {kod});
}

} // namespace

namespace {

// The data module as the storno service reaches it.
class DataModuleStornoAccess final : public StornoAccess {
public:
    explicit DataModuleStornoAccess(TDM& dm)
        : m_dm(dm)
    {
    }

    platform::db::Connection& connection() override { return m_dm.ZConnection; }
    bool prepareStorno(int kod, bool interaktiv, bool datumMegtartas, dmop::SztornoKeres& keres) override
    {
        return dmop::SztornoElokeszites(m_dm, kod, interaktiv, datumMegtartas, keres);
    }
    int writeStorno(const dmop::SztornoKeres& keres, const dmop::SztornoValtozat& valtozat,
                    dmop::AfterCommitSteps& utana) override
    {
        return dmop::sztornoTorzs(m_dm, keres, valtozat, utana);
    }
    std::unique_ptr<TZQuery> read(const QString& purpose, const QString& sql, const QVariantList& params) override
    {
        return dmop::openQuery(m_dm, purpose, sql, params);
    }
    std::unique_ptr<TZQuery> newRecord(const QString& table) override { return dmop::newRecord(m_dm, table); }
    bool askModifyingDocument(const Dataset& fej, QString& reason) override
    {
        const auto& ablak = dmwindows::windows().szEgytekOkirat;
        return ablak
            && ablak(m_dm, fej.isEmpty() ? QString() : dmop::MutatottSzam(fej),
                     fej.isEmpty() ? QString() : dmop::TevesSztornoOk(m_dm, fej), reason);
    }
    QDate today() override { return dmop::MaiNap(m_dm); }
    void now(QDate& datum, QTime& ido) override { dmop::JelenIdopont(m_dm, datum, ido); }
    void reactivate(const Dataset& fej) override { dmop::Ujraaktival(m_dm, fej); }
    void negatedHeader(Dataset& fej, Dataset& ujFej) override { dmop::NegaltFej(m_dm, fej, ujFej); }
    void newMainNumber(Dataset& ujFej) override { dmop::UjFoszam(m_dm, ujFej); }
    QString stornoMovementType(const Dataset& fej, Dataset& ujFej) override
    {
        return dmop::SztornoMozgasnem(m_dm, fej, ujFej);
    }
    void copyHeaderText(int regiKod, int ujKod, const QString* mozgasnemNev) override
    {
        dmop::FejSzovegMasol(m_dm, regiKod, ujKod, mozgasnemNev);
    }
    void copyLineText(int regiSor, int ujSor) override { dmop::SorSzovegMasol(m_dm, regiSor, ujSor); }
    void releaseProforma(const Dataset& fej) override { dmop::ProformaFelszabadit(m_dm, fej); }
    void stampUser(Dataset& record) override { m_dm.StoreUserData(record); }

private:
    TDM& m_dm;
};

} // namespace

std::unique_ptr<StornoAccess> stornoAccessOf(TDM& dm) { return std::make_unique<DataModuleStornoAccess>(dm); }

StornoService::StornoService(StornoAccess& data, dmop::CallerFollowUp& later)
    : m_data(data)
    , m_later(later)
{
}

StornoService::StornoService(std::shared_ptr<StornoAccess> data, dmop::CallerFollowUp& later)
    : m_ownData(std::move(data))
    , m_data(*m_ownData)
    , m_later(later)
{
}

int StornoService::BizonylatSztorno(int kod, bool interaktiv, bool datumMegtartas, bool letrehozoJoga)
{
    return write(kod, interaktiv, datumMegtartas, dmop::SztornoValtozat{}, letrehozoJoga);
}

int StornoService::BizonylatHelyesbites(int kod, bool interaktiv, bool datumMegtartas)
{
    dmop::SztornoValtozat v;
    v.rendelesMaradek = false;
    v.szamlazottNegalva = true;
    v.polcMindig = false;
    v.szallitoUzenet = true;
    return write(kod, interaktiv, datumMegtartas, v);
}

// Without a transaction open the operation runs in one of its own, inside
// the caller's under a savepoint (see dmop::runOperation).
int StornoService::write(int kod, bool interaktiv, bool datumMegtartas, const dmop::SztornoValtozat& v,
                         bool letrehozoJoga)
{
    // An earlier operation on the document whose outcome is not known yet
    // is settled first: it may have done the work already.
    int earlier = 0;
    if (dmop::resolveUncertain(m_data.connection(), m_later, kod, earlier)) return earlier;
    dmop::SztornoKeres keres;
    keres.letrehozoJoga = letrehozoJoga;
    if (!m_data.prepareStorno(kod, interaktiv, datumMegtartas, keres)) return 0;
    return dmop::runOperation(
        m_data.connection(),
        [&](dmop::AfterCommitSteps& utana) -> int { return m_data.writeStorno(keres, v, utana); }, m_later, kod);
}

// ---- the data module's storno --------------------------------------------------------------

// The own-transaction flag the old callers passed needs no counterpart: the
// service joins the caller's transaction when one is open.
StornoService stornoOf(TDM& dm)
{
    return StornoService(std::shared_ptr<StornoAccess>(stornoAccessOf(dm)), dmop::callerFollowUpOf(dm));
}

dmop::CallerFollowUp& dmop::callerFollowUpOf(TDM& dm)
{
    if (!dm.m_callerFollowUp) dm.m_callerFollowUp = std::make_shared<dmop::CallerFollowUp>();
    return *dm.m_callerFollowUp;
}

namespace dmop {

int SztornoIrasa(TDM& dm, const SztornoKeres& keres, AfterCommitSteps& utana)
{
    // Inside the caller's transaction under a savepoint of its own, so that
    // a refusal leaves that transaction for its owner to roll back.
    auto tx = JoinCallersTransaction(dm.ZConnection);
    const int uj = sztornoTorzs(dm, keres, SztornoValtozat{}, utana);
    if (uj == 0) tx.rollback();
    else tx.commit();
    return uj;
}

// Everything of a storno that runs before its transaction: the dialog and
// the checks that need no lock.
bool SztornoElokeszites(TDM& dm, int kod, bool interaktiv, bool datumMegtartas, SztornoKeres& keres)
{
    const bool letrehozoJoga = keres.letrehozoJoga;
    keres = SztornoKeres{};
    keres.letrehozoJoga = letrehozoJoga;
    keres.kod = kod;
    keres.interaktiv = interaktiv;
    keres.datumMegtartas = datumMegtartas;
    // The document as it is now; read again under the lock when written.
    auto fej = dmop::openQuery(dm, QStringLiteral("SztornoFejSQL"),
                           QStringLiteral("SELECT * FROM raktar_mozgas_fej WHERE kod = $1::integer"), {kod});

    // Not the user's to cancel: refused before the dialog asks for a reason
    // (checked again on the locked row when written).
    if (letrehozoJoga && !fej->isEmpty() && !LetrehozoVagyAdmin(dm.ZConnection, Str(*fej, "c_userid"))) {
        IniFunct::ShowBox(SztornoJogSzoveg(), SztornoTiltvaCim());
        return false;
    }

    // The dialog, before anything is locked.
    if (interaktiv) {
        SztornoValasz valasz;
        const auto& ablak = dmwindows::windows().sztorno;
        const bool elfogadva = ablak && ablak(dm, fej->isEmpty() ? QString() : dmop::MutatottSzam(*fej),
                                              fej->isEmpty() ? QString() : dmop::TevesSztornoOk(dm, *fej), valasz);
        if (!elfogadva) {
            IniFunct::ShowBox(QStringLiteral("A sztornózás felhasználói megszakítás miatt nem folytatódik."),
                              QStringLiteral("Sztornózás leállítva"));
            return false;
        }
        keres.penzugy = valasz.penzugy;
        keres.datumMegtartas = !valasz.jelen;
        keres.ok = valasz.ok;
    }

    // A delivery note invoiced in full cannot be cancelled.
    if (!fej->isEmpty() && Num(*fej, "bizonylat_fajta") == Fajta::Szallito) {
        auto sorok = sorokOlvas(dm, kod, false);
        const SzallitoAllapot a = szallitoAllapot(dm, *sorok);
        if (a.maradek.isZero()) {
            if (interaktiv)
                IniFunct::ShowBox(QStringLiteral("A szállító a következő számlá(k)hoz kapcsolódik és maradéktalanul "
                                                 "kiszámlázásra került, ezért nem sztornózható: \r")
                                      + a.szamlak.join(QStringLiteral(", ")),
                                  QStringLiteral("Sztornózás nem engedélyezett!"));
            throw SilentAbort();
        }
    }

    // Only an existing, active document.
    return !fej->isEmpty() && Num(*fej, "sztornozo_bizonylat_kod") == 0;
}

// The writing of a storno, inside a transaction its caller holds; shows
// nothing. The new key, or 0 when there is nothing (left) to cancel.
int sztornoTorzs(TDM& dm, const SztornoKeres& keres, const SztornoValtozat& v, AfterCommitSteps& utana)
{
    const int kod = keres.kod;
    const bool interaktiv = keres.interaktiv;
    const bool datumMegtartas = keres.datumMegtartas;
    const bool penzugy = keres.penzugy;
    const QString& ok = keres.ok;
    // The header is locked and its state read again: a second workstation
    // cancelling the same document waits here and then finds it cancelled.
    auto fej = dmop::openQuery(dm, QStringLiteral("SztornoFejSQL"),
                           QStringLiteral("SELECT * FROM raktar_mozgas_fej WHERE kod = $1::integer FOR UPDATE"),
                           {kod});
    if (fej->isEmpty() || Num(*fej, "sztornozo_bizonylat_kod") != 0) return 0;
    // The right as the row is now, whatever the caller's list showed.
    // The superuser flag too, as the database holds it in this transaction.
    if (keres.letrehozoJoga && !LetrehozoVagyAdmin(dm.ZConnection, Str(*fej, "c_userid")))
        throw Refusal(SztornoJogSzoveg(), SztornoTiltvaCim());
    const int fajta = Num(*fej, "bizonylat_fajta");
    // The lines too, so that no invoice books on them meanwhile.
    auto sorok = sorokOlvas(dm, kod, true);
    // The stock of its items before the numbers, in item key order, as a
    // document save takes them: a save holding these items and waiting for
    // the series' row never waits on a storno that holds the row and waits
    // for the items.
    dm.ZConnection.execPrepared(QStringLiteral("SELECT keszlet_tetelek_zarolasa(ARRAY(SELECT tetel_kod FROM raktar_mozgas"
                                               " WHERE fej_kod = $1::integer))"),
                                {kod});
    SzallitoAllapot szallito;
    if (fajta == Fajta::Szallito) {
        szallito = szallitoAllapot(dm, *sorok);
        if (szallito.maradek.isZero()) return 0; // invoiced in full meanwhile
    }

    dmop::Ujraaktival(dm, *fej);

    // The new header.
    auto uj = dmop::newRecord(dm, QStringLiteral("raktar_mozgas_fej"));
    dmop::NegaltFej(dm, *fej, *uj);

    // Stock-movement number, in the year of the document's date.
    if (!Str(*uj, "raktar_mozgas_bizonylat").isEmpty()) {
        const QString rmb =
            numberingOf(dm).AddNewBizszam2(TDM::kBizszamRaktarMozgas, true, uj->fieldByName(QStringLiteral("datum")).asDate(), true, false, 0);
        if (rmb.isEmpty()) throw EBizonylatszamKiosztasError(EBizonylatszamKiosztasError::raktarMozgas());
        Set(*uj, "raktar_mozgas_bizonylat", rmb);
    }
    // Main number.
    dmop::UjFoszam(dm, *uj);

    // The storno twin of the movement type; audit stamps.
    const QString sztornoMozgasnev = dmop::SztornoMozgasnem(dm, *fej, *uj);

    if (interaktiv) Set(*uj, "megjegyzes", ok);

    // A storno keeping the date comes one second after the document.
    QDate datum;
    QTime ido;
    if (datumMegtartas) {
        datum = fej->fieldByName(QStringLiteral("datum")).asDate();
        ido = fej->fieldByName(QStringLiteral("ido")).asTime();
        dmop::EgyMasodpercelKesobb(datum, ido);
    } else {
        dmop::JelenIdopont(dm, datum, ido);
    }
    Set(*uj, "datum", datum);
    Set(*uj, "ido", ido);

    Set(*uj, "sztornozott_bizonylat", Str(*fej, "raktar_mozgas_bizonylat"));
    Set(*uj, "sztornozott_bizonylat_kod", kod);
    uj->post();
    const int ujKod = Num(*uj, "kod");
    const QString ujRmb = Str(*uj, "raktar_mozgas_bizonylat");

    dmop::FejSzovegMasol(dm, kod, ujKod, &sztornoMozgasnev);

    // Lines: first those invoiced beyond their quantity, then the rest.
    const bool csakMaradek = fajta == Fajta::Szallito || (v.rendelesMaradek && fajta == Fajta::VevoiRendeles);
    const Decimal arfolyam = Dec(*fej, "deviza_arfolyam");
    Decimal netto, brutto, nettoHuf, bruttoHuf;
    bool elutasitva = false;
    bool szallitohozAdott = false;
    QString diagnosztika;
    std::set<int> tetelek;
    for (int menet = 0; menet < 2; ++menet) {
        for (sorok->first(); !sorok->eof(); sorok->next()) {
            const Decimal maradek = Dec(*sorok, "mennyiseg") - Dec(*sorok, "mennyiseg_szamlazva");
            if ((maradek < Decimal(0)) != (menet == 0)) continue;
            if (!sorok->fieldByName(QStringLiteral("tetel_kod")).isNull()) tetelek.insert(Num(*sorok, "tetel_kod"));
            if (fajta == Fajta::Szallito && maradek.isZero()) continue;
            const int sorKod = Num(*sorok, "kod");

            auto ujSor = dmop::newRecord(dm, QStringLiteral("raktar_mozgas"));
            IniFunct::CopyRecordFieldsFactor(*sorok, *ujSor, Decimal(-1));
            Set(*ujSor, "raktar_mozgas_bizonylat", ujRmb);
            Set(*ujSor, "fej_kod", ujKod);
            if (csakMaradek) {
                const Decimal m = -maradek;
                const Decimal nettoPontos = Dec(*ujSor, "netto_egysegar") * m;
                const Decimal bruttoPontos = Dec(*ujSor, "brutto_egysegar") * m;
                const Decimal n = nettoPontos.rounded(2);
                const Decimal b = bruttoPontos.rounded(2);
                const Decimal nh = (nettoPontos * arfolyam).rounded(2);
                const Decimal bh = (bruttoPontos * arfolyam).rounded(2);
                Set(*ujSor, "mennyiseg", QVariant::fromValue(m));
                Set(*ujSor, "netto_arbevetel", dmop::Penz(n));
                Set(*ujSor, "brutto_arbevetel", dmop::Penz(b));
                Set(*ujSor, "netto_arbevetel_huf", dmop::Penz(nh));
                Set(*ujSor, "brutto_arbevetel_huf", dmop::Penz(bh));
                if (!v.szamlazottNegalva) Set(*ujSor, "mennyiseg_szamlazva", QVariant::fromValue(Decimal(0)));
                netto += n;
                brutto += b;
                nettoHuf += nh;
                bruttoHuf += bh;
            }
            dm.StoreUserData(*ujSor);
            ujSor->post();
            const int ujSorKod = Num(*ujSor, "kod");
            const bool szallitobol = !Str(*ujSor, "szallito_szama").isEmpty();
            const int szallitosTetel = Num(*ujSor, "szallitos_tetel_kod");

            // Unique items.
            auto egyedek = dmop::openQuery(dm, QStringLiteral("SztornoEgyediSQL"),
                                       QStringLiteral("SELECT egyedi_azonosito_kod, mennyiseg, mennyiseg_szamlazva "
                                                      "FROM raktar_mozgas_egyedi WHERE rm_kod = $1::integer ORDER BY kod"),
                                       {sorKod});
            for (egyedek->first(); !egyedek->eof(); egyedek->next()) {
                const Decimal m = -Dec(*egyedek, "mennyiseg");
                dm.ZConnection.exec(
                    QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg, "
                                   "mennyiseg_szamlazva, csak_fobizonylat_tetel) "
                                   "VALUES ($1::integer, $2::integer, $3::numeric, $4::numeric, $5::smallint)"),
                    {ujSorKod, egyedek->fieldByName(QStringLiteral("egyedi_azonosito_kod")).value(),
                     QVariant::fromValue(m), QVariant::fromValue(-Dec(*egyedek, "mennyiseg_szamlazva")),
                     Num(*ujSor, "csak_fobizonylat_tetel")});
                if (szallitobol && !elutasitva
                    && !dmszamlazas::SzallitoEgyedSzamlazas_str(
                        dm.ZConnection, szallitosTetel, Num(*egyedek, "egyedi_azonosito_kod"), false, m))
                    elutasitva = true;
            }

            // Shelf rows.
            if (v.polcMindig || fajta > Fajta::Komissio) {
                auto polcok = dmop::openQuery(dm, QStringLiteral("SztornoPolcSQL"),
                                          QStringLiteral("SELECT polc_cim, mennyiseg, lejarat FROM raktar_mozgas_polc "
                                                         "WHERE rm_kod = $1::integer ORDER BY kod"),
                                          {sorKod});
                for (polcok->first(); !polcok->eof(); polcok->next()) {
                    const QVariant lejarat = v.polcMindig ? polcok->fieldByName(QStringLiteral("lejarat")).value()
                                                          : QVariant();
                    dm.ZConnection.exec(
                        QStringLiteral("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg, lejarat) "
                                       "VALUES ($1::integer, $2, $3::numeric, $4::timestamp)"),
                        {ujSorKod, Str(*polcok, "polc_cim"), QVariant::fromValue(-Dec(*polcok, "mennyiseg")), lejarat});
                }
            }

            dmop::SorSzovegMasol(dm, sorKod, ujSorKod);

            // The invoiced quantity goes back to the delivery-note line. A
            // receipt line's arrival on a supplier order is taken back by the
            // database as the line is written: giving it back here too would
            // count it twice.
            const bool rendelesreErkezett =
                szallitobol
                && dm.ZConnection
                           .exec(QStringLiteral("SELECT rendelesre_erkezo_sor($1::integer, $2::integer)"),
                                 {ujKod, szallitosTetel})
                           .asInteger(0, 0)
                       != 0;
            if (szallitobol && !rendelesreErkezett) {
                szallitohozAdott = true;
                if (!dmszamlazas::SzallitoSzamlazas(dm.ZConnection, szallitosTetel, false, diagnosztika,
                                                    Dec(*ujSor, "mennyiseg")))
                    elutasitva = true;
            }
        }
    }

    // A refused give-back undoes everything.
    if (elutasitva) {
        QString szoveg;
        dm.GetLangText(QStringLiteral("All"), QStringLiteral("szallito_keszlet_tullepes"), szoveg,
                    QStringLiteral("Szállítólevélen feltüntetett készlet túllépése!\r") + diagnosztika);
        throw dmop::Refusal(szoveg);
    }

    // The items' average costs after the movement.
    for (int tetel : tetelek) dm.ZConnection.exec(QStringLiteral("SELECT atlagar_tetel($1::integer)"), {tetel});

    // A delivery note's storno counts only what it cancels.
    if (fajta == Fajta::Szallito) {
        QString megjegyzes = Str(*uj, "megjegyzes");
        if (!szallito.szamlak.isEmpty())
            megjegyzes += QStringLiteral(" {Az eredeti szállító alapján a következő számlák készültek el: ")
                          + szallito.szamlak.join(QStringLiteral(", "))
                          + QStringLiteral(". Ezért a szállító nem számlázott része került sztornózásra.}");
        dm.ZConnection.exec(
            QStringLiteral("UPDATE raktar_mozgas_fej SET netto_arbevetel_vegosszeg = $2::numeric, "
                           "netto_arbevetel_vegosszeg_huf = $3::numeric, brutto_arbevetel_vegosszeg = $4::numeric, "
                           "brutto_arbevetel_vegosszeg_huf = $5::numeric, kerekites = 0, kerekites_huf = 0, "
                           "megjegyzes = $6 WHERE kod = $1::integer"),
            {ujKod, dmop::Penz(netto), dmop::Penz(nettoHuf), dmop::Penz(IniFunct::RoundDecimals(0, brutto)),
             dmop::Penz(IniFunct::RoundDecimals(0, bruttoHuf)), megjegyzes});
    }

    // The document is cancelled.
    dm.ZConnection.exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozo_bizonylat = $2, "
                                    "sztornozo_bizonylat_kod = $3::integer WHERE kod = $1::integer"),
                     {kod, ujRmb, ujKod});
    dmop::ProformaFelszabadit(dm, *fej);

    // The payments are revoked inside this transaction: a posting
    // that fails takes the storno with it.
    if (penzugy) {
        const QString ujSzam = Str(*uj, "bizonylatszam");
        const QDate ujKelte = uj->fieldByName(QStringLiteral("kelte")).asDate();
        const QString megjegyzes = ujSzam + QStringLiteral(" számú sztornó ") + IniFunct::GetBizonylatFajtaNev(fajta)
                                   + QStringLiteral(" bizonylathoz kapcsolódó pénzmozgás");
        auto penz = dmop::openQuery(dm, QStringLiteral("SztornoPenzSQL"),
                                QStringLiteral("SELECT partner_kod, forras_penzeszkoz, cel_penzeszkoz, osszeg, "
                                               "penztar_bizonylat_irany FROM penzeszkoz_iktato "
                                               "WHERE raktar_mozgas_fej_kod = $1::integer ORDER BY kod"),
                                {kod});
        for (penz->first(); !penz->eof(); penz->next()) {
            const int irany = Num(*penz, "penztar_bizonylat_irany");
            const QString bizonylat = cashOf(dm).AddNew_PenzeszkozValt(
                Num(*penz, "partner_kod"), ujSzam, ujKelte, Num(*penz, "forras_penzeszkoz"),
                Num(*penz, "cel_penzeszkoz"), -Dec(*penz, "osszeg"), megjegyzes, QString(), ujKod, 0, irany,
                QString(), false);
            utana.push_back([&dm, irany, bizonylat] { dmcash::Print_PenztarbizonylatRogzitve(dm, irany, bizonylat); });
        }
    }

    // A cancelled order no longer reserves; a cancelled delivery gives its
    // order lines back to the reservations.
    FoglalasokFrissitese(dm.ZConnection, kod);

    if (v.szallitoUzenet && szallitohozAdott)
        utana.push_back([] {
            IniFunct::ShowBox(QStringLiteral("A bizonylat megjegyzésében felsorolt szállítók érintett tételei újra "
                                             "számlázhatóvá váltak!"),
                              QStringLiteral("Szállító rendezés"));
        });
    return ujKod;
}

} // namespace dmop
