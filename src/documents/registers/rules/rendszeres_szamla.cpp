/*
 * Bills recurring contracts: it lists them by the filters, works out the period each one owes on
 * the target day, and saves and prints one document per contract. Inditas walks the listed
 * contracts and calls SzerzodesSzamlazasa for each, in a transaction of its own, so a failure
 * leaves the earlier documents in place. The date rules are free functions without database
 * access: SzamlazasiIdoszak gives the full period, IdoszakVagasa cuts it to what is still
 * billable, and TeljesitesDatum takes the end of the cut period. RaktarKod and Targynap must be
 * set before a run; FormShow gives them their starting values.
 */
#include "documents/registers/rules/rendszeres_szamla.h"

#include <utility>

#include <QtCore/QScopeGuard>
#include <QtCore/QSet>

#include "data/document_builder.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "data/document_lookups.h"
#include "data/sql_helpers.h"
#include "data/dm_storno_tx.h"
#include "data/dm_info_records.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "documents/entry/session/db_names.h"
#include "platform/core/display_format.h"
#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/held_dialogs.h"

namespace documents::registers {

namespace {

const char* const kHonapok[] = {"január", "február", "március", "április", "május", "június",
                               "július", "augusztus", "szeptember", "október", "november", "december"};

// The first day of month `m` of year `y`, `m` counted on past December or
// before January.
QDate rsHonapEleje(int y, int m)
{
    // Counting from January lets callers pass months outside 1 to 12: for 2024, month 13 is
    // January 2025, month 0 is December 2023 and month -2 is October 2023.
    return QDate(y, 1, 1).addMonths(m - 1);
}

RendszeresIdoszak rsHonapok(int y, int m, int darab)
{
    // The last day is found by stepping back from the first day after the period, so month lengths
    // and leap years need no table: three months from November 2024 end on 31 January 2025.
    const QDate k = rsHonapEleje(y, m);
    return {k, k.addMonths(darab).addDays(-1)};
}

QString rsDatum(const QDate& d)
{
    return platform::formatDate(QString(), d);
}

int rsInt(Dataset& d, const char* f)
{
    return int(d.fieldByName(QLatin1String(f)).asInteger());
}

void rsMezo(Dataset& d, const char* f, const QVariant& v)
{
    // A field the table does not have is skipped, unlike in rsInt, which asks for the field by
    // name without a check.
    if (platform::db::Field* m = d.findField(QLatin1String(f))) m->setValue(v);
}

// The columns the list may be sorted by. A column name cannot be bound as a parameter and goes
// into the statement's text, so EpitSzerzodesLista takes names from this set alone, compared in
// lower case.
const QSet<QString>& rsRendezheto()
{
    static const QSet<QString> s = {
        QStringLiteral("partner_kod"), QStringLiteral("szoveges_kod"), QStringLiteral("kezdete"),
        QStringLiteral("vege"), QStringLiteral("netto_arbevetel_vegosszeg"), QStringLiteral("brutto_arbevetel_vegosszeg"),
        QStringLiteral("leiras"), QStringLiteral("szam"), QStringLiteral("kod"),
    };
    return s;
}

} // namespace

// The full calendar period a contract of `honapok` months is billed for on day `t`, ahead when
// `elore`, otherwise in arrears. An empty period means that no rule covers the case, and the
// caller then makes no document.
RendszeresIdoszak SzamlazasiIdoszak(const QDate& t, int honapok, bool elore)
{
    if (!t.isValid()) return {};
    const int y = t.year(), m = t.month(), d = t.day();
    switch (honapok) {
    case 1:
        // The 15th is the turning point: on 20 December, billing ahead takes January of the next
        // year (month 13), while on 10 January billing in arrears takes December of the year
        // before (month 0).
        if (elore) return rsHonapok(y, d <= 15 ? m : m + 1, 1);
        return rsHonapok(y, d <= 15 ? m - 1 : m, 1);
    case 3:
        // The remainder gives the month's place in its quarter: 1 first, 2 middle, 0 last. Ahead,
        // the last month already bills the next quarter, so September gives October to December,
        // while the other two bill their own.
        if (elore) {
            if (m % 3 == 0) return rsHonapok(y, m + 1, 3);
            if (m % 3 == 1) return rsHonapok(y, m, 3);
            return rsHonapok(y, m - 1, 3);
        }
        // In arrears, the last month bills its own quarter and the first one the quarter before:
        // January passes month -2, which is October to December of the previous year. The middle
        // month has no period.
        if (m % 3 == 0) return rsHonapok(y, m - 2, 3);
        if (m % 3 == 1) return rsHonapok(y, m - 3, 3);
        return {};
    case 6:
        // Half-years are billed only in the months next to their boundary: June and December,
        // January and July. Ahead, June and July both give July to December; in arrears, both give
        // January to June.
        if (elore) {
            if (m == 6 || m == 12) return rsHonapok(y, m + 1, 6);
            if (m == 1 || m == 7) return rsHonapok(y, m, 6);
            return {};
        }
        if (m == 6 || m == 12) return rsHonapok(y, m - 5, 6);
        if (m == 1 || m == 7) return rsHonapok(y, m - 6, 6);
        return {};
    case 12: {
        const QDate f(y, m, 1);
        int ev = y;
        // Half a year's step picks the year: ahead, December 2024 lands in June 2025 and bills
        // 2025; in arrears, March 2024 lands in September 2023 and bills 2023, while December
        // bills its own year.
        if (elore) ev = m == 12 ? f.addDays(182).year() : y;
        else ev = m <= 11 ? f.addDays(-182).year() : y;
        return rsHonapok(ev, 1, 12);
    }
    default: return {};
    }
}

// The sentence for the document's note. It expects a full period from SzamlazasiIdoszak, since the
// quarter and the half-year are counted from the closing month: an end in September gives 9 / 3 =
// 3.
QString IdoszakSzoveg(const RendszeresIdoszak& idoszak, int honapok)
{
    if (!idoszak.van()) return {};
    const QString eleje = QStringLiteral("Elszámolási időszak: ") + QString::number(idoszak.kezdet.year());
    const QString vege = QStringLiteral("vonatkozó szerződés szerinti, rendszeres bizonylat.");
    switch (honapok) {
    case 1:
        return eleje + QStringLiteral(". év ") + QString::fromUtf8(kHonapok[idoszak.kezdet.month() - 1])
               + QStringLiteral(" hónapra ") + vege;
    case 3:
        return eleje + QStringLiteral(". év ") + QString::number(idoszak.veg.month() / 3)
               + QStringLiteral(" negyedévre ") + vege;
    case 6:
        return eleje + QStringLiteral(". év ") + QString::number(idoszak.veg.month() / 6) + QStringLiteral(". félévre ")
               + vege;
    case 12: return eleje + QStringLiteral(". évre ") + vege;
    default: return {};
    }
}

// Cuts the full period first to the contract's own dates, then to the days not billed yet.
// `teljesNapok` keeps the length of the uncut period and `napok` that of the rest, and their ratio
// later scales the quantities.
IdoszakVagas IdoszakVagasa(const RendszeresIdoszak& idoszak, const QDate& kezdete, const QDate& vege,
                           const std::optional<std::pair<QDate, QDate>>& szamlazott)
{
    IdoszakVagas v;
    if (!idoszak.van()) return v;
    v.kezdet = idoszak.kezdet;
    v.veg = idoszak.veg;
    v.teljesNapok = int(idoszak.kezdet.daysTo(idoszak.veg)) + 1;
    // An invalid start or end date means that the contract has no limit on that side.
    if (kezdete.isValid() && kezdete > v.kezdet) {
        v.kezdet = kezdete;
        v.megjegyzes = QStringLiteral("Szerződéses jogviszony kezdete: ") + rsDatum(kezdete);
    }
    if (vege.isValid() && vege < v.veg) {
        v.veg = vege;
        v.megjegyzes = QStringLiteral("Szerződéses jogviszony vége: ") + rsDatum(vege);
    }
    std::optional<std::pair<QDate, QDate>> x;
    // Recomputed after every cut, because the conditions below compare with the current limits. A
    // period already cut to nothing has no overlap to look for.
    const auto metszet = [&] {
        x = szamlazott && v.kezdet <= v.veg
                ? IniFunct::IntersectDateRanges(szamlazott->first, szamlazott->second, v.kezdet, v.veg)
                : std::nullopt;
    };
    metszet();
    if (x) {
        // Billed days at the front move the start past them: with January to March 2024 due and
        // January billed, the period becomes 1 February to 31 March, 60 of 91 days.
        if (x->first == v.kezdet && x->second < v.veg) {
            v.kezdet = x->second.addDays(1);
            metszet();
        }
        // Billed days at the back pull the end to the day before them.
        if (x && x->first > v.kezdet && x->second == v.veg) {
            v.veg = x->first.addDays(-1);
            metszet();
        }
        // Billed days in the middle would leave two pieces; the earlier one is kept, as a document
        // covers one unbroken range.
        if (x && x->first > v.kezdet && x->second < v.veg) {
            v.veg = x->first.addDays(-1);
            metszet();
        }
    }
    v.napok = int(v.kezdet.daysTo(v.veg)) + 1;
    // A period billed in full matches none of the three cuts, so its overlap remains and it is
    // refused here. A contract outside the period leaves the start after the end and is refused as
    // well.
    v.szamlazhato = v.kezdet <= v.veg && !x;
    return v;
}

// The fulfilment date from the issue date, the due date and the period's end. `eset`, when given,
// receives the label of the rule that applied.
QDate TeljesitesDatum(const QDate& kelte, const QDate& hatarido, const QDate& vege, QString* eset)
{
    // Days from the period's end to the due date (`a`) and to the issue date (`b`); negative when
    // they come before it.
    const qint64 a = vege.daysTo(hatarido);
    const qint64 b = vege.daysTo(kelte);
    const auto jelol = [eset](const char* e) {
        if (eset) *eset = QLatin1String(e);
    };
    if (b < 0 && a < 0) {
        jelol("2");
        return kelte;
    }
    // Due 8 days after a period ending on 31 March, the date is the due date, 8 April. Due 71 days
    // after, it falls through to the last rule, which stops at 60 days: 30 May.
    if (a >= 1 && a <= 59) {
        jelol("3/a");
        return hatarido;
    }
    if (a <= 0) {
        jelol("1");
        return vege;
    }
    jelol("3/b");
    return vege.addDays(60);
}

// Each filter has its fixed line in the statement, and an unset one leaves it blank. Values are
// bound as parameters, and the sort column is checked against rsRendezheto.
void EpitSzerzodesLista(const RendszeresSzuro& s, const QDateTime& most, platform::db::Query& q)
{
    QStringList l{
        QStringLiteral("select szerzodes_fej.*, partner.partner_csoport_kod, partner.szoveges_kod"),
        QStringLiteral("  from szerzodes_fej, partner"),
        QStringLiteral("  where  szerzodes_fej.partner_kod = partner.kod"),
        QStringLiteral("     and ((szerzodes_fej.vege is NULL) or (szerzodes_fej.vege >= :datum))"),
    };
    while (l.size() < 26) l << QString();
    QVariantMap p;
    // Contracts that ended within the last 365 days stay listed, so their closing period can still
    // be billed.
    p.insert(QStringLiteral("datum"), most.addDays(-365).date());
    if (s.vonatkozoIdoszak != 0) {
        l[4] = QStringLiteral("  and szerzodes_fej.vonatkozo_idoszak = :idoszak");
        p.insert(QStringLiteral("idoszak"), s.vonatkozoIdoszak);
    } else {
        l[4] = QStringLiteral("  ");
    }
    // Only 0 and 1 filter; any other value lists both kinds.
    if (s.eloreSzamlazas == 0 || s.eloreSzamlazas == 1) {
        l[5] = QStringLiteral("  and szerzodes_fej.elore_szamlazas = :elore");
        p.insert(QStringLiteral("elore"), s.eloreSzamlazas);
    }
    if (s.fizetesmod != 0) {
        l[6] = QStringLiteral("  and szerzodes_fej.fizetesmod_kod = :fizetesmod");
        p.insert(QStringLiteral("fizetesmod"), s.fizetesmod);
    }
    if (s.partnerCsoport != 0) {
        l[7] = QStringLiteral("  and partner.partner_csoport_kod = :csoport");
        p.insert(QStringLiteral("csoport"), s.partnerCsoport);
    }
    if (!s.szam.isEmpty()) {
        l[8] = QStringLiteral("  and szerzodes_fej.szam = :szam");
        p.insert(QStringLiteral("szam"), s.szam);
    }
    if (!s.szovegesKod.isEmpty()) {
        l[9] = QStringLiteral("  and partner.szoveges_kod = :szoveges");
        p.insert(QStringLiteral("szoveges"), s.szovegesKod);
    }
    if (!s.partnerKod.trimmed().isEmpty()) {
        bool ok = false;
        const qlonglong k = s.partnerKod.trimmed().toLongLong(&ok);
        if (ok) {
            l[10] = QStringLiteral("  and partner.kod = :partner");
            p.insert(QStringLiteral("partner"), k);
        } else {
            // A code that is no number matches no partner.
            l[10] = QStringLiteral("  and (1 = 0)");
        }
    }
    const QString mezo = s.rendezoMezo.trimmed().toLower();
    // An unknown column leaves the list unsorted. The contract key after the column keeps rows
    // with equal values in a steady order.
    if (rsRendezheto().contains(mezo))
        l[20] = QStringLiteral("  order by ") + platform::db::quoteIdentifier(mezo)
                + (s.rendezesIrany == 1 ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
                + QStringLiteral(", szerzodes_fej.kod");
    q.sql().setLines(l);
    q.clearParams();
    for (auto it = p.cbegin(); it != p.cend(); ++it) q.setParam(it.key(), it.value());
}

// ---- the run ---------------------------------------------------------------------------

RendszeresSzamla::RendszeresSzamla(TDM& dm, QObject* parent)
    : QObject(parent)
    , Szerzodes_fejZQuery(&mainConnectionOf(dm), this)
    , szerzodesZQuery(&mainConnectionOf(dm), this)
    , m_dm(dm)
{
    Szerzodes_fejZQuery.setName(QStringLiteral("Szerzodes_fejZQuery"));
    Szerzodes_fejZQuery.addCalculatedField(QStringLiteral("partner_nev"), platform::db::FieldType::String,
                                           QStringLiteral("Partner"));
    Szerzodes_fejZQuery.addCalculatedField(QStringLiteral("fizetesmod_nev"), platform::db::FieldType::String,
                                           QStringLiteral("Fizetésmód"));
    // Names for display only, looked up for each row; the statement itself carries just the codes.
    Szerzodes_fejZQuery.events().onCalcFields = [this](Dataset& ds) {
        TPartnerInfo p;
        lookupsOf(m_dm).GetPartnerInfo(rsInt(ds, "partner_kod"), 0, 0, p);
        ds.fieldByName(QStringLiteral("partner_nev")).setAsString(p.nev);
        QString fm;
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT lang_0000040e FROM fizetesmod WHERE kod = $1"), fm,
                            {rsInt(ds, "fizetesmod_kod")});
        ds.fieldByName(QStringLiteral("fizetesmod_nev")).setAsString(fm);
    };
    // The lines follow the selected contract: a new key takes effect only when the query is closed
    // and opened again.
    Szerzodes_fejZQuery.events().afterScroll = [this](Dataset&) {
        szerzodesZQuery.close();
        szerzodesZQuery.setParam(QStringLiteral("kod"), kod());
        szerzodesZQuery.open();
    };
    szerzodesZQuery.setName(QStringLiteral("szerzodesZQuery"));
    szerzodesZQuery.sql().setLines(
        {QStringLiteral("select *"), QStringLiteral("  from szerzodes"), QStringLiteral("  where fej_kod = :kod")});
}

void RendszeresSzamla::FormShow()
{
    CloseLookup(m_dm, QStringLiteral("afa_kulcs"));
    CloseLookup(m_dm, QStringLiteral("raktar_nevek"));
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT COALESCE(kizarolagos_raktar_kod, 0) FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    // The user's exclusive warehouse is only a default: one already chosen is kept when the window
    // is shown again.
    if (RaktarKod == 0 && r.rowCount() > 0) RaktarKod = int(r.asInteger(0, 0));
    Szuro = RendszeresSzuro{};
    // The target day is the date of the last sign-in when there is one, otherwise the date from
    // the audit service.
    Targynap = IniFunct::MainTable.LastSign.isValid() ? IniFunct::MainTable.LastSign.date() : auditOf(m_dm).GetDate();
    Megnyit();
}

void RendszeresSzamla::Megnyit()
{
    Szerzodes_fejZQuery.close();
    EpitSzerzodesLista(Szuro, QDateTime::currentDateTime(), Szerzodes_fejZQuery);
    Szerzodes_fejZQuery.open();
    // On an empty list kod() is 0, and opening with it clears the lines of the contract shown
    // before.
    szerzodesZQuery.close();
    szerzodesZQuery.setParam(QStringLiteral("kod"), kod());
    szerzodesZQuery.open();
}

int RendszeresSzamla::kod() const
{
    // The dataset is only read here, but rsInt takes it as non-const.
    auto& q = const_cast<TZReadOnlyQuery&>(Szerzodes_fejZQuery);
    return q.isActive() && !q.isEmpty() ? rsInt(q, "kod") : 0;
}

// A yes/no setting of the user, apart from the warehouse code in kizarolagos_raktar_kod that
// FormShow reads.
bool RendszeresSzamla::kizarolagosRaktar() const
{
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT COALESCE(kizarolagos_raktar, 0) FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    return r.rowCount() > 0 && r.asInteger(0, 0) == 1;
}

QString RendszeresSzamla::raktarNev() const
{
    QString nev;
    if (RaktarKod != 0)
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT lang_0000040e FROM raktar_nevek WHERE kod = $1"), nev, {RaktarKod});
    return nev;
}

// Bills the listed contracts in order and returns the keys of the new documents. Without a
// warehouse it tells the user and does nothing.
QList<int> RendszeresSzamla::Inditas()
{
    QList<int> kesz;
    if (RaktarKod == 0) {
        QString szoveg;
        langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("raktar_kell_szamlazashoz!"), szoveg,
                         QStringLiteral("A bizonylat létrehozást a fent megadott telephely adataival és raktár készlete "
                                        "terhére végzi a program.\rA bizonylat készítése előtt meg kell adni egy "
                                        "telephelyet / raktárat!"));
        platform::ui::showMessage(szoveg, IniFunct::DialogCaption());
        return kesz;
    }
    LeallitasKerve = false;
    Fut = true;
    // The keys are collected first, so the run does not depend on where the list's cursor stands
    // while documents are made.
    QList<int> kodok;
    for (Szerzodes_fejZQuery.first(); !Szerzodes_fejZQuery.eof(); Szerzodes_fejZQuery.next())
        kodok << rsInt(Szerzodes_fejZQuery, "kod");
    // Clears the running flag and hides the progress display however the run ends, by an exception
    // too.
    const auto vege = qScopeGuard([this] {
        Fut = false;
        if (folyamatRejt) folyamatRejt();
    });
    if (folyamatMutat) folyamatMutat(QStringLiteral("rendszeres bizonylat létrehozás folyamatban\r"), int(kodok.size()));
    for (int i = 0; i < kodok.size(); ++i) {
        // Lets waiting events through, so that a stop request can arrive. It is obeyed between
        // contracts only and never cuts a document in half.
        if (esemenyek) esemenyek();
        if (LeallitasKerve) break;
        int uj = 0;
        // False ends the whole run, but the documents already made are still returned. True with
        // key 0 means that this contract had nothing to bill.
        if (!SzerzodesSzamlazasa(kodok.at(i), uj)) break;
        if (uj != 0) kesz << uj;
        if (folyamatLepes) folyamatLepes(i + 1, QString());
    }
    return kesz;
}

