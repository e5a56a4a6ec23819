// The partner and item records that document windows, printed documents and
// lists read, the item look-up by barcode, the partner's debt summary and the
// typical-supplier write.

#include "data/dm.h"
#include "data/document_texts.h"
#include "data/info_lookups.h"
#include "data/partner_columns.h"

#include <memory>
#include <vector>

#include <QtCore/QSet>

#include "platform/db/mem_table.h"
#include "platform/db/value.h"
#include "data/dm_support.h"
#include "data/document_lookups_cache.h"
#include "data/document_series.h"
#include "data/tetel_infok.h"
#include "data/message_box.h"

using platform::Decimal;
using platform::db::Result;
using namespace dmsupport;

namespace {

// A read of the partner's records (its row, addresses, group, language): a
// document that is being built asks for its partner several times (header,
// warehouses, save) and reads them once; a document taking the partner asks
// them together (dmcache::ReadsAhead).
Result partnerRead(platform::db::Connection& conn, const QString& sql, const QVariantList& params)
{
    return dmcache::documentConstant(sql, params, [&] { return conn.execPrepared(sql, params); });
}

// Reads a partner_cimtar row into `cim` when there is one; `onlyPostal`
// accepts only postal and shipping addresses.
void readAddress(platform::db::Connection& conn, int kod, bool onlyPostal, TPartnerCim& cim)
{
    const Result r = partnerRead(conn,
        onlyPostal ? QStringLiteral("SELECT kod, cim_tipus, nev, iszam, telepules, cim, orszag FROM partner_cimtar"
                                    " WHERE kod = $1::int AND cim_tipus IN (1, 3)")
                   : QStringLiteral("SELECT kod, cim_tipus, nev, iszam, telepules, cim, orszag FROM partner_cimtar"
                                    " WHERE kod = $1::int"),
        {kod});
    if (r.rowCount() == 0) return;
    cim.kod = intAt(r, 0, "kod");
    cim.Cim_tipus = intAt(r, 0, "cim_tipus");
    cim.nev = strAt(r, 0, "nev");
    cim.Iszam = strAt(r, 0, "iszam");
    cim.Telepules = strAt(r, 0, "telepules");
    cim.Cim = strAt(r, 0, "cim");
    cim.orszag = strAt(r, 0, "orszag");
}

// The item row's columns the printed item naming reads (GetBizonylatNev);
// the row has some hundred more, which a line priced per scan need not copy.
bool namingColumn(const QString& name)
{
    static const QSet<QString> names = {
        QStringLiteral("nev"),          QStringLiteral("lang_0000040e"),         QStringLiteral("sor2"),
        QStringLiteral("sor3"),         QStringLiteral("sor4"),                  QStringLiteral("kod"),
        QStringLiteral("szoveges_kod"), QStringLiteral("kapcsolt_fokonyviszam"), QStringLiteral("vonalkod"),
        QStringLiteral("egy_egyseg_sulya"), QStringLiteral("mennyisegi_egyseg"),
    };
    return names.contains(name);
}

// A row of the item statement as a one-record dataset of the naming's
// columns, so that the printed item naming reads the same fields it reads on
// a document line. The columns are picked once per result and the one
// dataset is refilled for each of its rows.
class NevSorok {
public:
    platform::db::MemTable& sor(const Result& r, int row)
    {
        if (!m_t) {
            m_t = std::make_unique<platform::db::MemTable>();
            for (int c = 0; c < r.columnCount(); ++c) {
                const QString name = r.columnName(c);
                if (!namingColumn(name)) continue;
                // A joined column may repeat a name of tetel's own (the first
                // wins, as a field look-up by name would find it).
                if (m_t->findField(name)) continue;
                m_t->addField(name, r.columnType(c));
                m_oszlopok.push_back(c);
            }
            m_t->open();
        } else {
            m_t->emptyTable();
        }
        QVariantList values;
        values.reserve(qsizetype(m_oszlopok.size()));
        for (int c : m_oszlopok) values << r.value(row, c);
        m_t->appendRecord(values);
        return *m_t;
    }

private:
    std::unique_ptr<platform::db::MemTable> m_t;
    std::vector<int> m_oszlopok;
};

} // namespace

