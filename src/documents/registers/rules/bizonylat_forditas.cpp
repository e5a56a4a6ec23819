/*
 * Turns an existing document into a new one of another kind. FormShow starts from the source
 * fields, offers the target kinds and hands the first suitable one to SpeedButtonClick, which
 * reopens the lookups and sets default movement type, warehouses and enable flags.
 * ForditasInditasa checks those shared fields, opens the source queries and lets epites fill a
 * document builder with header and lines. The progress, closing and finishing callbacks are
 * optional and tested before each call. The free functions at the end tell openers whether a
 * stored document may serve as a source or leave its project.
 */
#include "documents/registers/rules/bizonylat_forditas.h"

#include <QtCore/QScopeGuard>

#include "data/document_builder.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/project_lookups.h"
#include "data/info_queries.h"
#include "data/document_lookups.h"
#include "data/document_kinds.h"
#include "data/ini_funct_copy_record.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_settings.h"
#include "data/projekt_info.h"
#include "data/raktar_mozgas_fej_info.h"
#include "documents/entry/session/db_names.h"
#include "platform/core/one_of.h"
#include "platform/core/user_error.h"
#include "platform/db/dataset.h"
#include "platform/db/mem_table.h"
#include "platform/db/read_only_query.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

namespace {

const QString kKotelezoCim = QStringLiteral("Kötelező paraméter hiányzik");

namespace Fajta = ::kinds::Fajta;
using ::kinds::KindTrait;
using ::kinds::isOrPicks;
using ::platform::oneOf;

// Kinds whose lines are sold in whole minimum sales units.
bool ertekesitesi(int fajta)
{
    return has(fajta, KindTrait::SoldInWholeUnits);
}

// Service, non-stock product and shipping items stay on the main document.
int csakFobizonylat(int tetelTipus)
{
    return oneOf(tetelTipus, {0, 8, 9}) ? 1 : 0;
}

Decimal dec(Dataset& d, const char* f)
{
    return d.fieldByName(QLatin1String(f)).asDecimal();
}
int num(Dataset& d, const char* f)
{
    return int(d.fieldByName(QLatin1String(f)).asInteger());
}
QString txt(Dataset& d, const char* f)
{
    return d.fieldByName(QLatin1String(f)).asString();
}
void set(Dataset& d, const char* f, const QVariant& v)
{
    d.fieldByName(QLatin1String(f)).setValue(v);
}
void setDec(Dataset& d, const char* f, const Decimal& v)
{
    d.fieldByName(QLatin1String(f)).setAsDecimal(v);
}

// Acts only from the browse state, so it may be called again on a dataset that is already being
// edited or inserted into. An empty dataset has no row to edit and gets a new one instead.
void szerkeszt(Dataset& d)
{
    if (d.state() != DatasetState::Browse) return;
    if (d.isEmpty()) d.append();
    else d.edit();
}

// The amount to add so that a quantity is a whole number of minimum sales
// units: both rounded to integers half to even; nothing without a unit.
Decimal feltoltes(const Decimal& alap, const Decimal& minimum)
{
    if (alap.isZero() || minimum.isZero()) return Decimal();
    // With a quantity of 10 and a unit of 4 the remainder is 2, so 4 - 2 = 2 is added and 12 is
    // sold; a quantity of 12 leaves remainder 0 and adds nothing.
    const std::int64_t m = minimum.rounded(0, platform::RoundingMode::HalfEven).toInt64();
    // A unit of 0.5 or less rounds to 0 here, and an integer remainder by 0 is undefined in C++,
    // so such units leave the quantity alone.
    if (m == 0) return Decimal();
    const std::int64_t r = alap.rounded(0, platform::RoundingMode::HalfEven).toInt64() % m;
    return r == 0 ? Decimal() : minimum - Decimal(qlonglong(r));
}

// Numbers in the question as the program shows them.
QString altalanos(const Decimal& d)
{
    return d.toString().replace(u'.', u',');
}

} // namespace

// Built on the first call and then shared by reference. Every kind that felkinaltFajtak can return
// has an entry here; a new target kind needs both, since FormShow resets the enable flags from
// this table. The order here does not decide the preselection, which has its own list in FormShow.
const QList<ForditoCelGomb>& forditoCelGombok()
{
    static const QList<ForditoCelGomb> gombok = {
        {"SpeedButton_5", "Számlás eladás", Fajta::Szamla},
        {"SpeedButton_4", "Szállítós eladás", Fajta::Szallito},
        {"SpeedButton_9", "Proforma számla", Fajta::ProformaSzamla},
        {"SpeedButton_3", "Nyugtás eladás", Fajta::Nyugta},
        {"SpeedButton_2", "Bizományba adás", Fajta::BizomanybaAdas},
        {"SpeedButton_1", "Raktári bevét", Fajta::RaktariBevet},
        {"SpeedButton_11", "Kimenő megrendelés", Fajta::SzallitoiRendeles},
        {"SpeedButton_12", "Rendelés visszaigazolás", Fajta::VevoiRendeles},
        {"SpeedButton_16", "Előlegszámla", Fajta::ElolegSzamla},
        {"SpeedButton_18", "Export Számlás eladás", Fajta::ExportSzamla},
        {"SpeedButton_101", "Komissió - Raktári bevét", Fajta::KomissioBevet},
        {"SpeedButton_118", "Komissió - Export Számla", Fajta::KomissioExport},
        {"SpeedButton_105", "Komissió - Számlás eladás", Fajta::KomissioSzamla},
        {"SpeedButton_104", "Komissió - Szállítós eladás", Fajta::KomissioSzallito},
    };
    return gombok;
}

