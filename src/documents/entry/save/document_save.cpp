// The document writer: the header, the numbers and the transaction. The
// document in memory becomes one header row, its lines and side rows and the
// printed-text snapshot, all in one transaction of the main connection with
// the numbers allocated inside it. What asks or decides runs before that
// transaction, what prints or tells after it; a failure before the commit
// rolls everything back and is reported in one place, once the rollback has
// freed the number counters.

#include <chrono>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <QtCore/QHash>
#include <QtCore/QRandomGenerator>
#include <QtCore/QScopeGuard>
#include <QtCore/QStringList>

#include "data/bizonylatszam_kiosztas_error.h"
#include "data/audit_service.h"
#include "data/caller_follow_up.h"
#include "data/dm_connection.h"
#include "data/document_keys.h"
#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "data/price_service.h"
#include "data/price_lookups.h"
#include "data/numbering_service.h"
#include "data/document_lookups.h"
#include "data/dm_storno_tx.h"
#include "data/foglalas_frissites.h"
#include "data/document_lookups_cache.h"
#include "data/document_series.h"
#include "data/document_snapshot.h"
#include "data/ini_funct_copy_record.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "documents/entry/save/document_save.h"
#include "documents/entry/save/document_save_steps.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/save/document_writer.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_model.h"
#include "documents/entry/session/line_fields.h"
#include "platform/core/user_error.h"
#include "platform/db/db_error.h"
#include "platform/db/row_reader.h"
#include "platform/db/scoped_detach.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

using namespace lines;

namespace savesteps {

SaveSettings SaveSettings::read(TDM& dm, const QString& userId)
{
    SaveSettings b;
    const QString sql = QStringLiteral("SELECT m.arazasimod, m.egysegar_tizedes_jegyeinek_szama,"
                       " m.bizatadas_bizraktarbol_kiadas_tetelazonositassal,"
                       " m.szamla_sorszam_telephelyenkent_elkulonitve, m.exportszamla_sorszam_telephelyenkent_elkulonitve,"
                       " m.szallito_sorszam_telephelyenkent_elkulonitve, m.szamla_bizonylat_hivatkozas_szallito,"
                       " m.szamla_bizonylat_hivatkozas_projektszallito, m.szamla_bizonylat_hivatkozas_munkalap,"
                       " m.exportszamla_bizonylat_hivatkozas_projektszallito, m.exportszamla_bizonylat_hivatkozas_munkalap,"
                       " m.szallitobol_szamlazaskor_idoszak_feltuntetese,"
                       " (SELECT s.bizonylat_visszadatumozas FROM _setup s WHERE s.userid = $1 LIMIT 1)"
                       "   AS bizonylat_visszadatumozas,"
                       " (SELECT t.adoszam FROM tulajdonos t LIMIT 1) AS tulajdonos_adoszam"
                       // The row's settings by name, not all of its few hundred
                       // columns: the statement is planned at every save.
                       " FROM (SELECT 1) egy LEFT JOIN (SELECT arazasimod, egysegar_tizedes_jegyeinek_szama,"
                       "   bizatadas_bizraktarbol_kiadas_tetelazonositassal, szamla_sorszam_telephelyenkent_elkulonitve,"
                       "   exportszamla_sorszam_telephelyenkent_elkulonitve, szallito_sorszam_telephelyenkent_elkulonitve,"
                       "   szamla_bizonylat_hivatkozas_szallito, szamla_bizonylat_hivatkozas_projektszallito,"
                       "   szamla_bizonylat_hivatkozas_munkalap, exportszamla_bizonylat_hivatkozas_projektszallito,"
                       "   exportszamla_bizonylat_hivatkozas_munkalap, szallitobol_szamlazaskor_idoszak_feltuntetese"
                       "   FROM _setup_main ORDER BY kod LIMIT 1) m ON true");
    // Settings no save writes: read once for the documents of a series (a
    // production run's), else once under an automatic build's look-up cache.
    const QVariantList params{userId};
    const auto r = dmcache::seriesConstant(sql, params, [&] { return mainConnectionOf(dm).execPrepared(sql, params); });
    if (r.rowCount() == 0) return b;
    // By name: a setting added to the list cannot shift the others.
    using S = SaveSettings;
    platform::db::readRow(
        r, 0, b, {{"arazasimod", &S::arazasimod}, {"egysegar_tizedes_jegyeinek_szama", &S::egysegarTizedes},
                  {"bizatadas_bizraktarbol_kiadas_tetelazonositassal", &S::bizatadasTetelazonositassal},
                  {"szamla_sorszam_telephelyenkent_elkulonitve", &S::szamlaTelephelyenkent},
                  {"exportszamla_sorszam_telephelyenkent_elkulonitve", &S::exportszamlaTelephelyenkent},
                  {"szallito_sorszam_telephelyenkent_elkulonitve", &S::szallitoTelephelyenkent},
                  {"szamla_bizonylat_hivatkozas_szallito", &S::szamlaHivatkozasSzallito},
                  {"szamla_bizonylat_hivatkozas_projektszallito", &S::szamlaHivatkozasProjektszallito},
                  {"szamla_bizonylat_hivatkozas_munkalap", &S::szamlaHivatkozasMunkalap},
                  {"exportszamla_bizonylat_hivatkozas_projektszallito", &S::exportszamlaHivatkozasProjektszallito},
                  {"exportszamla_bizonylat_hivatkozas_munkalap", &S::exportszamlaHivatkozasMunkalap},
                  {"szallitobol_szamlazaskor_idoszak_feltuntetese", &S::idoszakFeltuntetese},
                  {"bizonylat_visszadatumozas", &S::visszadatumozas}});
    const QString adoszam = QStringLiteral("tulajdonos_adoszam");
    b.tulajdonosAdoszam = r.isNull(0, adoszam) ? QString() : r.asString(0, adoszam).trimmed();
    return b;
}

void abortSave(const QString& text, const QString& caption)
{
    throw SaveAbort(text, {{text, caption}});
}

SorKovetesEgyszer::SorKovetesEgyszer(DocumentModel& document)
    : m_sorok(document.MemoryTable)
    , m_kovetes(std::exchange(m_sorok.events().afterScroll, platform::db::Dataset::Event()))
{
    platform::db::MemTable& egyedi = document.EgyediMemoryTable;
    if (egyedi.isActive() && (egyedi.state() == DatasetState::Edit || egyedi.state() == DatasetState::Insert))
        egyedi.post();
}

SorKovetesEgyszer::~SorKovetesEgyszer()
{
    m_sorok.events().afterScroll = std::move(m_kovetes);
    try {
        if (m_sorok.events().afterScroll) m_sorok.events().afterScroll(m_sorok);
    } catch (const std::exception& e) {
        IniFunct::WriteLog(QStringLiteral("Bizonylat tételei: ") + QString::fromUtf8(e.what()));
    }
}

namespace {

QString irasraSor(const QString& table) { return QStringLiteral("  from ") + table; }
QStringList irasraSorok(const QString& table)
{
    // No row is wanted, only the table's fields to append to: "limit 0" reads
    // none (a first row can lie behind many pages of removed ones).
    return {QStringLiteral("select *"), irasraSor(table), QStringLiteral("  limit 0")};
}
// The empty read's answer is kept for the session under this key: the
// columns of a table do not change while the session lasts.
QString irasraKulcs(const QString& table) { return QStringLiteral("irasra ") + table; }

bool irasraNyitva(TZQuery& q, platform::db::Connection& conn, const QString& table)
{
    // The rows written pile up in the dataset; now and then it starts afresh.
    return q.isActive() && q.connection() == &conn && q.sql().line(1) == irasraSor(table) && q.recordCount() < 1000;
}

} // namespace

void irasraNyit(TZQuery& q, platform::db::Connection& conn, const QString& prefix, const char* tabla,
                const char* nev)
{
    const QString table = prefix + QLatin1String(tabla);
    if (irasraNyitva(q, conn, table)) return;
    q.close();
    if (q.connection() != &conn) q.setConnection(&conn);
    if (q.name().isEmpty()) q.setName(QLatin1String(nev));
    q.sql().setLines(irasraSorok(table));
    q.setUpdateTable(table);
    q.setKeepPlan(true);
    const QString kulcs = irasraKulcs(table);
    if (!conn.keptAnswer(kulcs)) conn.keepAnswer(kulcs, conn.exec(q.sql().text()));
    q.setPrefetched(*conn.keptAnswer(kulcs));
    q.open();
}

void irasraElore(TZQuery& q, platform::db::Connection& conn, const QString& prefix, const char* tabla,
                 std::vector<platform::db::BatchStatement>& batch,
                 std::vector<std::function<void(const platform::db::Result&)>>& utana)
{
    const QString table = prefix + QLatin1String(tabla);
    if (irasraNyitva(q, conn, table)) return;
    const QString kulcs = irasraKulcs(table);
    if (!conn.keptAnswer(kulcs)) {
        batch.push_back({irasraSorok(table).join(u'\n').toUtf8(), {}});
        utana.push_back([&conn, kulcs](const platform::db::Result& r) { conn.keepAnswer(kulcs, r); });
    }
    platform::db::BatchStatement olvasas;
    if (conn.tableMetaRead(table, olvasas)) {
        batch.push_back(std::move(olvasas));
        utana.push_back([&conn, table](const platform::db::Result& r) { conn.learnTableMeta(table, r); });
    }
}

} // namespace savesteps