const QString& InfoLookupService::partnerRowSql()
{
    // The partner's row with what its side tables add (the first phone,
    // bank account and e-mail filled in, the default contact, the invoice
    // address), in one round trip.
    static const QString sql = QStringLiteral(
        "SELECT p.*, "
        "(SELECT e.telefon FROM partner_emailtar e WHERE e.partner_kod = p.kod AND coalesce(e.telefon, '') <> '' "
        "ORDER BY e.kod LIMIT 1) AS oldal_telefon, "
        "(SELECT b.bankszamla FROM partner_bank b WHERE b.partner_kod = p.kod AND coalesce(b.bankszamla, '') <> '' "
        "ORDER BY b.kod LIMIT 1) AS oldal_bankszamla, "
        "(SELECT e.email FROM partner_emailtar e WHERE e.partner_kod = p.kod AND coalesce(e.email, '') <> '' "
        "ORDER BY e.kod LIMIT 1) AS oldal_email, "
        "k.nev AS oldal_kapcsolattarto_nev, k.adoazonosito AS oldal_kapcsolattarto_adoazonosito, "
        "k.kod IS NOT NULL AS oldal_van_kapcsolattarto, "
        "(SELECT coalesce(e.email, '') FROM partner_emailtar e WHERE e.partner_kod = p.kod AND e.szamla_cimzett = 1 "
        "ORDER BY e.kod DESC LIMIT 1) AS oldal_szamla_email "
        "FROM partner p LEFT JOIN LATERAL (SELECT e.kod, e.nev, e.adoazonosito FROM partner_emailtar e "
        "WHERE e.partner_kod = p.kod ORDER BY e.alapertelmezett DESC, e.kod DESC LIMIT 1) k ON true "
        "WHERE p.kod = $1::int");
    return sql;
}

void InfoLookupService::GetPartnerInfo(int partnerKod, int szamlazasiCimKod, int postaCimKod, TPartnerInfo& info)
{
    if (partnerKod == 0) {
        info.Kod = 0;
        return;
    }
    const Result r = partnerRead(m_dm.ZConnection, partnerRowSql(), {partnerKod});
    if (r.rowCount() != 1) {
        info.Kod = -1;
        return;
    }
    auto s = [&r](const char* c) { return toStr(field(r, 0, c)); };
    auto i = [&r](const char* c) { return toInt(field(r, 0, c)); };

    partnercols::readPartnerColumns(info, {s, i, [&r](const char* c) { return toDate(field(r, 0, c)); }});
    info.adoszam = info.adoszam.trimmed();
    info.adoszam_eu = info.adoszam_eu.trimmed();
    info.adoszam_csoportos = info.adoszam_csoportos.trimmed();
    info.adoszam_fajta = i("adoszam_fajta");

    // A second language the firm does not print in is dropped.
    if (!info.masodik_nyelv.isEmpty()) {
        const Result l = partnerRead(m_dm.ZConnection, QStringLiteral("SELECT key_order FROM lang_key WHERE key_code = $1"),
                                     {info.masodik_nyelv});
        if (l.rowCount() == 0 || strAt(l, 0, 0).isEmpty()) info.masodik_nyelv.clear();
    }

    if (info.telefon.isEmpty()) info.telefon = s("oldal_telefon");
    info.bankszamla = s("oldal_bankszamla");
    info.email = s("oldal_email");

    const TPartnerCim own{0, 0, info.nev, info.Iszam, info.Telepules, info.Cim, info.Orszag};
    info.szamlazasi_cim = own;
    if (szamlazasiCimKod != 0) readAddress(m_dm.ZConnection, szamlazasiCimKod, false, info.szamlazasi_cim);
    if (info.szamlazasi_cim.orszag.isEmpty()) info.szamlazasi_cim.orszag = info.Orszag;
    info.posta_cim = own;
    if (postaCimKod != 0) readAddress(m_dm.ZConnection, postaCimKod, true, info.posta_cim);
    if (info.posta_cim.orszag.isEmpty()) info.posta_cim.orszag = info.Orszag;
    info.posta_cim_sorok = QStringList{info.posta_cim.nev, info.posta_cim.Telepules, info.posta_cim.Cim,
                                       info.posta_cim.Iszam, info.posta_cim.orszag};

    if (r.asBool(0, QStringLiteral("oldal_van_kapcsolattarto"))) {
        info.kapcsolattarto_nev = s("oldal_kapcsolattarto_nev");
        info.kapcsolattarto_adoazonosito = s("oldal_kapcsolattarto_adoazonosito");
    }
    if (!platform::db::isNullValue(field(r, 0, "oldal_szamla_email"))) info.szamla_email = s("oldal_szamla_email");

    if (info.Partner_csoport_kod != 0) {
        const Result g = partnerRead(
            m_dm.ZConnection,
            QStringLiteral("SELECT megjegyzes_biz, megjegyzes_figyelmeztetes FROM partner_csoport WHERE kod = $1::int"),
            {info.Partner_csoport_kod});
        if (g.rowCount() > 0) {
            info.csoport_megjegyzes_biz = strAt(g, 0, 0);
            info.csoport_megjegyzes_figyelmeztetes = strAt(g, 0, 1);
        }
    }
}

