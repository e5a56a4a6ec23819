/*
 * Runs the item master's list: it reads the settings, holds the filter values, has the statement
 * built before each opening, fills the calculated columns row by row and hands a picked item to
 * the caller. FormShow reads what it needs in one batch, sets filters, sort and warehouse mode,
 * then opens TetelZQuery; the opening calls back through the editor's hooks into beforeOpen and
 * calcFields. Paging goes through RefreshData, which reopens the query around the current item.
 * The members szuro and kornyezet are the shared state and must be complete before an opening,
 * because beforeOpen builds from them.
 */
#include "items/rules/tetel_torzs.h"

#include <optional>
#include <utility>
#include <vector>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "data/price_service.h"
#include "data/stock_lookups.h"
#include "data/sql_helpers.h"
#include "data/user_layouts.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;
using platform::db::Dataset;
using platform::db::Field;
using platform::db::FieldType;

namespace items {

namespace {

// Looks the column up by name and gives an empty text when the column or the row is missing, so a
// database without some setting still loads.
QString setupText(const platform::db::Result& r, const char* column)
{
    for (int c = 0; c < r.columnCount(); ++c)
        if (r.columnName(c) == QLatin1String(column)) return r.rowCount() ? r.asString(0, c) : QString();
    return {};
}

// A missing, empty or non-numeric setting becomes 0. The switches below are compared with 1, so
// they are off in that case.
int torzsSetupInt(const platform::db::Result& r, const char* column) { return setupText(r, column).trimmed().toInt(); }

// The first value of a one-column read ("" when there is no row or it is null).
QString firstValue(const platform::db::Result& r)
{
    // The counts are tested first, because a result without rows has no cell to ask about null.
    return r.rowCount() && r.columnCount() && !r.isNull(0, 0) ? r.asString(0, 0) : QString();
}

// 1 + rate / 100, kept for the few rates a list shows.
Decimal bruttoSzorzo(const Decimal& kulcs)
{
    // One list per thread, so no lock is needed. The search is linear, which suits a handful of
    // rates; after 64 kept rates a further one is worked out each time and not stored.
    thread_local std::vector<std::pair<Decimal, Decimal>> kept;
    for (const auto& [k, szorzo] : kept)
        if (k == kulcs) return szorzo;
    // A rate of 27 gives 1.27.
    const Decimal szorzo = Decimal(1) + kulcs / Decimal(100);
    if (kept.size() < 64) kept.emplace_back(kulcs, szorzo);
    return szorzo;
}

QString afaStr(const TAFAInfo& info, int kod)
{
    // Code 0 means that no rate is chosen, so no percentage is shown. Otherwise a rate named "X"
    // of 27 reads "X (27%)".
    if (kod == 0) return info.nev;
    return info.nev + QStringLiteral(" (") + info.afakulcs.toString() + QStringLiteral("%)");
}

} // namespace

namespace {

// Should a user have several settings rows, the one with the lowest kod counts, which keeps the
// choice the same at every read.
const QByteArray kSetupSql = QByteArrayLiteral("SELECT * FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1");
const QByteArray kSetupMainSql = QByteArrayLiteral("SELECT * FROM _setup_main LIMIT 1");

// The settings from the user's row `u` and the global row `g`.
TetelBeallitasok tetelBeallitasok(const platform::db::Result& u, const platform::db::Result& g)
{
    TetelBeallitasok b;
    b.automatikusSzuro = torzsSetupInt(u, "teteltorzsben_automatikus_szuro_bekapcsolas") == 1;
    b.szuroTorlesIndulaskor = torzsSetupInt(u, "teteltorzsben_szurotorles_indulaskor") == 1;
    b.arEsKeszletKiterjesztes = torzsSetupInt(u, "tetel_torzs_ar_es_keszlet_kiterjesztes") == 1;
    b.rendezoMezo = setupText(u, "alapertelmezett_tablazatsorrend_tetel").trimmed();
    b.rendezesIrany = torzsSetupInt(u, "alapertelmezett_tablazatsorrend_tetel_irany");
    b.utolsoBeszArModosithato = torzsSetupInt(u, "utolsobeszerzesiar_modosithato") == 1;
    b.beszerzesiArLathato = torzsSetupInt(u, "beszerzesiar_lathato") == 1;
    b.kiskermod = torzsSetupInt(u, "kiskermod") == 1;
    b.legtobbetHasznaltSzuro = torzsSetupInt(u, "legtobbet_hasznalt_tetel_szuro_mezo");
    b.vonalkodAutKivalasztas = torzsSetupInt(u, "vonalkodos_talalt_a_teteltorzsben_aut_kivalasztassal") == 1;
    b.kizarolagosRaktarKod = torzsSetupInt(u, "kizarolagos_raktar_kod");
    b.colorSajatBoltKeszlet = torzsSetupInt(u, "color_sajat_bolt_keszlet");
    b.szuroMezokVillogtatasa = torzsSetupInt(u, "szuro_mezok_villogtatasa") == 1;
    b.ujTetelKiindulo = torzsSetupInt(g, "uj_tetel_felvitelkor_kiindulo_adatok");
    b.tetelNevsor2 = setupText(g, "tetel_nevsor2");
    b.tetelNevsor3 = setupText(g, "tetel_nevsor3");
    b.tetelNevsor4 = setupText(g, "tetel_nevsor4");
    // The columns count from 1 and the array from 0, so fajta1_nev goes to index 0. The temporary
    // Latin-1 text lives until the end of the statement, long enough for setupText to use its
    // pointer.
    for (int i = 0; i < 6; ++i)
        b.fajtaNevek[size_t(i)] = setupText(g, QStringLiteral("fajta%1_nev").arg(i + 1).toLatin1().constData());
    b.devizaNevMasodlagos = setupText(g, "deviza_nev_masodlagos").trimmed();
    return b;
}

// The grid keys of the item window's default-price columns.
QStringList egysegarOszlopKulcsok(bool masodlagos)
{
    // The keys are written in lower case because FormShow compares them with lower(columnname).
    const QString vege = masodlagos ? QStringLiteral("_masodlagos") : QString();
    return {QStringLiteral("dbgridmain0egysegar1_netto") + vege, QStringLiteral("dbgridmain0egysegar1_brutto") + vege};
}

} // namespace

// Loads the settings without the window. A caller that passes setupRow gets the user's whole row
// too and can hand it on to loadTetelListaKornyezet, which saves a second read.
TetelBeallitasok loadTetelBeallitasok(TDM& dm, platform::db::Result* setupRow)
{
    // The two rows in one exchange.
    const std::vector<platform::db::Result> r =
        mainConnectionOf(dm).execReadBatch({{kSetupSql, {IniFunct::MainTable.UserId}}, {kSetupMainSql, {}}});
    // The results come in the order of the statements: 0 is the user's row, 1 the global one.
    if (setupRow) *setupRow = r[0];
    return tetelBeallitasok(r[0], r[1]);
}

master::MasterProfile TetelTorzs::tetelProfile()
{
    auto p = master::tableProfile(QStringLiteral("TetelForm"), QStringLiteral("Tételtörzs"),
                                  QStringLiteral("TetelZQuery"), QStringLiteral("tetel"), QStringLiteral("tetel"),
                                  QStringLiteral("TÉTEL"));
    // The row with code 0 is kept out of the list. These lines are the starting statement, and
    // beforeOpen puts the full one in their place.
    p.sql = {tetelSelectLine(), QStringLiteral("  FROM tetel"), QStringLiteral("  where (tetel.kod <> 0)")};
    p.rowLimit = true;
    p.helpPage = 0;
    // Each name here must match one that the calcFields method writes. A field renamed in one
    // place only would no longer be found by fieldByName.
    p.calcFields = {{QStringLiteral("fajta1_nev")},
                    {QStringLiteral("fajta2_nev")},
                    {QStringLiteral("fajta3_nev")},
                    {QStringLiteral("fajta4_nev")},
                    {QStringLiteral("fajta5_nev")},
                    {QStringLiteral("fajta6_nev")},
                    {QStringLiteral("AFA_kulcs_szazalek"), FieldType::Decimal},
                    {QStringLiteral("AFA_kulcs_str")},
                    {QStringLiteral("UtolsoBeszerzesiAr_brutto"), FieldType::Decimal},
                    {QStringLiteral("forditottado_kulcs_str")},
                    {QStringLiteral("Kompenzacio_mezogazd_szazalek"), FieldType::Decimal},
                    {QStringLiteral("Kompenzacio_mezogazd_str")},
                    {QStringLiteral("Jellemzo_beszallito_nev")},
                    {QStringLiteral("Mennyisegi_egyseg_str")},
                    {QStringLiteral("tetel_kapcsolat_szulo_str")},
                    {QStringLiteral("termekdij_str")},
                    {QStringLiteral("egysegar1_netto"), FieldType::Decimal},
                    {QStringLiteral("egysegar1_brutto"), FieldType::Decimal},
                    {QStringLiteral("egysegar1_netto_masodlagos"), FieldType::Decimal},
                    {QStringLiteral("egysegar1_brutto_masodlagos"), FieldType::Decimal}};
    // Columns with an empty caption get theirs in FormShow, from the settings for the name lines
    // and categories and from egysegar1Cim for the default prices.
    p.columns = master::gridColumns({{QStringLiteral("Lang_0000040E"), QStringLiteral("Név"), 300},
                                     {QStringLiteral("Sor2"), QString()},
                                     {QStringLiteral("Sor3"), QString()},
                                     {QStringLiteral("sor4"), QString()},
                                     {QStringLiteral("Vonalkod"), QStringLiteral("Vonalkód")},
                                     {QStringLiteral("Nyitas"), QStringLiteral("Nyitás")},
                                     {QStringLiteral("Megjegyzes"), QStringLiteral("Megjegyzés")},
                                     {QStringLiteral("kod"), QStringLiteral("Kód")},
                                     {QStringLiteral("UtolsoBeszerzesiAr"), QStringLiteral("Utolsó besz.ár")},
                                     {QStringLiteral("Jellemzo_beszallito_nev"), QStringLiteral("Jellemző beszállító")},
                                     {QStringLiteral("Mennyisegi_egyseg_str"), QStringLiteral("Me.e.")},
                                     {QStringLiteral("szoveges_kod"), QStringLiteral("Szöveges kód")},
                                     {QStringLiteral("egysegar1_netto"), QString()},
                                     {QStringLiteral("egysegar1_brutto"), QString()},
                                     {QStringLiteral("egysegar1_netto_masodlagos"), QString()},
                                     {QStringLiteral("egysegar1_brutto_masodlagos"), QString()},
                                     {QStringLiteral("C_USERID"), QStringLiteral("Rögzítő")},
                                     {QStringLiteral("C_DATE"), QStringLiteral("Rögzítés dátuma")},
                                     {QStringLiteral("C_TIME"), QStringLiteral("Rögzítés időpontja")},
                                     {QStringLiteral("M_USERID"), QStringLiteral("Utolsó módosító")},
                                     {QStringLiteral("M_DATE"), QStringLiteral("Utolsó módosítás dátuma")},
                                     {QStringLiteral("M_TIME"), QStringLiteral("Utolsó módosítás időpontja")},
                                     {QStringLiteral("UtolsoBeszerzesiAr_brutto"), QStringLiteral("Utolsó besz.ár bruttó")},
                                     {QStringLiteral("keszlet"), QStringLiteral("Készlet")},
                                     {QStringLiteral("szabad"), QStringLiteral("Szabad készlet")},
                                     {QStringLiteral("foglalt"), QStringLiteral("Foglalt készlet")},
                                     {QStringLiteral("rendelt"), QStringLiteral("Rendelt mennyiség")},
                                     {QStringLiteral("fajta1_nev"), QString()},
                                     {QStringLiteral("fajta2_nev"), QString()},
                                     {QStringLiteral("fajta3_nev"), QString()},
                                     {QStringLiteral("fajta4_nev"), QString()},
                                     {QStringLiteral("fajta5_nev"), QString()},
                                     {QStringLiteral("fajta6_nev"), QString()},
                                     {QStringLiteral("Tetel_azonosito_kod"), QStringLiteral("Tétel besorolás")},
                                     {QStringLiteral("tetel_kapcsolat_szulo_str"), QStringLiteral("Szülő tétel")}});
    // Index 7 is the kod column, counted from 0. A column inserted before it in the list above has
    // to move this index as well.
    p.columns[7].displayFormat = QStringLiteral("00000000");
    return p;
}

// Works with an editor given by the caller or makes its own. A given editor is not owned here and
// has to outlive this object; in both cases m_editor is the pointer the other methods use.
TetelTorzs::TetelTorzs(TDM& dm, master::MasterEditor* editor, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
{
    master::MasterHooks hooks;
    hooks.beforeOpen = [this](master::MasterEditor&, platform::db::Query& q) { beforeOpen(q); };
    hooks.calcFields = [this](Dataset& ds) { calcFields(ds); };
    hooks.newRecord = [this](master::MasterEditor&) { newRecord(); };
    hooks.checks = [this](master::MasterEditor&) { checks(); };
    hooks.afterWrite = [this](master::MasterEditor& e, platform::db::Connection& c) {
        // A new item's unit becomes the default of the next one, with the item.
        if (e.query().state() == platform::db::DatasetState::Insert)
            c.exec(QStringLiteral("UPDATE _setup_main SET default_mennyisegi_egyseg = $1"),
                   {e.rowValue(QStringLiteral("mennyisegi_egyseg"))});
    };
    // The log names the item in the language in force, and in Hungarian when the record has no
    // column for that language. The result looks like "Csavar; 123".
    hooks.logText = [this](Dataset& ds) {
        const QString nyelv = LangInForce(m_dm);
        const Field* nev = ds.findField(QStringLiteral("lang_") + nyelv);
        if (!nev) nev = ds.findField(QStringLiteral("lang_0000040e"));
        return (nev ? nev->asString() : QString()) + QStringLiteral("; ") + ds.fieldByName(QStringLiteral("kod")).asString();
    };
    // The picked item travels in the Kivalasztott members that Kivalaszt fills, so the map for the
    // editor stays empty.
    hooks.pickExtras = [this](master::MasterEditor&) {
        Kivalaszt();
        return QVariantMap();
    };
    if (editor) {
        m_editor = editor;
        // The assignment replaces the whole set of hooks, so hooks that a caller had put on its
        // editor before this point are gone.
        m_editor->hooks() = std::move(hooks);
    } else {
        m_ownEditor = std::make_unique<master::MasterEditor>(dm, tetelProfile(), std::move(hooks), &mainConnectionOf(dm));
        m_editor = m_ownEditor.get();
    }
    m_egysegar = std::make_unique<TZQuery>(&mainConnectionOf(dm));
    m_raktar = std::make_unique<TZQuery>(&mainConnectionOf(dm));
    m_raktarOldal = std::make_unique<TZQuery>(&mainConnectionOf(dm));
    m_raktarOsszeg = std::make_unique<TZQuery>(&mainConnectionOf(dm));
    m_masolat = std::make_unique<platform::db::MemTable>();
    m_masolat->setName(QStringLiteral("kbmMemTable_tetel"));
    // The wiring comes after the editor is in place, since wireFields wraps the event handlers
    // that are already set and would otherwise find none of the editor's.
    wireFields();
    wirePrices();
    wireStock();
    FormCreate();
}

TetelTorzs::~TetelTorzs() = default;

QString TetelTorzs::lang(const QString& key, const QString& def) const
{
    // The variable starts as the default, so the caller still gets a usable text when the look-up
    // writes nothing into it.
    QString text = def;
    langOf(m_dm).GetLangText(QStringLiteral("All"), key, text, def);
    return text;
}

int TetelTorzs::pageCount() const { return m_editor->pageCount(); }

// ---- life of the window ----------------------------------------------------------------

void TetelTorzs::FormCreate()
{
    m_editor->Lap = 1;
    szuro.KeszletRaktarKod = 0;
    szuro.hasznalatban = hsMind;
    szuro.keszletMod = 0;
    TZQuery& q = TetelZQuery();
    q.setPingServerBeforeOpen(IniFunct::MainTable.PingBeforeOpen);
    KivalasztoMod = false;
    KivalasztottKod.clear();
    KeresettKod = 0;
    NevSzuro.clear();
    // A caller that needs only the item's type sets this to false before a pick; Kivalaszt sets it
    // back to true afterwards.
    TeljesTetelInfo = true;
    oldalRaktarTipus = 0;
}

void TetelTorzs::FormShow()
{
    // What the show needs of the settings and the reference tables, read in
    // one exchange: the user's and the global settings rows, the owner's tax
    // number (unless the data module holds the owner's row), the counts of
    // the price kinds and warehouses, the default price kind, whether the
    // stored layout shows the default-price columns and, when the start-up
    // did not find them, the empty categories.
    platform::db::Connection& conn = mainConnectionOf(m_dm);
    const std::optional<QString> tartottAdoszam = tartottTulajdonosAdoszam(m_dm);
    bool uresKell = false;
    // A 0 among the start-up's codes means that the empty category of that level is not known yet.
    for (int k : IniFunct::MainTable.UresFajtaKod) uresKell = uresKell || k == 0;
    std::vector<platform::db::BatchStatement> olvasas = {
        {kSetupSql, {IniFunct::MainTable.UserId}},
        {kSetupMainSql, {}},
        {QByteArrayLiteral(
             "SELECT (SELECT count(*) FROM egysegarak WHERE csak_olvashato = 1) AS csak_olvashato,"
             " (SELECT count(*) FROM egysegarak) AS egysegar_darab,"
             " (SELECT count(*) FROM raktar_nevek WHERE kod <> 0) AS raktar_darab,"
             " (SELECT coalesce(min(kod), 0) FROM raktar_nevek WHERE kod <> 0) AS elso_raktar,"
             " (SELECT kod FROM egysegarak WHERE alapertelmezett = 1 ORDER BY kod ASC LIMIT 1) AS alap_kod,"
             " (SELECT lang_0000040e FROM egysegarak WHERE alapertelmezett = 1 ORDER BY kod ASC LIMIT 1) AS alap_nev,"
             " (SELECT count(*) FROM _grids WHERE userid = $1 AND formname = 'TetelForm'"
             " AND lower(columnname) = ANY($2) AND visible = 1) AS egysegar1,"
             " (SELECT count(*) FROM _grids WHERE userid = $1 AND formname = 'TetelForm'"
             " AND lower(columnname) = ANY($3) AND visible = 1) AS egysegar1_masodlagos"),
         {IniFunct::MainTable.UserId, egysegarOszlopKulcsok(false), egysegarOszlopKulcsok(true)}}};
    // The order of the optional statements matters. The tax number, when it is read, must be
    // result 3, and the empty categories come last so that r.back() finds them whether or not the
    // tax number was read.
    if (!tartottAdoszam) olvasas.push_back({tulajdonosAdoszamSql().toUtf8(), {}});
    if (uresKell)
        olvasas.push_back({QByteArrayLiteral("SELECT DISTINCT ON (fajta_kod) fajta_kod, kod FROM tetel_fajtak "
                                             "WHERE ures = 1 AND fajta_kod BETWEEN 1 AND 6 ORDER BY fajta_kod, kod"),
                           {}});
    const std::vector<platform::db::Result> r = conn.execReadBatch(olvasas);
    const platform::db::Result& setupRow = r[0];
    const platform::db::Result& ertekek = r[2];
    // Reads a count or code by column name and turns null into 0. The default price kind is null
    // when no row is marked as default.
    const auto szam = [&ertekek](const char* oszlop) {
        const int c = ertekek.requireColumn(QLatin1String(oszlop));
        return ertekek.isNull(0, c) ? 0 : int(ertekek.asInteger(0, c));
    };
    // Result 3 is the tax number only when the data module did not hold it. Otherwise index 3 may
    // be the categories or not exist, so the held value has to be tested first.
    QString adoszam = tartottAdoszam ? *tartottAdoszam : firstValue(r[3]);
    beallitasok = tetelBeallitasok(setupRow, r[1]);
    kornyezet = loadTetelListaKornyezet(m_dm, &setupRow, &adoszam);
    // In this array -1 means "not read yet" and 0 means "read, but there is none". The method
    // uresFajtak queries only for -1.
    m_uresFajtak.fill(-1);
    if (uresKell) {
        m_uresFajtak.fill(0);
        const platform::db::Result& uresek = r.back();
        for (int i = 0; i < uresek.rowCount(); ++i) {
            const qint64 szint = uresek.asInteger(i, 0);
            // Levels 1 to 6 go to places 0 to 5; the test keeps any other level from writing
            // outside the array.
            if (szint >= 1 && szint <= 6) m_uresFajtak[size_t(szint - 1)] = int(uresek.asInteger(i, 1));
        }
    }
    m_editor->limitKnown(DataRecLimit(setupRow));
    // The loading above replaced the whole context, so values set by the caller or worked out here
    // have to be put in afterwards. The same holds for the two warehouse values further down.
    kornyezet.SzuroPartnerKod = SzuroPartnerKod;
    // The item kept for copying belongs to the previous showing of the window and must not serve
    // as a source in this one.
    if (m_masolat->isActive()) m_masolat->emptyTable();
    UjTetelKiindulo = beallitasok.ujTetelKiindulo;
    m_insertMode = UjTetelKiindulo;
    VanCsakOlvashatoAr = szam("csak_olvashato") > 0;
    forroArRejtett = true;
    bruttoBevitel = beallitasok.kiskermod;
    szuro.egysegarBrutto = beallitasok.kiskermod;
    szuro.egysegar = Decimal();
    szuro.egysegarSav = 0;
    for (const char* t : {"tetel_fajtak", "afa_kulcs", "mennyisegi_egyseg", "raktar_nevek", "egysegarak"})
        CloseLookup(m_dm, QString::fromLatin1(t));
    m_editor->LimitKi = false;
    m_editor->Lap = 1;
    KivalasztottKod.clear();
    m_editor->KivalasztottKod.clear();
    m_editor->KivalasztoMod = KivalasztoMod;
    // A picking window keeps the filters of its previous use, takes over the name filter when one
    // is set and lists the items in use. A plain window starts with cleared filters and every
    // status.
    if (KivalasztoMod) {
        if (!NevSzuro.isEmpty()) szuro.nev = NevSzuro;
        szuro.hasznalatban = hsAktiv;
    } else {
        ClearFilters();
        szuro.hasznalatban = hsMind;
    }
    // Runs after the choice above, so with this setting the name filter taken over for a pick is
    // cleared as well.
    if (beallitasok.szuroTorlesIndulaskor) szures_torles();
    // One warehouse and one price kind (the same counts as
    // dmstock::egy_raktar_egy_egysegar_teszt); the warehouse as
    // dmstock::egy_raktar_kod chooses it.
    EgyRaktarEgyAr = szam("raktar_darab") == 1 && szam("egysegar_darab") == 1;
    if (EgyRaktarEgyAr) RaktarDarab = szam("raktar_darab");
    // This result depends on the owner's tax number and the user's exclusive warehouse, so it
    // needs both adoszam and beallitasok filled.
    EgyRaktarKod = dmstock::egy_raktar_kod(szam("elso_raktar"), adoszam, beallitasok.kizarolagosRaktarKod);
    kornyezet.egyRaktar = EgyRaktarEgyAr;
    kornyezet.egyRaktarKod = EgyRaktarKod;
    // The stored direction and the editor's are numbered differently. A stored 1 becomes 2,
    // ascending; any other value becomes 1, descending. Without a stored field the list goes by
    // name, ascending, whatever direction is stored.
    m_editor->RendezesIrany = beallitasok.rendezesIrany == 1 || beallitasok.rendezoMezo.isEmpty() ? 2 : 1;
    m_editor->RendezoMezo = beallitasok.rendezoMezo.isEmpty() ? QStringLiteral("Lang_0000040E") : beallitasok.rendezoMezo;
    EgysegarOszlopokFrissitese(szam("alap_kod"), ertekek.isNull(0, ertekek.requireColumn(QStringLiteral("alap_nev")))
                                                      ? QString()
                                                      : ertekek.asString(0, ertekek.requireColumn(QStringLiteral("alap_nev"))),
                               szam("egysegar1") > 0, szam("egysegar1_masodlagos") > 0);
    TZQuery& q = TetelZQuery();
    // Closed first, because the new filters and sort reach the server only through a fresh
    // opening, which runs beforeOpen.
    q.close();
    q.open();
    // Captions from the settings; the last purchase prices are typed only
    // where the user may change them, the base prices never.
    auto label = [&](const QString& field, const QString& text) {
        // A field that the opened list does not have is passed over without an error.
        if (Field* f = q.findField(field)) f->setDisplayLabel(text);
    };
    label(QStringLiteral("sor2"), beallitasok.tetelNevsor2);
    label(QStringLiteral("sor3"), beallitasok.tetelNevsor3);
    label(QStringLiteral("sor4"), beallitasok.tetelNevsor4);
    for (int i = 0; i < 6; ++i)
        label(QStringLiteral("fajta%1_nev").arg(i + 1), QStringLiteral("Fajta - ") + beallitasok.fajtaNevek[size_t(i)]);
    label(QStringLiteral("egysegar1_netto"), egysegar1Cim(false, false));
    label(QStringLiteral("egysegar1_brutto"), egysegar1Cim(true, false));
    label(QStringLiteral("egysegar1_netto_masodlagos"), egysegar1Cim(false, true));
    label(QStringLiteral("egysegar1_brutto_masodlagos"), egysegar1Cim(true, true));
    for (int i = 0; i < q.fieldCount(); ++i) {
        Field& f = q.field(i);
        const QString n = f.name().toLower();
        if (!n.startsWith(QLatin1String("utolsobeszerzesiar"))) continue;
        f.setReadOnly(n.endsWith(QLatin1String("_alap")) || !beallitasok.utolsoBeszArModosithato);
    }
    emit m_editor->sortChanged();
    if (KivalasztoMod && KeresettKod != 0) {
        // The caller asked for a certain item, so a failed search is repeated once with cleared
        // filters. The status set above stays, as ClearFilters does not touch it.
        if (!q.locate(QStringLiteral("kod"), KeresettKod)) {
            // The filters hide the item: they give way to it.
            ClearFilters();
            q.close();
            q.open();
            q.locate(QStringLiteral("kod"), KeresettKod);
        }
    }
    // Comes last, when the current row is settled, so the details belong to the item the user
    // sees.
    reszletekBetoltese();
}

// Ends the showing and clears what the caller had set for it: pick mode, partner, stock warehouse
// and document kind. A caller must therefore set these again before every FormShow. NevSzuro and
// KeresettKod stay, so the next pick can start from the last picked item.
void TetelTorzs::FormClose()
{
    // An edit left open is dropped before the queries are closed.
    if (m_editor->isEditing()) m_editor->query().cancel();
    KivalasztoMod = false;
    m_editor->KivalasztoMod = false;
    szuro.KeszletRaktarKod = 0;
    SzuroPartnerKod = 0;
    kornyezet.SzuroPartnerKod = 0;
    HivoBizonylatFajta = 0;
    m_editor->close();
    m_egysegar->close();
    m_raktar->close();
    m_raktarOldal->close();
    m_raktarOsszeg->close();
}

// ---- the list ------------------------------------------------------------------------------

void TetelTorzs::beforeOpen(platform::db::Query& q)
{
    // Works on a copy, so the sort order of this opening is not written back into kornyezet. The
    // partner, the sort field and the direction are taken at the last moment, since they may
    // change between two openings.
    TetelListaKornyezet k = kornyezet;
    k.SzuroPartnerKod = SzuroPartnerKod;
    k.RendezoMezo = m_editor->RendezoMezo;
    k.RendezesIrany = m_editor->RendezesIrany;
    // A typed code overrides the text filters. This changes szuro itself and not a copy, so those
    // filters remain empty after the code is deleted.
    if (!szuro.kod.isEmpty()) szuro.kodElotti();
    TetelListaSql st = buildTetelLista(szuro, k);
    // The default price and the names of the parent item and the product
    // fee come with the list, not one look-up per row.
    st.lines[3] = QStringLiteral(
        "  , (SELECT coalesce(sz.Lang_0000040E, '')||' '||coalesce(sz.sor2, '')||' '||coalesce(sz.sor3, '')||' '||"
        "coalesce(sz.sor4, '') FROM tetel sz WHERE sz.kod = tetel.tetel_kapcsolat_szulo AND tetel.tetel_kapcsolat_szulo "
        "<> 0) as tetel_kapcsolat_szulo_pre, (SELECT csomagolas_neve FROM termekdij WHERE termekdij.kod = "
        "tetel.termekdij_kod AND tetel.termekdij_kod <> 0) as termekdij_pre");
    if (m_egysegar1 || m_egysegar1Masodlagos) {
        st.lines[4] = QStringLiteral(
            "  , (SELECT egysegar FROM tetel_egysegar WHERE tetel_kod = tetel.kod AND egysegar_kod = :alap_egysegar) as "
            "egysegar1_netto_pre, (SELECT egysegar_brutto FROM tetel_egysegar WHERE tetel_kod = tetel.kod AND "
            "egysegar_kod = :alap_egysegar) as egysegar1_brutto_pre");
        // Bound in the same branch that adds the text, so the parameter is there exactly when the
        // statement mentions it.
        st.named.insert(QStringLiteral("alap_egysegar"), m_alapEgysegarKod);
    }
    SzuroAktiv = st.SzuroAktiv;
    // Has to come before the limit line, which closes the statement. With 100 rows to a page, page
    // 1 ends in LIMIT 100 and page 3 in LIMIT 100 OFFSET 200; the 64-bit product keeps a high page
    // number from overflowing.
    applyTetelLista(st, q);
    // The limit the data module puts on the list, so that the saved text is
    // the statement sent.
    if (!m_editor->LimitKi)
        q.sql().add(QStringLiteral("  LIMIT ") + QString::number(m_editor->limit())
                    + (m_editor->Lap > 1 ? QStringLiteral(" OFFSET ") + QString::number(qlonglong(m_editor->Lap - 1) * m_editor->limit())
                                         : QString()));
    // Saved at each opening, after the limit was added, so the file shows the statement of the
    // latest one.
    saveTetelListaSql(q, sqlFajlNev);
}

void TetelTorzs::calcFields(Dataset& ds)
{
    // Runs for every listed row: names are made once, not per row.
    auto fld = [&](const QString& n) -> Field& { return ds.fieldByName(n); };
    // A missing or null code becomes 0, which the branches below treat as "none".
    auto ival = [&](const QString& n) {
        const Field* f = ds.findField(n);
        return f && !f->isNull() ? int(f->asInteger()) : 0;
    };
    static const std::array<QString, 6> fajtak = {QStringLiteral("fajta1"), QStringLiteral("fajta2"),
                                                  QStringLiteral("fajta3"), QStringLiteral("fajta4"),
                                                  QStringLiteral("fajta5"), QStringLiteral("fajta6")};
    static const std::array<QString, 6> fajtaNevek = {QStringLiteral("fajta1_nev"), QStringLiteral("fajta2_nev"),
                                                      QStringLiteral("fajta3_nev"), QStringLiteral("fajta4_nev"),
                                                      QStringLiteral("fajta5_nev"), QStringLiteral("fajta6_nev")};
    for (size_t i = 0; i < fajtak.size(); ++i) ds.fieldByName(fajtaNevek[i]).setValue(lookupsOf(m_dm).GetFajtaNev(ival(fajtak[i])));
    TAFAInfo afa;
    const int afaKod = ival(QStringLiteral("afa_kulcs"));
    lookupsOf(m_dm).GetAFAInfo(afaKod, QString(), afa);
    fld(QStringLiteral("AFA_kulcs_szazalek")).setAsDecimal(afa.afakulcs);
    fld(QStringLiteral("AFA_kulcs_str")).setValue(afaStr(afa, afaKod));
    // The gross purchase price is the net one times the rate's factor: 1000 at 27 percent gives
    // 1270. It needs the VAT data looked up just above.
    fld(QStringLiteral("UtolsoBeszerzesiAr_brutto"))
        .setAsDecimal(fld(QStringLiteral("utolsobeszerzesiar")).asDecimal() * bruttoSzorzo(afa.afakulcs));
    TAFAInfo ford;
    lookupsOf(m_dm).GetAFAInfo(ival(QStringLiteral("forditottado_kulcs")), QString(), ford);
    // Here the name alone is shown, while the VAT and compensation texts also carry their
    // percentage.
    fld(QStringLiteral("forditottado_kulcs_str")).setValue(ford.nev);
    TAFAInfo komp;
    const int kompKod = ival(QStringLiteral("kompenzacio_mezogazd"));
    lookupsOf(m_dm).GetAFAInfo(kompKod, QString(), komp);
    fld(QStringLiteral("Kompenzacio_mezogazd_szazalek")).setAsDecimal(komp.afakulcs);
    fld(QStringLiteral("Kompenzacio_mezogazd_str")).setValue(afaStr(komp, kompKod));
    TMennyisegiEgysegInfo mee;
    lookupsOf(m_dm).GetMennyisegiEgysegInfo(ival(QStringLiteral("mennyisegi_egyseg")), QString(), mee);
    fld(QStringLiteral("Mennyisegi_egyseg_str")).setValue(mee.nev);

    // The row as read from the list carries its names; a row being edited
    // may point elsewhere now, so it asks the database.
    const bool browse = ds.state() != platform::db::DatasetState::Edit && ds.state() != platform::db::DatasetState::Insert;
    const QString pre = fld(QStringLiteral("jellemzo_beszallito_nev_pre")).asString();
    // The name from the list serves only an unedited row. An empty name falls through to the other
    // branch, which queries just when a supplier code is set.
    if (!pre.isEmpty() && browse) {
        fld(QStringLiteral("Jellemzo_beszallito_nev")).setValue(pre);
    } else {
        QString nev;
        if (ival(QStringLiteral("jellemzo_beszallito")) != 0)
            dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT nev||' ('||telepules||')' FROM partner WHERE kod = $1"), nev,
                                {ival(QStringLiteral("jellemzo_beszallito"))});
        fld(QStringLiteral("Jellemzo_beszallito_nev")).setValue(nev);
    }
    const int szulo = ival(QStringLiteral("tetel_kapcsolat_szulo"));
    // No parent means an empty text and no query. This is tested first because it holds whatever
    // state the row is in.
    if (szulo == 0) {
        fld(QStringLiteral("tetel_kapcsolat_szulo_str")).setValue(QString());
    } else if (browse && ds.findField(QStringLiteral("tetel_kapcsolat_szulo_pre"))) {
        fld(QStringLiteral("tetel_kapcsolat_szulo_str")).setValue(fld(QStringLiteral("tetel_kapcsolat_szulo_pre")).asString());
    } else {
        QString nev;
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT coalesce(Lang_0000040E, '')||' '||coalesce(sor2, '')||' '||"
                                                                   "coalesce(sor3, '')||' '||coalesce(sor4, '') FROM tetel WHERE kod = $1"),
                            nev, {szulo});
        fld(QStringLiteral("tetel_kapcsolat_szulo_str")).setValue(nev);
    }
    const int termekdij = ival(QStringLiteral("termekdij_kod"));
    if (termekdij == 0) {
        fld(QStringLiteral("termekdij_str")).setValue(QString());
    } else if (browse && ds.findField(QStringLiteral("termekdij_pre"))) {
        // While browsing, the column of the list's own statement saves one query per row; during
        // an edit the branch below looks up the code now in the field.
        fld(QStringLiteral("termekdij_str")).setValue(fld(QStringLiteral("termekdij_pre")).asString());
    } else {
        QString nev;
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT csomagolas_neve FROM termekdij WHERE kod = $1"), nev, {termekdij});
        fld(QStringLiteral("termekdij_str")).setValue(nev);
    }
    // Default prices, from the list's own columns.
    const Field* netPre = ds.findField(QStringLiteral("egysegar1_netto_pre"));
    // The columns stay unset when the item has no default price or when the list shows neither
    // pair of price columns.
    if (netPre && !netPre->isNull() && (m_egysegar1 || m_egysegar1Masodlagos)) {
        TEgysegar ar;
        ar.netto = netPre->asDecimal();
        ar.brutto = fld(QStringLiteral("egysegar1_brutto_pre")).asDecimal();
        // An empty currency of the default price kind is taken as HUF.
        ar.deviza_nev = m_alapDeviza.isEmpty() ? QStringLiteral("HUF") : m_alapDeviza;
        if (m_egysegar1) {
            fld(QStringLiteral("egysegar1_netto")).setAsDecimal(ar.netto);
            // Only the gross price in HUF is rounded to whole units: 1269.6 shows as 1270, while
            // the net price keeps its decimals.
            fld(QStringLiteral("egysegar1_brutto")).setAsDecimal(ar.deviza_nev == QLatin1String("HUF") ? ar.brutto.rounded(0) : ar.brutto);
        }
        if (m_egysegar1Masodlagos) {
            try {
                TEgysegar m;
                // Converted at the present moment's rate, for every row. The try stands inside the
                // row's work, so a failed conversion empties two cells and does not stop the list.
                pricesOf(m_dm).ConvertEgysegar(beallitasok.devizaNevMasodlagos, ar, QDateTime::currentDateTime(), m);
                fld(QStringLiteral("egysegar1_netto_masodlagos")).setAsDecimal(m.netto);
                fld(QStringLiteral("egysegar1_brutto_masodlagos"))
                    .setAsDecimal(beallitasok.devizaNevMasodlagos == QLatin1String("HUF") ? m.brutto.rounded(0) : m.brutto);
            } catch (const std::exception&) {
                // No rate: the columns stay empty for this row.
            }
        }
    }
}