namespace {

using namespace savesteps;

const QString kPrev = QStringLiteral("_prev_");
// How many times a save ended by a deadlock or serialization failure runs.
constexpr int kUjraKiserletek = 5;

void visszavon(platform::db::Dataset& ds)
{
    try {
        if (ds.state() == DatasetState::Edit || ds.state() == DatasetState::Insert) ds.cancel();
    } catch (...) {
    }
}

// The in-memory prices as they were before the save, put back when the
// save did not keep a document, so that the discount of the next attempt is
// taken from the prices the user saw, once.
struct MemoriaAllapot {
    bool van = false;
    QHash<qlonglong, std::vector<QVariant>> sorok; // by line kod
    std::vector<QVariant> fej;

    void ment(platform::db::MemTable& t, platform::db::MemTable& h)
    {
        van = true;
        sorok.clear();
        for (int r = 0; r < t.recordCount(); ++r) {
            std::vector<QVariant> v;
            for (int i = 0; i < t.fieldCount(); ++i) v.push_back(t.valueAt(r, i));
            sorok.insert(t.valueAt(r, t.fieldByName(QStringLiteral("kod")).index()).toLongLong(), v);
        }
        fej.clear();
        if (!h.isEmpty())
            for (int i = 0; i < h.fieldCount(); ++i) fej.push_back(h.valueAt(0, i));
    }

    // Writes a saved record back without any handler running.
    static void visszair(platform::db::MemTable& t, const std::vector<QVariant>& v,
                         std::initializer_list<const char*> megtartott)
    {
        std::vector<platform::db::Field::HandlerGuard> csend;
        for (int i = 0; i < t.fieldCount(); ++i) {
            csend.push_back(t.field(i).detachOnChange());
            csend.push_back(t.field(i).detachOnValidate());
        }
        const platform::db::Dataset::Events esemenyek = t.events();
        t.events() = {};
        auto vissza = qScopeGuard([&] { t.events() = esemenyek; });
        t.edit();
        for (int i = 0; i < t.fieldCount() && i < int(v.size()); ++i) {
            platform::db::Field& f = t.field(i);
            if (f.isCalculated()) continue;
            bool tart = false;
            for (const char* m : megtartott)
                if (f.name().compare(QLatin1String(m), Qt::CaseInsensitive) == 0) tart = true;
            if (tart || f.value() == v[size_t(i)]) continue;
            f.setValue(v[size_t(i)]);
        }
        t.post();
    }

