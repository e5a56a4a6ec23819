/*
 * Copies partners and items from a Firebird database into this program's tables.
 * FirebirdImport::run() checks the user, has Run read the chosen source tables into memory, and
 * only then lets runMigration() call Run::write() inside the target transaction. Run::write()
 * deletes earlier imported rows if asked, then writes partners and items through the shared
 * MigrationWriter. The browse methods use the same read() but write nothing.
 */
#include "importexport/migrations/firebird_import.h"

#include <QtCore/QDateTime>

#include "importexport/tables/firebird_source.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace importexport::migrations {

using platform::Decimal;

namespace firebird {

// Handed to startPartner() as the offset of the partner keys. The full delete looks for imported
// partners from kod 10000 up, so the two numbers belong together.
constexpr int kPartnerOffset = 10000;
// Every imported item and its price get this VAT key. It lies below the range from 100 that the
// full delete covers, so a row added for it stays.
constexpr int kVatKey = 3;

// The inner join leaves out a partner whose alaptelephely matches no site.
const QString kPartnerSql = QStringLiteral(
    "SELECT TBL_PARTNER.kod, TBL_PARTNER.nev, TBL_PARTNER.adoszam, TBL_PARTNER.fizhat, TBL_PARTNER.fizhatmod, "
    "TBL_PARTNER_TELEPHELY.iranyitoszam, TBL_PARTNER_TELEPHELY.varos, TBL_PARTNER_TELEPHELY.utca, "
    "TBL_PARTNER_TELEPHELY.KOZT_JELLEGE, TBL_PARTNER_TELEPHELY.HAZSZAM, TBL_PARTNER_TELEPHELY.EPULET, "
    "TBL_PARTNER_TELEPHELY.LEPCSOHAZ, TBL_PARTNER_TELEPHELY.SZINT, TBL_PARTNER_TELEPHELY.AJTO, "
    "TBL_PARTNER_TELEPHELY.telefonszam, TBL_PARTNER_TELEPHELY.faxszam, TBL_PARTNER_TELEPHELY.emailcim "
    "FROM TBL_PARTNER, TBL_PARTNER_TELEPHELY "
    "WHERE TBL_PARTNER.alaptelephely = TBL_PARTNER_TELEPHELY.kod "
    "ORDER BY TBL_PARTNER.kod");

// An item without a matching group or VTSZ row is left out by the joins. The aliases keep the
// three NEV columns apart, and the order decides the new keys, since items() numbers by row.
const QString kItemSql = QStringLiteral(
    "SELECT TBL_ARU.kod, TBL_ARU.CIKKSZAM, TBL_ARU.NEV, TBL_ARU.CSOPORT_KOD, TBL_ARU.NYILVAR, "
    "TBL_VTSZ.NEV as vtsz, TBL_ARU.ME, TBL_ARU.ELAR1, TBL_ARUCSOPORT.nev as csoportnev "
    "FROM TBL_ARU, TBL_ARUCSOPORT, TBL_VTSZ "
    "WHERE TBL_ARU.CSOPORT_KOD = TBL_ARUCSOPORT.kod "
    "AND TBL_ARU.VTSZ_KOD = TBL_VTSZ.KOD "
    "ORDER BY TBL_ARU.kod");

// Each call opens its own connection for one query. The port comes from the options, whatever
// splitFirebirdSource() put into the address.
SourceTable read(const FirebirdOptions& o, const QString& sql)
{
    FirebirdAddress a = splitFirebirdSource(o.source);
    a.port = o.port;
    a.user = o.user;
    a.password = o.password;
    a.legacyLogin = o.regiBelepes;
    FirebirdSource src;
    src.open(a);
    return src.query(sql);
}

class Run : public MigrationRun<FirebirdOptions> {
public:
    using MigrationRun::MigrationRun;