// Reopens the list with the current filters and returns true only when the reload ended in an
// automatic pick. Callers that change filters pass true to start again at page 1; the paging
// methods pass false to keep the page they set.
bool TetelTorzs::RefreshData(bool resetPage)
{
    TZQuery& q = TetelZQuery();
    if (!q.isActive()) return false;
    // The normalised text is written back into the filter, so the panel's value and the statement
    // agree.
    if (owners::ownerSwitches(kornyezet.tulajdonosAdoszam).itemSor2FilterNormalized) szuro.sor2 = normalizeSor2Szuro(szuro.sor2);
    if (resetPage) m_editor->Lap = 1;
    // A reload would lose the record being edited, so during an edit the list stays as it is,
    // unless the query stands at its end.
    if (!m_editor->isEditing() || q.eof()) {
        QVariant kod;
        if (!q.isEmpty()) kod = q.fieldByName(QStringLiteral("kod")).value();
        q.close();
        q.open();
        // Returns to the item that was current before. If it is no longer among the rows read, the
        // position stays where the opening left it.
        if (!platform::db::isNullValue(kod)) q.locate(QStringLiteral("kod"), kod);
        reszletekBetoltese();
    }
    // A barcode that leaves exactly one item picks it without a further key press, provided that
    // the window was opened for picking and the user has this setting on.
    if (KivalasztoMod && beallitasok.vonalkodAutKivalasztas && q.recordCount() == 1 && !szuro.vonalkod.isEmpty()) {
        m_editor->KivalasztoMod = true;
        return m_editor->Kivalaszt();
    }
    return false;
}