    void visszaallit(platform::db::MemTable& t, platform::db::MemTable& h)
    {
        if (!van) return;
        van = false;
        try {
            visszavon(t);
            const auto jel = t.bookmark();
            for (t.first(); !t.eof(); t.next()) {
                const auto it = sorok.constFind(fld(t, "kod").asInteger());
                if (it == sorok.constEnd()) continue;
                // What the pre-pass decides from the line alone stays.
                visszair(t, *it, {"csak_fobizonylat_tetel", "netto_osszeg_alap", "netto_osszeg_HUF_alap"});
            }
            t.gotoBookmark(jel);
            visszavon(h);
            if (!h.isEmpty() && !fej.empty()) {
                h.first();
                visszair(h, fej, {"megjegyzes"});
            }
        } catch (const std::exception& e) {
            IniFunct::WriteLog(QStringLiteral("Bizonylat árainak visszaállítása: ") + QString::fromUtf8(e.what()));
        }
    }
};

// The failure's text, its Hungarian sentence when the database refused it by
// a named constraint, and whether it names the stock guard of the source
// warehouse.
struct Hiba {
    QString szoveg;
    QString forditott;
    bool raktarCh3 = false;
};

Hiba hibaOlvas(const std::exception& e)
{
    Hiba h;
    if (const auto* db = dynamic_cast<const DbError*>(&e)) {
        h.szoveg = db->message();
        h.raktarCh3 = db->constraintName() == QLatin1String("tetel_raktar_ch3");
        IniFunct::TranslateDbError(*db, h.forditott);
    } else if (const auto* sz = dynamic_cast<const EBizonylatszamKiosztasError*>(&e)) {
        h.szoveg = sz->message();
    } else {
        h.szoveg = QString::fromUtf8(e.what());
        IniFunct::TranslateDbError(h.szoveg, h.forditott);
    }
    if (h.szoveg.contains(QLatin1String("tetel_raktar_ch3"))) h.raktarCh3 = true;
    return h;
}

// What the user is told of a failed step (the step's sentence and the cause,
// in Hungarian where the database named its refusal) and what the log keeps
// (the same and the server's own text).
struct HibaUzenet {
    QString doboz;
    QString naplo;
};

HibaUzenet hibaUzenet(const QString& lepes, const Hiba& h)
{
    const QString ok = h.forditott.isEmpty() ? h.szoveg : h.forditott;
    QString doboz;
    if (lepes.isEmpty()) doboz = QStringLiteral("Bizonylat rögzítési hiba!\r\r") + ok;
    else if (h.raktarCh3)
        doboz = QStringLiteral("Az egyik tétel forrás raktárában nincs elegendő mennyiség a tranzakció végrehajtásához.\r"
                               "Először a visszavét tételeket ellenőrizze! (készlet túllépési kísérlet!)\r\r")
                + ok;
    else if (lepes == QLatin1String("egyed"))
        doboz = QStringLiteral("Egyed felosztási hiba a kijelölt tételnél (készlet túllépési kísérlet)!\r\r") + ok;
    else
        doboz = QStringLiteral("ISMERETLEN bizonylat rögzítési hiba!\r\rGlobal message: ") + lepes + QStringLiteral("\r")
                + QStringLiteral("E.message: ") + ok;
    return {doboz, h.forditott.isEmpty() ? doboz : doboz + QStringLiteral("\r\r") + h.szoveg};
}

QString vegosszegSzoveg(const Decimal& osszeg, const QString& deviza)
{
    QString s = osszeg.toString();
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s + QStringLiteral(" ") + deviza.trimmed();
}

// ---- the steps of a save ------------------------------------------------------------
//
// Three stages: everything that asks, reads a setting or decides what is
// written runs before the transaction; the writing runs in one transaction
// (a savepoint inside a caller's) with no window, box, print, mail or file;
// prints, files and notices follow the commit. Each step below names itself
// by its MentesiLepes text, which the failure message quotes.

// What the steps share besides the run record.
struct SaveContext {
    DocumentWriter& s;
    SaveRun& run;
    const SaveSettings& b;
    MemoriaAllapot& memoria;
    platform::db::MemTable& h;
    platform::db::MemTable& t;
};

QVariant fejErtek(DocumentWriter& s, const char* field)
{
    return doc(s).FejMemoryTable.isActive() ? fld(doc(s).FejMemoryTable, field).value() : QVariant();
}

// -- before the transaction

// The rate notice, the certification question, the cash means and payment
// method, the paid-on-the-spot decision.
void readDecisions(DocumentWriter& s, SaveRun& run, const SaveSettings& b, bool interactive)
{
    TDM& dm = s.dm();
    platform::db::MemTable& h = doc(s).FejMemoryTable;
    run.prefix = run.prev == 1 ? kPrev : QString();

    // A rate recorded meanwhile does not change this document's rate.
    const QString deviza = fejErtek(s, "deviza_nev").toString().trimmed();
    if (interactive && !deviza.isEmpty() && deviza != QLatin1String("HUF")) {
        const Decimal most = pricesOf(dm).GetArfolyam(deviza, true, QDateTime(fejErtek(s, "telj_datum").toDate(), QTime(0, 0)));
        if (most >= Decimal(0) && most != dec(h, "deviza_arfolyam"))
            platform::ui::showMessage(
                QStringLiteral("Miközben a bizonylat összeállítását végezte, a teljesítés dátummal - a korábbitól "
                               "eltérő - új árfolyamot rögzítettek a rendszerben.\rEttől függetlenül ez a bizonylat "
                               "már az eredeti árfolyammal kerül lezárásra."));
    }

    if (owners::ownerSwitches(b.tulajdonosAdoszam).askGlobalGap && has(run.kind, KindTrait::GlobalGapAsked)
        && host(s).certificationAnswer() == 0 && interactive) {
        const bool igen = platform::ui::askQuestion(QStringLiteral("GLOBAL G.A.P. tanúsított termék?"),
                                                    QStringLiteral("GLOBAL G.A.P"))
            == platform::ui::DialogButton::Yes;
        host(s).certificationAnswer() = igen ? 1 : -1;
        if (igen && doc(s).editHeader()) {
            const QString regi = txt(h, "megjegyzes");
            fld(h, "megjegyzes").setValue(regi + (regi.isEmpty() ? QString() : QStringLiteral("\r"))
                                          + QStringLiteral("GLOBAL G.A.P. tanúsított termék."));
            h.post();
        }
    }

    lookupsOf(dm).GetPenzeszkozInfo(fejErtek(s, "penzeszkoz_kod").toInt(), run.penzeszkoz);
    lookupsOf(dm).GetFizmodInfo(fejErtek(s, "fizetesmod_kod").toInt(), QString(), run.fizmod);
    s.AzonnaliFizetesDontes(run);
}

// "Előzmény bizonylat sztornózása", its questions: the storno dialog and
// whether its document is printed.
void askPredecessorStorno(SaveContext& c, bool interactive)
{
    DocumentWriter& s = c.s;
    if (host(s).predecessor() == 0 || c.run.prev == 1) return;
    s.setSaveStep(QStringLiteral("Előzmény bizonylat sztornózása"));
    const int kind = c.run.kind;
    bool mehet = false;
    // The fixed document is cancelled by its creator or a superuser only,
    // checked here and again on its locked row when the storno is written.
    c.run.sztornoKeres.letrehozoJoga = true;
    try {
        mehet = dmop::SztornoElokeszites(s.dm(), host(s).predecessor(), kind != Fajta::Munkalap && interactive, false, c.run.sztornoKeres);
    } catch (const SilentAbort&) {
        throw SaveAbort(QStringLiteral("Az előzmény bizonylat sztornózása nem járt sikerrel."));
    }
    if (!mehet)
        abortSave(QStringLiteral("Az előzmény bizonylat sztornózása nem járt sikerrel."), QStringLiteral("Folyamat leállás."));
    c.run.elozmenySztorno = true;
    if (kind == Fajta::Munkalap) return;
    if (kind == Fajta::Szamla) c.run.sztornoNyomtatas = true;
    else if (kind != Fajta::KomissioSzallito && kind != Fajta::KomissioSzamla)
        c.run.sztornoNyomtatas = platform::ui::askQuestionIf(
                                     interactive, QStringLiteral("Az elkészült sztornó bizonylat nyomtatásra kerüljön?"),
                                     platform::ui::DialogButton::No,
                                     QStringLiteral("Sztornózás bizonylat nyomtatásának jóváhagyása"))
            == platform::ui::DialogButton::Yes;
}

// "Partner kedvemény lekérdezés" and "Kedvezmény utólagos érvényesítése":
// the partner's discount taken into the prices, the lines' main-document
// flags and base amounts, and the line checks; then the shipping-cost
// re-spread the user may ask for.
void prepareLines(SaveContext& c, bool interactive)
{
    DocumentWriter& s = c.s;
    TDM& dm = s.dm();
    platform::db::MemTable& h = c.h;
    platform::db::MemTable& t = c.t;
    const SaveSettings& b = c.b;
    const int kind = c.run.kind;

    s.setSaveStep(QStringLiteral("Partner kedvemény lekérdezés"));
    const bool kedvezmenyMod = b.arazasimod == 3 || b.arazasimod == 4;
    Decimal kedvezmeny;
    if (kedvezmenyMod) {
        kedvezmeny = dmprices::GetPartnerKedvezmeny(mainConnectionOf(dm), fejErtek(s, "partner_kod").toInt(), fejErtek(s, "fizetesmod_kod").toInt());
        c.memoria.ment(t, h);
    }
    s.setSaveStep(QStringLiteral("Kedvezmény utólagos érvényesítése"));
    bool szallitasNelkuli = false;
    bool bizomanyosHiba = false;
    bool szallitoHiba = false;
    {
        auto osszeg = qScopeGuard([&s] {
            try {
                host(s).refreshTotals();
            } catch (const SilentAbort&) {
            } catch (const std::exception& e) {
                IniFunct::WriteLog(QStringLiteral("Bizonylat összesítése: ") + QString::fromUtf8(e.what()));
            }
        });
        platform::db::ScopedDetach csend(t.events().afterPost);
        const SorKovetesEgyszer kovetes(doc(s));
        const bool brutto = host(s).grossEntry();
        const Decimal szorzo = Decimal(1) - kedvezmeny / Decimal(100);
        TRaktarInfo forrasRaktar;
        if (fejErtek(s, "forras_raktar_kod").toInt() != 0)
            lookupsOf(dm).GetRaktarInfo(fejErtek(s, "forras_raktar_kod").toInt(), forrasRaktar);
        const bool bizomanyosEllenorzes = b.bizatadasTetelazonositassal == 1
            && (host(s).consignment() || (forrasRaktar.Raktar_tipus == 3 && fejErtek(s, "cel_raktar_kod").toInt() != 0));
        const int jel = int(t.recNo());
        for (t.first(); !t.eof(); t.next()) {
            const auto szerkeszt = [&] {
                if (t.state() == DatasetState::Browse) t.edit();
            };
            const bool betoltottAr = s.UjrairandoFejKod != 0 && num(t, "kod_in_table") != 0;
            if (kedvezmenyMod && txt(t, "szallito_szama").isEmpty() && !betoltottAr) {
                szerkeszt();
                if (b.arazasimod == 4) setDec(t, "lista_egysegar_netto", dec(t, "netto_egysegar"));
                const char* ar = brutto ? "brutto_egysegar" : "netto_egysegar";
                setDec(t, ar, IniFunct::RoundDecimals(b.egysegarTizedes, dec(t, ar) * szorzo));
            }
            if (host(s).stockDirection() == IranyNincs || kind == Fajta::KomissioBevet) {
                int csak = 1;
                const int tipus = num(t, "tetel_tipus");
                if (tipus != 0 && !(tipus >= 7 && tipus <= 10)) {
                    if (kind == Fajta::VevoiRendeles) csak = 2;
                    else if (kind == Fajta::SzallitoiRendeles) csak = 3;
                }
                if (fld(t, "csak_fobizonylat_tetel").isNull() || num(t, "csak_fobizonylat_tetel") != csak) {
                    szerkeszt();
                    setNum(t, "csak_fobizonylat_tetel", csak);
                }
            }
            if (dec(t, "netto_osszeg_alap").isZero()) {
                if (dec(t, "netto_osszeg") != dec(t, "netto_osszeg_alap")
                    || dec(t, "netto_osszeg_HUF") != dec(t, "netto_osszeg_HUF_alap")) {
                    szerkeszt();
                    setDec(t, "netto_osszeg_alap", dec(t, "netto_osszeg"));
                    setDec(t, "netto_osszeg_HUF_alap", dec(t, "netto_osszeg_HUF"));
                }
            }
            if (t.state() != DatasetState::Browse) t.post();
            if (dec(t, "netto_osszeg_szallitas").isZero()) szallitasNelkuli = true;
            if (num(t, "csak_fobizonylat_tetel") == 0) c.run.vanRaktarmozgatoTetel = true;
            if (bizomanyosEllenorzes && (num(t, "szallitos_tetel_kod") == 0 || num(t, "szallitos_bizonylat_tipus") != 2))
                bizomanyosHiba = true;
            if (!fld(t, "eredeti_szallito_telj_datum").isNull() && num(t, "szallitos_tetel_kod") == 0)
                szallitoHiba = true;
        }
        if (jel > 0) t.setRecNo(jel);
    }
    if (bizomanyosHiba)
        abortSave(QStringLiteral("A tételek közül egy vagy több nem kapcsolódik megfelelően egy korábbi "
                                 "bizományba adó tételhez."),
                  QStringLiteral("Bizományosi tétel kapcsolat hiba."));
    if (szallitoHiba)
        abortSave(QStringLiteral("Belső hiba, a szállítóról érkező tételek hibásak."),
                  QStringLiteral("Szállítói tétel kapcsolat hiba."));
    // The re-spread is a dialog: asked and done before the transaction.
    if (szallitasNelkuli && !dec(h, "szallitas_netto_osszeg_huf").isZero()
        && platform::ui::askQuestionIf(interactive,
                                       QStringLiteral("A bizonylaton van legalább egy tétel, amelyre nincs ráosztva "
                                                      "a szállítási költség.\r\rAz újrafelosztást elindítsam, hogy "
                                                      "rendeződjön a hiba?"),
                                       platform::ui::DialogButton::No)
            == platform::ui::DialogButton::Yes)
        host(s).respreadShipping(fejErtek(s, "szallitas_partner_kod").toInt(),
                                 fejErtek(s, "szallitas_bizonylat").toString(), dec(h, "szallitas_netto_osszeg_huf"));
}

// -- inside the transaction

// "Előzmény bizonylat sztornózása": the predecessor is cancelled inside this
// transaction, so that it stays valid when the new document is not kept.
void cancelPredecessor(SaveContext& c)
{
    if (!c.run.elozmenySztorno) return;
    c.s.setSaveStep(QStringLiteral("Előzmény bizonylat sztornózása"));
    const QString sikertelen = QStringLiteral("Az előzmény bizonylat sztornózása nem járt sikerrel.");
    std::vector<SaveAbort::Box> boxes;
    try {
        c.run.sztornoKod = dmop::SztornoIrasa(c.s.dm(), c.run.sztornoKeres, c.run.utana);
    } catch (const SilentAbort&) {
        throw SaveAbort(sikertelen);
    } catch (const dmop::Refusal& e) {
        boxes.push_back({e.text(), QString()});
    } catch (const std::exception& e) {
        boxes.push_back({dmop::RogzitesiHibaSzoveg(e), QString()});
    }
    if (c.run.sztornoKod != 0) return;
    boxes.push_back({sikertelen, QStringLiteral("Folyamat leállás.")});
    throw SaveAbort(sikertelen, boxes);
}

// A saved document written again: its header row locked and read into the
// writer's dataset, its lines and their texts removed, the header in memory
// copied over it with the stored numbers kept.
void helybenUjrairas(SaveContext& c, platform::db::Connection& conn)
{
    DocumentWriter& s = c.s;
    const int kod = s.UjrairandoFejKod;
    s.setSaveStep(QStringLiteral("Bizonylat fej zárolása"));
    TZQuery& fej = s.Raktar_mozgas_fejZQuery;
    fej.close();
    if (fej.connection() != &conn) fej.setConnection(&conn);
    if (fej.name().isEmpty()) fej.setName(QStringLiteral("Raktar_mozgas_fejZQuery"));
    fej.setKeepPlan(true);
    fej.sql().setLines({QStringLiteral("select *"), QStringLiteral("  from raktar_mozgas_fej rm"),
                        QStringLiteral("  where kod = :kod and bizonylat_fajta = :fajta for update")});
    fej.setUpdateTable(QStringLiteral("raktar_mozgas_fej"));
    fej.setParam(QStringLiteral("kod"), kod);
    fej.setParam(QStringLiteral("fajta"), c.run.kind);
    fej.open();
    if (fej.isEmpty())
        abortSave(QStringLiteral("A bizonylatot közben törölték, így nem menthető újra."), QStringLiteral("Rögzítési hiba"));
    const QString szam = txt(fej, "bizonylatszam");
    const QString rmSzam = txt(fej, "raktar_mozgas_bizonylat");
    s.setSaveStep(QStringLiteral("Régi tételek törlése"));
    conn.execPrepared(QStringLiteral("DELETE FROM bizonylatszoveg WHERE sor_kod IN "
                                     "(SELECT kod FROM raktar_mozgas WHERE fej_kod = $1::integer)"),
                      {kod});
    conn.execPrepared(QStringLiteral("DELETE FROM raktar_mozgas WHERE fej_kod = $1::integer"), {kod});
    s.setSaveStep(QStringLiteral("Bizonylat fej másolása"));
    fej.edit();
    IniFunct::CopyRecordFields(c.h, fej);
    fld(fej, "bizonylatszam").setValue(szam);
    fld(fej, "raktar_mozgas_bizonylat").setValue(rmSzam);
}

// What the save checks under its lock, read in one statement: the newest
// issue date of the kind (when the issue date may not go back), the
// partner's balance up to the issue date the document gets, and the
// server's time.
struct ZarolasUtan {
    bool olvasva = false;
    QDate utolso;
    QDateTime most;
    Decimal tartozas;
    // The partner's row as the printed texts read it (GetPartnerInfo), read
    // along with the checks: no save writes partner rows.
    int partnerKod = 0;
    std::optional<platform::db::Result> partnerSor;
    // The partner and issue date whose balance this read gives a series
    // whose documents change no balance (empty: none is kept).
    QVariantList egyenlegKulcs;
};

// The name under which such a series keeps a partner's balance at an issue
// date, the check's row as read (its third column).
const QString kSorozatEgyenleg = QStringLiteral("ellenorzoOlvasas: osszes_tartozas");

bool keltEmelendo(SaveContext& c)
{
    return has(c.run.kind, KindTrait::IssueDateRaisedToLatest) && c.b.visszadatumozas == 0;
}

platform::db::BatchStatement ellenorzoOlvasas(SaveContext& c, ZarolasUtan& z)
{
    // The balance as the partner's balance function gives it up to the
    // issue date (raised to the newest of the kind first); none for no
    // partner. The time is the server's wall clock now, not the start of a
    // caller's transaction the save may run in.
    static const QByteArray sql = QByteArrayLiteral(
        "SELECT k.utolso, clock_timestamp()::timestamp AS most, b.osszes_tartozas"
        " FROM (SELECT CASE WHEN $1::boolean THEN (SELECT max(f.kelte) FROM raktar_mozgas_fej f"
        "   WHERE f.bizonylat_fajta = $2::integer) END AS utolso) k"
        " LEFT JOIN LATERAL (SELECT t.osszes_tartozas FROM getpartner_tartozas($3::int,"
        "   CASE WHEN $1::boolean THEN GREATEST($4::date, k.utolso) ELSE $4::date END, true) t"
        "   WHERE $3::int <> 0 LIMIT 1) b ON true");
    const QDate kelte = fejErtek(c.s, "kelte").toDate();
    int partner = fejErtek(c.s, "partner_kod").toInt();
    // In a series whose documents change no balance, a partner's balance up
    // to an issue date (not raised to the newest of the kind) is read once:
    // the next document of the partner asks none (partner 0) and takes it.
    z.egyenlegKulcs.clear();
    if (dmcache::DocumentSeries* sorozat = dmcache::activeSeries();
        sorozat && sorozat->balancesUnchanged() && partner != 0 && !keltEmelendo(c) && kelte.isValid()
        && !c.run.elozmenySztorno) {
        const QVariantList kulcs{partner, kelte};
        platform::db::Result kept;
        if (sorozat->reads().find(kSorozatEgyenleg, kulcs, kept)) {
            z.tartozas = kept.rowCount() > 0 && !kept.isNull(0, 2) ? kept.asDecimal(0, 2) : Decimal();
            partner = 0;
        } else {
            z.egyenlegKulcs = kulcs;
        }
    }
    return {sql, {keltEmelendo(c), c.run.kind, partner, kelte.isValid() ? QVariant(kelte) : QVariant()}};
}

void ellenorzesOlvas(const platform::db::Result& r, ZarolasUtan& z)
{
    z.olvasva = true;
    if (!z.egyenlegKulcs.isEmpty())
        if (dmcache::DocumentSeries* sorozat = dmcache::activeSeries(); sorozat && sorozat->balancesUnchanged())
            sorozat->reads().put(kSorozatEgyenleg, z.egyenlegKulcs, r);
    if (r.rowCount() == 0) return;
    if (!r.isNull(0, 0)) z.utolso = r.asDate(0, 0);
    if (!r.isNull(0, 1)) z.most = r.asDateTime(0, 1);
    if (!r.isNull(0, 2)) z.tartozas = r.asDecimal(0, 2);
}

// "Bizonylat fej másolása": the header row copied from memory into the
// writer's dataset, its issue date kept from going back, the server's time.
void copyHeader(SaveContext& c, platform::db::Connection& conn, ZarolasUtan& z)
{
    DocumentWriter& s = c.s;
    s.setSaveStep(QStringLiteral("Bizonylat fej másolása"));
    // A document written again in place opens its header locked instead
    // (helybenUjrairas): an empty read of the header table first would be a
    // round trip for nothing.
    if (s.UjrairandoFejKod == 0)
        irasraNyit(s.Raktar_mozgas_fejZQuery, conn, c.run.prefix, "raktar_mozgas_fej", "Raktar_mozgas_fejZQuery");
    irasraNyit(s.Raktar_mozgasZQuery, conn, c.run.prefix, "raktar_mozgas", "Raktar_mozgasZQuery");
    // The unit, shelf and product-fee rows are few: their datasets open
    // with their first row (writeOneLine).
    c.run.conn = &conn;
    TZQuery& fej = s.Raktar_mozgas_fejZQuery;
    c.h.first();
    if (s.UjrairandoFejKod != 0) {
        helybenUjrairas(c, conn);
    } else {
        fej.append();
        IniFunct::CopyRecordFields(c.h, fej);
    }

    // No issue date earlier than the newest document of the kind.
    s.setSaveStep(QStringLiteral("Visszadátumozás kivédése"));
    if (!z.olvasva) {
        const platform::db::BatchStatement olvasas = ellenorzoOlvasas(c, z);
        ellenorzesOlvas(conn.execPrepared(olvasas.sql, olvasas.params), z);
    }
    if (keltEmelendo(c) && z.utolso.isValid() && z.utolso > fld(fej, "kelte").asDate())
        fld(fej, "kelte").setAsDate(z.utolso);
    auditOf(s.dm()).NoteServerTime(conn, z.most);
    auditOf(s.dm()).GetDateTime(host(s).serverTime());
    fld(fej, "datum").setAsDate(host(s).serverTime().Date);
    fld(fej, "ido").setValue(host(s).serverTime().Time);
    // A document dated other than today, by the server's clock.
    c.run.visszadatumozott = host(s).serverTime().Date != fejErtek(s, "Datum").toDate();
}

// Whether the save touches the reservations of customer orders: a customer
// order itself, or a line linked to another document's line (which may be an
// order's). Only then has the reservation rebuild anything to do.
bool touchesReservations(SaveContext& c)
{
    if (c.run.kind == Fajta::VevoiRendeles) return true;
    if (!c.t.isActive()) return false;
    const int oszlop = fld(c.t, "szallitos_tetel_kod").index();
    for (int r = 0; r < c.t.recordCount(); ++r) {
        const QVariant v = c.t.valueAt(r, oszlop);
        if (!platform::db::isNullValue(v) && v.toLongLong() != 0) return true;
    }
    return false;
}

// The items the lines book, their stock locked in item key order before the
// first line is written: two saves selling the same goods in opposite order
// wait for each other at most once, never in a circle. A preview books no
// stock, nor does a document of a kind without stock direction whose lines
// all stay on the main document and which touches no reservation.
bool lockStatement(SaveContext& c, platform::db::BatchStatement& zar)
{
    if (c.run.prev == 1 || !c.t.isActive() || c.t.isEmpty()) return false;
    if (has(c.run.kind, KindTrait::NoStockDirection) && !c.run.vanRaktarmozgatoTetel && !touchesReservations(c)) return false;
    const int oszlop = fld(c.t, "tetel_kod").index();
    QStringList tetelek;
    for (int r = 0; r < c.t.recordCount(); ++r) {
        const QVariant v = c.t.valueAt(r, oszlop);
        if (!platform::db::isNullValue(v) && v.toLongLong() != 0) tetelek << QString::number(v.toLongLong());
    }
    if (tetelek.isEmpty()) return false;
    zar = {QByteArrayLiteral("SELECT keszlet_tetelek_zarolasa($1::integer[])"),
           {QStringLiteral("{") + tetelek.join(u',') + QStringLiteral("}")}};
    return true;
}

// The stock locked, and in the same exchange with the server what the save
// checks under that lock and what its writers' first open reads: the
// writers open without a read of their own, the checks come from the
// answer. A predecessor cancelled inside this transaction changes the
// newest issue date and the partner's balance: then the checks are read
// after it (copyHeader).
ZarolasUtan lockAndRead(SaveContext& c, platform::db::Connection& conn)
{
    ZarolasUtan z;
    std::vector<platform::db::BatchStatement> batch;
    std::vector<std::function<void(const platform::db::Result&)>> utana;
    if (platform::db::BatchStatement zar; lockStatement(c, zar)) {
        c.s.setSaveStep(QStringLiteral("Készlet zárolása"));
        batch.push_back(std::move(zar));
        utana.emplace_back();
    }
    if (c.s.UjrairandoFejKod == 0)
        irasraElore(c.s.Raktar_mozgas_fejZQuery, conn, c.run.prefix, "raktar_mozgas_fej", batch, utana);
    irasraElore(c.s.Raktar_mozgasZQuery, conn, c.run.prefix, "raktar_mozgas", batch, utana);
    if (!c.run.elozmenySztorno) {
        batch.push_back(ellenorzoOlvasas(c, z));
        utana.emplace_back([&z](const platform::db::Result& r) { ellenorzesOlvas(r, z); });
    }
    if (const int partner = fejErtek(c.s, "partner_kod").toInt(); partner != 0) {
        batch.push_back({InfoLookupService::partnerRowSql().toUtf8(), {partner}});
        utana.emplace_back([&z, partner](const platform::db::Result& r) {
            z.partnerKod = partner;
            z.partnerSor = r;
        });
    }
    const std::vector<platform::db::Result> valaszok = conn.execPreparedBatch(batch);
    for (size_t i = 0; i < valaszok.size() && i < utana.size(); ++i)
        if (utana[i]) utana[i](valaszok[i]);
    return z;
}

// "Bizonylat fej másolása II": the numbers, claimed as the last thing the
// save does before its commit: the series' rows stay locked from here to the
// end of the transaction, so everything else is written already (the header
// and lines carry no number yet). The header and the lines get theirs in one
// statement, which also raises the issue date to the newest of the kind as
// it is now, under the series' lock. A preview takes none.
void claimNumbers(SaveContext& c, platform::db::Connection& conn)
{
    if (c.run.prev == 1) return;
    DocumentWriter& s = c.s;
    TDM& dm = s.dm();
    const int kind = c.run.kind;
    const SaveSettings& b = c.b;
    s.setSaveStep(QStringLiteral("Bizonylat fej másolása II"));
    QString raktarMozgas, foszam, hivszam;
    if (c.run.vanRaktarmozgatoTetel || kind == Fajta::KomissioBevet) {
        s.setSaveStep(QStringLiteral("Bizonylat fej másolása II - raktármozgás bizonylatszám kiosztás"));
        raktarMozgas = numberingOf(dm).AddNewBizszam2(dmkeys::kBizszamRaktarMozgas, true, host(s).serverTime().Date, true, false, 0);
        if (raktarMozgas.isEmpty()) throw EBizonylatszamKiosztasError(EBizonylatszamKiosztasError::raktarMozgas());
    }
    const QDate kelte = c.run.kelte;
    if (has(kind, KindTrait::MainSeries) && s.UjrairandoFejKod == 0
        && !(kind == Fajta::Munkalap && host(s).predecessor() != 0)) {
        s.setSaveStep(QStringLiteral("Bizonylat fej másolása II - főbizonylatszám kiosztás"));
        const bool telephely = (b.szamlaTelephelyenkent == 1 && kind == Fajta::Szamla)
            || (b.exportszamlaTelephelyenkent == 1 && kind == Fajta::ExportSzamla)
            || (b.szallitoTelephelyenkent == 1 && kind == Fajta::Szallito);
        foszam = numberingOf(dm).AddNewBizszam2(kind, true, kelte, true, telephely, telephely ? c.run.forrasRaktar : 0);
        if (foszam.isEmpty()) throw EBizonylatszamKiosztasError(EBizonylatszamKiosztasError::bizonylatszam());
    }
    if (kind == Fajta::Munkalap && c.run.hivszamUres)
        hivszam = numberingOf(dm).AddNewBizszam2(dmkeys::kBizszamHivszam, true, kelte, true, false, 0);

    s.setSaveStep(QStringLiteral("Bizonylat fej másolása II - számok beírása"));
    const bool emel = has(kind, KindTrait::IssueDateRaisedToLatest) && b.visszadatumozas == 0;
    const auto r = conn.execPrepared(
        QStringLiteral(
            "WITH f AS (UPDATE raktar_mozgas_fej SET"
            " raktar_mozgas_bizonylat = COALESCE($2::text, raktar_mozgas_bizonylat),"
            " bizonylatszam = COALESCE($3::text, bizonylatszam), hivszam = COALESCE($4::text, hivszam),"
            " kelte = CASE WHEN $5::boolean THEN GREATEST(kelte, (SELECT max(m.kelte) FROM raktar_mozgas_fej m"
            "   WHERE m.bizonylat_fajta = $6::integer AND m.kod <> $1::integer)) ELSE kelte END"
            " WHERE kod = $1::integer RETURNING kelte),"
            " l AS (UPDATE raktar_mozgas SET raktar_mozgas_bizonylat = $2::text"
            "   WHERE fej_kod = $1::integer AND $2::text IS NOT NULL)"
            " SELECT kelte FROM f"),
        {c.run.fejKod, raktarMozgas.isEmpty() ? QVariant() : QVariant(raktarMozgas),
         foszam.isEmpty() ? QVariant() : QVariant(foszam), hivszam.isEmpty() ? QVariant() : QVariant(hivszam), emel,
         kind});
    if (r.rowCount() != 1) throw EBizonylatszamKiosztasError(EBizonylatszamKiosztasError::bizonylatszam());
    // A document of the kind issued meanwhile with a date in the next year:
    // this one's number belongs to the year it no longer has. Nothing is
    // kept, no number is lost; saved again, it takes the new year's.
    const QDate vegso = r.isNull(0, 0) ? kelte : r.asDate(0, 0);
    if (!foszam.isEmpty() && kelte.isValid() && vegso.isValid() && vegso.year() != kelte.year())
        abortSave(QStringLiteral("Időközben %1. évi keltezésű bizonylat készült, ezért a bizonylat kelte új évre változna.\r"
                                 "A bizonylat nem került mentésre, kérem mentse újra!")
                      .arg(vegso.year()),
                  QStringLiteral("Bizonylat kelte"));
    if (!raktarMozgas.isEmpty()) c.run.raktarMozgasBizonylat = raktarMozgas;
    if (!foszam.isEmpty()) c.run.bizonylatszam = foszam;
}

// "Bizonylat fej másolása II - fej sor postolása": the partner's balance at
// issue, the online-invoice mark, the audit stamps; the header row posted.
void postHeader(SaveContext& c, const ZarolasUtan& z)
{
    DocumentWriter& s = c.s;
    TDM& dm = s.dm();
    TZQuery& fej = s.Raktar_mozgas_fejZQuery;
    const int kind = c.run.kind;
    s.setSaveStep(QStringLiteral("Bizonylat fej másolása II - fej sor postolása"));
    fld(fej, "kiallitaskori_egyenleg").setAsDecimal(dec(fej, "brutto_arbevetel_vegosszeg") + z.tartozas);
    if (has(kind, KindTrait::Invoice)) fld(fej, "nav_kuldendo").setAsInteger(1);
    auditOf(dm).StoreUserData(fej);
    {
        host(s).headerPosting(true);
        auto vege = qScopeGuard([&s] { host(s).headerPosting(false); });
        fej.post();
    }
    c.run.fejKod = num(fej, "kod");
    host(s).lastHeaderKey(c.run.fejKod);
    // The numbers as copied; those claimed at the end replace them.
    c.run.raktarMozgasBizonylat = txt(fej, "raktar_mozgas_bizonylat");
    c.run.bizonylatszam = txt(fej, "bizonylatszam");
    c.run.kelte = fld(fej, "kelte").asDate();
    c.run.forrasRaktar = fejErtek(s, "forras_raktar_kod").toInt();
    c.run.hivszamUres = txt(fej, "hivszam").isEmpty();
    const int projekt = fejErtek(s, "projekt").toInt();
    if (c.run.prev != 1 && projekt != 0)
        auditOf(dm).AddLogItem(QStringLiteral("PROJEKT BESOROLÁS"), QStringLiteral("Rögzítés: ") + QString::number(c.run.fejKod)
                                                               + QStringLiteral(" projekt szám: ") + QString::number(projekt));
}

// "Bizonylat fej szöveg": the partner as printed on the document.
void writeHeaderText(SaveContext& c, const ZarolasUtan& z)
{
    DocumentWriter& s = c.s;
    s.setSaveStep(QStringLiteral("Bizonylat fej szöveg"));
    // The partner's row read with the checks answers the texts' read of it.
    dmcache::DocumentLookups olvasva;
    if (z.partnerSor) olvasva.put(InfoLookupService::partnerRowSql(), {z.partnerKod}, *z.partnerSor);
    const dmcache::ActiveLookups aktiv(olvasva);
    const auto t = [&s](const char* f) { return fejErtek(s, f).toString(); };
    const auto n = [&s](const char* f) { return fejErtek(s, f).toInt(); };
    // Inside the document's own transaction: a failure rolls it all back.
    dmsnapshot::fejSzoveg(s.dm(), c.run.fejKod, t("partner_nev"), t("partner_iszam"), t("partner_telepules"),
                          t("partner_cim"), t("partner_adoszam"), n("partner_szamlazasi_cim"), n("partner_posta_cim"),
                          t("egyedi_zaradek"), host(s).partner().masodik_nyelv, c.run.prev == 1 ? dmkeys::kPreview : 0);
}

// After the lines: a main document needs a line that appears on it.
void checkShownLines(SaveContext& c)
{
    const int kind = c.run.kind;
    const int forrasFajta = fejErtek(c.s, "forras_bizonylat_fajta").toInt();
    if (c.run.fobizonylatonMegjeleno == 0 && has(kind, KindTrait::NeedsMainDocumentLine)
        && !(has(kind, KindTrait::Invoice) && forrasFajta == kind
             && fejErtek(c.s, "forras_bizonylat_kod").toInt() != 0))
        abortSave(QStringLiteral("A főbizonylaton egyetlen megjelenés engedélyezett tétel sem található,\r így a "
                                 "bizonylat nem zárható le!"),
                  QStringLiteral("Csak 'főbizonylaton nem jelenik meg' tip. tételek a bizonylaton."));
}

// A source line overrun: every line was written, now all goes back; the
// user is told once the counters are free again. Not logged: it is the
// user's to mend.
void refuseSourceOverrun(SaveContext& c)
{
    if (!c.run.forrasTullepes) return;
    QString szoveg;
    langOf(c.s.dm()).GetLangText(QStringLiteral("All"), QStringLiteral("szalliton_megnem_szamlazott_keszlet_tullepes"), szoveg,
                                 QStringLiteral("Forrás bizonylaton még nem bizonylatolt készlet túllépése.\r\r"));
    szoveg += c.run.forrasTullepesSzoveg;
    throw SaveAbort(szoveg, {{szoveg, QString()}}, false);
}

// -- after the commit

// The replaced document's storno on paper, and what its own operation left
// for after the commit (voucher prints, notices).
void printPredecessorStorno(DocumentWriter& s, SaveRun& run)
{
    const QString step = QStringLiteral("Előzmény bizonylat sztornózása");
    if (run.sztornoKod != 0 && run.sztornoNyomtatas) {
        const IniFunct::PrintRequest request{.kod = run.sztornoKod,
                                             .role = run.kind > Fajta::Komissio ? IniFunct::PrintRole::Picking
                                                                                : IniFunct::PrintRole::Document};
        s.afterCallersCommit(step, [request] { IniFunct::PrintBizonylat(request); });
    }
    for (auto& lepes : run.utana) s.afterCallersCommit(step, std::move(lepes));
    run.utana.clear();
}

} // namespace