// ---- the rules -------------------------------------------------------------------------

BizonylatForditas::BizonylatForditas(TDM& dm)
    : MozgasnemZQuery(&mainConnectionOf(dm))
    , Raktar_nevek_forrasZQuery(&mainConnectionOf(dm))
    , Raktar_nevek_celZQuery(&mainConnectionOf(dm))
    , ForrasFejZQuery(&mainConnectionOf(dm))
    , ForrasTetelZQuery(&mainConnectionOf(dm))
    , m_dm(dm)
{
    // The statement is kept as numbered lines, and the empty ones are slots: ujranyit writes the
    // type condition into index 4 and the linked-kind condition into index 6. Adding or removing a
    // line above them shifts the slots and would overwrite other parts of the statement. The
    // aliases f and c are used by the inserted conditions as well.
    platform::db::readOnlyQuery(MozgasnemZQuery, QStringLiteral("MozgasnemZQuery"), {
        QStringLiteral("select m.*, f.raktar_tipus as forras_raktar_tipus, c.raktar_tipus as cel_raktar_tipus"),
        QStringLiteral("from mozgasnem m, raktar_nevek f, raktar_nevek c"),
        QStringLiteral("  where m.forras_raktar = f.kod"),
        QStringLiteral("   and m.cel_raktar = c.kod"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("   and m.sztorno = 0"),
        QStringLiteral("   and m.hasznalatban = 1"),
        QStringLiteral("  order by Lang_0000040E"),
    });
    for (TZQuery* q : {&Raktar_nevek_forrasZQuery, &Raktar_nevek_celZQuery}) {
        q->setReadOnly(true);
        // Index 3 is the empty slot that ujranyit fills with the warehouse type condition. Code 0
        // is left out because the rules use 0 for "no warehouse chosen".
        q->sql().setLines({QStringLiteral("select *"), QStringLiteral("  from raktar_nevek"),
                           QStringLiteral("  where kod <> 0 and hasznalatban = 1"), QString(),
                           QStringLiteral("  order by raktar_tipus, Lang_0000040E")});
    }
    Raktar_nevek_forrasZQuery.setName(QStringLiteral("Raktar_nevek_forrasZQuery"));
    Raktar_nevek_celZQuery.setName(QStringLiteral("Raktar_nevek_celZQuery"));

    // The partner's details come from bizonylatszoveg_fej, the texts kept for the document, and
    // not from the partner table, which is joined only by its key. All joins are inner: a document
    // without its text row or its partner gives an empty result.
    platform::db::readOnlyQuery(ForrasFejZQuery, QStringLiteral("ForrasFejZQuery"), {
        QStringLiteral("select raktar_mozgas_fej.*, bizonylatszoveg_fej.partner_nev as nev,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_orszag as orszag, bizonylatszoveg_fej.partner_iszam as iszam,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_telepules as telepules, bizonylatszoveg_fej.partner_cim as cim,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_adoszam as adoszam, bizonylatszoveg_fej.mozgasnem_nev as mozgasnem,"),
        QStringLiteral("  bizonylatszoveg_fej.fizetesmod_nev as fizetesmod_szla, bizonylatszoveg_fej.munkatars_nev as atvevo,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_eng_szam as eng_szam,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_ostermeloi_szam as ostermeloi_szam,"),
        QStringLiteral("  bizonylatszoveg_fej.fizetesmod_zaradek,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_postacim_nev as postacim_nev,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_postacim_orszag as postacim_orszag,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_postacim_iszam as postacim_iszam,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_postacim_telepules as postacim_telepules,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_postacim_cim as postacim_cim"),
        QStringLiteral("  from raktar_mozgas_fej, bizonylatszoveg_fej, partner"),
        QStringLiteral("  where raktar_mozgas_fej.kod = bizonylatszoveg_fej.fej_kod"),
        QStringLiteral("    and raktar_mozgas_fej.partner_kod = partner.kod"),
        QStringLiteral("    and raktar_mozgas_fej.kod = :kod"),
    });
    // The order by a.kod matters: the lines are walked from last() back to the first, and epites
    // relies on that to rebuild the same sequence. The joins are inner, so a line whose item, unit
    // or VAT key is not found does not appear.
    platform::db::readOnlyQuery(ForrasTetelZQuery, QStringLiteral("ForrasTetelZQuery"), {
        QStringLiteral("select a.*, b.lang_0000040e, b.sor2, b.sor3, b.sor4, c.lang_0000040e as mee,"
                       " d.afakulcs as afa_kulcs_szazalek"),
        QStringLiteral("  from raktar_mozgas a, tetel b, mennyisegi_egyseg c, afa_kulcs d"),
        QStringLiteral("  where a.tetel_kod = b.kod and b.mennyisegi_egyseg = c.kod and a.afakulcs = d.kod"),
        QStringLiteral("    and a.fej_kod = :kod"),
        QStringLiteral("  order by a.kod"),
    });
}

BizonylatForditas::~BizonylatForditas() = default;

// Gives the target kinds as a plain list, to be used as a set: for a proforma ElolegSzamla is in
// it twice, which FormShow absorbs by writing the kinds as map keys. A source kind without a case
// of its own gets just the three common targets.
QList<int> BizonylatForditas::felkinaltFajtak(int forrasFajta)
{
    using namespace Fajta;
    // Every document may become an outgoing order, an advance invoice or a
    // picking receipt; the invoices (also picked) follow from a consignment,
    // a proforma, a quote or a customer order.
    QList<int> f = {SzallitoiRendeles, ElolegSzamla, KomissioBevet};
    const QList<int> szamlak = {Szamla, KomissioSzamla, ExportSzamla, KomissioExport};
    switch (forrasFajta) {
    case BizomanybaAdas: f << szamlak; break;
    case ProformaSzamla: f << szamlak << ElolegSzamla; break;
    case Arajanlat:
        f << szamlak << Szallito << KomissioSzallito << ProformaSzamla << Nyugta << BizomanybaAdas << VevoiRendeles;
        break;
    case SzallitoiRendeles: f << RaktariBevet; break;
    case VevoiRendeles: f << szamlak << Szallito << KomissioSzallito << ProformaSzamla << Nyugta << BizomanybaAdas; break;
    default: break;
    }
    return f;
}

// Reads the current user's settings from the database again on each call, so a change takes effect
// at the next click without a restart. SpeedButtonClick, RxLookupEdit_mnChange and epites each
// fetch their own copy.
BizonylatForditas::Beallitas BizonylatForditas::beallitas()
{
    Beallitas b;
    // One row serves both tables: the movement restriction is a single value from _setup_main,
    // fetched by a subquery limited to one row, while the rest belongs to the user's own _setup
    // row.
    const auto r = mainConnectionOf(m_dm).execPrepared(
        QStringLiteral("SELECT COALESCE(s.kizarolagos_raktar, 0) AS kizarolagos_raktar,"
                       " COALESCE(s.kizarolagos_raktar_kod, 0) AS kizarolagos_raktar_kod,"
                       " COALESCE((SELECT kiemelt_mozgasnem_korlatozas FROM _setup_main LIMIT 1), 0)"
                       " AS kiemelt_mozgasnem_korlatozas,"
                       " COALESCE(s.kiskermod, 0) AS kiskermod,"
                       " COALESCE(s.raktari_bevet_mozgasnem, 0) AS raktari_bevet_mozgasnem,"
                       " COALESCE(s.bizatadas_mozgasnem, 0) AS bizatadas_mozgasnem,"
                       " COALESCE(s.nyugta_mozgasnem, 0) AS nyugta_mozgasnem,"
                       " COALESCE(s.szallito_mozgasnem, 0) AS szallito_mozgasnem,"
                       " COALESCE(s.szamla_mozgasnem, 0) AS szamla_mozgasnem,"
                       " COALESCE(s.exportszamla_mozgasnem, 0) AS exportszamla_mozgasnem"
                       " FROM _setup s WHERE s.userid = $1"),
        {IniFunct::MainTable.UserId});
    // A user without a settings row gets the untouched defaults, with no default movement type for
    // any kind.
    if (r.rowCount() == 0) return b;
    const auto i = [&r](const char* c) {
        const QString n = QLatin1String(c);
        return r.isNull(0, n) ? 0 : int(r.asInteger(0, n));
    };
    b.kizarolagos_raktar = i("kizarolagos_raktar");
    b.kizarolagos_raktar_kod = i("kizarolagos_raktar_kod");
    b.kiemelt_mozgasnem_korlatozas = i("kiemelt_mozgasnem_korlatozas");
    b.kiskermod = i("kiskermod");
    using namespace Fajta;
    // Several kinds share one setting, for instance a receipt and its picking variant. A kind that
    // is not entered, such as ProformaSzamla or VevoiRendeles, reads as 0 in SpeedButtonClick,
    // which then takes the first movement type of the opened query.
    for (int k : {RaktariBevet, KomissioBevet}) b.alapMozgasnem[k] = i("raktari_bevet_mozgasnem");
    b.alapMozgasnem[BizomanybaAdas] = i("bizatadas_mozgasnem");
    b.alapMozgasnem[Nyugta] = i("nyugta_mozgasnem");
    for (int k : {Szallito, KomissioSzallito}) b.alapMozgasnem[k] = i("szallito_mozgasnem");
    for (int k : {Szamla, ElolegSzamla, KomissioSzamla}) b.alapMozgasnem[k] = i("szamla_mozgasnem");
    b.alapMozgasnem[ExportSzamla] = i("exportszamla_mozgasnem");
    return b;
}

// Needs ForrasBizonylatFajta to be set beforehand. All buttons are switched off first and then the
// offered kinds on, so nothing remains from an earlier showing.
void BizonylatForditas::FormShow()
{
    m_engedelyezett.clear();
    for (const ForditoCelGomb& g : forditoCelGombok()) m_engedelyezett[g.fajta] = false;
    for (int f : felkinaltFajtak(ForrasBizonylatFajta)) m_engedelyezett[f] = true;
    mozgasnemKod = forrasRaktarKod = celRaktarKod = 0;
    CelBizonylatFajta = 0;
    fokusz.clear();
    // The order is the order of preference. A supplier order enables RaktariBevet and starts
    // there; a quote does not, so it starts on Szamla. A source with only the three common targets
    // matches nothing in this list, and CelBizonylatFajta stays 0 until a button is clicked.
    for (int f : {Fajta::RaktariBevet, Fajta::Szamla, Fajta::Szallito, Fajta::ProformaSzamla, Fajta::Nyugta,
                  Fajta::BizomanybaAdas, Fajta::VevoiRendeles, Fajta::ExportSzamla, Fajta::KomissioExport,
                  Fajta::KomissioSzamla, Fajta::KomissioSzallito}) {
        if (gombEngedelyezett(f)) {
            SpeedButtonClick(f);
            break;
        }
    }
}

// Rebuilds the three lookups for CelBizonylatFajta, which must therefore be set before the call.
// Movement types are narrowed to type 1 for inbound kinds, 3 for transfers and consignments, and 2
// for the rest.
void BizonylatForditas::ujranyit()
{
    const int k = CelBizonylatFajta;
    QString tipus;
    if (has(k, KindTrait::Inbound)) tipus = QStringLiteral(" and tipus = 1");
    else if (k == Fajta::RaktarkoziMozgas) tipus = QStringLiteral(" and tipus = 3 and (not((f.raktar_tipus = 3) or (c.raktar_tipus = 3)))");
    else if (k == Fajta::BizomanybaAdas) tipus = QStringLiteral(" and tipus = 3");
    else tipus = QStringLiteral(" and tipus = 2");
    MozgasnemZQuery.close();
    // The query is closed before its text changes and opened after the last change, so that the
    // rows match the new conditions.
    MozgasnemZQuery.sql().setLine(4, tipus);
    // The kind is a bound value, never text in the statement.
    if (has(k, KindTrait::LinkedMovementTypes)) {
        // The placeholder exists only in this line, so the value is bound just in this branch.
        MozgasnemZQuery.sql().setLine(6, QStringLiteral(" and (bizonylat_kapcsolat = :kapcsolat)"));
        MozgasnemZQuery.setParam(QStringLiteral("kapcsolat"), k);
    } else {
        // Clears the slot, otherwise the condition of the previously clicked kind would stay in
        // the statement and still filter the list.
        MozgasnemZQuery.sql().setLine(6, QString());
    }
    MozgasnemZQuery.open();
    for (TZQuery* q : {&Raktar_nevek_forrasZQuery, &Raktar_nevek_celZQuery}) {
        q->close();
        // Warehouses of type 3 can be chosen only for a consignment; for other kinds they are
        // hidden from both the source and the target list.
        q->sql().setLine(3, k == Fajta::BizomanybaAdas ? QString() : QStringLiteral("  and raktar_tipus <> 3"));
        q->open();
    }
}

// Selects the target kind and works out everything that follows from it. The order counts:
// ujranyit needs the kind, the fallback movement type comes from the reopened query, and
// RxLookupEdit_mnChange reads the RaktarIrany set here.
void BizonylatForditas::SpeedButtonClick(int fajta)
{
    CelBizonylatFajta = fajta;
    // RaktarIrany tells which warehouse side gets a default: 1 the target, while 0, 2 and 3 take
    // the source side. With 3 the target also stays open for choice under an exclusive warehouse.
    if (fajta == Fajta::RaktariBevet) RaktarIrany = 1;
    else if (fajta == Fajta::BizomanybaAdas) RaktarIrany = 3;
    else if (has(fajta, KindTrait::ProformaOrOrder)) RaktarIrany = 0;
    else RaktarIrany = 2;
    ujranyit();
    // For a proforma or an order the movement type is not mandatory: ForditasInditasa demands one
    // only while this flag is set.
    mozgasnemEngedelyezett = !has(fajta, KindTrait::ProformaOrOrder);
    const Beallitas b = beallitas();
    int mn = b.alapMozgasnem.value(fajta, 0);
    if (mn != 0) {
        TMozgasnemInfo info;
        lookupsOf(m_dm).GetMozgasnemInfo(mn, info);
        // A default that is no longer in use is dropped, and the first row of the filtered query
        // takes its place. If that query is empty as well, the code stays 0 and the run goes on
        // without a movement type.
        if (info.hasznalatban != 1) mn = 0;
    }
    if (mn == 0 && !MozgasnemZQuery.isEmpty()) {
        MozgasnemZQuery.first();
        mn = num(MozgasnemZQuery, "kod");
    }
    RxLookupEdit_mnChange(mn);
    // Both codes are cleared after the movement type has been applied, so that a warehouse chosen
    // for the previous kind cannot survive into this one.
    forrasRaktarKod = celRaktarKod = 0;
    const bool forrasOldal = RaktarIrany == 0 || RaktarIrany == 2 || RaktarIrany == 3;
    // With an exclusive warehouse the movement type's own warehouses are ignored. For a
    // consignment only the source is filled: the target stays 0 but enabled, so the user has to
    // choose it before ForditasInditasa lets the run start.
    if (b.kizarolagos_raktar == 1) {
        const QString hint = QStringLiteral("Kizárólagos raktár beállítás miatt blokkolt mező!");
        if (forrasOldal) {
            forrasRaktarKod = b.kizarolagos_raktar_kod;
            if (cimkeVillogtatas) cimkeVillogtatas(QStringLiteral("Forrás:"), hint);
        } else if (RaktarIrany == 1) {
            celRaktarKod = b.kizarolagos_raktar_kod;
            if (cimkeVillogtatas) cimkeVillogtatas(QStringLiteral("Cél:"), hint);
        }
    } else if (vanMozgasnem) {
        forrasRaktarKod = MozgasnemAdat.forras_raktar;
        celRaktarKod = MozgasnemAdat.cel_raktar;
        // The user's warehouse code also serves as a plain default when exclusivity is off. If the
        // movement type has source 0 and the setting holds 5, an outgoing kind starts with 5. When
        // the movement type forbids changing the warehouse and the restriction is switched on, the
        // 0 is left as it is.
        if (!(MozgasnemAdat.raktar_csere_tiltasa != 0 && b.kiemelt_mozgasnem_korlatozas != 0)) {
            if (forrasRaktarKod == 0 && forrasOldal) forrasRaktarKod = b.kizarolagos_raktar_kod;
            if (celRaktarKod == 0 && RaktarIrany == 1) celRaktarKod = b.kizarolagos_raktar_kod;
        }
    } else {
        forrasRaktarKod = b.kizarolagos_raktar_kod;
    }
}

// Applies a movement type, 0 meaning none, and derives from it which warehouse fields can be
// edited. ForditasInditasa treats an enabled field as mandatory, so these flags decide the later
// checks too.
void BizonylatForditas::RxLookupEdit_mnChange(int kod)
{
    mozgasnemKod = kod;
    MozgasnemAdat = TMozgasnemInfo{};
    vanMozgasnem = kod != 0;
    if (vanMozgasnem) lookupsOf(m_dm).GetMozgasnemInfo(kod, MozgasnemAdat);
    if (vanMozgasnem) {
        const int t = MozgasnemAdat.tipus;
        // Type 1 opens only the target, types 0 and 2 only the source, type 3 both. For types 1
        // and 2 the unused side is also cleared, because epites writes any code other than 0 into
        // the header.
        forrasEngedelyezett = oneOf(t, {0, 2, 3});
        celEngedelyezett = oneOf(t, {1, 3});
        if (t == 1) forrasRaktarKod = 0;
        if (t == 2) celRaktarKod = 0;
    } else {
        forrasEngedelyezett = true;
        celEngedelyezett = false;
    }
    // Comes last because it overrides the flags above: the source is locked for every kind, and
    // the target stays open only for direction 3.
    if (beallitas().kizarolagos_raktar == 1) {
        forrasEngedelyezett = false;
        celEngedelyezett = RaktarIrany == 3;
    }
}

// Shows the message and stores the name of the control to be focused. It returns false in all
// cases, so that a check can report and leave ForditasInditasa in one statement.
bool BizonylatForditas::hianyzik(const char* control, const QString& szoveg)
{
    platform::ui::showMessage(szoveg, kKotelezoCim);
    fokusz = QLatin1String(control);
    return false;
}

// Both queries take the code of the same source document. They are closed first, so a repeated run
// reads the rows again with the current code.
void BizonylatForditas::forrasNyitas()
{
    for (TZQuery* q : {&ForrasFejZQuery, &ForrasTetelZQuery}) {
        q->close();
        q->setParam(QStringLiteral("kod"), ForrasBizonylatKod);
        q->open();
    }
}

// Goes through the source lines with the same quantity and rounding rule as epites but changes
// nothing; the two must be kept in step, or the user agrees to other amounts than the ones
// entered. Any answer except Yes ends the check with false.
bool BizonylatForditas::CsomagolasiEgysegEllenorzes()
{
    if (!ertekesitesi(CelBizonylatFajta)) return true;
    // When an order turns into a receipt or an invoice only its open part counts: 10 ordered and 4
    // already invoiced leave 6. In the other cases the full quantity is taken.
    const bool maradek = (ForrasBizonylatFajta == Fajta::SzallitoiRendeles && isOrPicks(CelBizonylatFajta, Fajta::RaktariBevet))
                         || (ForrasBizonylatFajta == Fajta::VevoiRendeles && isOrPicks(CelBizonylatFajta, Fajta::Szamla));
    TZQuery& s = ForrasTetelZQuery;
    for (s.last(); !s.bof() && !s.isEmpty(); s.prior()) {
        const Decimal alap = maradek ? dec(s, "mennyiseg") - dec(s, "mennyiseg_szamlazva") : dec(s, "mennyiseg");
        TTetelInfo info;
        lookupsOf(m_dm).GetTetelInfo(num(s, "tetel_kod"), QString(), QString(), QString::number(CelBizonylatFajta), info);
        // With 6 left and a unit of 4 the addition is 2, and the question offers 8. A line that
        // already fits, or has nothing left, passes without a question.
        const Decimal plusz = feltoltes(alap, info.min_ert_egyseg);
        if (plusz.isZero()) continue;
        // The item's name for documents is preferred; if it is blank, the ordinary name is shown.
        const QString nev = (info.bizonylat_nev.trimmed().isEmpty() ? info.nev : info.bizonylat_nev).trimmed();
        const QString szoveg = QStringLiteral("A ") + nev
                               + QStringLiteral(" tétel \r csak a következő értékesítési csomagban értékesíthető: (")
                               + altalanos(info.min_ert_egyseg) + QStringLiteral(" ") + info.mee_nev
                               + QStringLiteral(")\rÉrtékesíthető mennyiségre kerekítsük? (")
                               + altalanos(alap + plusz) + QStringLiteral(")");
        if (platform::ui::askQuestion(szoveg, QStringLiteral("Tétel felviteli hiba"))
            != platform::ui::DialogButton::Yes)
            return false;
    }
    return true;
}

// Returns true only when the document was built and handed on. A false from the checks at the top
// leaves the window open with fokusz set, while a false or an exception after the scope guard also
// closes it.
bool BizonylatForditas::ForditasInditasa()
{
    fokusz.clear();
    if (mozgasnemEngedelyezett && mozgasnemKod == 0)
        return hianyzik("RxLookupEdit_mn", QStringLiteral("A mozgásnem megadása kötelező"));
    // Only enabled fields are mandatory. A locked source warehouse may stay 0 without stopping the
    // run.
    if (forrasEngedelyezett && forrasRaktarKod == 0)
        return hianyzik("RxLookupEdit_forras", QStringLiteral("A forrásraktár megadása kötelező"));
    if (celEngedelyezett && celRaktarKod == 0)
        return hianyzik("RxLookupEdit_cel", QStringLiteral("A célraktár megadása kötelező"));
    // Lines of an order link to the new ones only within one warehouse.
    // A receipt (1, 101) takes the goods into its target warehouse: its
    // source warehouse is not chosen, so there is nothing to compare.
    if ((ForrasBizonylatFajta == Fajta::SzallitoiRendeles || ForrasBizonylatFajta == Fajta::VevoiRendeles) && !isOrPicks(CelBizonylatFajta, Fajta::RaktariBevet)
        && forrasRaktarKod != 0 && forrasRaktarKod != ForrasRaktarKod) {
        // The two names differ only in their first letter: forrasRaktarKod is the warehouse chosen
        // in this window, ForrasRaktarKod the one of the source document. An order from warehouse
        // 3 turned into an invoice from warehouse 5 is refused here, before anything is opened.
        platform::ui::showMessage(
            QStringLiteral("A bizonylatfordítás egy olyan bizonylatról történik, aminek más a forrás raktára,\r"
                           "viszont a tételek egymáshoz kapcsolása így nem lehetséges!"),
            QStringLiteral("Forrás raktár nem egyezik a forrás bizonylatéval"));
        fokusz = QStringLiteral("RxLookupEdit_forras");
        return false;
    }

    // Whatever happens from here, the window ends with this run.
    if (folyamatMutat) folyamatMutat(QStringLiteral("Fordítás előkészítése"), 5);
    // Runs on every way out, exceptions included, and takes the progress display down before
    // closing the window. The builder is declared later and so is destroyed earlier, which means
    // the window closes only after the new document has been released.
    const auto vege = qScopeGuard([this] {
        if (folyamatRejt) folyamatRejt();
        if (bezaras) bezaras();
    });
    const auto lepes = [this](int p) {
        if (folyamatLepes) folyamatLepes(p);
    };
    forrasNyitas();
    lepes(2);
    // The package sizes, asked before the document is made: a "No" hands
    // nothing over.
    if (!CsomagolasiEgysegEllenorzes()) return false;
    std::unique_ptr<docbuild::DocumentBuilder> b = docbuild::create();
    if (!b) throw std::runtime_error("document builder not wired");
    b->openInteractive(CelBizonylatFajta);
    lepes(4);
    epites(*b);
    b->RefreshOsszeg();
    // When befejezes is set it takes over the finished document in place of the modal window.
    // Either way the totals are refreshed first, after the last line is in.
    if (befejezes) befejezes(*b);
    else b->showModal();
    return true;
}

// Fills the builder from the opened source queries, so forrasNyitas has to run first. The header
// is posted before the lines, and the lines repeat the quantity rule of
// CsomagolasiEgysegEllenorzes.
void BizonylatForditas::epites(docbuild::DocumentBuilder& b)
{
    Dataset& fej = ForrasFejZQuery;
    Dataset& h = b.FejMemoryTable();
    const int cel = CelBizonylatFajta;
    const int forras = ForrasBizonylatFajta;
    const Beallitas beall = beallitas();

    // The header.
    QDate ujHatarido; // the source's payment term from the new date
    szerkeszt(h);
    {
        auto datumok = b.detachDateHandlers(false);
        // The whole record is copied first and single fields are replaced afterwards. Moving the
        // copy down would bring the source's dates, links and kind back into the new header.
        IniFunct::CopyRecordFields(fej, h);
        // The day of the last signature is used if there is one, otherwise the date given by the
        // audit service.
        const QDate nap = IniFunct::MainTable.LastSign.isValid() ? IniFunct::MainTable.LastSign.date() : auditOf(m_dm).GetDate();
        const QDate forrasKelte = fej.fieldByName(QStringLiteral("kelte")).asDate();
        const QDate forrasHatarido = fej.fieldByName(QStringLiteral("fiz_hatarido")).asDate();
        if (forrasKelte.isValid() && forrasHatarido.isValid())
            ujHatarido = nap.addDays(forrasKelte.daysTo(forrasHatarido));
        set(h, "Datum", nap);
        set(h, "kelte", nap);
        // The term is kept in days: issued on the 1st and due on the 9th makes 8 days, so a new
        // document of the 20th is due on the 28th. If either source date is missing, ujHatarido
        // stays invalid and the deadline is not touched here or below.
        if (ujHatarido.isValid()) set(h, "fiz_hatarido", ujHatarido);
    }
    set(h, "forras_bizonylat", QString());
    set(h, "forras_bizonylat_kod", 0);
    set(h, "forras_bizonylat_fajta", 0);
    set(h, "cel_bizonylat", QString());
    set(h, "cel_bizonylat_kod", 0);
    set(h, "cel_bizonylat_fajta", 0);
    set(h, "mozgasnem_kod", mozgasnemKod);
    // A 0 means not chosen and is not written, so the header keeps the warehouse it already holds.
    if (forrasRaktarKod != 0) set(h, "forras_raktar_kod", forrasRaktarKod);
    if (celRaktarKod != 0) set(h, "cel_raktar_kod", celRaktarKod);
    // Only the link back to the source is filled in again after the blanking above. The cel_
    // fields stay empty, because forditasForrasa takes a nonzero cel_bizonylat_kod as the sign of
    // a document that was already turned into another.
    const QString forrasSzam = txt(fej, "bizonylatszam");
    set(h, "forras_bizonylat", forrasSzam);
    set(h, "forras_bizonylat_kod", ForrasBizonylatKod);
    set(h, "forras_bizonylat_fajta", forras);
    set(h, "bizonylat_fajta", cel);
    set(h, "telj_datum", QDate::currentDate());
    set(h, "penzeszkoz_kod", num(fej, "penzeszkoz_kod"));
    set(h, "szallitasmod_kod", num(fej, "szallitasmod_kod"));
    TSzallitasmodInfo szm;
    lookupsOf(m_dm).GetSzallitasmodInfo(num(fej, "szallitasmod_kod"), QString(), szm);
    set(h, "szallitasmod_str", szm.nev);
    if (ujHatarido.isValid()) {
        // The fulfilment date's handler works the deadline out of the
        // payment method again: the source's term is kept.
        auto datumok = b.detachDateHandlers(true);
        set(h, "fiz_hatarido", ujHatarido);
    }
    h.post();
    b.PenzeszkozListaFrissites();
    if (folyamatLepes) folyamatLepes(5);

    // The lines, from the last to the first, each in front of the one
    // before, so that they keep the source's order.
    const bool maradek = (forras == Fajta::SzallitoiRendeles && isOrPicks(cel, Fajta::RaktariBevet))
                         || (forras == Fajta::VevoiRendeles && isOrPicks(cel, Fajta::Szamla));
    // The narrower half of maradek: only a supplier order becoming a receipt, the case that also
    // blanks the numbers in the header and creates unit rows.
    const bool bevet = forras == Fajta::SzallitoiRendeles && isOrPicks(cel, Fajta::RaktariBevet);
    // Read from the source header, so blanking hivszam in the new header inside the loop does not
    // affect the serial id written later.
    const QString forrasHivszam = txt(fej, "hivszam");
    const QDate forrasTelj = fej.fieldByName(QStringLiteral("telj_datum")).asDate();
    if (folyamatMutat) folyamatMutat(QStringLiteral("Tételek betöltése ..."), ForrasTetelZQuery.recordCount());
    Dataset& t = b.MemoryTable();
    Dataset& e = b.EgyediMemoryTable();
    TZQuery& s = ForrasTetelZQuery;
    int n = 0;
    // For source lines A, B, C the inserts run C, then B before C, then A before B, which gives A,
    // B, C again. The isEmpty test covers a source without lines.
    for (s.last(); !s.bof() && !s.isEmpty(); s.prior()) {
        if (folyamatLepes) folyamatLepes(++n);
        const int tetelKod = num(s, "tetel_kod");
        TTetelInfo info;
        lookupsOf(m_dm).GetTetelInfo(tetelKod, QString(), QString(), QString::number(cel), info);
        t.checkBrowseMode();
        t.insert();
        b.GetTetelData(tetelKod);
        // The item's data is requested first and the source line copied over it, so that the
        // values of the source win where both supply a field. The assignments that follow must
        // stay below the copy for the same reason.
        IniFunct::CopyRecordFields(s, t);
        t.fieldByName(QStringLiteral("mennyiseg_fuggo_egysegar")).setAsBool(false);
        const Decimal alap = maradek ? dec(s, "mennyiseg") - dec(s, "mennyiseg_szamlazva") : dec(s, "mennyiseg");
        const Decimal plusz = ertekesitesi(cel) ? feltoltes(alap, info.min_ert_egyseg) : Decimal();
        // With 10 ordered, 4 invoiced and a unit of 4 this is 6 + 2 = 8. Target kinds not sold in
        // whole units keep the plain 6.
        const Decimal mennyiseg = alap + plusz;
        setDec(t, "mennyiseg", mennyiseg);
        bool egyedSor = false;
        if (maradek) {
            setDec(t, "szabad", mennyiseg);
            // The kiskermod setting decides whether the gross or the net pair of amounts is used;
            // the other pair is left as copied.
            if (beall.kiskermod == 1) {
                setDec(t, "brutto_osszeg", dec(s, "brutto_arbevetel"));
                setDec(t, "brutto_arbevetel", Decimal());
            } else {
                setDec(t, "netto_osszeg", dec(s, "netto_arbevetel"));
                setDec(t, "netto_arbevetel", Decimal());
            }
            set(t, "csak_fobizonylat_tetel", csakFobizonylat(info.tetel_tipus));
            set(t, "egyedi", info.egyedi);
            if (bevet) {
                // The header was posted before the loop, so it has to be put back into edit state
                // for this change and posted again.
                szerkeszt(h);
                set(h, "Bizonylatszam", QString());
                set(h, "hivszam", QString());
                h.post();
                // Only an item marked as unique with a quantity other than zero gets a unit row,
                // so a line cancelled below never leaves one behind.
                egyedSor = info.egyedi == 1 && !mennyiseg.isZero();
            }
        }
        if (has(cel, KindTrait::KeepsServiceLinesOnMain)) set(t, "csak_fobizonylat_tetel", csakFobizonylat(info.tetel_tipus));
        // Ties the new line to the source line by its code, number and fulfilment date. The
        // invoiced quantity starts again at 0, since the copied figure belongs to the source line.
        if (forras == 11 || forras == 12) {
            setDec(t, "mennyiseg_szamlazva", Decimal());
            set(t, "szallitos_tetel_kod", num(s, "kod"));
            set(t, "szallito_szama", forrasSzam);
            set(t, "eredeti_szallito_telj_datum", forrasTelj);
        }
        // For this pair of kinds the source's price and amount are not carried over: they are set
        // to zero, gross or net according to kiskermod.
        if (forras == 10 && cel == 11) {
            if (beall.kiskermod == 1) {
                setDec(t, "brutto_egysegar", Decimal());
                setDec(t, "brutto_osszeg", Decimal());
            } else {
                setDec(t, "netto_egysegar", Decimal());
                setDec(t, "netto_osszeg", Decimal());
            }
            set(t, "csak_fobizonylat_tetel", csakFobizonylat(info.tetel_tipus));
        }
        // An order line with 10 ordered and 10 invoiced has nothing left; cancelling discards the
        // row just inserted, so no empty line reaches the document.
        if (mennyiseg.isZero()) {
            t.cancel();
            continue;
        }
        if (egyedSor) {
            // The unit row is there before the post, so that the post makes
            // none of its own: the serial id is the order's reference number.
            const qlonglong kod = t.fieldByName(QStringLiteral("kod")).asInteger();
            // rm_kod joins the unit row to its line, whose code is already read while the line is
            // still unposted. A single unit row carries the whole quantity, and egyed_mennyiseg on
            // the line repeats it.
            e.append();
            e.fieldByName(QStringLiteral("rm_kod")).setAsInteger(kod);
            e.fieldByName(QStringLiteral("egyedi_azonosito")).setAsString(forrasHivszam);
            e.fieldByName(QStringLiteral("Mennyiseg")).setAsDecimal(mennyiseg);
            e.post();
            setDec(t, "egyed_mennyiseg", mennyiseg);
        }
        t.post();
    }
}

// ---- what the openers read ---------------------------------------------------------------

std::optional<ForditasForrasa> forditasForrasa(TDM& dm, int kod)
{
    // An unknown code gives nullopt and is left to the caller, while a document that exists but
    // cannot be turned raises a UserError with the reason. Otherwise the caller gets the number
    // and source warehouse of the document.
    const auto r = mainConnectionOf(dm).execPrepared(
        QStringLiteral("SELECT sztornozott_bizonylat_kod, cel_bizonylat_kod, cel_bizonylat_fajta, cel_bizonylat,"
                       " bizonylatszam, forras_raktar_kod FROM raktar_mozgas_fej WHERE kod = $1::integer"),
        {kod});
    if (r.rowCount() == 0) return std::nullopt;
    const auto egesz = [&r](const QString& c) { return r.isNull(0, c) ? 0 : int(r.asInteger(0, c)); };
    const QString cim = QStringLiteral("Bizonylat fordítási hiba.");
    if (egesz(QStringLiteral("sztornozott_bizonylat_kod")) != 0)
        throw platform::UserError(QStringLiteral("Sztornó(zó) bizonylat nem lehet alapja a bizonylat fordításnak."), cim);
    // A target code other than 0 means the document has been turned already. The target is looked
    // up only to name its warehouse document number in the message.
    if (const int celKod = egesz(QStringLiteral("cel_bizonylat_kod")); celKod != 0) {
        TRaktar_mozgas_fejInfo cel;
        dmdoc::GetRaktar_mozgas_fejInfo(mainConnectionOf(dm), celKod, cel);
        const int celFajta = egesz(QStringLiteral("cel_bizonylat_fajta"));
        const QString celSzam = r.asString(0, QStringLiteral("cel_bizonylat"));
        throw platform::UserError(QStringLiteral("Ez már átfordított bizonylat.\r\r Cél bizonylat fajtája: ")
                                      + IniFunct::GetBizonylatFajtaNev(celFajta) + QStringLiteral("\r")
                                      + QStringLiteral(" Főbizonylat száma: ") + celSzam + QStringLiteral("\r")
                                      + QStringLiteral("Raktári bizonylat száma: ") + cel.raktar_mozgas_bizonylat,
                                  cim);
    }
    ForditasForrasa f;
    f.bizonylatszam = r.asString(0, QStringLiteral("bizonylatszam"));
    f.forras_raktar_kod = egesz(QStringLiteral("forras_raktar_kod"));
    return f;
}

// Returns false only when the document does not exist. A project that blocks the removal is
// reported by a UserError, so callers must expect an exception as well as the result.
bool projektbolKiveheto(TDM& dm, int kod)
{
    const auto r = mainConnectionOf(dm).execPrepared(
        QStringLiteral("SELECT COALESCE(projekt, 0) AS projekt FROM raktar_mozgas_fej WHERE kod = $1::integer"), {kod});
    if (r.rowCount() == 0) return false;
    TProjektInfo projekt;
    // The project has to be read before its status, because the status code comes from the project
    // record.
    dmprojects::GetProjektInfo(mainConnectionOf(dm), int(r.asInteger(0, QStringLiteral("projekt"))), projekt);
    TProjektStatuszInfo statusz;
    dminfo::GetProjektStatuszInfo(mainConnectionOf(dm), projekt.statusz, statusz);
    const QString cim = QStringLiteral("Projekt nincs használatban");
    // Checked before the status, so a project that is both out of use and closed is reported as
    // out of use.
    if (projekt.hasznalatban != 1)
        throw platform::UserError(QStringLiteral("A bizonylathoz rendelt projekt már nincs használatban, ezért a "
                                                 "projektből ez a tétel nem vehető ki."),
                                  cim);
    if (statusz.projekt_zarva == 1)
        throw platform::UserError(QStringLiteral("A bizonylathoz rendelt projekt (státusza szerint) le van zárva, "
                                                 "ezért a projektből ez a tétel nem vehető ki."),
                                  cim);
    return true;
}

} // namespace documents::registers
