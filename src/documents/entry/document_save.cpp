// The document writer: the header, the numbers and the transaction. The
// document in memory becomes one header row, its lines and side rows and the
// printed-text snapshot, all in one transaction of the main connection with
// the numbers allocated inside it; a failure anywhere rolls everything back
// and is reported in one place.

#include <optional>
#include <vector>

#include <QtCore/QHash>
#include <QtCore/QScopeGuard>

#include "data/bizonylatszam_kiosztas_error.h"
#include "data/ini_funct_copy_record.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/bizonylat_fajta.h"
#include "documents/entry/document_save.h"
#include "documents/entry/document_save_steps.h"
#include "documents/entry/document_session.h"
#include "documents/entry/line_fields.h"
#include "platform/db/db_error.h"
#include "platform/db/scoped_detach.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

using platform::Decimal;
using platform::db::DatasetState;
using platform::db::DbError;
using platform::db::SilentAbort;
using namespace lines;

namespace mentes {

// Reads the settings a save depends on in one query. The one-row subselect joined ON true yields a
// row even when _setup_main is empty, so the user's setting and the owner's tax number still
// arrive. The indices below follow the order of the select list, so a new column belongs at its
// end or every later index has to move.
Beallitasok Beallitasok::olvas(TDM& dm, const QString& userId)
{
    Beallitasok b;
    const auto r = dm.ZConnection.execPrepared(
        QStringLiteral("SELECT m.arazasimod, m.egysegar_tizedes_jegyeinek_szama,"
                       " m.bizatadas_bizraktarbol_kiadas_tetelazonositassal,"
                       " m.szamla_sorszam_telephelyenkent_elkulonitve, m.exportszamla_sorszam_telephelyenkent_elkulonitve,"
                       " m.szallito_sorszam_telephelyenkent_elkulonitve, m.szamla_bizonylat_hivatkozas_szallito,"
                       " m.szamla_bizonylat_hivatkozas_projektszallito, m.szamla_bizonylat_hivatkozas_munkalap,"
                       " m.exportszamla_bizonylat_hivatkozas_projektszallito, m.exportszamla_bizonylat_hivatkozas_munkalap,"
                       " m.szallitobol_szamlazaskor_idoszak_feltuntetese,"
                       " (SELECT s.bizonylat_visszadatumozas FROM _setup s WHERE s.userid = $1 LIMIT 1),"
                       " (SELECT t.adoszam FROM tulajdonos t LIMIT 1)"
                       " FROM (SELECT 1) egy LEFT JOIN (SELECT * FROM _setup_main ORDER BY kod LIMIT 1) m ON true"),
        {userId});
    if (r.rowCount() == 0) return b;
    // A NULL setting reads as 0, the same as a setting that is switched off.
    const auto n = [&](int c) { return r.isNull(0, c) ? 0 : int(r.asInteger(0, c)); };
    b.arazasimod = n(0);
    b.egysegarTizedes = n(1);
    b.bizatadasTetelazonositassal = n(2);
    b.szamlaTelephelyenkent = n(3);
    b.exportszamlaTelephelyenkent = n(4);
    b.szallitoTelephelyenkent = n(5);
    b.szamlaHivatkozasSzallito = n(6);
    b.szamlaHivatkozasProjektszallito = n(7);
    b.szamlaHivatkozasMunkalap = n(8);
    b.exportszamlaHivatkozasProjektszallito = n(9);
    b.exportszamlaHivatkozasMunkalap = n(10);
    b.idoszakFeltuntetese = n(11);
    b.visszadatumozas = n(12);
    b.tulajdonosAdoszam = r.isNull(0, 13) ? QString() : r.asString(0, 13).trimmed();
    return b;
}

// Tells the user first and throws afterwards. AdatokRogzitese catches the Megszakitas, undoes the
// work and only logs the text, so the user does not see the message twice. It does not return, and
// callers rely on that.
void megszakit(const QString& text, const QString& caption)
{
    platform::ui::showMessage(text, caption);
    throw Megszakitas(text);
}

// Rounds the decimals of the current record to the scale of their columns before the record is
// posted. Ties go to the even digit: at scale 2, 2.345 becomes 2.34 and 2.355 becomes 2.36.
// PostgreSQL itself would round the first one to 2.35, so leaving the rounding to the server would
// store other amounts. The dataset has to be in an editing state, because fields may be written.
void oszlopSkalara(platform::db::Query& ds)
{
    // Scales by table, kept for one connection session: a reconnect may
    // meet another schema version.
    static QHash<QString, QHash<QString, int>> skalak;
    static const void* kapcsolat = nullptr;
    static quint64 munkamenet = 0;
    platform::db::Connection* conn = ds.connection();
    if (!conn) return;
    if (kapcsolat != conn || munkamenet != conn->sessionNumber()) {
        skalak.clear();
        kapcsolat = conn;
        munkamenet = conn->sessionNumber();
    }
    auto it = skalak.find(ds.updateTable());
    if (it == skalak.end()) {
        QHash<QString, int> oszlopok;
        // PostgreSQL keeps precision and scale of a numeric in one number, the scale in the lower
        // 16 bits, with 4 added. For numeric(12,2) that is 786438; less 4 and masked it gives 2.
        // Columns declared without a scale have -1 here, are left out by the last condition and
        // are not rounded.
        const auto r = conn->execPrepared(
            QStringLiteral("SELECT attname::text, (atttypmod - 4) & 65535 FROM pg_attribute"
                           " WHERE attrelid = $1::regclass AND atttypid = 'numeric'::regtype"
                           "   AND attnum > 0 AND NOT attisdropped AND atttypmod > 0"),
            {ds.updateTable()});
        for (int i = 0; i < r.rowCount(); ++i) oszlopok.insert(r.asString(i, 0).toLower(), int(r.asInteger(i, 1)));
        // A table without such columns is stored too, with an empty list, so that it is not asked
        // about again in this session.
        it = skalak.insert(ds.updateTable(), oszlopok);
    }
    for (int i = 0; i < ds.fieldCount(); ++i) {
        platform::db::Field& f = ds.field(i);
        if (f.type() != platform::db::FieldType::Decimal || f.isNull()) continue;
        const auto s = it->constFind(f.name().toLower());
        if (s == it->constEnd()) continue;
        const Decimal v = f.asDecimal();
        const Decimal k = v.rounded(*s, platform::RoundingMode::HalfEven);
        // Written only when rounding changed the value, so an exact amount causes no field change.
        if (k != v) f.setAsDecimal(k);
    }
}

} // namespace mentes