// A save whose COMMIT answer was lost and whose outcome the server could not
// tell: what its after-commit stage needs, should it prove stored.
struct PendingSave {
    platform::db::PendingCommit commit;
    // The document it saved (DocumentModel::documentId).
    quint64 documentId = 0;
    SaveRun run;
    TBizonylat bizonylat;
    int penztarIrany = 0;
    QString penztarBizonylatszam;
    // Puts back the prices the user saw, should it prove rolled back.
    std::function<void()> restorePrices;
};

DocumentWriter::DocumentWriter(TDM& dm, DocumentModel& document, WriterHost& host)
    : m_writerDm(dm)
    , m_document(document)
    , m_host(host)
{
}

DocumentWriter::~DocumentWriter() = default;

bool DocumentWriter::resolvePendingSave(TBizonylat& Bizonylat)
{
    WriterHost& host = m_host;
    const platform::db::CommitOutcome outcome = m_pendingSave->commit.resolve(mainConnectionOf(m_writerDm));
    if (outcome == platform::db::CommitOutcome::Unknown) {
        IniFunct::WriteLog(QStringLiteral("Bizonylat rögzítése: az előző mentés eredménye még mindig nem ismert."));
        platform::ui::showMessage(platform::db::CommitUncertain::text());
        return false;
    }
    const std::unique_ptr<PendingSave> p = std::move(m_pendingSave);
    if (p->documentId != m_document.documentId()) {
        // The window holds another document by now: the earlier one's
        // outcome is told, and nothing of it touches the tables on screen
        // (its prices, its follow-ups); this document is saved as it is.
        if (outcome == platform::db::CommitOutcome::Aborted) {
            IniFunct::WriteLog(QStringLiteral("Bizonylat rögzítése: az előző, bizonytalan mentés nem történt meg; "
                                              "azóta másik bizonylat került az ablakba."));
            platform::ui::showMessage(QStringLiteral("Az előző bizonylat mentése, amelynek eredménye bizonytalan volt, "
                                                     "nem történt meg: azt újra el kell készíteni."));
        } else {
            IniFunct::WriteLog(QStringLiteral("Bizonylat rögzítése: az előző, bizonytalan mentés megtörtént (")
                               + p->bizonylat.bizonylatszam + QStringLiteral("); azóta másik bizonylat került az ablakba."));
            platform::ui::showMessage(QStringLiteral("Az előző bizonylat mentése, amelynek eredménye bizonytalan volt, "
                                                     "megtörtént: ")
                                      + p->bizonylat.bizonylatszam);
        }
        return true;
    }
    if (outcome == platform::db::CommitOutcome::Aborted) {
        IniFunct::WriteLog(QStringLiteral("Bizonylat rögzítése: az előző, bizonytalan mentés nem történt meg; "
                                          "a bizonylat most kerül mentésre."));
        if (p->restorePrices) p->restorePrices();
        return true;
    }
    IniFunct::WriteLog(QStringLiteral("Bizonylat rögzítése: az előző, bizonytalan mentés megtörtént (")
                       + p->bizonylat.bizonylatszam + QStringLiteral(")."));
    Bizonylat = p->bizonylat;
    UtolsoPenztarIrany = p->penztarIrany;
    UtolsoPenztarBizonylatszam = p->penztarBizonylatszam;
    host.predecessor() = 0;
    if (p->run.prev == 1 && p->restorePrices) p->restorePrices();
    afterSaveCommitted(p->run, Bizonylat, false);
    return false;
}