int InfoLookupService::GetPartnerNevDb(const QString& nev, int partnerKod)
{
    const Result r = m_dm.ZConnection.execPrepared(
        QStringLiteral("SELECT count(*) FROM partner WHERE upper(nev) = upper($1) AND kod <> $2::int"),
        {nev, partnerKod});
    return intAt(r, 0, 0);
}

void InfoLookupService::GetPartner_Tartozas(int partnerKod, bool datumig, const QDate& datum, TPartnerTartozas& info)
{
    info.kod = partnerKod;
    info.datum = datum;
    if (partnerKod == 0) return;
    // The summary's columns are read typed, not from the row's text form.
    static const QString sql =
        QStringLiteral("SELECT kod, datum, osszes_tartozas, lejart_tartozas, nem_szamlazott_szallitolevelek,"
                       "       kvota_statusz FROM getpartner_tartozas($1::int, $2::date, $3::boolean)");
    const QVariantList params{partnerKod, datum, datumig};
    // Read ahead with the partner's record when a document takes the partner.
    const Result r = dmcache::seriesBalance(sql, params, [&] {
        return dmcache::readAhead(sql, params, [&] { return m_dm.ZConnection.execPrepared(sql, params); });
    });
    if (r.rowCount() == 0) return;
    info.kod = intAt(r, 0, "kod");
    const QDate d = toDate(r.value(0, r.requireColumn(QStringLiteral("datum"))));
    info.datum = d.isValid() ? d : QDate(2000, 1, 1);
    info.osszes_tartozas = decAt(r, 0, "osszes_tartozas");
    info.lejart_tartozas = decAt(r, 0, "lejart_tartozas");
    info.nem_szamlazott_szallitolevelek = decAt(r, 0, "nem_szamlazott_szallitolevelek");
    info.kvota_statusz = intAt(r, 0, "kvota_statusz");
}