// Empties the text, type, web shop and category filters. The status, the stock filters and the
// unit price stay, and FormShow relies on this when it clears the way for a wanted item.
void TetelTorzs::ClearFilters()
{
    szuro.nev.clear();
    szuro.sor2.clear();
    szuro.sor3.clear();
    szuro.sor4.clear();
    szuro.szovegesKod.clear();
    szuro.egyediKod.clear();
    szuro.vonalkod.clear();
    szuro.kod.clear();
    szuro.tetelTipus = -1;
    szuro.webboltban = false;
    szuro.webboltbanKiemelt = false;
    // With no choice made, a category filter stands on its level's empty category and not on 0.
    // The names have to be refreshed after the codes.
    szuro.FajtaSzuroKod = uresFajtak();
    Fajta_nev_refresh();
}

std::array<int, 6> TetelTorzs::uresFajtak()
{
    // Kept by the start-up; read here when it did not run, once while the
    // window is shown.
    std::array<int, 6> ures = IniFunct::MainTable.UresFajtaKod;
    for (int i = 0; i < 6; ++i)
        if (ures[size_t(i)] == 0) {
            // Asked once per level and showing. When the level has no empty category the text
            // converts to 0, and that 0 is kept, so the next call does not query again.
            if (m_uresFajtak[size_t(i)] < 0) {
                QString k;
                dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT kod FROM tetel_fajtak WHERE fajta_kod = $1 AND ures = 1"), k,
                                    {i + 1});
                m_uresFajtak[size_t(i)] = k.toInt();
            }
            ures[size_t(i)] = m_uresFajtak[size_t(i)];
        }
    return ures;
}

