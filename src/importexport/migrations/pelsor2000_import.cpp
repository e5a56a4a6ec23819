/*
 * Brings the data of a Pelsor 2000 folder, held in DBF files, into the current database in two
 * phases. read() loads the tables that the chosen options need and gathers the problems it finds;
 * with at least one problem it throws, and write() has no Sources to work on. write() then runs
 * the chosen steps in a fixed order, because later steps look up partners, VAT keys and items by
 * the codes that earlier ones create. Partner codes are shifted by pkodStart throughout, so
 * partners, items, invoices and payments must apply the same shift to meet each other. Rows reach
 * the database through the writer m_w, while the opening stock is booked as warehouse receipts
 * built by a DocumentBuilder.
 */
#include "importexport/migrations/pelsor2000_import.h"

#include <algorithm>
#include <vector>

#include <QtCore/QHash>

#include "data/dm_connection.h"
#include "data/document_fields.h"
#include "data/info_queries.h"
#include "data/document_builder.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"

namespace importexport::migrations {

using platform::Decimal;
using platform::UserError;
using platform::db::DatasetState;
using platform::db::MemTable;

namespace pelsor {

// Ends the missing-owner message, which goes both to the log and into the error text.
const QString kStar = QStringLiteral(" ***********");

// Everything read() hands to write(). Only the tables of the chosen options are filled. partners()
// walks uzletk without asking hasUzletk, so it relies on a default SourceTable having no rows.
struct Sources {
    SourceTable mee, fizmod, afa, partner, uzletk, kedvPar, kedvezm, cikk, cikkcsop, szamla, fizetve;
    bool hasUzletk = false;
    bool hasKedv = false;
    int owner = 0;
};

// False for a field that holds no integer and also for a negative one; 0 passes. The "nem
// numerikus" messages of read() therefore cover a code such as -1 too.
bool isNonNegativeInt(const SourceRow& r, const QString& f)
{
    const auto n = r.integer(f);
    return n && *n >= 0;
}

using docbuild::setField;

// One import run. The base class supplies the options m_o, the writer m_w and the shared helpers
// such as heading() and atRow().
class Run : public MigrationRun<PelsorOptions> {
public:
    using MigrationRun::MigrationRun;

    Sources read();
    void write(const Sources& s);

private:
    void vatKeys(const SourceTable& t);
    void partners(const Sources& s);
    void items(const SourceTable& t);
    // Only appends statements to `into`; the caller sends them. This lets items() put an item and
    // its prices into one batch, while pricesAfterwards() sends prices alone.
    void prices(const SourceRow& r, int item, int vat, std::vector<platform::db::BatchStatement>& into);
    void categories(const SourceTable& t);
    void stock(const Sources& s);
    void invoices(const SourceTable& t);
    void payments(const SourceTable& t);
    void pricesAfterwards(const SourceTable& t);