void DocumentWriter::afterSaveCommitted(SaveRun& run, TBizonylat& Bizonylat, bool callersTransaction)
{
    // Inside the caller's transaction nothing is kept yet: what shows or
    // prints waits for the caller's commit. A nested save (the project's
    // consumption) sets this for its own steps.
    const bool outer = std::exchange(m_insideCallersTransaction, callersTransaction);
    auto restore = qScopeGuard([&] { m_insideCallersTransaction = outer; });
    printPredecessorStorno(*this, run);
    afterCommitStep(QStringLiteral("Commit"), [&] { RogzitesUtaniLepesek(run, Bizonylat); });
    MentesiLepes.clear();
    m_host.busy(false);
}

void DocumentWriter::setSaveStep(const QString& step)
{
    MentesiLepes = step;
    if (saveTrace.step) saveTrace.step(step);
}

void DocumentWriter::afterCallersCommit(const QString& step, std::function<void()> work)
{
    if (!m_insideCallersTransaction) {
        afterCommitStep(step, work);
        return;
    }
    dmop::callerFollowUpOf(m_writerDm).afterCommit([alive = std::weak_ptr<int>(m_writerAlive), this, step, work = std::move(work)] {
        if (alive.lock()) afterCommitStep(step, work);
    });
}

void DocumentWriter::afterCommitStep(const QString& step, const std::function<void()>& work)
{
    try {
        MentesiLepes = step;
        work();
    } catch (const SilentAbort&) {
        // The step told the user itself.
    } catch (const std::exception& e) {
        // The step may have named a step of its own meanwhile.
        const HibaUzenet uzenet = hibaUzenet(MentesiLepes.isEmpty() ? step : MentesiLepes, hibaOlvas(e));
        IniFunct::WriteLog(uzenet.naplo);
        platform::ui::showMessage(uzenet.doboz);
    }
}