// Goes further than ClearFilters: the category switch, the unit price with its band and the stock
// mode are reset too.
void TetelTorzs::szures_torles()
{
    ClearFilters();
    szuro.fajtaSzuro = false;
    szuro.egysegar = Decimal();
    szuro.egysegarSav = 0;
    szuro.keszletMod = 0;
    // The status, the stock filter's warehouse and its quantity stay: a
    // list narrowed to inactive items stays so.
}

// Brings the six shown names in line with the codes, so it has to run after any change of
// FajtaSzuroKod.
void TetelTorzs::Fajta_nev_refresh()
{
    for (int i = 0; i < 6; ++i) szuro.fajtaNev[size_t(i)] = lookupsOf(m_dm).GetFajtaNev(szuro.FajtaSzuroKod[size_t(i)]);
}

void TetelTorzs::sortByField(const QString& fieldName) { m_editor->sortByField(fieldName); }

void TetelTorzs::firstPage()
{
    m_editor->Lap = 1;
    RefreshData(false);
}

void TetelTorzs::priorPage()
{
    // On page 1 the number stays, but the list is still read again; nextPage does the same on the
    // last page.
    if (m_editor->Lap > 1) --m_editor->Lap;
    RefreshData(false);
}

void TetelTorzs::nextPage()
{
    if (m_editor->Lap < pageCount()) ++m_editor->Lap;
    RefreshData(false);
}