    // Runs before the target transaction opens, so a source that cannot be reached or queried
    // fails before anything is deleted or written.
    void read()
    {
        if (m_o.partnerek) m_partners = firebird::read(m_o, kPartnerSql);
        if (m_o.tetelek) m_items = firebird::read(m_o, kItemSql);
    }
    void write()
    {
        // The delete must come first: the new rows reuse the key ranges of the earlier run.
        if (m_o.teljesTorles) m_w.deleteImported();
        if (m_o.partnerek) partners();
        if (m_o.tetelek) items();
    }

private:
    void partners();
    void items();

    SourceTable m_partners, m_items;
};

void Run::partners()
{
    heading(QStringLiteral("Partner betöltés"));
    const SourceTable& t = m_partners;
    const int iso = m_w.isoPermission();
    for (int i = 0; i < t.rowCount(); ++i) {
        const SourceRow r(t, i);
        const auto start = startPartner(r, t,
                                        {QStringLiteral("TBL_PARTNER"), QStringLiteral("kod"), QStringLiteral("NEV"),
                                         QStringLiteral("iranyitoszam"), QStringLiteral("varos"), QStringLiteral("fizhatmod")},
                                        kPartnerOffset);
        // An empty result means the row is passed over, so it gets neither a partner nor a postal
        // address.
        if (!start) continue;
        const QString& kod = start->sourceCode;
        const int c = start->code;
        const int fizmod = start->paymentMethod;
        // Columns and values are matched by position only, so a change in one list needs the same
        // change in the other.
        m_w.insert(QStringLiteral("partner"),
                   {QStringLiteral("kod"), QStringLiteral("nev"), QStringLiteral("orszag"), QStringLiteral("iszam"),
                    QStringLiteral("telepules"), QStringLiteral("cim"), QStringLiteral("telefon"),
                    QStringLiteral("adoszam"), QStringLiteral("szoveges_kod"), QStringLiteral("partner_tipus"),
                    QStringLiteral("iso_engedely"), QStringLiteral("hasznalatban"), QStringLiteral("fax"),
                    QStringLiteral("kesedelmi_kamat"), QStringLiteral("fizetesmod"), QStringLiteral("fizetesi_hat_ido"),
                    QStringLiteral("afa_mentes_forgalom_eu")},
                   {c, r.text(QStringLiteral("NEV")), QStringLiteral("Magyarország"),
                    r.text(QStringLiteral("iranyitoszam")), r.text(QStringLiteral("varos")),
                    FirebirdImport::streetAddress(r), r.text(QStringLiteral("telefonszam")),
                    r.text(QStringLiteral("adoszam")), kod, 3, iso, 1, r.text(QStringLiteral("faxszam")), 0, fizmod,
                    int(r.intOr0(QStringLiteral("fizhat"))), 0});
        // The postal address takes the bare street, while the partner's cim above holds the joined
        // address; without a street no postal row is written.
        if (!r.text(QStringLiteral("utca")).isEmpty())
            m_w.insertPostalAddress(c, r.text(QStringLiteral("NEV")), r.text(QStringLiteral("iranyitoszam")),
                                    r.text(QStringLiteral("varos")), r.text(QStringLiteral("utca")));
    }
}

void Run::items()
{
    startItems(true);
    const SourceTable& t = m_items;
    for (int i = 0; i < t.rowCount(); ++i) {
        const SourceRow r(t, i);
        atRow(QStringLiteral("TBL_ARU"), t, i,
              QStringLiteral("%1 - %2").arg(r.text(QStringLiteral("NEV")), r.text(QStringLiteral("CIKKSZAM"))));
        // The key comes from the row's position, not from the source code, which goes to
        // szoveges_kod: the first item gets 10000, the 42nd 10041. A later run starts at 10000
        // again.
        const int key = 10000 + i;
        // Asked for every row, but the writer remembers the key, so only the first call reaches
        // the database.
        m_w.ensureVatKey(kVatKey);
        const int unit = m_w.unitByName(r.text(QStringLiteral("ME")));
        const int category = m_w.categoryByName(r.text(QStringLiteral("csoportnev")));
        m_w.insert(QStringLiteral("tetel"),
                   {QStringLiteral("kod"), QStringLiteral("lang_0000040e"), QStringLiteral("tetel_azonosito_kod"),
                    QStringLiteral("szoveges_kod"), QStringLiteral("tetel_tipus"), QStringLiteral("tizedesjegy"),
                    QStringLiteral("utolsobeszerzesiar"), QStringLiteral("afa_kulcs"), QStringLiteral("mennyisegi_egyseg"),
                    QStringLiteral("jellemzo_beszallito"), QStringLiteral("hasznalatban"), QStringLiteral("fajta1"),
                    QStringLiteral("nyitas")},
                   {key, r.text(QStringLiteral("NEV")), r.text(QStringLiteral("vtsz")), r.text(QStringLiteral("kod")), 1, 2,
                    QVariant::fromValue(r.number(QStringLiteral("NYILVAR"))), kVatKey, unit, 0, 1, category,
                    QDateTime::currentDateTime()});
        // setPrice() only updates, so without an existing price row the price would vanish
        // silently; the check puts the item into the log instead.
        const bool hasPrice = m_w.conn()
                                  .exec(QStringLiteral("SELECT 1 FROM tetel_egysegar WHERE tetel_kod = $1 AND egysegar_kod = 101"),
                                        {key})
                                  .rowCount()
                              > 0;
        if (!hasPrice) {
            m_w.log(QStringLiteral("Hiányzó egységár: %1 egysegar_kod = 101").arg(key));
            continue;
        }
        // The gross list price at 27 %, whatever the rate of VAT key 3.
        const Decimal net = r.number(QStringLiteral("ELAR1"));
        m_w.setPrice(key, 101, net, grossOf(net, Decimal(27)), kVatKey);
        m_w.log(QStringLiteral("Rögzített egységár: %1 egysegar_kod = 101").arg(key));
    }
}

} // namespace firebird

