/*
 * Loads a TOVIK 2003 folder in two phases: Run::read() takes the tables of the ticked steps into a
 * Sources, then Run::write() turns them into database rows. Tovik2003Import::run() hands Run to
 * readThenWrite, which drives both phases. Both look at the same options, so write() finds a table
 * filled for exactly the steps read() had ticked. Within write() the order is the optional delete,
 * units and payment methods, partners, items, invoices and at last payments, so that base data is
 * in place before the rows that build on it.
 */
#include "importexport/migrations/tovik2003_import.h"

#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace importexport::migrations {

using platform::Decimal;

namespace tovik {

// TOVIK's partner codes land at a fixed offset (the window has no start field).
constexpr int kPartnerOffset = 10000;

// Holds the source tables between the two phases. A table whose step is not ticked stays
// default-constructed, and write() doesn't touch it.
struct Sources {
    SourceTable mee, fizmod, partner, csoport, szamla, fizetve;
};

// One import run; the options (m_o), the writer (m_w) and the shared steps such as units(),
// startPartner() and atRow() come from MigrationRun.
class Run : public MigrationRun<TovikOptions> {
public:
    using MigrationRun::MigrationRun;

    Sources read();
    void write(const Sources& s);

private:
    void partners(const SourceTable& t);
    void items(const SourceTable& t);
    void invoices(const SourceTable& t);
    void payments(const SourceTable& t);
};

// Gathers the tables before anything is written, so a table that can't be read is found while the
// database is still untouched. The column lists name the fields the later steps use; their mixed
// case does no harm, since fields are looked up in any case. A column newly used in a write step
// belongs in its list here too.
Sources Run::read()
{
    Sources s;
    const QString& f = m_o.folder;
    if (m_o.alaptorzsek) {
        s.mee = readSource(f, QStringLiteral("mee.db"), {QStringLiteral("mee_kod"), QStringLiteral("mee_rov")});
        s.fizmod = readSource(f, QStringLiteral("fizmod.db"), {QStringLiteral("fizmod_kod"), QStringLiteral("fizmod_nev")});
    }
    if (m_o.partnerek)
        s.partner = readSource(
            f, QStringLiteral("partner.db"),
            {QStringLiteral("partner_kod"), QStringLiteral("partner_NEV"), QStringLiteral("partner_telepules"),
             QStringLiteral("partner_utca"), QStringLiteral("partner_telefon"), QStringLiteral("partner_adoszam"),
             QStringLiteral("partner_kesedkamat"), QStringLiteral("partner_fizetesmodkod"),
             QStringLiteral("partner_fizeteshatnap"), QStringLiteral("partner_bank"), QStringLiteral("partner_banksz"),
             QStringLiteral("partner_p_iranyitoszam"), QStringLiteral("partner_p_telepules"),
             QStringLiteral("partner_p_utca"), QStringLiteral("partner_kedvezmeny")});
    if (m_o.tetelek)
        s.csoport = readSource(f, QStringLiteral("csoport.DB"),
                               {QStringLiteral("csoport_kod"), QStringLiteral("csoport_NEV"),
                                QStringLiteral("csoport_tetelazon"), QStringLiteral("csoport_TTIPUS"),
                                QStringLiteral("csoport_afakulcs"), QStringLiteral("csoport_mee"),
                                QStringLiteral("csoport_kiinduloegysegar")});
    // One tick brings both tables, as the invoices are written together with their payments.
    if (m_o.szamlak) {
        s.szamla = readSource(f, QStringLiteral("szamla.db"),
                              {QStringLiteral("szamla_bizonylatszam"), QStringLiteral("szamla_partnerkod"),
                               QStringLiteral("szamla_partnernev"), QStringLiteral("szamla_datum"),
                               QStringLiteral("szamla_teljdatum"), QStringLiteral("szamla_fizhatdatum"),
                               QStringLiteral("szamla_fizmodkod"), QStringLiteral("szamla_kedvosszeg"),
                               QStringLiteral("szamla_kedvafa"), QStringLiteral("szamla_bvosszeg"),
                               QStringLiteral("szamla_fizetve")});
        s.fizetve = readSource(f, QStringLiteral("fizetve.DB"),
                               {QStringLiteral("fizetve_bizonylatszam"), QStringLiteral("fizetve_osszeg"),
                                QStringLiteral("fizetve_datum"), QStringLiteral("fizetve_fizeteshelye")});
    }
    return s;
}

void Run::write(const Sources& s)
{
    // The delete has to come first: run later, it could take away rows this same run has just
    // written.
    if (m_o.teljesTorles) m_w.deleteImported();
    if (m_o.alaptorzsek) {
        units(s.mee, QStringLiteral("mee.db"), QStringLiteral("mee_kod"), QStringLiteral("mee_rov"));
        paymentMethods(s.fizmod, QStringLiteral("fizmod.db"), QStringLiteral("fizmod_kod"), QStringLiteral("fizmod_nev"),
                       [](const SourceRow& r) {
                           // The kind is told from the name alone, by a case-sensitive search: a
                           // name with "Átutalás" gives {true, false}, one with "Készpénz" gives
                           // {false, true}, and a name with neither word gives {false, false}.
                           const QString nev = r.text(QStringLiteral("fizmod_nev"));
                           return PaymentMethodKind{nev.contains(QStringLiteral("Átutalás")),
                                                    nev.contains(QStringLiteral("Készpénz"))};
                       });
    }
    if (m_o.partnerek) partners(s.partner);
    if (m_o.tetelek) items(s.csoport);
    if (m_o.szamlak) {
        invoices(s.szamla);
        payments(s.fizetve);
    }
}

// Writes one partner per accepted row, then its optional bank account, postal address and
// discount. These follow the partner row because they carry its new code, c.
void Run::partners(const SourceTable& t)
{
    heading(QStringLiteral("Partner betöltés"));
    // Fetched once before the loop, as each partner written gets the same value.
    const int iso = m_w.isoPermission();
    for (int i = 0; i < t.rowCount(); ++i) {
        const SourceRow r(t, i);
        const auto start = startPartner(r, t,
                                        {QStringLiteral("partner.db"), QStringLiteral("partner_kod"),
                                         QStringLiteral("partner_NEV"), QStringLiteral("partner_p_iranyitoszam"),
                                         QStringLiteral("partner_p_telepules"), QStringLiteral("partner_fizetesmodkod")},
                                        kPartnerOffset);
        // A row startPartner() gives nothing for is left out whole: no partner, and no bank,
        // address or discount rows without one either.
        if (!start) continue;
        const int c = start->code;
        const int fizmod = start->paymentMethod;
        m_w.insert(QStringLiteral("partner"),
                   {QStringLiteral("kod"), QStringLiteral("nev"), QStringLiteral("orszag"), QStringLiteral("iszam"),
                    QStringLiteral("telepules"), QStringLiteral("cim"), QStringLiteral("telefon"),
                    QStringLiteral("adoszam"), QStringLiteral("partner_tipus"), QStringLiteral("iso_engedely"),
                    QStringLiteral("hasznalatban"), QStringLiteral("kesedelmi_kamat"), QStringLiteral("fizetesmod"),
                    QStringLiteral("fizetesi_hat_ido")},
                   {c, r.text(QStringLiteral("partner_NEV")), QStringLiteral("Magyarország"),
                    r.text(QStringLiteral("partner_p_iranyitoszam")), r.text(QStringLiteral("partner_telepules")),
                    r.text(QStringLiteral("partner_utca")), r.text(QStringLiteral("partner_telefon")),
                    r.text(QStringLiteral("partner_adoszam")), 3, iso, 1,
                    QVariant::fromValue(r.number(QStringLiteral("partner_kesedkamat"))), fizmod,
                    int(r.intOr0(QStringLiteral("partner_fizeteshatnap")))});
        // The account number decides: a bank name without a number writes no bank row.
        if (!r.text(QStringLiteral("partner_banksz")).isEmpty())
            m_w.insertPartnerBank(c, r.text(QStringLiteral("partner_bank")), r.text(QStringLiteral("partner_banksz")));
        // The postal address only with a town.
        if (!r.text(QStringLiteral("partner_p_telepules")).isEmpty())
            m_w.insertPostalAddress(c, r.text(QStringLiteral("partner_NEV")), r.text(QStringLiteral("partner_p_iranyitoszam")),
                                    r.text(QStringLiteral("partner_p_telepules")), r.text(QStringLiteral("partner_p_utca")));
        // number() gives 0 for an empty or unreadable field, so such partners get no discount
        // link, the same as those with a true 0. Any other percentage is turned into a key by
        // discountKey(), and the link row stores that key, not the percentage.
        const Decimal pct = r.number(QStringLiteral("partner_kedvezmeny"));
        if (!pct.isZero())
            m_w.insert(QStringLiteral("partner_kedvezmeny"), {QStringLiteral("partner_kod"), QStringLiteral("kedvezmeny_kod")},
                       {c, m_w.discountKey(pct)}, false);
    }
}

// Writes one item per source row, then its price. The VAT key and the unit are settled before the
// item row, since that row refers to both.
void Run::items(const SourceTable& t)
{
    startItems(false);
    for (int i = 0; i < t.rowCount(); ++i) {
        const SourceRow r(t, i);
        // The source's own csoport_kod appears in this row label only; the item is stored under
        // the key made below.
        atRow(QStringLiteral("csoport.DB"), t, i,
              QStringLiteral("%1 (%2) - %3")
                  .arg(r.text(QStringLiteral("csoport_NEV")), r.text(QStringLiteral("csoport_tetelazon")),
                       r.text(QStringLiteral("csoport_kod"))));
        // The key comes from the row's position, not from a source code: row 0 becomes 10000 and
        // row 24 becomes 10024. A changed row order in the source table therefore gives the items
        // other keys.
        const int key = 10000 + i;
        // The source holds a rate while the item needs a key, so the rate is translated and the
        // key made sure of before the insert below uses it. The type in that insert is 0 for
        // exactly "S" and 1 for any other text, empty included.
        const int vat = vatKeyOfRate(r.number(QStringLiteral("csoport_afakulcs")));
        m_w.ensureVatKey(vat);
        const int unit = itemUnit(r.intOr0(QStringLiteral("csoport_mee")));
        m_w.insert(QStringLiteral("tetel"),
                   {QStringLiteral("kod"), QStringLiteral("lang_0000040e"), QStringLiteral("tetel_azonosito_kod"),
                    QStringLiteral("tetel_tipus"), QStringLiteral("tizedesjegy"), QStringLiteral("afa_kulcs"),
                    QStringLiteral("mennyisegi_egyseg"), QStringLiteral("hasznalatban"), QStringLiteral("nyitas")},
                   {key, r.text(QStringLiteral("csoport_NEV")), r.text(QStringLiteral("csoport_tetelazon")),
                    r.text(QStringLiteral("csoport_TTIPUS")) == QLatin1String("S") ? 0 : 1, 2, vat,
                    unit, 1, QDateTime::currentDateTime()});
        // Comes after the item row because the price is filed under the item's key; a missing or
        // unreadable price is passed on as 0.
        m_w.setPrice(key, 101, r.number(QStringLiteral("csoport_kiinduloegysegar")), std::nullopt, vat);
    }
}

// Only names the columns and the label; the loop and the rules for open invoices are in
// writeOpenInvoices(). kPartnerOffset must be the one partners() uses, or the invoices would point
// at other partner codes. The column names go by position, so their order matters.
void Run::invoices(const SourceTable& t)
{
    heading(QStringLiteral("Számla betöltés"));
    writeOpenInvoices(m_w, t,
                      {QStringLiteral("szamla.db"), QStringLiteral("szamla_partnerkod"), kPartnerOffset,
                       {QStringLiteral("szamla_fizetve"), QStringLiteral("szamla_bvosszeg"), QStringLiteral("szamla_fizmodkod"),
                        QStringLiteral("szamla_datum"), QStringLiteral("szamla_bizonylatszam"),
                        QStringLiteral("szamla_teljdatum"), QStringLiteral("szamla_fizhatdatum"),
                        QStringLiteral("szamla_kedvosszeg"), QStringLiteral("szamla_kedvafa")},
                       [](const SourceRow& r, int written) {
                           // The counter fills %1 first, then the three texts go in with a single
                           // arg() call. That call replaces %2 to %4 in one pass, so a partner
                           // name that itself contains something like "%4" is not taken for a
                           // marker.
                           return QStringLiteral("számla: %1 %2 - %3 : %4")
                               .arg(written)
                               .arg(r.text(QStringLiteral("szamla_bizonylatszam")),
                                    r.text(QStringLiteral("szamla_partnernev")), r.text(QStringLiteral("szamla_datum")));
                       },
                       {}});
}

// Runs after invoices(), as the payments refer to invoice numbers. The last test tells bank
// payments by the place text being exactly "Bank"; another spelling or an empty field counts as
// not bank.
void Run::payments(const SourceTable& t)
{
    writePayments(m_w, t,
                  {QStringLiteral("fizetve.DB"), QStringLiteral("fizetve_bizonylatszam"), QStringLiteral("fizetve_osszeg"),
                   QStringLiteral("fizetve_datum"), QString(),
                   [](const SourceRow& r, int written) {
                       // Filled in the same two steps as the invoice label, for the same reason:
                       // the place is free text.
                       return QStringLiteral("fizetés: %1 %2 - %3 : %4")
                           .arg(written)
                           .arg(r.text(QStringLiteral("fizetve_bizonylatszam")),
                                r.text(QStringLiteral("fizetve_fizeteshelye")), r.text(QStringLiteral("fizetve_datum")));
                   },
                   [](const SourceRow& r) { return r.text(QStringLiteral("fizetve_fizeteshelye")) == QLatin1String("Bank"); },
                   {}});
}

} // namespace tovik

// Keeps no state between calls; the options and hooks serve this one run, and the closing message
// is passed along for a run that ends well.
void Tovik2003Import::run(const TovikOptions& o, const MigrationHooks& hooks)
{
    readThenWrite<tovik::Run>(m_dm, o, hooks, QStringLiteral("A TOVIK 2003 adatainak betöltése befejeződött."));
}

} // namespace importexport::migrations
