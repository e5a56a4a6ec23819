/*
 * Replaces open delivery notes with fresh ones. run checks the user's right, lists the open notes
 * through the by-document query of the uninvoiced list, and gathers them into groups of equal
 * partner, source warehouse and movement type. Each group goes through csoport in a transaction of
 * its own, where the old notes are cancelled and one new note takes over their open quantities.
 * The first failing group stops the run, while the groups committed before it stay. Progress,
 * printing and the step before kept message boxes go out through callbacks that may be empty.
 */
#include "analyses/uninvoiced/szallito_megujito.h"

#include <stdexcept>

#include "analyses/osszesito_lista.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/dm_storno_tx.h"
#include "data/document_builder.h"
#include "data/document_kinds.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/storno_service.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"

namespace analyses {

using platform::Decimal;

namespace {

// Carries a refusal out of csoport: the throw leaves the transaction uncommitted, and run puts the
// text into the result's error message.
struct Hiba : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A field the table lacks is skipped silently, so a mistyped name shows no error. The row must
// already be in edit or insert state.
void mezo(platform::db::MemTable& t, const char* name, const QVariant& v)
{
    if (platform::db::Field* f = t.findField(QLatin1String(name))) f->setValue(v);
}

} // namespace

// One future delivery note. kodok and szamok are filled together, so the same index means the same
// old note in both.
struct SzallitoMegujito::Csoport {
    int partner = 0, raktar = 0, mozgasnem = 0;
    QList<int> kodok;
    QStringList szamok;
};

// Sets printing of the new note as the default; run tests nyomtat before calling it, so it can be
// replaced or emptied.
SzallitoMegujito::SzallitoMegujito(TDM& dm)
    : m_dm(dm)
{
    nyomtat = [](int kod) { IniFunct::PrintBizonylat({.kod = kod, .role = kinds::printRole(kinds::Fajta::Szallito)}); };
}

QString SzallitoMegujito::elsoKerdes()
{
    return QStringLiteral("Valóban a szállító visszavonást és újragenerálást kíván végezni a fenti szűrőfeltételek mellett?");
}

QString SzallitoMegujito::masodikKerdes()
{
    return QStringLiteral("Ez egy visszafordíthatatlan folyamat, ettől függetlenül jóváhagyja?");
}

// Nothing is written without the superuser right, which gives an error text, or without a ticked
// warehouse, which gives none. Otherwise the result holds the finished groups and the new notes'
// codes, also when a later group failed.
MegujitasEredmeny SzallitoMegujito::run(const NemSzamlazottSzuro& sz)
{
    MegujitasEredmeny e;
    // The right is checked here too, not only by the window's action.
    if (IniFunct::MainTable.UserSuperuser == 0) {
        e.hiba = QStringLiteral("A szállítólevelek megújítását csak rendszergazda végezheti.");
        return e;
    }
    if (sz.raktarak.isEmpty()) return e;
    NemSzamlazottSzuro lista = sz;
    lista.fajta = 0;
    SqlSzoveg s = nemSzamlazottBizonylatok(lista, szallitoProfil());
    // Replaces the last line of the built SQL, which must therefore be its ORDER BY. The loop
    // below compares a row only with the last group, so equal keys have to be adjacent: rows
    // 5/1/2, 5/1/2, 5/3/2 give two groups, the first with two notes. In another order one key
    // could yield several new notes.
    s.lines.last() = QStringLiteral("ORDER BY raktar_mozgas_fej.partner_kod, raktar_mozgas_fej.forras_raktar_kod, "
                                    "raktar_mozgas_fej.mozgasnem_kod, raktar_mozgas_fej.kod");
    TZReadOnlyQuery q(&mainConnectionOf(m_dm));
    lekerdezesNyit(q, s, QStringLiteral("Nemszlaszall_listaForm_SzallitokZReadOnlyQuery.sql"));
    QList<Csoport> csoportok;
    for (q.first(); !q.eof(); q.next()) {
        const int p = int(q.fieldByName(QStringLiteral("partner_kod")).asInteger());
        const int r = int(q.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger());
        const int m = int(q.fieldByName(QStringLiteral("mozgasnem_kod")).asInteger());
        if (csoportok.isEmpty() || csoportok.last().partner != p || csoportok.last().raktar != r
            || csoportok.last().mozgasnem != m)
            csoportok.append({p, r, m, {}, {}});
        csoportok.last().kodok << int(q.fieldByName(QStringLiteral("kod")).asInteger());
        csoportok.last().szamok << q.fieldByName(QStringLiteral("bizonylatszam")).asString();
    }
    // The rows are in memory by now, so no cursor stays open on the connection that the groups'
    // transactions use.
    q.close();
    // A missing row or a null counts as off. The setting decides whether csoport carries over the
    // gross or the net unit price.
    const auto km = mainConnectionOf(m_dm).exec(QStringLiteral("SELECT COALESCE(kiskermod, 0) FROM _setup WHERE userid = $1"),
                                          {IniFunct::MainTable.UserId});
    const bool kiskermod = km.rowCount() > 0 && km.asInteger(0, 0) == 1;
    for (const Csoport& cs : csoportok) {
        int kod = 0;
        try {
            kod = csoport(cs, kiskermod);
        } catch (const std::exception& err) {
            // A SilentAbort adds no reason of its own; the user then sees only the general
            // sentence.
            const QString ok = dynamic_cast<const platform::db::SilentAbort*>(&err) ? QString() : QString::fromUtf8(err.what());
            e.hiba = QStringLiteral("A(z) ") + cs.szamok.join(QStringLiteral(", "))
                     + QStringLiteral(" szállítólevelek megújítása nem sikerült, a futás leállt; ezek a szállítólevelek "
                                      "változatlanok maradtak.")
                     + (ok.isEmpty() ? QString() : QStringLiteral("\r") + ok);
            return e;
        }
        // A group whose notes were all cancelled meanwhile counts too, so csoportok can exceed the
        // number of codes in ujKodok.
        ++e.csoportok;
        if (kod == 0) continue;
        e.ujKodok << kod;
        // The group stands once committed: a failed print does not undo it.
        try {
            if (nyomtat) nyomtat(kod);
        } catch (const std::exception&) {
        }
    }
    return e;
}

// Renews one group and returns the new note's code, or 0 if no note was left to renew. Every
// failure leaves as an exception, before the commit.
int SzallitoMegujito::csoport(const Csoport& cs, bool kiskermod)
{
    platform::db::Connection& db = mainConnectionOf(m_dm);
    std::unique_ptr<docbuild::DocumentBuilder> b = docbuild::create();
    // Thrown before vege and tx exist, so there is neither a follow-up to run nor anything to roll
    // back.
    if (!b) throw Hiba("A bizonylatkészítés nem érhető el.");
    bool rendben = false;
    // Holds rendben by reference, so what counts is its value when csoport is left, by return or
    // by exception. dobozokElott is called only after a failure, ahead of the follow-up.
    struct Vege {
        TDM& dm;
        bool& rendben;
        const std::function<void()>& dobozokElott;
        ~Vege()
        {
            if (!rendben && dobozokElott) dobozokElott();
            dmop::callerFollowUpOf(dm).run(rendben);
        }
    };
    // Declared first, so that it runs after the transaction has ended: the
    // boxes and prints the operations kept for then come after the rollback
    // or the commit.
    Vege vege{m_dm, rendben, dobozokElott};
    platform::db::Transaction tx(db);
    // The notes are locked first; what is open is read under the lock, so a
    // note invoiced meanwhile gives only its rest.
    if (halad) halad(QStringLiteral("Szállítólevelek gyűjtése folyamatban.\r") + cs.szamok.join(QStringLiteral(", ")));
    // Notes that were cancelled, or that cancel another, drop out here even if run listed them.
    // Locking in kod order keeps two runs with overlapping notes from blocking each other in a
    // circle.
    const auto zar = db.exec(QStringLiteral("SELECT kod FROM raktar_mozgas_fej WHERE kod = ANY($1::int[]) "
                                            "AND sztornozott_bizonylat_kod = 0 AND sztornozo_bizonylat_kod = 0 "
                                            "ORDER BY kod FOR UPDATE"),
                             {QVariant(kodokParam(cs.kodok))});
    // From here on only the locked codes are used, not cs.kodok, which may hold notes cancelled
    // since the list was read.
    QList<int> kodok;
    for (int i = 0; i < zar.rowCount(); ++i) kodok << int(zar.asInteger(i, 0));
    if (kodok.isEmpty()) {
        // Cancelled meanwhile: nothing to renew, nothing written.
        tx.commit();
        rendben = true;
        return 0;
    }
    // Read before the cancelling below, so that cannot alter these figures. With 10 delivered and
    // 4 invoiced, nyitott is 6; lines at zero are left out, negative ones stay. The left join
    // keeps lines without a text row, whose text columns then come back null.
    const auto sorok = db.exec(
        QStringLiteral("SELECT rm.kod, rm.tetel_kod, rm.mennyiseg - rm.mennyiseg_szamlazva AS nyitott, rm.afakulcs, "
                       "COALESCE(rm.megjegyzes, '') AS megjegyzes, rm.netto_egysegar, rm.brutto_egysegar, "
                       "COALESCE(rm.csak_fobizonylat_tetel, 0) AS csak_fobizonylat_tetel, rm.mee_kod, "
                       "COALESCE(t.tetel_tipus, 0) AS tetel_tipus, COALESCE(t.utolsobeszerzesiar, 0) AS utolso, "
                       "b.nev_teljes, b.nev, b.mee, b.afa_leiras, b.sor2, b.sor3, b.sor4, b.tetel_azonosito_kod "
                       "FROM raktar_mozgas rm JOIN tetel t ON t.kod = rm.tetel_kod "
                       "LEFT JOIN bizonylatszoveg b ON b.sor_kod = rm.kod "
                       "WHERE rm.fej_kod = ANY($1::int[]) AND COALESCE(rm.fobizonylaton_nem_jelenik_meg, 0) = 0 "
                       "AND rm.mennyiseg - rm.mennyiseg_szamlazva <> 0 ORDER BY rm.fej_kod, rm.kod"),
        {QVariant(kodokParam(kodok))});
    QList<int> sorKodok;
    for (int i = 0; i < sorok.rowCount(); ++i) sorKodok << int(sorok.asInteger(i, 0));
    const auto egyedek = db.exec(
        QStringLiteral("SELECT e.rm_kod, te.egyedi_azonosito, e.mennyiseg - e.mennyiseg_szamlazva AS nyitott "
                       "FROM raktar_mozgas_egyedi e JOIN tetel_egyedi te ON te.kod = e.egyedi_azonosito_kod "
                       "WHERE e.rm_kod = ANY($1::int[]) ORDER BY e.rm_kod, e.kod"),
        {QVariant(kodokParam(sorKodok))});

    // The old notes go first, each by its negating note.
    for (int kod : kodok) {
        if (halad) halad(QStringLiteral("Szállítólevelek sztornózása folyamatban.\r") + QString::number(kod));
        // A zero return is a failure. The throw also takes back the notes of this group already
        // cancelled in the loop.
        if (stornoOf(m_dm).BizonylatSztorno(kod, false, true) == 0) {
            const QStringList okok = dmop::callerFollowUpOf(m_dm).failureTexts();
            throw Hiba(okok.isEmpty() ? "A szállítólevél sztornózása nem sikerült." : okok.last().toStdString());
        }
    }

    b->openAutomatic(kinds::Fajta::Szallito);
    {
        auto datumok = b->detachDateHandlers(true);
        platform::db::MemTable& h = b->FejMemoryTable();
        // A header already being edited or inserted is used as it is; only a browsing table has to
        // be opened for writing first.
        if (h.state() == platform::db::DatasetState::Browse) {
            if (h.isEmpty()) h.append();
            else h.edit();
        }
        // The movement type first: its change empties the warehouses.
        mezo(h, "mozgasnem_kod", cs.mozgasnem);
        mezo(h, "partner_kod", cs.partner);
        mezo(h, "forras_raktar_kod", cs.raktar);
        mezo(h, "cel_raktar_kod", 0);
        // One date serves as issue, due and fulfilment date, so none of the old notes' dates
        // carries over.
        const QDate ma = auditOf(m_dm).GetDate();
        mezo(h, "kelte", ma);
        mezo(h, "fiz_hatarido", ma);
        mezo(h, "telj_datum", ma);
        TPartnerInfo p;
        // The payment method comes from the partner's data, since the merged notes may differ in
        // theirs.
        lookupsOf(m_dm).GetPartnerInfo(cs.partner, 0, 0, p);
        mezo(h, "fizetesmod_kod", p.Fizetesmod);
        mezo(h, "megjegyzes", QString());
        h.post();
    }
    {
        auto csendben = b->detachLinePostHandler();
        platform::db::MemTable& t = b->MemoryTable();
        auto lookups = lookupsOf(m_dm);
        for (int i = 0; i < sorok.rowCount(); ++i) {
            if (halad)
                halad(QStringLiteral("Új szállítólevél létrehozása.\r") + QString::number(i + 1) + QLatin1Char('/')
                      + QString::number(sorok.rowCount()));
            const int rm = int(sorok.asInteger(i, QStringLiteral("kod")));
            QList<docbuild::EgyediSor> egyedi;
            // Picks the units belonging to this line by its old code, each with its own open
            // quantity.
            for (int j = 0; j < egyedek.rowCount(); ++j)
                if (egyedek.asInteger(j, 0) == rm) egyedi.append({egyedek.asString(j, 1), egyedek.asDecimal(j, 2)});
            const int tetel = int(sorok.asInteger(i, QStringLiteral("tetel_kod")));
            b->addLine(tetel, sorok.asDecimal(i, QStringLiteral("nyitott")), std::nullopt, egyedi);
            // The old note's texts, VAT and unit price; prices are not looked up again.
            t.edit();
            const int afakulcs = int(sorok.asInteger(i, QStringLiteral("afakulcs")));
            mezo(t, "afakulcs", afakulcs);
            // A null text leaves whatever addLine filled in. The name and the unit follow
            // separately because their fields are called differently in the new line.
            for (const char* f : {"nev_teljes", "afa_leiras", "sor2", "sor3", "sor4", "tetel_azonosito_kod"})
                if (!sorok.isNull(i, QLatin1String(f))) mezo(t, f, sorok.asString(i, QLatin1String(f)));
            if (!sorok.isNull(i, QStringLiteral("nev"))) mezo(t, "tetel_nev", sorok.asString(i, QStringLiteral("nev")));
            if (!sorok.isNull(i, QStringLiteral("mee"))) mezo(t, "Tetel_mee", sorok.asString(i, QStringLiteral("mee")));
            mezo(t, "tetel_mee_kod", sorok.asInteger(i, QStringLiteral("mee_kod")));
            mezo(t, "megjegyzes", sorok.asString(i, QStringLiteral("megjegyzes")));
            mezo(t, "csak_fobizonylat_tetel", sorok.asInteger(i, QStringLiteral("csak_fobizonylat_tetel")));
            mezo(t, "fobizonylaton_nem_jelenik_meg", 0);
            // The new quantity is already the open part, so the invoiced part starts at zero. In
            // the case of 10 with 4 invoiced, the new line has 6 and 0; copying the 4 would leave
            // only 2 open.
            mezo(t, "mennyiseg_szamlazva", QVariant::fromValue(Decimal(0)));
            if (kiskermod)
                mezo(t, "brutto_egysegar", QVariant::fromValue(sorok.asDecimal(i, QStringLiteral("brutto_egysegar"))));
            else
                mezo(t, "netto_egysegar", QVariant::fromValue(sorok.asDecimal(i, QStringLiteral("netto_egysegar"))));
            TAFAInfo afa;
            lookups.GetAFAInfo(afakulcs, QString(), afa);
            const Decimal utolso = sorok.asDecimal(i, QStringLiteral("utolso"));
            mezo(t, "UtolsoBeszerzesiAr_netto", QVariant::fromValue(utolso));
            // The local afakulcs is the VAT code, afa.afakulcs the percentage. A net price of
            // 333.33 at 27 percent gives 333.33 * 127 / 100 = 423.3291, stored as 423.33.
            mezo(t, "UtolsoBeszerzesiAr_brutto",
                 QVariant::fromValue((utolso * (Decimal(100) + afa.afakulcs) / Decimal(100)).rounded(2)));
            t.post();
        }
    }
    if (halad)
        halad(QStringLiteral("Új szállítólevél létrehozása.\r") + QString::number(sorok.rowCount()) + QLatin1Char('/')
              + QString::number(sorok.rowCount()));
    // The line post handler was detached during the loop, so the total is brought up to date once
    // here, before saving.
    b->RefreshOsszeg();
    const TBizonylat mentett = b->saveInCallerTransaction();
    if (mentett.kod == 0) {
        // The reason is fetched before cancel() discards the document. The throw then rolls back
        // the cancelled old notes as well.
        const QString ok = b->refusalText();
        b->cancel();
        throw Hiba(ok.isEmpty() ? "Az új szállítólevél mentése nem sikerült." : ok.toStdString());
    }
    tx.commit();
    // Set only after the commit, so a commit that throws is still handled as a failure by vege.
    rendben = true;
    return mentett.kod;
}

} // namespace analyses