// Bills one contract. True means done or nothing to do, with `ujKod` set only for a committed
// document; false means that nothing was saved and the run should stop.
bool RendszeresSzamla::SzerzodesSzamlazasa(int szerzodesKod, int& ujKod)
{
    ujKod = 0;
    TZReadOnlyQuery fej(&mainConnectionOf(m_dm));
    fej.sql().setText(QStringLiteral("SELECT * FROM szerzodes_fej WHERE kod = :kod"));
    fej.setParam(QStringLiteral("kod"), szerzodesKod);
    fej.open();
    if (fej.isEmpty()) return true;
    const int partner = rsInt(fej, "partner_kod");
    TPartnerInfo p;
    lookupsOf(m_dm).GetPartnerInfo(partner, 0, 0, p);
    if (folyamatLepes)
        folyamatLepes(-1, QStringLiteral("rendszeres bizonylat létrehozás folyamatban...\r") + p.nev
                              + QStringLiteral(" (-)"));
    const int honapok = rsInt(fej, "vonatkozo_idoszak");
    const bool elore = rsInt(fej, "elore_szamlazas") == 1;
    const RendszeresIdoszak idoszak = SzamlazasiIdoszak(Targynap, honapok, elore);
    if (!idoszak.van()) {
        // Periods no rule covers are left out, but not silently.
        const int m = Targynap.month();
        // Logged are two-month contracts and quarterly ones in arrears in a quarter's middle
        // month, such as May (5 % 3 = 2). Half-yearly contracts outside their four billing months
        // return without an entry.
        if (honapok == 2 || (honapok == 3 && !elore && m % 3 == 2))
            auditOf(m_dm).AddLogItem(QStringLiteral("RENDSZERES SZÁMLÁZÁS"),
                            QStringLiteral("A szerződés (%1) időszakára nincs számlázási szabály: %2 hónap, %3, tárgynap %4")
                                .arg(szerzodesKod)
                                .arg(honapok)
                                .arg(elore ? QStringLiteral("előre") : QStringLiteral("vissza"))
                                .arg(rsDatum(Targynap)));
        return true;
    }
    // Kind 9 is kept, and anything else is billed as kind 5, the only one that takes the
    // contract's movement type below.
    const int fajta = rsInt(fej, "bizonylat_fajta") == 9 ? 9 : 5;
    const QDate kezdete = fej.fieldByName(QStringLiteral("kezdete")).asDate();
    const QDate vege = fej.fieldByName(QStringLiteral("vege")).asDate();
    const auto kiskerSor = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT COALESCE(kiskermod, 0) FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    const bool kiskermod = kiskerSor.rowCount() > 0 && kiskerSor.asInteger(0, 0) == 1;

    auto b = docbuild::create();
    if (!b) {
        master::showNotYetAvailable();
        return false;
    }
    TBizonylat mentett;
    bool zart = false;
    // The boxes shown while the contract's transaction is open wait for its end.
    platform::ui::HeldDialogs dobozok;
    try {
        // Both this scope and the transaction end with the try block, the transaction first, so
        // the handlers below run after the rollback and their own messages are shown at once.
        platform::ui::DialogServiceScope csendben(&dobozok);
        platform::db::Transaction tx(mainConnectionOf(m_dm));
        // One workstation at a time bills a contract; the billed months are
        // read again under the lock.
        mainConnectionOf(m_dm).exec(QStringLiteral("SELECT kod FROM szerzodes_fej WHERE kod = $1::integer FOR UPDATE"),
                              {szerzodesKod});
        QDate elso, utolso;
        dmdoc::GetSzamlazottIdoszak(mainConnectionOf(m_dm), szerzodesKod, elso, utolso);
        std::optional<std::pair<QDate, QDate>> szamlazott;
        if (elso.isValid() && utolso.isValid()) szamlazott = std::make_pair(elso, utolso);
        const IdoszakVagas v = IdoszakVagasa(idoszak, kezdete, vege, szamlazott);
        // Nothing has been written or opened in the builder yet, so leaving here only ends the
        // transaction and frees the contract's lock.
        if (!v.szamlazhato) return true;

        b->openAutomatic(fajta);
        MemTable& h = b->FejMemoryTable();
        const QDate kelte = auditOf(m_dm).GetDate();
        // The due date counts from the target day, while the issue date is the current one from
        // the audit service.
        const QDate hatarido = Targynap.addDays(rsInt(fej, "fizetesi_hatarido_napban"));
        {
            // The date handlers stay off for this block, so the dates set here are kept as
            // written.
            auto datumok = b->detachDateHandlers(true);
            if (h.state() == DatasetState::Browse) {
                if (h.isEmpty()) h.append();
                else h.edit();
            }
            rsMezo(h, "partner_kod", partner);
            rsMezo(h, "partner_szamlazasi_cim", rsInt(fej, "partner_szamlazasi_cim"));
            rsMezo(h, "partner_posta_cim", rsInt(fej, "partner_posta_cim"));
            if (fajta == 5) rsMezo(h, "mozgasnem_kod", rsInt(fej, "mozgasnem_kod"));
            rsMezo(h, "forras_raktar_kod", RaktarKod);
            rsMezo(h, "cel_raktar_kod", 0);
            rsMezo(h, "kelte", kelte);
            rsMezo(h, "fizetesmod_kod", rsInt(fej, "fizetesmod_kod"));
            rsMezo(h, "fiz_hatarido", hatarido);
            // Uses the end of the cut period, whereas the note below names the full one and adds
            // the reason for the cut.
            rsMezo(h, "telj_datum", TeljesitesDatum(kelte, hatarido, v.veg));
            QString megj = IdoszakSzoveg(idoszak, honapok);
            if (!v.megjegyzes.isEmpty()) megj += u'\r' + v.megjegyzes;
            const QString szam = fej.fieldByName(QStringLiteral("szam")).asString();
            if (!szam.isEmpty()) megj += QStringLiteral("\rA szerződés száma: ") + szam;
            megj += u'\r' + fej.fieldByName(QStringLiteral("megjegyzes")).asString();
            rsMezo(h, "megjegyzes", megj);
            h.post();
        }

        TZReadOnlyQuery sorok(&mainConnectionOf(m_dm));
        sorok.sql().setText(QStringLiteral("SELECT * FROM szerzodes WHERE fej_kod = :kod ORDER BY kod"));
        sorok.setParam(QStringLiteral("kod"), szerzodesKod);
        sorok.open();
        // The share of the period being billed, 1 when nothing was cut.
        const Decimal arany = Decimal(v.napok) / Decimal(v.teljesNapok);
        int pozicio = 0;
        {
            // The line post handler is off while the lines are filled; RefreshOsszeg brings the
            // totals up to date once after the loop.
            auto csendben = b->detachLinePostHandler();
            MemTable& t = b->MemoryTable();
            for (sorok.first(); !sorok.eof(); sorok.next()) {
                ++pozicio;
                if (folyamatLepes)
                    folyamatLepes(-1, QStringLiteral("rendszeres bizonylat létrehozás folyamatban...\r") + p.nev
                                          + QStringLiteral(" (") + QString::number(pozicio) + u')');
                const int tetel = rsInt(sorok, "tetel_kod");
                const auto ti = mainConnectionOf(m_dm).exec(
                    QStringLiteral("SELECT COALESCE(tizedesjegy, 0), COALESCE(tetel_tipus, 0), "
                                   "COALESCE(utolsobeszerzesiar, 0) FROM tetel WHERE kod = $1::integer"),
                    {tetel});
                const int tizedes = ti.rowCount() > 0 ? int(ti.asInteger(0, 0)) : 0;
                const int tipus = ti.rowCount() > 0 ? int(ti.asInteger(0, 1)) : 0;
                const Decimal utolso = ti.rowCount() > 0 ? ti.asDecimal(0, 2) : Decimal(0);
                const int afakulcs = rsInt(sorok, "afakulcs");
                TAFAInfo afa;
                lookupsOf(m_dm).GetAFAInfo(afakulcs, QString(), afa);
                t.append();
                rsMezo(t, "tetel_kod", tetel);
                // Called before the fields below are set, so the contract's own VAT key, quantity
                // and price have the last word.
                b->GetTetelData(tetel);
                rsMezo(t, "tizedesjegy", tizedes);
                rsMezo(t, "afakulcs", afakulcs);
                rsMezo(t, "afa_leiras", afa.reszosszeg_felirat);
                // The share is rounded, not the product, to at least two decimals: 60 of 91 days
                // gives 0.66, so a quantity of 10 becomes 6.6.
                const Decimal mennyiseg = sorok.fieldByName(QStringLiteral("mennyiseg")).asDecimal()
                                          * IniFunct::RoundDecimals(std::max(tizedes, 2), arany);
                rsMezo(t, "mennyiseg", QVariant::fromValue(mennyiseg));
                // Only one price is written, gross in retail mode and net otherwise.
                if (kiskermod)
                    rsMezo(t, "brutto_egysegar",
                           QVariant::fromValue(sorok.fieldByName(QStringLiteral("brutto_egysegar")).asDecimal()));
                else
                    rsMezo(t, "netto_egysegar",
                           QVariant::fromValue(sorok.fieldByName(QStringLiteral("netto_egysegar")).asDecimal()));
                rsMezo(t, "megjegyzes", QStringLiteral("; Időszak: ") + rsDatum(v.kezdet) + QStringLiteral(" - ")
                                            + rsDatum(v.veg) + QStringLiteral("   ")
                                            + sorok.fieldByName(QStringLiteral("megjegyzes")).asString());
                rsMezo(t, "UtolsoBeszerzesiAr_netto", QVariant::fromValue(utolso));
                // Net price plus VAT, rounded to two decimals: 1000 at 27 percent gives 1270.
                rsMezo(t, "UtolsoBeszerzesiAr_brutto",
                       QVariant::fromValue((utolso * (Decimal(100) + afa.afakulcs) / Decimal(100)).rounded(2)));
                // An item not found in the table counts as type 0 and gets 1 here.
                rsMezo(t, "csak_fobizonylat_tetel", tipus == 0 || tipus == 8 ? 1 : 0);
                rsMezo(t, "egyedi", 0);
                t.post();
            }
        }
        b->RefreshOsszeg();
        mentett = b->saveInCallerTransaction();
        // Key 0 means that the save was refused; the exception leaves the block without a commit,
        // so everything is rolled back.
        if (mentett.kod == 0) throw platform::db::SilentAbort();
        // One row for each month touched, in the document's own transaction, so neither can exist
        // without the other. Starting from the first of the month matters: from 20 January to 10
        // March, steps from the 20th would miss March.
        for (QDate h2 = QDate(v.kezdet.year(), v.kezdet.month(), 1); h2 <= v.veg; h2 = h2.addMonths(1))
            mainConnectionOf(m_dm).exec(QStringLiteral("INSERT INTO szerzodes_szaml_idoszak (szerzodes_kod, ev, honap, "
                                                 "bizonylat_fajta, bizonylat_fej_kod) VALUES ($1, $2, $3, $4, $5)"),
                                  {szerzodesKod, h2.year(), h2.month(), fajta, mentett.kod});
        tx.commit();
        zart = true;
    } catch (const platform::db::SilentAbort&) {
    } catch (const std::exception& e) {
        dobozok.showHeld();
        dmop::callerFollowUpOf(m_dm).run(false);
        b->cancel();
        platform::ui::showMessage(QStringLiteral("Bizonylat rögzítési hiba!\r\r") + QString::fromStdString(e.what()),
                                  IniFunct::DialogCaption());
        return false;
    }
    if (!zart) {
        // The refusal waits for the rollback; nothing of this contract stays.
        dobozok.showHeld();
        dmop::callerFollowUpOf(m_dm).run(false);
        b->cancel();
        return false;
    }
    // From here the document is committed: the held boxes appear, the follow-up work runs as
    // successful, and printing holds no lock on the contract.
    dobozok.showHeld();
    dmop::callerFollowUpOf(m_dm).run(true);
    ujKod = mentett.kod;
    IniFunct::PrintBizonylat({.kod = mentett.kod});
    return true;
}

} // namespace documents::registers