    // items() and pricesAfterwards() both take the VAT key from here, so an item and its later
    // prices get the same key for the same rate.
    int vatOf(const SourceRow& r) const { return vatKeyOfRate(r.number(QStringLiteral("afa"))); }
};

Sources Run::read()
{
    Sources s;
    // Bad codes are collected over all the checked tables and reported together at the end, so the
    // user sees them in one go instead of one per attempt.
    QStringList problems;
    const QString& f = m_o.folder;
    if (m_o.alaptorzsek) {
        s.mee = readSource(f, QStringLiteral("mee.dbf"), {QStringLiteral("mee"), QStringLiteral("rov")});
        s.fizmod = readSource(f, QStringLiteral("FIZMOD.DBF"),
                              {QStringLiteral("fizmod"), QStringLiteral("NEVE"), QStringLiteral("KP")});
        // The rates are not checked here as the unit and payment method codes are, since vatKeys()
        // has its own branch for a rate that is not a non-negative integer.
        s.afa = readSource(f, QStringLiteral("afa.dbf"), {QStringLiteral("afa"), QStringLiteral("neve")});
        for (int i = 0; i < s.mee.rowCount(); ++i) {
            const SourceRow r(s.mee, i);
            if (!isNonNegativeInt(r, QStringLiteral("mee")))
                problems << QStringLiteral("Mennyiségi egység kódolás nem numerikus a Pelsor 2000 programban: ")
                                + r.text(QStringLiteral("mee"));
        }
        for (int i = 0; i < s.fizmod.rowCount(); ++i) {
            const SourceRow r(s.fizmod, i);
            if (!isNonNegativeInt(r, QStringLiteral("fizmod")))
                problems << QStringLiteral("Fizetésmód kódolás nem numerikus a Pelsor 2000 programban: ")
                                + r.text(QStringLiteral("fizmod"));
        }
    }
    if (m_o.partnerek) {
        s.partner = readSource(
            f, QStringLiteral("partner.DBF"),
            {QStringLiteral("vevokod"), QStringLiteral("NEV"), QStringLiteral("iszam"), QStringLiteral("varos"),
             QStringLiteral("cim"), QStringLiteral("tel"), QStringLiteral("adoszam"), QStringLiteral("fax"),
             QStringLiteral("kesedkam"), QStringLiteral("fizmod"), QStringLiteral("fizhatnap"),
             QStringLiteral("uzletk"), QStringLiteral("uzletksz"), QStringLiteral("bankneve"),
             QStringLiteral("bankszamla"), QStringLiteral("piszam"), QStringLiteral("pvaros"), QStringLiteral("pcim")});
        for (int i = 0; i < s.partner.rowCount(); ++i) {
            const SourceRow r(s.partner, i);
            if (!isNonNegativeInt(r, QStringLiteral("vevokod")))
                problems << QStringLiteral("Partner kódolás nem numerikus a Pelsor 2000 programban: ")
                                + r.text(QStringLiteral("vevokod"));
        }
        // The agents' and discounts' files are looked at only when present.
        s.hasUzletk = !findSourceFile(f, QStringLiteral("uzletk.dbf")).isEmpty();
        if (s.hasUzletk) s.uzletk = readSource(f, QStringLiteral("uzletk.dbf"), {QStringLiteral("kod"), QStringLiteral("nev")});
        // The discounts need both files: kedv_par leads from a partner to a discount code and
        // kedvezm from that code to its percentage. With one of them absent the discounts are left
        // out.
        s.hasKedv = !findSourceFile(f, QStringLiteral("kedv_par.dbf")).isEmpty()
                    && !findSourceFile(f, QStringLiteral("kedvezm.dbf")).isEmpty();
        if (s.hasKedv) {
            s.kedvPar = readSource(f, QStringLiteral("kedv_par.dbf"), {QStringLiteral("vevokod"), QStringLiteral("kedv")});
            s.kedvezm = readSource(f, QStringLiteral("kedvezm.dbf"), {QStringLiteral("kedv"), QStringLiteral("kedvezmeny")});
        }
    }
    // Items, stock and later prices all work from this one table, so it is read once, with the
    // same basic columns whichever of the three was asked for.
    if (m_o.tetelek || m_o.keszlet || m_o.arakUtolag) {
        QStringList cols{QStringLiteral("cikkod"), QStringLiteral("NEV"),       QStringLiteral("TIPUS"),
                         QStringLiteral("ITJ"),    QStringLiteral("vonalkod"),  QStringLiteral("TTIPUS"),
                         QStringLiteral("LEGUEGYSAR"), QStringLiteral("afa"),   QStringLiteral("mee"),
                         QStringLiteral("vevokod"), QStringLiteral("listaar"),  QStringLiteral("listaar_b")};
        // Each price is a pair of columns, net and gross: egysar goes with egysar_b, egysar2 with
        // egysar2_b.
        for (const QString& p : {QStringLiteral("egysar"), QStringLiteral("egysar2"), QStringLiteral("egysar3"),
                                 QStringLiteral("egysar4"), QStringLiteral("egysar5")})
            cols << p << p + QStringLiteral("_b");
        // The stock columns carry the old warehouse's number in their names: with rk2000 = 3 they
        // are nyitme3, mebe3 and meki3. They are required only when stock is imported.
        if (m_o.keszlet)
            for (const char* p : {"nyitme", "mebe", "meki"}) cols << QString::fromLatin1(p) + QString::number(m_o.rk2000);
        s.cikk = readSource(f, QStringLiteral("cikk_i.DBF"), cols);
    }
    if (m_o.cikkcsoport)
        s.cikkcsop = readSource(f, QStringLiteral("cikkcsop.dbf"), {QStringLiteral("ccs"), QStringLiteral("csoportnev")});
    if (m_o.szamlak)
        s.szamla = readSource(f, QStringLiteral("szamla.DBF"),
                              {QStringLiteral("szeszam"), QStringLiteral("vevokod"), QStringLiteral("datum"),
                               QStringLiteral("teljdat"), QStringLiteral("fizhat"), QStringLiteral("fizmod"),
                               QStringLiteral("netto"), QStringLiteral("afa"), QStringLiteral("brutto"),
                               QStringLiteral("fizetve"), QStringLiteral("storno")});
    if (m_o.befiz)
        s.fizetve = readSource(f, QStringLiteral("fizetve.DBF"),
                               {QStringLiteral("szeszam2"), QStringLiteral("vevokod"), QStringLiteral("datum"),
                                QStringLiteral("fizetve"), QStringLiteral("bizonylat"), QStringLiteral("bizfaj")});
    if (m_o.keszlet) {
        // The receipts' partner is the firm's own: it must be there, or be
        // among the partners this run brings.
        const platform::db::Result r = m_w.conn().exec(QStringLiteral("SELECT partner_kod FROM tulajdonos ORDER BY kod LIMIT 1"));
        // With no row in tulajdonos the owner is 0, which counts as not found below.
        s.owner = r.rowCount() ? int(r.asInteger(0, 0)) : 0;
        bool found = s.owner != 0 && m_w.partnerExists(s.owner);
        // The owner may also arrive with this very run. The codes are compared after the shift:
        // with pkodStart 1000, source code 12 satisfies owner 1012. A source code of 0 is never
        // accepted.
        if (!found && m_o.partnerek)
            for (int i = 0; i < s.partner.rowCount() && !found; ++i) {
                const SourceRow r(s.partner, i);
                found = r.intOr0(QStringLiteral("vevokod")) != 0
                        && int(r.intOr0(QStringLiteral("vevokod"))) + m_o.pkodStart == s.owner;
            }
        if (!found) {
            const QString line = QStringLiteral("Nemlétező tulajdonos partner: %1").arg(s.owner) + kStar;
            m_w.log(line);
            problems << line;
        }
    }
    // This has to stay ahead of every write, since the message tells the user that nothing got
    // into the database.
    if (!problems.isEmpty())
        throw UserError(problems.join(u'\n') + QStringLiteral("\nSemmi sem került az adatbázisba."));
    return s;
}

// The order of the steps matters. items() asks whether a supplier exists, so partners come first;
// stock() and pricesAfterwards() find items by their code, so items() must run before them.
void Run::write(const Sources& s)
{
    // Must precede the other steps, or it would delete what this run has just brought in.
    if (m_o.teljesTorles) m_w.deleteImported();
    if (m_o.alaptorzsek) {
        units(s.mee, QStringLiteral("mee.dbf"), QStringLiteral("mee"), QStringLiteral("rov"));
        paymentMethods(s.fizmod, QStringLiteral("FIZMOD.DBF"), QStringLiteral("fizmod"), QStringLiteral("NEVE"),
                       [](const SourceRow& r) {
                           // The two flags are always opposite: "I" gives {false, true}, and any
                           // other text, blank included, gives {true, false}.
                           const bool kp = r.text(QStringLiteral("KP")) == QLatin1String("I");
                           return PaymentMethodKind{!kp, kp};
                       });
        vatKeys(s.afa);
    }
    if (m_o.partnerek) partners(s);
    if (m_o.tetelek) items(s.cikk);
    if (m_o.cikkcsoport) categories(s.cikkcsop);
    if (m_o.keszlet) stock(s);
    if (m_o.szamlak) invoices(s.szamla);
    if (m_o.befiz) payments(s.fizetve);
    if (m_o.arakUtolag) pricesAfterwards(s.cikk);
}

void Run::vatKeys(const SourceTable& t)
{
    heading(QStringLiteral("ÁFA betöltés"));
    for (int i = 0; i < t.rowCount(); ++i) {
        const SourceRow r(t, i);
        atRow(QStringLiteral("afa.dbf"), t, i, r.text(QStringLiteral("neve")));
        // The rate itself makes the key: a rate of 27 gets kod 127.
        const int rate = int(r.intOr0(QStringLiteral("afa")));
        QStringList cols{QStringLiteral("lang_0000040e"), QStringLiteral("afakulcs")};
        QVariantList vals{r.text(QStringLiteral("neve")), rate};
        // For a rate that is not a non-negative integer kod is left out of the column list, so no
        // key is derived from a value that cannot give one.
        if (isNonNegativeInt(r, QStringLiteral("afa"))) {
            cols << QStringLiteral("kod");
            vals << rate + 100;
        }
        m_w.insert(QStringLiteral("afa_kulcs"), cols, vals);
    }
}

// Each row goes through startPartner(), which settles its code and payment method or drops it. The
// agent is made sure of next, then the partner is sent with its bank account and address, and the
// discount comes last because it refers to the partner's code.
void Run::partners(const Sources& s)
{
    heading(QStringLiteral("Partner betöltés"));
    const SourceTable& t = s.partner;
    // TAGALLAM is not among the columns read() requires. Where the table lacks it, every partner
    // is written with afa_mentes_forgalom_eu 0.
    const bool tagallam = t.fieldIndex(QStringLiteral("TAGALLAM")) >= 0;
    {
        // Which of the partners are there already, read at once.
        QList<int> kods;
        for (int i = 0; i < t.rowCount(); ++i) kods << int(SourceRow(t, i).intOr0(QStringLiteral("vevokod"))) + m_o.pkodStart;
        // The codes are passed with pkodStart added, since the database knows partners by the
        // shifted code.
        m_w.knowPartners(kods);
    }
    for (int i = 0; i < t.rowCount(); ++i) {
        const SourceRow r(t, i);
        const auto start = startPartner(r, t,
                                        {QStringLiteral("partner.DBF"), QStringLiteral("vevokod"), QStringLiteral("NEV"),
                                         QStringLiteral("iszam"), QStringLiteral("varos"), QStringLiteral("fizmod")},
                                        m_o.pkodStart, true);
        // A row without a start is passed over entirely: neither its agent nor its discount is
        // written.
        if (!start) continue;
        const QString& vevokod = start->sourceCode;
        const int c = start->code;
        const int fizmod = start->paymentMethod;
        // 0 stands for no agent and is kept when the source field is blank.
        QVariant agent = 0;
        const QString uzletk = r.text(QStringLiteral("uzletk"));
        if (!uzletk.isEmpty()) {
            // Agent codes are moved up by 100, so source code 5 becomes agent 105.
            const int a = int(r.intOr0(QStringLiteral("uzletk"))) + 100;
            QString name = QStringLiteral("??");
            for (int k = 0; k < s.uzletk.rowCount(); ++k) {
                const SourceRow u(s.uzletk, k);
                if (u.text(QStringLiteral("kod")) == uzletk) name = u.text(QStringLiteral("nev"));
            }
            // Comes before the partner's insert, because that row names the agent in
            // uzletkoto_kod.
            m_w.ensureAgent(a, name);
            agent = a;
        }
        const bool eu = tagallam && r.text(QStringLiteral("TAGALLAM")) == QLatin1String("I");
        // The partner, its bank account and postal address in one exchange.
        std::vector<platform::db::BatchStatement> rows;
        rows.push_back(m_w.insertStatement(QStringLiteral("partner"),
                   {QStringLiteral("kod"), QStringLiteral("nev"), QStringLiteral("orszag"), QStringLiteral("iszam"),
                    QStringLiteral("telepules"), QStringLiteral("cim"), QStringLiteral("telefon"),
                    QStringLiteral("adoszam"), QStringLiteral("szoveges_kod"), QStringLiteral("partner_tipus"),
                    QStringLiteral("iso_engedely"), QStringLiteral("hasznalatban"), QStringLiteral("fax"),
                    QStringLiteral("kesedelmi_kamat"), QStringLiteral("fizetesmod"), QStringLiteral("fizetesi_hat_ido"),
                    QStringLiteral("uzletkoto_kod"), QStringLiteral("uzletkoto_jutalek"),
                    QStringLiteral("afa_mentes_forgalom_eu")},
                   {c, r.text(QStringLiteral("NEV")), QStringLiteral("Magyarország"), r.text(QStringLiteral("iszam")),
                    r.text(QStringLiteral("varos")), r.text(QStringLiteral("cim")), r.text(QStringLiteral("tel")),
                    r.text(QStringLiteral("adoszam")), vevokod, 3, m_w.isoPermission(), 1, r.text(QStringLiteral("fax")),
                    QVariant::fromValue(r.number(QStringLiteral("kesedkam"))), fizmod,
                    int(r.intOr0(QStringLiteral("fizhatnap"))), agent,
                    QVariant::fromValue(r.number(QStringLiteral("uzletksz"))), eu ? 1 : 0}));
        // The bank account and the postal address are optional: each gets a row only if its main
        // field, bankszamla or pcim, is filled. Both follow the partner in the batch because they
        // carry its code.
        if (!r.text(QStringLiteral("bankszamla")).isEmpty())
            rows.push_back(m_w.partnerBankStatement(c, r.text(QStringLiteral("bankneve")), r.text(QStringLiteral("bankszamla"))));
        if (!r.text(QStringLiteral("pcim")).isEmpty())
            rows.push_back(m_w.postalAddressStatement(c, r.text(QStringLiteral("NEV")), r.text(QStringLiteral("piszam")),
                                                      r.text(QStringLiteral("pvaros")), r.text(QStringLiteral("pcim"))));
        m_w.send(rows);
        if (s.hasKedv) {
            QString kedv;
            // Finds the partner's discount code by the unshifted source code. The search goes on
            // past rows with a blank kedv, so the first filled one counts.
            for (int k = 0; k < s.kedvPar.rowCount() && kedv.isEmpty(); ++k) {
                const SourceRow p(s.kedvPar, k);
                if (p.text(QStringLiteral("vevokod")) == vevokod) kedv = p.text(QStringLiteral("kedv"));
            }
            // Only the first row with this code is considered, whatever its percentage. A zero
            // percentage writes nothing; any other is turned into a key by discountKey() and
            // linked to the partner.
            for (int k = 0; k < s.kedvezm.rowCount() && !kedv.isEmpty(); ++k) {
                const SourceRow d(s.kedvezm, k);
                if (d.text(QStringLiteral("kedv")) != kedv) continue;
                const Decimal pct = d.number(QStringLiteral("kedvezmeny"));
                if (!pct.isZero())
                    m_w.insert(QStringLiteral("partner_kedvezmeny"),
                               {QStringLiteral("partner_kod"), QStringLiteral("kedvezmeny_kod")}, {c, m_w.discountKey(pct)},
                               false);
                break;
            }
        }
    }
}

void Run::items(const SourceTable& t)
{
    startItems(true);
    for (int i = 0; i < t.rowCount(); ++i) {
        const SourceRow r(t, i);
        const QString cikkod = r.text(QStringLiteral("cikkod"));
        atRow(QStringLiteral("cikk_i.DBF"), t, i,
              QStringLiteral("%1 (%2) - %3").arg(r.text(QStringLiteral("NEV")), r.text(QStringLiteral("TIPUS")), cikkod));
        // The key comes from the row's position, not from cikkod: the first row gets 10000, the
        // 41st 10040. Other steps must therefore find items through itemsByCode() and not work the
        // key out again.
        const int key = 10000 + i;
        const int vat = vatOf(r);
        // Items can be imported without the base tables, so the key is made sure of here, before
        // the item and its prices refer to it.
        m_w.ensureVatKey(vat);
        const int unit = itemUnit(r.intOr0(QStringLiteral("mee")));
        // 0 means no usual supplier. An unknown supplier is only logged and the item still comes
        // in, with 0.
        int supplier = 0;
        const qlonglong vevokod = r.intOr0(QStringLiteral("vevokod"));
        if (vevokod != 0) {
            const int p = int(vevokod) + m_o.pkodStart;
            if (m_w.partnerExists(p))
                supplier = p;
            else
                m_w.log(QStringLiteral("hiányzó jellemző beszállító: %1").arg(p));
        }
        // The first three characters of the item code are its category: ABC123 belongs to ABC.
        // categories() looks up its ccs codes with the same call, and so gives names to the
        // categories used here.
        const int category = m_w.categoryByCode(cikkod.left(3));
        // The item and its six prices in one exchange.
        std::vector<platform::db::BatchStatement> rows;
        // TTIPUS "S" becomes tetel_tipus 0, any other value 1. stock() relies on this, as it takes
        // 0 to be a service and gives it no receipt line.
        rows.push_back(m_w.insertStatement(QStringLiteral("tetel"),
                   {QStringLiteral("kod"), QStringLiteral("lang_0000040e"), QStringLiteral("sor2"),
                    QStringLiteral("tetel_azonosito_kod"), QStringLiteral("szoveges_kod"), QStringLiteral("vonalkod"),
                    QStringLiteral("tetel_tipus"), QStringLiteral("utolsobeszerzesiar"), QStringLiteral("tizedesjegy"),
                    QStringLiteral("afa_kulcs"), QStringLiteral("mennyisegi_egyseg"), QStringLiteral("jellemzo_beszallito"),
                    QStringLiteral("hasznalatban"), QStringLiteral("fajta1"), QStringLiteral("nyitas")},
                   {key, r.text(QStringLiteral("NEV")), r.text(QStringLiteral("TIPUS")), r.text(QStringLiteral("ITJ")),
                    cikkod, r.text(QStringLiteral("vonalkod")),
                    r.text(QStringLiteral("TTIPUS")) == QLatin1String("S") ? 0 : 1,
                    QVariant::fromValue(r.number(QStringLiteral("LEGUEGYSAR"))), 2, vat, unit, supplier,
                    1, category, QDateTime::currentDateTime()}));
        prices(r, key, vat, rows);
        m_w.send(rows);
    }
}

void Run::prices(const SourceRow& r, int item, int vat, std::vector<platform::db::BatchStatement>& into)
{
    // listaar goes to price list 101, and the five egysar columns follow as 102 to 106.
    into.push_back(m_w.priceStatement(item, 101, r.number(QStringLiteral("listaar")), r.number(QStringLiteral("listaar_b")), vat));
    static const QStringList net{QStringLiteral("egysar"), QStringLiteral("egysar2"), QStringLiteral("egysar3"),
                                 QStringLiteral("egysar4"), QStringLiteral("egysar5")};
    // k = 0 fills list 102 from egysar and egysar_b, k = 4 fills 106 from egysar5 and egysar5_b.
    // The order of `net` thus decides which list a column lands in.
    for (int k = 0; k < net.size(); ++k)
        into.push_back(
            m_w.priceStatement(item, 102 + k, r.number(net.at(k)), r.number(net.at(k) + QStringLiteral("_b")), vat));
}

void Run::categories(const SourceTable& t)
{
    heading(QStringLiteral("Tétel-csoport betöltés"));
    for (int i = 0; i < t.rowCount(); ++i) {
        const SourceRow r(t, i);
        atRow(QStringLiteral("cikkcsop.dbf"), t, i, r.text(QStringLiteral("csoportnev")));
        const int kod = m_w.categoryByCode(r.text(QStringLiteral("ccs")));
        // The name is set by an update alone, so categoryByCode() is relied on to return a code
        // that already has a row.
        m_w.conn().exec(QStringLiteral("UPDATE tetel_fajtak SET lang_0000040e = $2 WHERE kod = $1"),
                        {kod, r.text(QStringLiteral("csoportnev"))});
    }
    // Imported categories left without a name, such as an item prefix not listed in cikkcsop.dbf,
    // take the text of the other language column. The c_userid condition keeps the update off
    // categories that were not imported.
    m_w.conn().exec(QStringLiteral("UPDATE tetel_fajtak SET lang_0000040e = lang_00000409 "
                                   "WHERE lang_0000040e = '' AND c_userid = 'Imported'"));
}

// Books the opening stock in receipts of up to 500 rows each. The rows with stock are picked out
// first and numbered from 1; each round then takes the next 500, resolves their items and saves
// one document.
void Run::stock(const Sources& s)
{
    heading(QStringLiteral("Készlet betöltés"));
    const SourceTable& t = s.cikk;
    const QString n = QString::number(m_o.rk2000);
    TDM& dm = m_w.dm();
    const platform::db::Result kk = m_w.conn().exec(
        QStringLiteral("SELECT coalesce(kiskermod, 0) FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    // Decides whether receipt lines are valued gross or net. Without a matching _setup row they
    // are net.
    const bool brutto = kk.rowCount() && kk.asInteger(0, 0) == 1;
    const int kp = dminfo::GetKpFizmodKod(mainConnectionOf(dm));
    // The rows with a positive stock, in the source's order, counted once;
    // the items they name read at once.
    struct Positive {
        int row;
        Decimal qty;
    };
    std::vector<Positive> positive;
    for (int r0 = 0; r0 < t.rowCount(); ++r0) {
        const SourceRow r(t, r0);
        // Opening quantity plus receipts less issues: 10, 5 and 3 give 12. Rows that come to zero
        // or less are left out and get no number.
        const Decimal q = r.number(QStringLiteral("nyitme") + n)
                          + (r.number(QStringLiteral("mebe") + n) - r.number(QStringLiteral("meki") + n));
        if (q > Decimal()) positive.push_back({r0, q});
    }
    const QHash<QString, MigrationWriter::ItemByCode> items = m_w.itemsByCode();
    const int count = int(positive.size());
    // `from` is a place among the positive rows, not a row of the table, and starts at the option
    // kezdoTetel, so a load can begin partway. From 1 the rounds are 1 to 500, 501 to 1000 and so
    // on.
    for (int from = m_o.kezdoTetel;; from += 500) {
        struct Line {
            int item;
            Decimal qty, net, gross;
        };
        QList<Line> lines;
        int taken = 0;
        // The positive rows from `from` to `from` + 499, counted from 1.
        for (int i = std::max(from, 1); i <= from + 499 && i <= count; ++i) {
            const int r0 = positive[std::size_t(i - 1)].row;
            const SourceRow r(t, r0);
            // Counted before the item is looked up, so that skipped rows still belong to the
            // round. Otherwise one unknown item in a full round would make it look like the last.
            ++taken;
            atRow(QStringLiteral("cikk_i.DBF"), t, r0, QStringLiteral("%1 / %2").arg(r0 + 1).arg(i));
            const auto it = items.constFind(r.text(QStringLiteral("cikkod")));
            // An item code not in the database is passed over without a log line of its own.
            if (it == items.constEnd()) continue;
            // A service item has no stock: the receipt would refuse its line.
            if (it->tipus == 0) {
                m_w.log(QStringLiteral("szolgáltatás tétel, nincs készlete: ") + r.text(QStringLiteral("cikkod")));
                continue;
            }
            const Decimal net = r.number(QStringLiteral("LEGUEGYSAR"));
            // The gross price is worked out with the VAT rate of the stored item, not with the afa
            // column of the source row.
            lines << Line{it->kod, positive[std::size_t(i - 1)].qty, net, grossOf(net, it->vatRate)};
        }
        // Reached when the previous round ended exactly at the last row: with 1000 positive rows
        // the third round finds none.
        if (taken == 0) break;
        // A round in which every row was skipped makes no receipt, but is still logged as done.
        if (!lines.isEmpty()) {
            m_w.setPlace(QStringLiteral("nyitókészlet %1 - %2").arg(from).arg(from + 499));
            std::unique_ptr<docbuild::DocumentBuilder> doc = docbuild::create();
            // fail() must not return, because the next statement uses doc.
            if (!doc) m_w.fail(QStringLiteral("a bizonylatkészítő nem érhető el."));
            doc->openAutomatic(kinds::Fajta::RaktariBevet);
            {
                // The date handlers are off only while the header is filled; the guard goes out of
                // scope before the lines are added.
                auto dates = doc->detachDateHandlers(true);
                MemTable& h = doc->FejMemoryTable();
                setField(h, "mozgasnem_kod", m_o.mn2007);
                setField(h, "forras_raktar_kod", 0);
                setField(h, "cel_raktar_kod", m_o.rk2007);
                setField(h, "partner_kod", s.owner);
                docbuild::setDates(h, QDate::currentDate());
                setField(h, "fizetesmod_kod", kp);
                setField(h, "megjegyzes", QStringLiteral("NYitókészlet importból"));
                if (h.state() != DatasetState::Browse) h.post();
            }
            QList<int> kodok;
            for (const Line& l : lines) kodok << l.item;
            // The codes of the whole receipt are handed over in one call, ahead of the first
            // addLine().
            doc->TetelekElore(kodok);
            {
                // The line post handler is detached for this block, so the document's totals are
                // brought up to date once, by RefreshOsszeg() after it.
                auto quiet = doc->detachLinePostHandler();
                for (const Line& l : lines) {
                    // addLine() is given the value of the whole line, not the unit price: 3 pieces
                    // at a net 200 go in as 600. The unit prices are set separately below.
                    doc->addLine(l.item, l.qty, brutto ? l.gross * l.qty : l.net * l.qty);
                    MemTable& m = doc->MemoryTable();
                    setField(m, "UtolsoBeszerzesiAr_netto", QVariant::fromValue(l.net));
                    setField(m, "UtolsoBeszerzesiAr_brutto", QVariant::fromValue(l.gross));
                    setField(m, "megjegyzes", QString());
                    setField(m, "szabad", QVariant::fromValue(Decimal()));
                    // Posts the line's edited fields, so that no line is left in edit state when
                    // the next one is added or the totals are refreshed.
                    if (m.state() != DatasetState::Browse) m.post();
                }
            }
            doc->RefreshOsszeg();
            // Saves within the transaction already open, so the receipt stands or falls with it. A
            // kod of 0 means the save was refused.
            const TBizonylat saved = doc->saveInCallerTransaction();
            if (saved.kod == 0) {
                // The reason is fetched before cancel() discards the document.
                const QString why = doc->refusalText();
                doc->cancel();
                m_w.fail(why.isEmpty() ? QStringLiteral("a nyitókészlet bizonylata nem menthető.") : why);
            }
        }
        m_w.log(QStringLiteral("KÉSZ. %1 - %2").arg(from).arg(from + 499));
        // Fewer than 500 rows taken means the list is used up: 1200 positive rows end after rounds
        // of 500, 500 and 200.
        if (taken != 500) break;
    }
}

void Run::invoices(const SourceTable& t)
{
    heading(QStringLiteral("Számla betöltés"));
    // The column names are passed by position, so their order has to match the fields of the
    // structure that writeOpenInvoices() takes.
    writeOpenInvoices(m_w, t,
                      {QStringLiteral("szamla.DBF"), QStringLiteral("vevokod"), m_o.pkodStart,
                       {QStringLiteral("fizetve"), QStringLiteral("brutto"), QStringLiteral("fizmod"), QStringLiteral("datum"),
                        QStringLiteral("szeszam"), QStringLiteral("teljdat"), QStringLiteral("fizhat"), QStringLiteral("netto"),
                        QStringLiteral("afa")},
                       [](const SourceRow& r, int written) {
                           // The number is filled in first, then the three texts in a single arg()
                           // call, so a "%" followed by a digit in the source data is not taken
                           // for a placeholder.
                           return QStringLiteral("számla: %1 %2 %3 %4")
                               .arg(written)
                               .arg(r.text(QStringLiteral("szeszam")), r.text(QStringLiteral("vevokod")),
                                    r.text(QStringLiteral("datum")));
                       },
                       // Storno invoices stay behind.
                       [](const SourceRow& r) { return !r.text(QStringLiteral("storno")).isEmpty(); }});
}

void Run::payments(const SourceTable& t)
{
    heading(QStringLiteral("Befiz betöltés"));
    // Only rows with bizfaj "B" satisfy the first test passed here. The last function gives the
    // partner's code with the same shift as partners().
    writePayments(m_w, t,
                  {QStringLiteral("fizetve.DBF"), QStringLiteral("szeszam2"), QStringLiteral("fizetve"),
                   QStringLiteral("datum"), QStringLiteral("bizonylat"),
                   [](const SourceRow& r, int written) {
                       return QStringLiteral("fizetés: %1 %2 %3 %4")
                           .arg(written)
                           .arg(r.text(QStringLiteral("szeszam2")), r.text(QStringLiteral("vevokod")),
                                r.text(QStringLiteral("datum")));
                   },
                   [](const SourceRow& r) { return r.text(QStringLiteral("bizfaj")) == QLatin1String("B"); },
                   [this](const SourceRow& r) { return int(r.intOr0(QStringLiteral("vevokod"))) + m_o.pkodStart; }});
}

// Writes prices for items already in the database. They are matched by cikkod, so it works even if
// the rows now stand in a different order than when the items were loaded.
void Run::pricesAfterwards(const SourceTable& t)
{
    heading(QStringLiteral("Tétel betöltés"));
    const QHash<QString, MigrationWriter::ItemByCode> items = m_w.itemsByCode();
    for (int i = 0; i < t.rowCount(); ++i) {
        const SourceRow r(t, i);
        atRow(QStringLiteral("cikk_i.DBF"), t, i, r.text(QStringLiteral("NEV")));
        const auto it = items.constFind(r.text(QStringLiteral("cikkod")));
        // Source items with no usable counterpart are skipped; this step never creates an item.
        if (it == items.constEnd() || it->kod <= 0) continue;
        std::vector<platform::db::BatchStatement> rows;
        prices(r, it->kod, vatOf(r), rows);
        m_w.send(rows);
    }
}

} // namespace pelsor

void Pelsor2000Import::run(const PelsorOptions& o, const MigrationHooks& hooks)
{
    // The options and hooks go to the Run, whose read() result feeds its write(). The text passed
    // along announces that the load has finished.
    readThenWrite<pelsor::Run>(m_dm, o, hooks, QStringLiteral("A Pelsor 2000 adatainak betöltése befejeződött."));
}

} // namespace importexport::migrations
