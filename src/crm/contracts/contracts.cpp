/*
 * Supplies the contracts window with its query, its behaviour and the rules for the partner, the
 * movement type and the addresses of a contract. szerzodesekProfile lays the query out as numbered
 * lines with empty slots, and the hooks of szerzodesekHooks fill those slots at each opening from
 * the filter state they share with their creator. The same hooks give a new record its defaults
 * and the rows their display names. setPartner and setBizonylatFajta change a record together with
 * the fields that depend on the change, putting it into edit mode first.
 */
#include "crm/contracts/contracts.h"

#include "data/info_lookups.h"
#include "data/dm_info_records.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

using master::MasterEditor;
using platform::db::Dataset;

namespace crm {

namespace {

constexpr int kPartnerLine = 7;
constexpr int kActiveLine = 8;
constexpr int kPeriodLine = 9;
constexpr int kDirectionLine = 10;
constexpr int kPaymentLine = 11;
// Stands after every filter slot, as ORDER BY has to follow the conditions.
constexpr int kOrderLine = 20;
constexpr int kLines = 30;

// Type 0 also labels the partner's own address, which cimLista lists with that type. An unknown
// type gives empty text.
QString cimTipus(int t)
{
    switch (t) {
    case 0: return QStringLiteral("Székhely");
    case 1: return QStringLiteral("Postacím");
    case 2: return QStringLiteral("Telephely");
    case 3: return QStringLiteral("Szállítási cím");
    default: return {};
    }
}

} // namespace

// Reads one number from the logged user's settings. A missing row and a null both come back as 0,
// which callers take as not set; with several rows the lowest key counts. The column name goes
// into the statement as text, because a name cannot be a bound parameter, so only fixed names may
// be passed.
int felhasznaloBeallitas(platform::db::Connection& db, const char* column)
{
    // The columns are this file's own names, never data.
    const auto r = db.exec(QStringLiteral("SELECT %1 FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1").arg(QLatin1String(column)),
                           {IniFunct::MainTable.UserId});
    return r.rowCount() > 0 && !r.isNull(0, 0) ? int(r.asInteger(0, 0)) : 0;
}

namespace {

// The invoice movement type a new contract starts with: the user's own
// (the operating settings' "Számla mozgásnem") when it may stand on an
// invoice, else the firm's first sales type of invoices.
int alapSzamlaMozgasnem(platform::db::Connection& db)
{
    // The user's setting is checked before use, since it may name a type that is reversed or
    // belongs to another kind of document. The fallback also asks for hasznalatban = 1, and 0
    // comes back when no type fits.
    const int sajat = felhasznaloBeallitas(db, "szamla_mozgasnem");
    if (sajat != 0 && Mozgasnem_kod_ellenorzes(db, sajat)) return sajat;
    const auto r = db.exec(QStringLiteral("SELECT m.kod FROM mozgasnem m, raktar_nevek f, raktar_nevek c "
                                          "WHERE m.forras_raktar = f.kod AND m.cel_raktar = c.kod AND m.tipus = 2 "
                                          "AND m.bizonylat_kapcsolat = $1::integer AND m.sztorno = 0 "
                                          "AND m.hasznalatban = 1 ORDER BY m.kod LIMIT 1"),
                           {kinds::Fajta::Szamla});
    return r.rowCount() > 0 ? int(r.asInteger(0, 0)) : 0;
}

} // namespace

// The periods on offer, in months, in the order they are shown. idoszakSzoveg pairs its texts with
// this list by position.
const QList<IdoszakNev>& idoszakok()
{
    static const QList<IdoszakNev> l{{1, "1 hónap"}, {2, "2 hónap"}, {3, "3 hónap"}, {6, "félév"}, {12, "1 év"}};
    return l;
}

// Gives the name of a period, such as "félév" for 6 months. A number of months not on the list,
// such as 4, gives empty text.
QString idoszakSzoveg(int honap)
{
    // Made once: a list names the period of every contract it shows.
    static const QStringList nevek = [] {
        QStringList l;
        for (const auto& i : idoszakok()) l << QString::fromUtf8(i.nev);
        return l;
    }();
    const QList<IdoszakNev>& l = idoszakok();
    for (int i = 0; i < l.size(); ++i)
        if (l[i].honap == honap) return nevek[i];
    return {};
}

// The names of partner, payment method, text code and e-mail are selected under _pre names and
// copied by the calcFields hook into calculated fields without the suffix. The grid shows the
// calculated ones, which can also be filled for a row the query has not read back yet.
master::MasterProfile szerzodesekProfile()
{
    auto p = master::tableProfile(QStringLiteral("SzerzodesekForm"), QStringLiteral("Szerződések"),
                                  QStringLiteral("Szerzodes_fejZQuery"), QStringLiteral("szerzodes_fej"),
                                  QStringLiteral("szerzodes"), QStringLiteral("SZERZŐDÉS"));
    // One e-mail address per contract: the partner's invoice recipient with
    // the lowest code, however many are marked.
    p.sql = {QStringLiteral("select szj.*,"),
             QStringLiteral("   (SELECT nev FROM partner p WHERE p.kod = szj.partner_kod) as partner_nev_pre,"),
             QStringLiteral("   (SELECT lang_0000040e FROM fizetesmod f WHERE f.kod = szj.fizetesmod_kod) as fizetesmod_str_pre,"),
             QStringLiteral("   (SELECT szoveges_kod FROM partner p WHERE p.kod = szj.partner_kod) as szoveges_kod_pre,"),
             QStringLiteral("   (SELECT email FROM partner_emailtar pe WHERE (pe.szamla_cimzett = 1) AND "
                            "(pe.partner_kod = szj.partner_kod) ORDER BY pe.kod LIMIT 1) as bizonylat_email_pre"),
             QStringLiteral("  from szerzodes_fej szj"), QStringLiteral("   where (szj.partner_kod <> 0)")};
    while (p.sql.size() < kLines) p.sql << QString();
    // The padding above has to come first: it makes this line and the filter slots exist, so they
    // can be set by number. Empty lines do not change the statement.
    p.sql[kOrderLine] = QStringLiteral("  order by leiras ASC");
    p.orderLine = kOrderLine;
    p.logFields = {QStringLiteral("leiras"), QStringLiteral("kod")};
    p.laterForm = true;
    p.keepEditOnPostError = true;
    p.rowLimit = true;
    p.firstField = QStringLiteral("leiras");
    // Each of these has to be filled by the calcFields hook in szerzodesekHooks, from a _pre
    // column of the same name.
    p.calcFields = {{QStringLiteral("partner_nev"), platform::db::FieldType::String},
                    {QStringLiteral("fizetesmod_str"), platform::db::FieldType::String},
                    {QStringLiteral("szoveges_kod"), platform::db::FieldType::String},
                    {QStringLiteral("bizonylat_email"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({{QStringLiteral("leiras"), QStringLiteral("Leírás"), 200},
                                     {QStringLiteral("kezdete"), QStringLiteral("Kezdete")},
                                     {QStringLiteral("vege"), QStringLiteral("Vége")},
                                     {QStringLiteral("lejarta"), QStringLiteral("Lejárta")},
                                     {QStringLiteral("partner_nev"), QStringLiteral("Partner"), 160},
                                     {QStringLiteral("netto_arbevetel_vegosszeg"), QStringLiteral("Nettó végösszeg")},
                                     {QStringLiteral("netto_kedvezmeny"), QStringLiteral("Nettó kedvezmény")},
                                     {QStringLiteral("brutto_arbevetel_vegosszeg"), QStringLiteral("Bruttó végösszeg")},
                                     {QStringLiteral("partner_kod"), QStringLiteral("Partner kód")},
                                     {QStringLiteral("fizetesi_hatarido_napban"), QStringLiteral("Fizetési határidő")},
                                     {QStringLiteral("szam"), QStringLiteral("Szerződés száma")},
                                     {QStringLiteral("fizetesmod_str"), QStringLiteral("Fizetésmód")},
                                     {QStringLiteral("szoveges_kod"), QStringLiteral("Partner kódmező")},
                                     {QStringLiteral("bizonylat_email"), QStringLiteral("Bizonylat címzettje")}});
    // Picks the money columns by name: both totals contain "vegosszeg", and the discount is named
    // by itself.
    for (auto& c : p.columns)
        if (c.fieldName.contains(QLatin1String("vegosszeg")) || c.fieldName == QLatin1String("netto_kedvezmeny"))
            c.displayFormat = QStringLiteral("### ### ### ##0.00");
    return p;
}

// The hooks hold the filter state by shared pointer, so it lives as long as they do and a change
// to it takes effect at the next opening. The data module is held by reference and has to outlive
// them.
master::MasterHooks szerzodesekHooks(TDM& dm, std::shared_ptr<SzerzodesAllapot> allapot)
{
    master::MasterHooks h;
    h.beforeOpen = [allapot](MasterEditor&, platform::db::Query& q) {
        auto& sql = q.sql();
        // All slots are emptied first, because the query keeps its lines between openings: a
        // filter switched off since the last one would otherwise still restrict the list.
        sql.setLine(kPartnerLine, QString());
        sql.setLine(kActiveLine, QString());
        sql.setLine(kPeriodLine, QString());
        sql.setLine(kDirectionLine, QString());
        sql.setLine(kPaymentLine, QString());
        if (allapot->PartnerKod != 0) {
            sql.setLine(kPartnerLine, QStringLiteral(" and partner_kod = :partner_kod"));
            q.setParam(QStringLiteral("partner_kod"), allapot->PartnerKod);
        }
        if (allapot->csakAktiv) {
            // A contract that ends today still counts as active, and one without an end date
            // always does.
            sql.setLine(kActiveLine, QStringLiteral("  and ((vege is NULL) or (vege >= :datum))"));
            q.setParam(QStringLiteral("datum"), QDate::currentDate());
        }
        if (allapot->idoszak != 0) {
            sql.setLine(kPeriodLine, QStringLiteral("  and vonatkozo_idoszak = :idoszak"));
            q.setParam(QStringLiteral("idoszak"), allapot->idoszak);
        }
        // 0 is a direction of its own here, so only a negative value switches the filter off.
        if (allapot->irany >= 0) {
            sql.setLine(kDirectionLine, QStringLiteral("  and elore_szamlazas = :irany"));
            q.setParam(QStringLiteral("irany"), allapot->irany);
        }
        if (allapot->fizetesmod != 0) {
            sql.setLine(kPaymentLine, QStringLiteral("  and fizetesmod_kod = :fizetesmod"));
            q.setParam(QStringLiteral("fizetesmod"), allapot->fizetesmod);
        }
    };
    // A new contract takes the partner the list is filtered by, or 0 when it shows every partner.
    // It starts today in HUF with a period of one month, and address codes of 0 stand for the
    // partner's own address.
    h.newRecord = [&dm, allapot](MasterEditor& ed) {
        auto& q = ed.query();
        const auto set = [&](const char* f, const QVariant& v) { q.fieldByName(QLatin1String(f)).setValue(v); };
        set("partner_kod", allapot->PartnerKod);
        set("deviza_nev", QStringLiteral("HUF"));
        set("elore_szamlazas", 0);
        // An invoicing contract, with the user's invoice movement type.
        set("bizonylat_fajta", kinds::Fajta::Szamla);
        set("mozgasnem_kod", alapSzamlaMozgasnem(ed.connection()));
        set("kezdete", QDate::currentDate());
        int fizmod = 0, napok = 0;
        if (allapot->PartnerKod != 0) {
            TPartnerInfo p;
            lookupsOf(dm).GetPartnerInfo(allapot->PartnerKod, 0, 0, p);
            // Payment method and deadline come from the partner only if the lookup found one;
            // otherwise both stay 0.
            if (p.Kod > 0) {
                fizmod = p.Fizetesmod;
                napok = p.Fizetesi_hat_ido;
            }
        }
        set("fizetesmod_kod", fizmod);
        set("fizetesi_hatarido_napban", napok);
        set("vonatkozo_idoszak", 1);
        set("leiras", QStringLiteral("-"));
        set("partner_szamlazasi_cim", 0);
        set("partner_posta_cim", 0);
    };
    h.calcFields = [&dm](Dataset& ds) {
        const auto pre = [&](const char* calc, const char* from) {
            // Looked up with findField, so a dataset without the _pre column gives empty text
            // here.
            const auto* f = ds.findField(QLatin1String(from));
            ds.fieldByName(QLatin1String(calc)).setValue(f && !f->isNull() ? f->asString() : QString());
        };
        pre("partner_nev", "partner_nev_pre");
        pre("fizetesmod_str", "fizetesmod_str_pre");
        pre("szoveges_kod", "szoveges_kod_pre");
        pre("bizonylat_email", "bizonylat_email_pre");
        // A row not read back yet (just written) takes its names one by one.
        if (ds.fieldByName(QStringLiteral("partner_nev")).asString().isEmpty()) {
            const int partner = int(ds.fieldByName(QStringLiteral("partner_kod")).asInteger());
            if (partner != 0) {
                TPartnerInfo p;
                lookupsOf(dm).GetPartnerInfo(partner, 0, 0, p);
                if (p.Kod > 0) ds.fieldByName(QStringLiteral("partner_nev")).setValue(p.nev);
            }
        }
        if (ds.fieldByName(QStringLiteral("fizetesmod_str")).asString().isEmpty()) {
            const int fm = int(ds.fieldByName(QStringLiteral("fizetesmod_kod")).asInteger());
            if (fm != 0) {
                TFizmodInfo f;
                lookupsOf(dm).GetFizmodInfo(fm, QString(), f);
                ds.fieldByName(QStringLiteral("fizetesmod_str")).setValue(f.nev);
            }
        }
    };
    return h;
}

// Passes only an existing partner whose type is 1 or 3, the two that partnerHibaSzoveg() names in
// its refusal.
bool Partner_kod_ellenorzes(platform::db::Connection& db, int partnerKod)
{
    const auto r = db.exec(QStringLiteral("select kod from partner where ((partner_tipus = 1) or (partner_tipus = 3)) "
                                          "and (kod = $1::integer)"),
                           {partnerKod});
    return r.rowCount() == 1;
}

QString partnerHibaSzoveg()
{
    return QStringLiteral("A kiválasztott partner nem vevő vagy beszállító/vevő besorolású!");
}

// The choice list of movement types as query lines, with :szamla left for the caller to set. Its
// conditions match those of Mozgasnem_kod_ellenorzes; if only one of them changes, the window
// offers types that are then refused, or hides valid ones.
QStringList mozgasnemLista()
{
    return {QStringLiteral("select m.*, f.raktar_tipus as forras_raktar_tipus, c.raktar_tipus as cel_raktar_tipus"),
            QStringLiteral("from mozgasnem m, raktar_nevek f, raktar_nevek c"),
            QStringLiteral("  where m.forras_raktar = f.kod"),
            QStringLiteral("   and m.cel_raktar = c.kod"),
            QStringLiteral(" and tipus = 2"),
            QStringLiteral(" "),
            QStringLiteral(" and (bizonylat_kapcsolat = :szamla)"),
            QStringLiteral("   and m.sztorno = 0"),
            QStringLiteral("  order by Lang_0000040E")};
}

// The type has to have both its warehouses, be of type 2, belong to invoices and not be a
// reversal. The parameters are matched by number, so $2 standing before $1 in the text does no
// harm.
bool Mozgasnem_kod_ellenorzes(platform::db::Connection& db, int mozgasnemKod)
{
    const auto r = db.exec(QStringLiteral("SELECT 1 FROM mozgasnem m, raktar_nevek f, raktar_nevek c "
                                          "WHERE m.forras_raktar = f.kod AND m.cel_raktar = c.kod AND m.tipus = 2 "
                                          "AND m.bizonylat_kapcsolat = $2::integer AND m.sztorno = 0 AND m.kod = $1::integer"),
                           {mozgasnemKod, kinds::Fajta::Szamla});
    return r.rowCount() > 0;
}

QString mozgasnemHibaSzoveg()
{
    return QStringLiteral("A kiválasztott mozgásnem nem szerepelhet ezen a bizonylaton.\nA mozgás iránya nem felel meg a "
                          "bizonylat fajtának, vagy nem jogosult a mozgásnem használatára.");
}

void setPartner(TDM& dm, MasterEditor& ed, int partnerKod)
{
    auto& q = ed.query();
    // The record has to be in edit mode before any of its fields is set.
    if (!ed.isEditing()) ed.Modositas();
    TPartnerInfo p;
    lookupsOf(dm).GetPartnerInfo(partnerKod, 0, 0, p);
    q.fieldByName(QStringLiteral("partner_kod")).setValue(partnerKod);
    // The payment terms always follow the new partner, replacing what was typed before; a partner
    // that is not found sets them to 0.
    q.fieldByName(QStringLiteral("fizetesmod_kod")).setValue(p.Kod > 0 ? p.Fizetesmod : 0);
    q.fieldByName(QStringLiteral("fizetesi_hatarido_napban")).setValue(p.Kod > 0 ? p.Fizetesi_hat_ido : 0);
    // The old address codes belong to the previous partner's addresses, so both go back to 0, the
    // new partner's own address.
    q.fieldByName(QStringLiteral("partner_szamlazasi_cim")).setValue(0);
    q.fieldByName(QStringLiteral("partner_posta_cim")).setValue(0);
    // Checked after the fields are written, so a refused partner's code is taken out again before
    // the throw. The record stays in edit mode, and the caller has to be ready for the UserError.
    if (!Partner_kod_ellenorzes(ed.connection(), partnerKod)) {
        q.fieldByName(QStringLiteral("partner_kod")).setValue(0);
        throw platform::UserError(partnerHibaSzoveg(), QStringLiteral("Kiválasztás hiba."));
    }
}

// The movement type depends on the kind of document: an invoice gets the default that a new
// contract would get, and any other kind gets 0, so a type chosen for the earlier kind is never
// carried over.
void setBizonylatFajta(TDM& dm, MasterEditor& ed, int fajta)
{
    auto& q = ed.query();
    if (!ed.isEditing()) ed.Modositas();
    q.fieldByName(QStringLiteral("bizonylat_fajta")).setValue(fajta);
    q.fieldByName(QStringLiteral("mozgasnem_kod"))
        .setValue(fajta == kinds::Fajta::Szamla ? alapSzamlaMozgasnem(ed.connection()) : 0);
}

// Lists the partner's own address and those of its address book in one query. The own address gets
// key 0, the value that means "no separate address" in the contract's address fields. Sorting by
// type and then key puts it first, ahead of other addresses of type 0.
QList<CimSor> cimLista(platform::db::Connection& db, int partnerKod)
{
    const auto r = db.exec(QStringLiteral("SELECT 0 as kod, 0 as cim_tipus, nev, telepules, iszam, cim FROM partner "
                                          "WHERE kod = $1::integer UNION ALL "
                                          "SELECT kod, cim_tipus, nev, telepules, iszam, cim FROM partner_cimtar "
                                          "WHERE partner_kod = $1::integer ORDER BY 2, 1"),
                           {partnerKod});
    QList<CimSor> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        const auto s = [&](const char* c) { return r.isNull(i, QLatin1String(c)) ? QString() : r.asString(i, QLatin1String(c)); };
        CimSor c;
        c.kod = int(r.asInteger(i, QStringLiteral("kod")));
        // Gives for example "Minta - Szeged (6720), Fő u. 1 (Székhely)". Null parts become empty
        // text while the punctuation stays.
        c.szoveg = s("nev") + QStringLiteral(" - ") + s("telepules") + QStringLiteral(" (") + s("iszam")
                   + QStringLiteral("), ") + s("cim") + QStringLiteral(" (")
                   + cimTipus(int(r.asInteger(i, QStringLiteral("cim_tipus")))) + QLatin1Char(')');
        out << c;
    }
    return out;
}

} // namespace crm