// The writer. Bizonylat receives the saved document (key 0 when nothing was
// kept); every failure is reported here, never thrown: before the commit it
// rolls back the whole document, after it only the failing follow-up is
// reported and the key stands. Inside the caller's transaction (under a
// savepoint) a failure is rolled back to the savepoint and its box waits
// until the caller has ended its transaction (TDM::AfterCallersTransaction).
void DocumentWriter::AdatokRogzitese(int Prev, bool Tranz, TBizonylat& Bizonylat)
{
    Bizonylat = TBizonylat{};
    WriterHost& host = m_host;
    platform::db::Connection& conn = mainConnectionOf(m_writerDm);
    platform::db::MemTable& h = m_document.FejMemoryTable;
    platform::db::MemTable& t = m_document.MemoryTable;
    if (h.state() == DatasetState::Edit || h.state() == DatasetState::Insert) h.post();
    if (t.state() == DatasetState::Edit || t.state() == DatasetState::Insert) t.post();
    if (h.isEmpty()) return;
    h.first();
    // An earlier save of this document may be stored: the server is asked
    // before anything is written again.
    if (m_pendingSave && !resolvePendingSave(Bizonylat)) return;

    SaveRun run;
    run.prev = Prev;
    run.tranz = Tranz;
    run.kind = m_document.headerValue("bizonylat_fajta").toInt();
    SaveSettings b;
    // Nothing is written and nothing of the document changed yet: a failure
    // here is only reported.
    try {
        b = SaveSettings::read(m_writerDm, IniFunct::MainTable.UserId);
        readDecisions(*this, run, b, host.interactive());
    } catch (const SilentAbort&) {
        return;
    } catch (const std::exception& e) {
        const HibaUzenet uzenet = hibaUzenet(QString(), hibaOlvas(e));
        IniFunct::WriteLog(uzenet.naplo);
        platform::ui::showMessage(uzenet.doboz);
        return;
    }

    host.busy(true);
    MentesiLepes = QStringLiteral("Tranzakció indítási folyamat");
    UtolsoPenztarBizonylatszam.clear();
    host.referencedDeliveryNotes().clear();
    host.forgetConsignmentLines();
    MemoriaAllapot memoria;
    SaveContext c{*this, run, b, memoria, h, t};
    platform::db::Query* const irok[] = {&raktar_mozgas_egyediZQuery, &Raktar_mozgas_fejZQuery, &Raktar_mozgasZQuery,
                                         &raktar_mozgas_polcZQuery, &raktar_mozgas_termekdijZQuery};

    // Inside the caller's transaction the writer's rollback leaves that
    // transaction open: its boxes wait until the caller has ended it.
    bool callersTransaction = false;
    // A save that kept nothing: the datasets forget their rows, the screen
    // gets its prices back, then the user is told (the transaction is over
    // by now, or the box waits for the caller's) and the log keeps why.
    const auto kudarc = [&](const std::vector<SaveAbort::Box>& boxes, const QString& naplo) {
        for (platform::db::Query* q : irok) {
            visszavon(*q);
            q->close();
        }
        Bizonylat = TBizonylat{};
        UtolsoPenztarBizonylatszam.clear();
        UtolsoPenztarIrany = 0;
        memoria.visszaallit(t, h);
        run.utana.clear();
        MentesiLepes.clear();
        host.busy(false);
        for (const auto& d : boxes) {
            if (callersTransaction)
                dmop::callerFollowUpOf(m_writerDm).showLater(d.text, [d] { platform::ui::showMessage(d.text, d.caption); });
            else
                platform::ui::showMessage(d.text, d.caption);
        }
        if (!naplo.isEmpty()) IniFunct::WriteLog(naplo);
    };

    try {
        askPredecessorStorno(c, host.interactive());
        prepareLines(c, host.interactive());
        if (run.prev == 0) {
            MentesiLepes = QStringLiteral("Szállítói számla rögzítése");
            AskSupplierInvoice(run);
        }

        // A deadlock or a serialization failure the server ended the
        // transaction with is not the user's: the save runs again from its
        // transaction's start, the rollback having undone every row of the
        // try. Inside a caller's transaction it cannot be repeated.
        const SaveRun kiindulas = run;
        for (int kiserlet = 1;; ++kiserlet) {
            setSaveStep(QStringLiteral("Tranzakció indítási folyamat"));
            auto tx = dmop::JoinCallersTransaction(conn);
            callersTransaction = tx.joined();
            const auto visszagorget = [&] {
                // Roll back before anything is shown: other workstations
                // wait on the number counters until then.
                for (platform::db::Query* q : irok) visszavon(*q);
                try {
                    tx.rollback();
                } catch (const std::exception& e) {
                    // The session is gone: the server has undone the work already.
                    IniFunct::WriteLog(QString::fromUtf8(e.what()));
                }
            };
            try {
                ZarolasUtan zarolas = lockAndRead(c, conn);
                cancelPredecessor(c);
                copyHeader(c, conn, zarolas);
                postHeader(c, zarolas);
                writeHeaderText(c, zarolas);
                tetelekRogzitese(*this, run, b);
                checkShownLines(c);
                hivatkozottSzallitokMegjegyzes(*this, run, b);
                refuseSourceOverrun(c);
                if (KiegeszitoIras) {
                    setSaveStep(QStringLiteral("Kapcsolódó adatok rögzítése"));
                    try {
                        KiegeszitoIras(conn, run.fejKod);
                    } catch (const platform::UserError& e) {
                        throw SaveAbort(e.text(), {{e.text(), e.caption()}});
                    }
                }
                if (run.prev == 0 && touchesReservations(c)) {
                    setSaveStep(QStringLiteral("Foglalások frissítése"));
                    dmop::FoglalasokFrissitese(conn, run.fejKod);
                }
                // From here the series' rows are locked: only ready
                // statements follow until the commit.
                claimNumbers(c, conn);

                Bizonylat.kod = run.fejKod;
                Bizonylat.bizonylatszam = run.bizonylatszam;
                Bizonylat.bizonylat_fajta = run.kind;
                Bizonylat.fizetesmod = run.fizmod.nev;
                Bizonylat.szamla_kuldese_emailban = host.partner().szamla_kuldese_emailban;
                Bizonylat.vegosszeg = vegosszegSzoveg(dec(Raktar_mozgas_fejZQuery, "brutto_arbevetel_vegosszeg"),
                                                      txt(Raktar_mozgas_fejZQuery, "deviza_nev"));
                PenzugyiKapcsolatok(run);

                setSaveStep(QStringLiteral("Commit"));
                tx.commit();
                break;
            } catch (const DbError& e) {
                visszagorget();
                if (callersTransaction || !platform::db::isRetryableConflict(e) || kiserlet >= kUjraKiserletek) throw;
                IniFunct::WriteLog(QStringLiteral("Bizonylat rögzítése (") + MentesiLepes
                                   + QStringLiteral("): ütközés egy másik munkaállomással, újra: ") + e.message());
            } catch (...) {
                visszagorget();
                throw;
            }
            for (platform::db::Query* q : irok) q->close();
            run = kiindulas;
            Bizonylat = TBizonylat{};
            host.referencedDeliveryNotes().clear();
            // The other transaction gets a head start; each try waits longer.
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * kiserlet + QRandomGenerator::global()->bounded(10)));
        }
    } catch (const SaveAbort& e) {
        kudarc(e.boxes(), e.logged() ? QStringLiteral("Bizonylat rögzítése megszakítva (") + MentesiLepes
                                            + QStringLiteral("): ") + (e.message().isEmpty() ? QStringLiteral("-") : e.message())
                                      : QString());
        return;
    } catch (const SilentAbort&) {
        kudarc({}, QStringLiteral("Bizonylat rögzítése megszakítva (") + MentesiLepes + QStringLiteral(")"));
        return;
    } catch (const platform::db::CommitUncertain& e) {
        // The document may be stored: it stays on screen as the save left
        // it, with the key 0, and the next save asks the server first.
        for (platform::db::Query* q : irok) {
            visszavon(*q);
            q->close();
        }
        auto p = std::make_unique<PendingSave>();
        p->commit.remember(e);
        p->documentId = m_document.documentId();
        p->bizonylat = Bizonylat;
        p->penztarIrany = UtolsoPenztarIrany;
        p->penztarBizonylatszam = UtolsoPenztarBizonylatszam;
        p->restorePrices = [m = std::make_shared<MemoriaAllapot>(std::move(memoria)), &t, &h] { m->visszaallit(t, h); };
        p->run = std::move(run);
        m_pendingSave = std::move(p);
        Bizonylat = TBizonylat{};
        UtolsoPenztarBizonylatszam.clear();
        UtolsoPenztarIrany = 0;
        IniFunct::WriteLog(QStringLiteral("Bizonylat rögzítése (") + MentesiLepes + QStringLiteral("): ")
                           + QString::fromUtf8(e.what()));
        MentesiLepes.clear();
        host.busy(false);
        platform::ui::showMessage(platform::db::CommitUncertain::text());
        return;
    } catch (const std::exception& e) {
        const HibaUzenet uzenet = hibaUzenet(MentesiLepes, hibaOlvas(e));
        kudarc({{uzenet.doboz, QString()}}, uzenet.naplo);
        return;
    }
    // The document is kept from here on: what follows may fail alone.
    host.predecessor() = 0;
    if (saveTrace.committed) saveTrace.committed();
    if (Prev == 1) memoria.visszaallit(t, h);
    afterSaveCommitted(run, Bizonylat, callersTransaction);
}

} // namespace documents::entry