namespace {

using namespace mentes;

// Put before a table's name when Prev is 1: raktar_mozgas becomes _prev_raktar_mozgas.
const QString kPrev = QStringLiteral("_prev_");

// Points one write dataset at its table (or the preview copy) and opens it;
// an open dataset already on that table is kept.
void irasraNyit(TZQuery& q, platform::db::Connection& conn, const QString& prefix, const char* tabla,
                const char* nev)
{
    const QString table = prefix + QLatin1String(tabla);
    // Serves both as the second line of the SQL and as the mark by which an open dataset is
    // recognised as being on this table already. The FROM clause must therefore stay at index 1 of
    // the lines.
    const QString sor = QStringLiteral("  from ") + table;
    // The rows written pile up in the dataset; now and then it starts afresh.
    if (q.isActive() && q.connection() == &conn && q.sql().line(1) == sor && q.recordCount() < 1000) return;
    q.close();
    if (q.connection() != &conn) q.setConnection(&conn);
    if (q.name().isEmpty()) q.setName(QLatin1String(nev));
    // One row is enough: the dataset is opened for its fields, and the save appends its own
    // records to it.
    q.sql().setLines({QStringLiteral("select *"), sor, QStringLiteral("  limit 1")});
    q.setUpdateTable(table);
    q.open();
}

// Gives up a pending edit and swallows whatever goes wrong, because it runs while a failure is
// being handled and the rollback after it must still be reached.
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
    // True between ment and visszaallit. Without a ment before it, visszaallit does nothing, which
    // is the case in pricing modes that take no discount.
    bool van = false;
    QHash<qlonglong, std::vector<QVariant>> sorok; // by line kod
    std::vector<QVariant> fej;

    // Lines are kept by their kod, so the restore does not depend on their order. The values are
    // kept by field position, so the field list of the tables must stay the same until the
    // restore.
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
        // The guards in this vector keep the change and validate handlers of the fields off until
        // the function ends. With them running, writing back one old price could recalculate
        // another that has just been restored.
        std::vector<platform::db::Field::HandlerGuard> csend;
        for (int i = 0; i < t.fieldCount(); ++i) {
            csend.push_back(t.field(i).detachOnChange());
            csend.push_back(t.field(i).detachOnValidate());
        }
        const platform::db::Dataset::Events esemenyek = t.events();
        t.events() = {};
        // Puts the dataset's events back even when the edit or the post throws.
        auto vissza = qScopeGuard([&] { t.events() = esemenyek; });
        t.edit();
        for (int i = 0; i < t.fieldCount() && i < int(v.size()); ++i) {
            platform::db::Field& f = t.field(i);
            if (f.isCalculated()) continue;
            bool tart = false;
            for (const char* m : megtartott)
                if (f.name().compare(QLatin1String(m), Qt::CaseInsensitive) == 0) tart = true;
            // Fields named in megtartott keep their present value, and a value that has not
            // changed is not written.
            if (tart || f.value() == v[size_t(i)]) continue;
            f.setValue(v[size_t(i)]);
        }
        t.post();
    }

    // Puts back the lines first, then the header. A line that was not there at ment is left alone,
    // and the cursor returns to its record at the end of the loop. A failure here is only logged,
    // since the caller is often reporting another failure already.
    void visszaallit(platform::db::MemTable& t, platform::db::MemTable& h)
    {
        if (!van) return;
        // Cleared before the work, so a second call does nothing, even after a restore that broke
        // off.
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

// The failure's text and whether it names the stock guard of the source
// warehouse.
struct Hiba {
    QString szoveg;
    bool raktarCh3 = false;
};

// A database error gives its own message and the name of the violated constraint, a numbering
// error its own message, and anything else its what() text.
Hiba hibaOlvas(const std::exception& e)
{
    Hiba h;
    if (const auto* db = dynamic_cast<const DbError*>(&e)) {
        h.szoveg = db->message();
        h.raktarCh3 = db->constraintName() == QLatin1String("tetel_raktar_ch3");
    } else if (const auto* sz = dynamic_cast<const EBizonylatszamKiosztasError*>(&e)) {
        h.szoveg = sz->message();
    } else {
        h.szoveg = QString::fromUtf8(e.what());
    }
    // Catches the guard by its name in the text as well, for an error that arrives without the
    // constraint's name.
    if (h.szoveg.contains(QLatin1String("tetel_raktar_ch3"))) h.raktarCh3 = true;
    return h;
}

// Picks the text by the step that was running. An empty step means the failure came before the
// transaction. The stock guard is tested before the step, so its message wins even when the step
// is "egyed". Everything else names the step, so a failed commit reads "Global message: Commit".
QString hibaUzenet(const QString& lepes, const Hiba& h)
{
    if (lepes.isEmpty()) return QStringLiteral("Bizonylat rögzítési hiba!\r\r") + h.szoveg;
    if (h.raktarCh3)
        return QStringLiteral("Az egyik tétel forrás raktárában nincs elegendő mennyiség a tranzakció végrehajtásához.\r"
                              "Először a visszavét tételeket ellenőrizze! (készlet túllépési kísérlet!)\r\r")
            + h.szoveg;
    if (lepes == QLatin1String("egyed"))
        return QStringLiteral("Egyed felosztási hiba a kijelölt tételnél (készlet túllépési kísérlet)!\r\r") + h.szoveg;
    return QStringLiteral("ISMERETLEN bizonylat rögzítési hiba!\r\rGlobal message: ") + lepes + QStringLiteral("\r")
        + QStringLiteral("E.message: ") + h.szoveg;
}

// Only the decimal sign changes and no thousands are grouped: 1250.50 with EUR gives "1250,50
// EUR".
QString vegosszegSzoveg(const Decimal& osszeg, const QString& deviza)
{
    QString s = osszeg.toString();
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s + QStringLiteral(" ") + deviza.trimmed();
}

} // namespace