namespace {

// The item record's statement: the item row with its product-fee row count,
// for the items `where` picks. The names of its VAT rates, unit and
// categories come from the data module's look-up tables (the code tables a
// document reads its other names from), not from a look-up per name and
// item in the statement.
QString tetelInfoSql(const QString& nyelv, const char* where)
{
    // Column names come from the fixed language list only.
    const QString lang = langColumn(nyelv);
    const QString clause = langColumn(nyelv, "zaradek_lang_");
    thread_local QHash<QString, QString> kesz; // by language column and condition
    const QString kulcs = lang + u' ' + QLatin1String(where);
    if (const auto it = kesz.constFind(kulcs); it != kesz.constEnd()) return *it;
    const QString sql = QStringLiteral("SELECT t.*, t.%2 AS zaradek, t.%1 AS nev,"
                                       " (SELECT count(*) FROM tetel_termekdij d WHERE d.tetel_kod = t.kod) AS termekdij_sor"
                                       "  FROM tetel t WHERE %3")
                            .arg(lang, clause, QLatin1String(where));
    kesz.insert(kulcs, sql);
    return sql;
}

// One row of tetelInfoSql into `info`; `oszlopok` keeps the columns found by
// name for the next rows of the same result.
void tetelInfoSorbol(TDM& dm, const Result& r, int row, QHash<const char*, int>& oszlopok, NevSorok& nevSorok,
                     const QString& nyelv, const QString& masodikNyelv, const QString& bizonylatFajta, TTetelInfo& info)
{
    InfoLookupService lookups = lookupsOf(dm);
    const auto at = [&](const char* c) {
        auto it = oszlopok.constFind(c);
        if (it == oszlopok.constEnd()) it = oszlopok.insert(c, r.columnIndex(QLatin1String(c)));
        return *it < 0 ? QVariant() : r.value(row, *it);
    };
    auto s = [&](const char* c) { return toStr(at(c)); };
    auto i = [&](const char* c) { return toInt(at(c)); };
    auto d = [&](const char* c) { return toDec(at(c)); };

    info.Kod = i("kod");
    info.nev = s("nev");
    info.sor2 = s("sor2");
    info.sor3 = s("sor3");
    info.sor4 = s("sor4");
    info.Akcios = i("akcios");
    info.fajta1 = i("fajta1");
    info.fajta2 = i("fajta2");
    info.fajta3 = i("fajta3");
    info.fajta4 = i("fajta4");
    info.fajta5 = i("fajta5");
    info.fajta6 = i("fajta6");
    // A name by a code the item leaves empty is empty.
    const auto fajtaNev = [&](const char* c) {
        const QVariant v = at(c);
        return platform::db::isNullValue(v) ? QString() : lookups.GetFajtaNev(toInt(v));
    };
    const auto afa = [&](const char* c) {
        TAFAInfo a;
        const QVariant v = at(c);
        if (!platform::db::isNullValue(v)) lookups.GetAFAInfo(toInt(v), nyelv, a);
        return a;
    };
    info.fajta1_nev = fajtaNev("fajta1");
    info.fajta2_nev = fajtaNev("fajta2");
    info.fajta3_nev = fajtaNev("fajta3");
    info.fajta4_nev = fajtaNev("fajta4");
    info.fajta5_nev = fajtaNev("fajta5");
    info.fajta6_nev = fajtaNev("fajta6");
    info.tetel_tipus = i("tetel_tipus");
    info.mennyisegi_egyseg = i("mennyisegi_egyseg");
    {
        TMennyisegiEgysegInfo mee;
        if (!platform::db::isNullValue(at("mennyisegi_egyseg")))
            lookups.GetMennyisegiEgysegInfo(info.mennyisegi_egyseg, nyelv, mee);
        info.mee_nev = mee.nev;
    }
    info.afa_kulcs = i("afa_kulcs");
    {
        const TAFAInfo a = afa("afa_kulcs");
        info.afa_kulcs_szaz = a.afakulcs;
        info.afa_leiras = a.nev;
    }
    info.UtolsoBeszerzesiAr = d("utolsobeszerzesiar");
    info.Vonalkod = s("vonalkod");
    info.Tizedesjegy = i("tizedesjegy");
    info.forditottan_adozhat = i("forditottan_adozhat");
    info.Haszonkulcs = d("haszonkulcs");
    info.Minimum_Haszonkulcs = d("minimum_haszonkulcs");
    info.egyedi = i("egyedi");
    info.Kompenzacio_mezogazd = i("kompenzacio_mezogazd");
    info.Pontertek = i("pontertek");
    {
        const TAFAInfo a = afa("kompenzacio_mezogazd");
        info.kompenzacio_mezogazd_szaz = a.afakulcs;
        info.kompenzacio_mezogazd_leiras = a.nev;
    }
    info.fobizonylaton_nem_latszik = i("fobizonylaton_nem_latszik");
    info.tetel_azonosito_kod = s("tetel_azonosito_kod");
    info.szoveges_kod = s("szoveges_kod");
    info.kapcsolt_fokonyviszam = s("kapcsolt_fokonyviszam");
    info.zaradek = s("zaradek");
    info.csomagolasi_egyseg = s("csomagolasi_egyseg");
    info.szigoruszamadasu_nyomtatvany = i("szigoruszamadasu_nyomtatvany");
    info.egy_egyseg_sulya = d("egy_egyseg_sulya");
    info.Megjegyzes = s("megjegyzes");
    info.megjegyzes_bizonylatra = s("megjegyzes_bizonylatra");
    info.figyelmeztetes_bizonylatra_keruleskor = s("figyelmeztetes_bizonylatra_keruleskor");
    info.termekdij_sor = i("termekdij_sor");
    info.min_ert_egyseg = d("min_ert_egyseg");
    info.bizonylat_nev = textsOf(dm).GetBizonylatNev(nevSorok.sor(r, row), bizonylatFajta, nyelv, masodikNyelv);
}

} // namespace