void TetelTorzs::lastPage()
{
    m_editor->Lap = pageCount();
    RefreshData(false);
}

void TetelTorzs::setPageFromEntry(const QString& entry)
{
    bool ok = false;
    int page = entry.trimmed().toInt(&ok);
    // Text that is not a number, 0 and negative numbers lead to page 1.
    if (!ok || page <= 0) page = 1;
    // With 12 pages an entry of 99 gives page 12. The inner bound of 1 keeps the page valid when
    // the count is 0.
    m_editor->Lap = qMin(page, qMax(1, pageCount()));
    RefreshData(false);
}

bool TetelTorzs::switchLimitOff() { return m_editor->switchLimitOff(); }

// ---- pick ------------------------------------------------------------------------------------

bool TetelTorzs::Kivalaszt()
{
    TZQuery& q = TetelZQuery();
    // Outside pick mode, or without a current item, nothing is changed and the caller gets false.
    if (!KivalasztoMod || !q.isActive() || q.isEmpty()) return false;
    const int kod = int(q.fieldByName(QStringLiteral("kod")).asInteger());
    KivalasztottKod = QString::number(kod);
    KeresettKod = kod;
    // The first letter of the picked name becomes the name filter of the next pick, where FormShow
    // takes it over. With KeresettKod set as well, that list opens near the same item.
    NevSzuro = q.fieldByName(QStringLiteral("lang_0000040e")).asString().left(1);
    // A barcode left in the filter would let a later RefreshData pick again by itself when one row
    // is found.
    szuro.vonalkod.clear();
    // Reset first, so that no value of an earlier pick remains, above all in the short form below,
    // which fills in the type alone.
    KivalasztottTetelInfo = TTetelInfo();
    if (TeljesTetelInfo)
        lookupsOf(m_dm).GetTetelInfo(kod, QString(), QString(), QString::number(HivoBizonylatFajta), KivalasztottTetelInfo);
    else
        KivalasztottTetelInfo.tetel_tipus = int(q.fieldByName(QStringLiteral("tetel_tipus")).asInteger());
    // The short form holds for one pick; the next one is full again unless the caller asks
    // otherwise.
    TeljesTetelInfo = true;
    // Sent last, so that a listener finds the code and the item's data already filled in.
    emit kivalasztva();
    return true;
}

} // namespace items