// Saves the document in memory and reports through Bizonylat: kod stays 0 unless a document was
// kept. Prev 1 writes to the preview tables, draws no numbers and leaves the predecessor alone.
// With Tranz true the method ends the transaction itself; with false it works under a savepoint,
// so that a failure does not undo what the caller did before. Failures inside the save are
// reported here and not thrown on, so the caller has to look at kod.
void DocumentSession::AdatokRogzitese(int Prev, bool Tranz, TBizonylat& Bizonylat)
{
    // Cleared before anything else, so that each early return leaves kod 0, which
    // Ellenorzes_es_Rogzites takes as not saved.
    Bizonylat = TBizonylat{};
    platform::db::Connection& conn = m_dm.ZConnection;
    platform::db::MemTable& h = FejMemoryTable;
    platform::db::MemTable& t = MemoryTable;
    // Edits still open in the header or the current line are posted, so that the save works from
    // what the user last typed.
    if (h.state() == DatasetState::Edit || h.state() == DatasetState::Insert) h.post();
    if (t.state() == DatasetState::Edit || t.state() == DatasetState::Insert) t.post();
    if (h.isEmpty()) return;
    h.first();

    // Carries what one step finds out to the later ones: the table prefix, the payment data, the
    // new key and numbers, and whether a line moves stock.
    SaveRun run;
    run.prev = Prev;
    run.tranz = Tranz;
    const int kind = header("bizonylat_fajta").toInt();
    Beallitasok b;
    // Before the transaction nothing is written yet: a failure here is only
    // reported.
    try {
        b = Beallitasok::olvas(m_dm, IniFunct::MainTable.UserId);

        // 1.
        run.prefix = Prev == 1 ? kPrev : QString();

        // 2. A rate recorded meanwhile does not change this document's rate.
        {
            const QString deviza = header("deviza_nev").toString().trimmed();
            if (m_interactive && !deviza.isEmpty() && deviza != QLatin1String("HUF")) {
                // This only informs the user: the header keeps its own rate. A negative answer is
                // not compared.
                const Decimal most = m_dm.GetArfolyam(deviza, true, QDateTime(header("telj_datum").toDate(), QTime(0, 0)));
                if (most >= Decimal(0) && most != dec(h, "deviza_arfolyam"))
                    platform::ui::showMessage(
                        QStringLiteral("Miközben a bizonylat összeállítását végezte, a teljesítés dátummal - a korábbitól "
                                       "eltérő - új árfolyamot rögzítettek a rendszerben.\rEttől függetlenül ez a bizonylat "
                                       "már az eredeti árfolyammal kerül lezárásra."));
            }
        }

        // 3.
        if (owners::ownerSwitches(b.tulajdonosAdoszam).askGlobalGap && has(kind, KindTrait::GlobalGapAsked) && GlobalGapValasz == 0
            && m_interactive) {
            const bool igen = platform::ui::askQuestion(QStringLiteral("GLOBAL G.A.P. tanúsított termék?"),
                                                        QStringLiteral("GLOBAL G.A.P"))
                == platform::ui::DialogButton::Yes;
            // 0 means not asked yet, 1 yes and -1 no. As the answer outlives a failed save, the
            // next attempt neither asks again nor adds the note a second time.
            GlobalGapValasz = igen ? 1 : -1;
            if (igen) {
                const QString regi = header("megjegyzes").toString();
                setHeader("megjegyzes", regi + (regi.isEmpty() ? QString() : QStringLiteral("\r"))
                                            + QStringLiteral("GLOBAL G.A.P. tanúsított termék."));
                h.post();
            }
        }

        // 4.
        m_dm.GetPenzeszkozInfo(header("penzeszkoz_kod").toInt(), run.penzeszkoz);
        m_dm.GetFizmodInfo(header("fizetesmod_kod").toInt(), QString(), run.fizmod);
        // Any difference counts, a later Datum as well as an earlier one.
        run.visszadatumozott = m_dm.GetDate() != header("Datum").toDate();

        // 5.
        AzonnaliFizetesDontes(run);
    } catch (const SilentAbort&) {
        // A quiet stop: nothing has been written yet, and kod is still 0.
        return;
    } catch (const std::exception& e) {
        const QString uzenet = hibaUzenet(QString(), hibaOlvas(e));
        IniFunct::WriteLog(uzenet);
        platform::ui::showMessage(uzenet);
        return;
    }

    // 6.
    emit busy(true);
    // MentesiLepes names the step in progress. The failure messages and the log are built from it,
    // so a step has to set it before its work begins, or the failure is put down to the step
    // before.
    MentesiLepes = QStringLiteral("Tranzakció indítási folyamat");
    UtolsoPenztarBizonylatszam.clear();
    HivatkozottSzallitok.clear();
    BizomanyosTetelLista.clear();
    bool autoCommitKi = false;   // switched off here, switched on again at the end
    bool sajatTranzakcio = false; // Tranz false without the caller's transaction
    std::optional<platform::db::Savepoint> mentesiPont;
    MemoriaAllapot memoria;
    // The datasets that are cancelled and closed together when a save fails. A further write
    // dataset has to be listed here too, or it would keep rows after the rollback that the
    // database does not have.
    platform::db::Query* const irok[] = {&raktar_mozgas_egyediZQuery, &Raktar_mozgas_fejZQuery, &Raktar_mozgasZQuery,
                                         &raktar_mozgas_polcZQuery, &raktar_mozgas_termekdijZQuery};

    // Everything the failure handling needs, in one place.
    const auto kudarc = [&](const QString& uzenet, bool sajatUzenet) {
        // 1.
        for (platform::db::Query* q : irok) visszavon(*q);
        // With Tranz the whole transaction goes. Otherwise only the work since the savepoint is
        // undone, and the transaction itself ends here only if this method owns it; the caller's
        // transaction stays open.
        try {
            if (Tranz) {
                if (conn.inTransaction()) conn.rollback();
            } else {
                if (mentesiPont) mentesiPont->rollback();
                mentesiPont.reset();
                if (sajatTranzakcio && conn.inTransaction()) conn.rollback();
            }
        } catch (const std::exception& e) {
            // The session is gone: the server has undone the work already.
            IniFunct::WriteLog(QString::fromUtf8(e.what()));
        }
        // The rows the datasets hold were never kept: read them again next time.
        for (platform::db::Query* q : irok) q->close();
        // 2.
        Bizonylat.kod = 0;
        // The result and the cash desk number are cleared as well, so that nothing shows a number
        // which the rollback gave back.
        Bizonylat.bizonylatszam.clear();
        UtolsoPenztarBizonylatszam.clear();
        UtolsoPenztarIrany = 0;
        memoria.visszaallit(t, h);
        emit busy(false);
        // 3.
        IniFunct::WriteLog(uzenet);
        // sajatUzenet is true when the user has been told already or the stop is meant to be
        // quiet; the text still goes to the log.
        if (!sajatUzenet) platform::ui::showMessage(uzenet);
    };

    // With auto-commit off, the statements that follow form one transaction until the commit or
    // rollback below. If the connection was in that mode already, it is left so at the end.
    if (Tranz) {
        if (conn.autoCommit()) {
            conn.setAutoCommit(false);
            autoCommitKi = true;
        }
    } else {
        try {
            if (!conn.inTransaction()) {
                // Three cases. A running transaction belongs to the caller and is only given a
                // savepoint. One begun here on an auto-commit connection is this method's own, and
                // is committed or rolled back here. One begun here with auto-commit off is left
                // open for the caller to end.
                sajatTranzakcio = conn.autoCommit();
                conn.begin();
            }
            mentesiPont.emplace(conn);
        } catch (const std::exception& e) {
            kudarc(hibaUzenet(MentesiLepes, hibaOlvas(e)), false);
            return;
        }
    }
    // Runs at every way out from here on, after the commit or rollback, so the connection does not
    // stay in manual mode after a failed save.
    auto autoCommitVissza = qScopeGuard([&] {
        if (autoCommitKi) conn.setAutoCommit(true);
    });
    MentesiLepes.clear();

    bool lekotve = false; // committed (or released into the caller's transaction)
    try {
        // 7. The predecessor this document replaces.
        if (ElozmenyKod != 0 && Prev != 1) {
            MentesiLepes = QStringLiteral("Előzmény bizonylat sztornózása");
            int sztorno = 0;
            try {
                // Runs after the transaction was started, so that a later failure takes the storno
                // back together with the new document. 0 means that no storno document was made,
                // and ends the save.
                sztorno = m_dm.BizonylatSztorno(ElozmenyKod, kind != Fajta::Munkalap && m_interactive, false, false);
            } catch (const SilentAbort&) {
                // Turned into a Megszakitas so that the log gets a reason; no message is shown for
                // it.
                throw Megszakitas(QStringLiteral("Az előzmény bizonylat sztornózása nem járt sikerrel."));
            }
            if (sztorno == 0)
                megszakit(QStringLiteral("Az előzmény bizonylat sztornózása nem járt sikerrel."),
                          QStringLiteral("Folyamat leállás."));
            if (kind != Fajta::Munkalap) {
                // An invoice's storno is printed without asking, the two picking kinds named below
                // are not printed, and for the rest the user decides. No is the answer passed
                // along for a save that is not interactive.
                bool nyomtat = false;
                if (kind == Fajta::Szamla) nyomtat = true;
                else if (kind != Fajta::KomissioSzallito && kind != Fajta::KomissioSzamla)
                    nyomtat = platform::ui::askQuestionIf(
                                  m_interactive, QStringLiteral("Az elkészült sztornó bizonylat nyomtatásra kerüljön?"),
                                  platform::ui::DialogButton::No,
                                  QStringLiteral("Sztornózás bizonylat nyomtatásának jóváhagyása"))
                        == platform::ui::DialogButton::Yes;
                using IniFunct::PrintRole;
                if (nyomtat)
                    IniFunct::PrintBizonylat({.kod = sztorno, .role = kind > Fajta::Komissio ? PrintRole::Picking : PrintRole::Document});
            }
        }

        // 8. Discount and the line pre-pass.
        MentesiLepes = QStringLiteral("Partner kedvemény lekérdezés");
        // Only these two pricing modes take the partner's discount at saving. In the others the
        // entered prices are final and memoria stays empty.
        const bool kedvezmenyMod = b.arazasimod == 3 || b.arazasimod == 4;
        Decimal kedvezmeny;
        if (kedvezmenyMod) {
            kedvezmeny = m_dm.GetPartnerKedvezmeny(header("partner_kod").toInt(), header("fizetesmod_kod").toInt());
            // Must come before the first line is changed: these are the prices the user saw, and
            // the next attempt has to start from them.
            memoria.ment(t, h);
        }
        MentesiLepes = QStringLiteral("Kedvezmény utólagos érvényesítése");
        bool szallitasNelkuli = false;
        bool bizomanyosHiba = false;
        bool szallitoHiba = false;
        {
            // Refreshes the totals once when the block is left, also when a line throws. It is
            // declared before csend and so runs after it, when the afterPost handler is back in
            // place. Exceptions are caught inside because one leaving a destructor during
            // unwinding would end the program.
            auto osszeg = qScopeGuard([this] {
                try {
                    RefreshOsszeg();
                } catch (const SilentAbort&) {
                } catch (const std::exception& e) {
                    IniFunct::WriteLog(QStringLiteral("Bizonylat összesítése: ") + QString::fromUtf8(e.what()));
                }
            });
            platform::db::ScopedDetach csend(t.events().afterPost);
            const bool brutto = bruttoBevitel();
            // A discount of 10 gives 1 - 10 / 100 = 0.9, so a unit price of 1500 becomes 1350.
            const Decimal szorzo = Decimal(1) - kedvezmeny / Decimal(100);
            TRaktarInfo forrasRaktar;
            if (header("forras_raktar_kod").toInt() != 0) m_dm.GetRaktarInfo(header("forras_raktar_kod").toInt(), forrasRaktar);
            // The link to an earlier consignment line is checked when the setting is on and the
            // document is in BizomanyosMod, or goes from a warehouse of type 3 to a target
            // warehouse.
            const bool bizomanyosEllenorzes = b.bizatadasTetelazonositassal == 1
                && (BizomanyosMod || (forrasRaktar.Raktar_tipus == 3 && header("cel_raktar_kod").toInt() != 0));
            // The loop moves the cursor; the user's line is found again by this number afterwards.
            const int jel = int(t.recNo());
            for (t.first(); !t.eof(); t.next()) {
                // Opens the line for editing at its first change, so a line that needs none is not
                // posted at all.
                const auto szerkeszt = [&] {
                    if (t.state() == DatasetState::Browse) t.edit();
                };
                // A line with a szallito_szama keeps its price; the discount goes only to lines
                // without one.
                if (kedvezmenyMod && txt(t, "szallito_szama").isEmpty()) {
                    szerkeszt();
                    // Mode 4 keeps the net price from before the discount as the list price, so
                    // this has to come before the multiplication.
                    if (b.arazasimod == 4) setDec(t, "lista_egysegar_netto", dec(t, "netto_egysegar"));
                    const char* ar = brutto ? "brutto_egysegar" : "netto_egysegar";
                    // Only the price that is entered, gross or net, is multiplied. With two
                    // decimals 99.99 * 0.9 = 89.991 is stored as 89.99.
                    setDec(t, ar, IniFunct::RoundDecimals(b.egysegarTizedes, dec(t, ar) * szorzo));
                }
                if (RaktarIrany == IranyNincs || kind == Fajta::KomissioBevet) {
                    // In these kinds each line gets a value other than 0, so none of them counts
                    // below as moving stock. In a customer order a line of type 1 gets 2, while
                    // types 0 and 8 keep 1; in a supplier order type 1 gets 3.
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
                // The base amounts are filled only while the net one is still zero, so amounts
                // recorded earlier are not overwritten by a later save.
                if (dec(t, "netto_osszeg_alap").isZero()) {
                    if (dec(t, "netto_osszeg") != dec(t, "netto_osszeg_alap")
                        || dec(t, "netto_osszeg_HUF") != dec(t, "netto_osszeg_HUF_alap")) {
                        szerkeszt();
                        setDec(t, "netto_osszeg_alap", dec(t, "netto_osszeg"));
                        setDec(t, "netto_osszeg_HUF_alap", dec(t, "netto_osszeg_HUF"));
                    }
                }
                if (t.state() != DatasetState::Browse) t.post();
                // The loop only collects flags. The decisions come after it, when the last line is
                // posted, the cursor is back and the totals are refreshed.
                if (dec(t, "netto_osszeg_szallitas").isZero()) szallitasNelkuli = true;
                if (num(t, "csak_fobizonylat_tetel") == 0) run.vanRaktarmozgatoTetel = true;
                if (bizomanyosEllenorzes
                    && (num(t, "szallitos_tetel_kod") == 0 || num(t, "szallitos_bizonylat_tipus") != 2))
                    bizomanyosHiba = true;
                // A line that carries the delivery date of a source document but no key of the
                // source line has lost its link, and the document may not be saved with it.
                if (!fld(t, "eredeti_szallito_telj_datum").isNull() && num(t, "szallitos_tetel_kod") == 0)
                    szallitoHiba = true;
            }
            if (jel > 0) t.setRecNo(jel);
        }
        // 9.
        if (bizomanyosHiba)
            megszakit(QStringLiteral("A tételek közül egy vagy több nem kapcsolódik megfelelően egy korábbi "
                                     "bizományba adó tételhez."),
                      QStringLiteral("Bizományosi tétel kapcsolat hiba."));
        if (szallitoHiba)
            megszakit(QStringLiteral("Belső hiba, a szállítóról érkező tételek hibásak."),
                      QStringLiteral("Szállítói tétel kapcsolat hiba."));
        // 10.
        if (szallitasNelkuli && !dec(h, "szallitas_netto_osszeg_huf").isZero()
            && platform::ui::askQuestionIf(m_interactive,
                                           QStringLiteral("A bizonylaton van legalább egy tétel, amelyre nincs ráosztva "
                                                          "a szállítási költség.\r\rAz újrafelosztást elindítsam, hogy "
                                                          "rendeződjön a hiba?"),
                                           platform::ui::DialogButton::No)
                == platform::ui::DialogButton::Yes
            && tetelDialogusok.felosztas)
            tetelDialogusok.felosztas(header("szallitas_partner_kod").toInt(),
                                      header("szallitas_bizonylat").toString(), dec(h, "szallitas_netto_osszeg_huf"));

        // 11.
        irasraNyit(Raktar_mozgas_fejZQuery, conn, run.prefix, "raktar_mozgas_fej", "Raktar_mozgas_fejZQuery");
        // The write datasets are on the right tables before the header is appended. run.prefix is
        // the one thing that separates a preview from a real save here.
        irasraNyit(Raktar_mozgasZQuery, conn, run.prefix, "raktar_mozgas", "Raktar_mozgasZQuery");
        irasraNyit(raktar_mozgas_egyediZQuery, conn, run.prefix, "raktar_mozgas_egyedi", "raktar_mozgas_egyediZQuery");
        irasraNyit(raktar_mozgas_polcZQuery, conn, run.prefix, "raktar_mozgas_polc", "raktar_mozgas_polcZQuery");
        irasraNyit(raktar_mozgas_termekdijZQuery, conn, run.prefix, "raktar_mozgas_termekdij",
                   "raktar_mozgas_termekdijZQuery");
        TZQuery& fej = Raktar_mozgas_fejZQuery;

        // 12.
        MentesiLepes = QStringLiteral("Bizonylat fej másolása");
        h.first();
        fej.append();
        // What the steps below set on fej replaces the copied value there and leaves the header in
        // memory as it was, so numbers drawn by a failed attempt do not stay in it.
        IniFunct::CopyRecordFields(h, fej);

        // 13. No issue date earlier than the newest document of the kind.
        MentesiLepes = QStringLiteral("Visszadátumozás kivédése");
        if (has(kind, KindTrait::IssueDateRaisedToLatest)
            && b.visszadatumozas == 0) {
            const QDate utolso = m_dm.GetLastFobizBizKelt(kind);
            // With the newest document of the kind dated 10 May, an issue date of 7 May becomes 10
            // May and one of 12 May stays. Without an earlier document the date is invalid and
            // nothing changes.
            if (utolso.isValid() && utolso > fld(fej, "kelte").asDate()) fld(fej, "kelte").setAsDate(utolso);
        }

        // 14.
        m_dm.GetDateTime(SzerverIdo);
        fld(fej, "datum").setAsDate(SzerverIdo.Date);
        fld(fej, "ido").setValue(SzerverIdo.Time);

        // 15. Numbers, under the series' row lock until the end of the transaction.
        if (Prev != 1) {
            // A preview skips this block, so it uses up no number in any series.
            MentesiLepes = QStringLiteral("Bizonylat fej másolása II");
            // KomissioBevet is named because its lines were all marked above as not moving stock,
            // and it would otherwise get no movement number.
            if (run.vanRaktarmozgatoTetel || kind == Fajta::KomissioBevet) {
                MentesiLepes = QStringLiteral("Bizonylat fej másolása II - raktármozgás bizonylatszám kiosztás");
                const QString szam =
                    m_dm.AddNewBizszam2(TDM::kBizszamRaktarMozgas, true, SzerverIdo.Date, true, false, 0);
                // An empty answer means no number was given. Throwing undoes the whole save, so no
                // document is stored without its number.
                if (szam.isEmpty()) throw EBizonylatszamKiosztasError(EBizonylatszamKiosztasError::raktarMozgas());
                fld(fej, "raktar_mozgas_bizonylat").setAsString(szam);
            }
            const QDate kelte = header("kelte").toDate();
            if (has(kind, KindTrait::MainSeries)) {
                MentesiLepes = QStringLiteral("Bizonylat fej másolása II - főbizonylatszám kiosztás");
                // A worksheet that replaces a predecessor draws no new main number and goes on
                // with what the header copy brought.
                if (!(kind == Fajta::Munkalap && ElozmenyKod != 0)) {
                    // Each of the three kinds has its own setting for numbering by site. Only then
                    // is the source warehouse passed on to choose the series; otherwise the number
                    // comes from the common one and 0 is passed.
                    const bool telephely = (b.szamlaTelephelyenkent == 1 && kind == Fajta::Szamla)
                        || (b.exportszamlaTelephelyenkent == 1 && kind == Fajta::ExportSzamla)
                        || (b.szallitoTelephelyenkent == 1 && kind == Fajta::Szallito);
                    const QString szam = m_dm.AddNewBizszam2(kind, true, kelte, true, telephely,
                                                             telephely ? header("forras_raktar_kod").toInt() : 0);
                    if (szam.isEmpty()) throw EBizonylatszamKiosztasError(EBizonylatszamKiosztasError::bizonylatszam());
                    fld(fej, "bizonylatszam").setAsString(szam);
                }
            }
            if (kind == Fajta::Munkalap && txt(fej, "hivszam").isEmpty()) {
                const QString szam = m_dm.AddNewBizszam2(TDM::kBizszamHivszam, true, kelte, true, false, 0);
                // Unlike the two numbers above, a missing one is accepted here and the field stays
                // empty.
                if (!szam.isEmpty()) fld(fej, "hivszam").setAsString(szam);
            }
        }

        // 16.
        MentesiLepes = QStringLiteral("Bizonylat fej másolása II - fej sor postolása");
        {
            TPartnerTartozas tartozas;
            m_dm.GetPartner_Tartozas(header("partner_kod").toInt(), true, fld(fej, "kelte").asDate(), tartozas);
            // The debt is asked for before this header is posted, so the document's own total is
            // added to it: 12700 on top of a debt of 30000 is stored as 42700.
            fld(fej, "kiallitaskori_egyenleg").setAsDecimal(dec(fej, "brutto_arbevetel_vegosszeg") + tartozas.osszes_tartozas);
        }
        if (has(kind, KindTrait::Invoice)) fld(fej, "nav_kuldendo").setAsInteger(1);
        m_dm.StoreUserData(fej);
        // Comes after the last amount is set on the header, because a value written later would
        // miss the rounding.
        oszlopSkalara(fej);
        {
            // Raised only while the header is being posted; the guard lowers it even when the post
            // throws, so a failed save does not leave it on.
            FejRogzitesFolyamatban = true;
            auto vege = qScopeGuard([this] { FejRogzitesFolyamatban = false; });
            fej.post();
        }
        // The key is read back from the posted row, because the printed text and the later steps
        // refer to the header by it.
        run.fejKod = num(fej, "kod");
        UtolsoFejKod = run.fejKod;
        run.raktarMozgasBizonylat = txt(fej, "raktar_mozgas_bizonylat");
        run.bizonylatszam = txt(fej, "bizonylatszam");
        if (Prev != 1 && header("projekt").toInt() != 0)
            m_dm.AddLogItem(QStringLiteral("PROJEKT BESOROLÁS"), QStringLiteral("Rögzítés: ") + QString::number(run.fejKod)
                                                                    + QStringLiteral(" projekt szám: ")
                                                                    + QString::number(header("projekt").toInt()));

        // 17.
        MentesiLepes = QStringLiteral("Bizonylat fej szöveg");
        // Stores the partner's data as they stand in the header now, so that the printed text
        // belongs to this document. The last argument marks the rows of a preview.
        m_dm.AddBizonylatszoveg_fej(run.fejKod, header("partner_nev").toString(), header("partner_iszam").toString(),
                                    header("partner_telepules").toString(), header("partner_cim").toString(),
                                    header("partner_adoszam").toString(), header("partner_szamlazasi_cim").toInt(),
                                    header("partner_posta_cim").toInt(), header("egyedi_zaradek").toString(),
                                    partnerAdat().masodik_nyelv, Prev == 1 ? TDM::kPreview : 0);

        // 18.
        tetelekRogzitese(*this, run, b);

        // 19.
        if (run.fobizonylatonMegjeleno == 0
            && has(kind, KindTrait::NeedsMainDocumentLine)
            && !(has(kind, KindTrait::Invoice) && header("forras_bizonylat_fajta").toInt() == kind
                 && header("forras_bizonylat_kod").toInt() != 0))
            megszakit(QStringLiteral("A főbizonylaton egyetlen megjelenés engedélyezett tétel sem található,\r így a "
                                     "bizonylat nem zárható le!"),
                      QStringLiteral("Csak 'főbizonylaton nem jelenik meg' tip. tételek a bizonylaton."));

        // 20.
        hivatkozottSzallitokMegjegyzes(*this, run, b);

        // 21. A source line overrun: every line was written, now all goes back.
        if (run.forrasTullepes) {
            // This way out does not throw: it shows the collected overruns and then undoes the
            // work itself. The steps match those in kudarc, so a change to one has to be made in
            // the other.
            QString szoveg;
            m_dm.GetLangText(QStringLiteral("All"), QStringLiteral("szalliton_megnem_szamlazott_keszlet_tullepes"),
                             szoveg,
                             QStringLiteral("Forrás bizonylaton még nem bizonylatolt készlet túllépése.\r\r"));
            platform::ui::showMessage(szoveg + run.forrasTullepesSzoveg);
            Bizonylat.kod = 0;
            Bizonylat.bizonylatszam.clear();
            for (platform::db::Query* q : irok) visszavon(*q);
            if (Tranz) conn.rollback();
            else {
                // The savepoint is surely set here: with Tranz false the work does not start
                // before it has been made.
                mentesiPont->rollback();
                mentesiPont.reset();
                if (sajatTranzakcio) conn.rollback();
            }
            for (platform::db::Query* q : irok) q->close();
            UtolsoPenztarBizonylatszam.clear();
            UtolsoPenztarIrany = 0;
            memoria.visszaallit(t, h);
            MentesiLepes.clear();
            emit busy(false);
            return;
        }

        // 22.
        Bizonylat.kod = run.fejKod;
        // Filled before the commit. If that still fails, kudarc sets kod back to 0 and clears the
        // number.
        Bizonylat.bizonylatszam = run.bizonylatszam;
        Bizonylat.bizonylat_fajta = kind;
        Bizonylat.fizetesmod = run.fizmod.nev;
        Bizonylat.szamla_kuldese_emailban = partnerAdat().szamla_kuldese_emailban;
        Bizonylat.vegosszeg = vegosszegSzoveg(dec(fej, "brutto_arbevetel_vegosszeg"), txt(fej, "deviza_nev"));

        // 23.
        PenzugyiKapcsolatok(run);

        // 24.
        MentesiLepes = QStringLiteral("Commit");
        if (Tranz) {
            conn.commit();
        } else {
            // Releasing the savepoint hands the work to the surrounding transaction. When that is
            // the caller's, the document becomes final only with the caller's own commit.
            mentesiPont->release();
            mentesiPont.reset();
            if (sajatTranzakcio) conn.commit();
        }
        // Decides in the handlers below whether there is still something to undo. It has to follow
        // the commit directly, so that a failure in a later step is not treated as a document that
        // was lost.
        lekotve = true;
        // A preview must not leave the discounted prices behind: at 10 percent a price of 1000
        // would be 900 after the preview and 810 in the real save.
        if (Prev == 1) memoria.visszaallit(t, h);

        // 25.
        RogzitesUtaniLepesek(run, Bizonylat);

        // 26.
        MentesiLepes.clear();
        ElozmenyKod = 0;
    } catch (const Megszakitas& e) {
        // After the commit a deliberate stop changes nothing: the document is kept and the method
        // ends in the normal way. The same holds for the quiet abort below.
        if (!lekotve) {
            kudarc(QStringLiteral("Bizonylat rögzítése megszakítva (") + MentesiLepes + QStringLiteral("): ")
                       + (e.uzenet().isEmpty() ? QStringLiteral("-") : e.uzenet()),
                   true);
            return;
        }
    } catch (const SilentAbort&) {
        if (!lekotve) {
            kudarc(QStringLiteral("Bizonylat rögzítése megszakítva (") + MentesiLepes + QStringLiteral(")"), true);
            return;
        }
    } catch (const std::exception& e) {
        const QString uzenet = hibaUzenet(MentesiLepes, hibaOlvas(e));
        // Before the commit kudarc undoes the work and shows the message itself, which is why the
        // two lines at the end of this handler are not reached then.
        if (!lekotve) {
            kudarc(uzenet, false);
            return;
        }
        // The document is kept; only a step after the commit failed.
        IniFunct::WriteLog(uzenet);
        platform::ui::showMessage(uzenet);
    }
    // Reached after a success and after a failure that followed the commit. A save that ended in
    // kudarc has returned before this, with busy(false) already sent and MentesiLepes still naming
    // the step that failed.
    MentesiLepes.clear();
    emit busy(false);
}

} // namespace documents::entry