void InfoLookupService::GetTetelInfo(int tetelKod, const QString& nyelv, const QString& masodikNyelv,
                                     const QString& bizonylatFajta, TTetelInfo& info)
{
    const platform::db::BatchStatement st = dminfo::tetelInfoUtasitas(tetelKod, nyelv);
    dminfo::tetelInfoEredmenybol(m_dm, m_dm.ZConnection.execPrepared(st.sql, st.params), nyelv, masodikNyelv,
                                 bizonylatFajta, info);
}

platform::db::BatchStatement dminfo::tetelInfoUtasitas(int tetelKod, const QString& nyelv)
{
    return {tetelInfoSql(nyelv, "t.kod = $1::int").toUtf8(), {tetelKod}};
}

void dminfo::tetelInfoEredmenybol(TDM& dm, const Result& r, const QString& nyelv, const QString& masodikNyelv,
                                  const QString& bizonylatFajta, TTetelInfo& info)
{
    info = TTetelInfo{};
    if (r.rowCount() == 0) return;
    // A document reads its items one line after another with the same
    // statement: the columns found by name and the naming's one-record
    // table are kept for the next item while its result has the same
    // columns (compared name by name: a changed table starts afresh).
    struct Kept {
        QString nyelv;
        std::vector<QByteArray> columns;
        QHash<const char*, int> oszlopok;
        NevSorok nevSorok;
    };
    thread_local std::shared_ptr<Kept> kept;
    bool same = kept && kept->nyelv == nyelv && int(kept->columns.size()) == r.columnCount();
    for (int c = 0; same && c < r.columnCount(); ++c) same = kept->columns[size_t(c)] == r.rawColumnName(c);
    if (!same) {
        kept = std::make_shared<Kept>();
        kept->nyelv = nyelv;
        for (int c = 0; c < r.columnCount(); ++c) kept->columns.emplace_back(r.rawColumnName(c));
    }
    const std::shared_ptr<Kept> mine = kept; // a look-up inside may replace the kept one
    tetelInfoSorbol(dm, r, 0, mine->oszlopok, mine->nevSorok, nyelv, masodikNyelv, bizonylatFajta, info);
}