// Trimming after each part keeps empty ones from leaving double blanks: "Kossuth", "utca", "5" and
// three empty parts give "Kossuth utca 5".
QString FirebirdImport::streetAddress(const SourceRow& r)
{
    QString s = r.text(QStringLiteral("utca"));
    for (const char* part : {"KOZT_JELLEGE", "HAZSZAM", "EPULET", "LEPCSOHAZ", "SZINT", "AJTO"})
        s = (s + u' ' + r.text(QString::fromLatin1(part))).trimmed();
    return s;
}

SourceTable FirebirdImport::browsePartners(const FirebirdOptions& o)
{
    return firebird::read(o, QStringLiteral("SELECT TBL_PARTNER.*, TBL_PARTNER_TELEPHELY.* "
                                            "FROM TBL_PARTNER, TBL_PARTNER_TELEPHELY "
                                            "WHERE TBL_PARTNER.alaptelephely = TBL_PARTNER_TELEPHELY.kod "
                                            "ORDER BY TBL_PARTNER.kod"));
}

// Joins the group only, so it can show an item that kItemSql leaves out for want of a VTSZ row.
SourceTable FirebirdImport::browseItems(const FirebirdOptions& o)
{
    return firebird::read(o, QStringLiteral("SELECT TBL_ARU.*, TBL_ARUCSOPORT.* FROM TBL_ARU, TBL_ARUCSOPORT "
                                            "WHERE TBL_ARU.CSOPORT_KOD = TBL_ARUCSOPORT.kod ORDER BY TBL_ARU.kod"));
}

// The right is checked before the source is contacted. teljesTorles is used twice: here it makes
// runMigration() ask for confirmation, and in Run::write() it triggers the delete.
void FirebirdImport::run(const FirebirdOptions& o, const MigrationHooks& hooks)
{
    requireSuperuser();
    firebird::Run run(m_dm, o, hooks);
    run.read();
    runMigration(run.writer(), hooks, o.teljesTorles, [&] { run.write(); },
                 QStringLiteral("Az importálás befejeződött."));
}

} // namespace importexport::migrations