QHash<int, TTetelInfo> dminfo::GetTetelInfok(TDM& dm, const QList<int>& tetelKodok, const QString& nyelv,
                                            const QString& masodikNyelv, const QString& bizonylatFajta)
{
    QHash<int, TTetelInfo> out;
    if (tetelKodok.isEmpty()) return out;
    QVariantList kodok;
    kodok.reserve(tetelKodok.size());
    for (int k : tetelKodok) kodok << k;
    const QString sql = tetelInfoSql(nyelv, "t.kod = ANY($1::int[])");
    const QVariantList params{QVariant(kodok)};
    const Result r = dmcache::seriesItemRead(sql, params, [&] { return dm.ZConnection.execPrepared(sql, params); });
    // The naming settings are the same for every row: read once.
    dmcache::DocumentLookups naming;
    const dmcache::ActiveLookups keptNaming(naming);
    QHash<const char*, int> oszlopok;
    NevSorok nevSorok;
    out.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i) {
        TTetelInfo info;
        tetelInfoSorbol(dm, r, i, oszlopok, nevSorok, nyelv, masodikNyelv, bizonylatFajta, info);
        out.insert(info.Kod, info);
    }
    return out;
}

void InfoLookupService::GetTetelInfo_via_vonalkod(const QString& vonalkod, const QString& bizonylatFajta,
                                                  TTetelInfo& info)
{
    info.Kod = 0;
    const Result r = m_dm.ZConnection.execPrepared(
        QStringLiteral("SELECT kod FROM tetel WHERE vonalkod = $1 ORDER BY kod LIMIT 2"), {vonalkod});
    const QString caption = QStringLiteral("Vonalkód azonosítási hiba");
    if (r.rowCount() == 1) {
        GetTetelInfo(intAt(r, 0, 0), QString(), QString(), bizonylatFajta, info);
    } else if (r.rowCount() > 1) {
        IniFunct::ShowBox(QStringLiteral("Ezzel a vonalkóddal több tétel is azonosítható a törzsben!"), caption);
    } else {
        IniFunct::ShowBox(QStringLiteral("Ismeretlen vonalkód!"), caption);
    }
}

int InfoLookupService::SetTetelJellemzo_beszallito(int tetelKod, int partnerKod)
{
    auto tx = platform::db::Transaction::joinOrBegin(m_dm.ZConnection);
    const int n = m_dm.ZConnection
                      .execPrepared(QStringLiteral("UPDATE tetel SET jellemzo_beszallito = $2::int WHERE kod = $1::int"),
                                    {tetelKod, partnerKod})
                      .affectedRows();
    dmcache::forgetSeriesItems();
    tx.commit();
    return n > 0 ? 1 : 0;
}

// ---- The data module's partner and item records are InfoLookupService's ----------

void TDM::GetPartnerInfo(int partnerKod, int szamlazasiCimKod, int postaCimKod, TPartnerInfo& info)
{
    lookupsOf(*this).GetPartnerInfo(partnerKod, szamlazasiCimKod, postaCimKod, info);
}

int TDM::GetPartnerNevDb(const QString& nev, int partnerKod)
{
    return lookupsOf(*this).GetPartnerNevDb(nev, partnerKod);
}

void TDM::GetPartner_Tartozas(int partnerKod, bool datumig, const QDate& datum, TPartnerTartozas& info)
{
    lookupsOf(*this).GetPartner_Tartozas(partnerKod, datumig, datum, info);
}

int InfoLookupService::LegtobbTetelTipus()
{
    return m_dm.LegtobbTetelTipus;
}

int TDM::SetTetelJellemzo_beszallito(int tetelKod, int partnerKod)
{
    return lookupsOf(*this).SetTetelJellemzo_beszallito(tetelKod, partnerKod);
}

void TDM::GetTetelInfo(int tetelKod, const QString& nyelv, const QString& masodikNyelv, const QString& bizonylatFajta,
                       TTetelInfo& info)
{
    lookupsOf(*this).GetTetelInfo(tetelKod, nyelv, masodikNyelv, bizonylatFajta, info);
}

void TDM::GetTetelInfo_via_vonalkod(const QString& vonalkod, const QString& bizonylatFajta, TTetelInfo& info)
{
    lookupsOf(*this).GetTetelInfo_via_vonalkod(vonalkod, bizonylatFajta, info);
}
