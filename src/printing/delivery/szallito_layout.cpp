/*
 * Supplies the steps that the delivery-note layouts share: the line query, the storno sentences,
 * the computed name block and the choice of which amounts may show. Before a print, ElotteNyomtat
 * works out one SzallitoErtekek from the settings and the partner's price ban, stores it in
 * m_ertekek, and ErtekekAlkalmaz switches the named controls and bands by it. Band handlers in the
 * derived layouts read the same values later through Ertekek(), so they are valid only after that
 * step. Controls and bands are found by name, and a design that lacks one is passed over.
 */
#include "printing/delivery/szallito_layout.h"

#include "data/dm_connection.h"
#include "data/document_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/owner_switches.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "platform/report/data_source.h"
#include "printing/nyugtabizonylat_kozos.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

// The price ban wins over the setting: it returns the defaults, all false. Otherwise v = 1 turns
// everything on, v = 0 leaves everything off, and v = 2 turns on only brutto and afaSor, because
// nettoOsszesen excludes 2 and the other three need exactly 1.
SzallitoErtekek SzallitoErtekek::Szamol(int v, bool arTiltas)
{
    SzallitoErtekek e;
    if (arTiltas) return e;
    e.egysegar = v == 1;
    e.afaCsoport = v == 1;
    e.nyelviOsszeg = v == 1;
    e.brutto = v != 0;
    e.afaSor = v != 0;
    e.nettoOsszesen = v != 0 && v != 2;
    return e;
}

SzallitoLayout::SzallitoLayout(TDM& dm, QString className) : SzamlaLayout(dm, std::move(className)) {}

// The answer hangs on the owner's tax number, trimmed before the lookup. Nothing is cached, so
// each call runs the query again, also when a band handler asks during printing.
bool SzallitoLayout::NegyTizedes() const
{
    QString adoszam;
    dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"), adoszam);
    return owners::ownerSwitches(adoszam.trimmed()).deliveryNoteFourDecimals;
}

// Passes the document's name in its nominative and accusative forms, since the Hungarian sentence
// needs both.
QString SzallitoLayout::SztornoMegjegyzes() const
{
    return SztornoMondat(QStringLiteral("szállító"), QStringLiteral("szállítót"));
}

// The cancelling role is tested first, so a header with both codes filled gets only the first
// sentence. With both codes zero the result is an empty string.
QString SzallitoLayout::BizonylatSztornoMondat() const
{
    if (Fej(QStringLiteral("sztornozott_bizonylat_kod")).toInt() != 0)
        return QStringLiteral("Ez a bizonylat sztornózza a ") + Fej(QStringLiteral("sztornozott_bizonylat")).toString()
               + QStringLiteral(" számú bizonylatot! (Sztornózó bizonylat!)");
    if (Fej(QStringLiteral("sztornozo_bizonylat_kod")).toInt() != 0)
        return QStringLiteral("Ezt a bizonylatot sztornózza a ") + Fej(QStringLiteral("sztornozo_bizonylat")).toString()
               + QStringLiteral(" számú bizonylat! (Sztornózott bizonylat!)");
    return {};
}

// Only lines not hidden from the main document are counted. A count of 3 gives the voiding verb,
// while a count of 0 gives the amending one, even if the document has hidden lines. A zero code
// returns before any query is made.
QString SzallitoLayout::OkiratSztornoMondat() const
{
    const int sz = Fej(QStringLiteral("sztornozott_bizonylat_kod")).toInt();
    if (sz == 0) return {};
    // The header's calculated fields come before the lines are read.
    QString db;
    dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT count(*) FROM ") + P()
                                              + QStringLiteral("raktar_mozgas WHERE fej_kod = $1::int AND fobizonylaton_nem_jelenik_meg = 0"),
                        db, {Fej(QStringLiteral("kod")).toInt()});
    const QString ige = db.toInt() > 0 ? QStringLiteral("érvényteleníti") : QStringLiteral("módosítja");
    return QStringLiteral("Ez az okirat ") + ige + QStringLiteral(" a ") + dmdoc::GetFobizonylat(mainConnectionOf(dm()), sz)
           + QStringLiteral(" számú számlát!");
}

// Takes the non-invoice header query and swaps in entries 16 and 17 (counted from zero) of the
// invoice one. The replacement goes by position, so inserting or removing a line in
// headerQueryLines means adjusting these indexes, and both lists need at least 18 entries.
QStringList SzallitoLayout::FejSablon() const
{
    QStringList l = headerQueryLines(false);
    const QStringList szamla = headerQueryLines(true);
    l[16] = szamla[16];
    l[17] = szamla[17];
    return l;
}

// The joins are inner ones, so a line without a text row or VAT key row does not come back at all.
// Sorting by VAT key first keeps the lines of one key together, which a group band on afakulcs
// depends on.
QStringList SzallitoLayout::TetelSablon() const
{
    return {
        QStringLiteral("select rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, afa_kulcs.mentes as AFA_mentes, "
                       "get_egyedi_megjegyzes(rm.kod, :prev)||'' as egyed_info"),
        QStringLiteral("  from raktar_mozgas rm, bizonylatszoveg bsz, afa_kulcs"),
        QStringLiteral("  where rm.kod = bsz.sor_kod"),
        QStringLiteral("   and rm.afakulcs = afa_kulcs.kod"),
        QStringLiteral("   and rm.fej_kod = :kod and fobizonylaton_nem_jelenik_meg = 0"),
        QStringLiteral("   order by rm.afakulcs, rm.kod"),
        QString(),
    };
}

std::vector<QStringList> SzallitoLayout::SorLancok() const
{
    return {
        Lanc(10010),
        Lanc(10015),
        Lanc(10005, true),
        Lanc(10135, true),
    };
}

QStringList SzallitoLayout::EgysorosCelok() const
{
    return {QStringLiteral("QRBand_Detail"),  QStringLiteral("ChildBand_Lang9"), QStringLiteral("ChildBand_lang8"),
            QStringLiteral("QRBand_Summary"), QStringLiteral("QRBand_GF1"),      QStringLiteral("ChildBand_sum2")};
}

// Differs from TetelSablon in two ways: the filter on hidden lines is gone, and so is the
// egyed_info column, which leaves :kod as the only parameter.
QStringList SzallitoLayout::MindenSorSablon()
{
    return {
        QStringLiteral("select rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, afa_kulcs.mentes as AFA_mentes"),
        QStringLiteral("  from raktar_mozgas rm, bizonylatszoveg bsz, afa_kulcs"),
        QStringLiteral("  where rm.kod = bsz.sor_kod"),
        QStringLiteral("   and rm.afakulcs = afa_kulcs.kod"),
        QStringLiteral("   and rm.fej_kod = :kod"),
        QStringLiteral("   order by rm.afakulcs, rm.kod"),
        QString(),
    };
}

// The points suffix is optional twice over: the dataset may have no pontertek field, and a zero
// value adds nothing. A value of 5 appends "; Pontok száma mennyiségi egységenként:5".
QString SzallitoLayout::MasodikSor(Dataset& ds) const
{
    QString sor = MasodikSorEkaerrel(ds, MasodikSorFajta());
    if (platform::db::Field* p = ds.findField(QStringLiteral("pontertek")); p && !p->asDecimal().isZero())
        sor += QStringLiteral("; Pontok száma mennyiségi egységenként:") + p->asDecimal().toString();
    return sor;
}

void SzallitoLayout::TetelSzamitott(Dataset& ds)
{
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(MasodikSor(ds));
    KedvezmenyKerekitesNelkul(ds);
}

// Most switches here overwrite the earlier state in both directions, so a control hidden by a
// previous step can come back on.
void SzallitoLayout::ErtekekAlkalmaz()
{
    const SzallitoErtekek& e = m_ertekek;
    auto elem = [this](const char* n, bool on) {
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = on;
    };
    auto sav = [this](const char* n, bool on) {
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = on;
    };
    elem("QRDBText_netto_egysegar", e.egysegar);
    elem("QRDBText_netto_arbevetel", e.egysegar);
    elem("QRDBText_brutto_arbevetel", e.brutto);
    sav("QRBand_GF1", e.afaCsoport);
    sav("QRBand_Summary", e.afaCsoport);
    sav("ChildBand_kedv", e.afaCsoport);
    sav("ChildBand_sum2", e.brutto);
    elem("QRDBText_netto_arbevetel_vegosszeg", e.nettoOsszesen);
    elem("QRDBText_AFA_arbevetel_vegosszeg", e.nettoOsszesen);
    // These two bands are only ever switched off here: the old state is kept in the condition, so
    // a language band that was already disabled stays disabled even when all values show.
    for (const char* n : {"ChildBand_Lang6", "ChildBand_Lang7"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = b->enabled && e.nyelviOsszeg;
}

// Both inputs can vary by layout or partner: ErtekBeallitas is virtual, and only a ban value of
// exactly 1 counts.
SzallitoErtekek SzallitoLayout::ErtekekSzamol() const
{
    return SzallitoErtekek::Szamol(ErtekBeallitas(), PartnerInfo.szallitolevel_ar_tiltasa == 1);
}

void SzallitoLayout::LevelPostacimzes()
{
    const bool posta = BeallitasInt(QStringLiteral("level_postacimzes")) == 1;
    // The band shrinks to one pixel when the address is off, so the space for the envelope window
    // is not left blank.
    if (Band* b = Sav(QStringLiteral("ChildBandPostaiCimzes"))) b->height = platform::report::pxToMm(posta ? 151 : 1);
    Control* m = Elem(QStringLiteral("QRMemo_postacim"));
    if (!m) return;
    m->enabled = posta;
    m->geometry.moveTop(decimalOfSetting(QStringLiteral("level_postacimzes_y")));
    m->geometry.moveLeft(decimalOfSetting(QStringLiteral("level_postacimzes_x")));
    if (!posta) return;
    // The postal name alone decides the source of all five rows. If it is filled but postacim_cim
    // is empty, that row stays blank and the ordinary address is not mixed in.
    const bool kulon = !Fej(QStringLiteral("postacim_nev")).toString().isEmpty();
    QStringList sorok;
    for (const char* f : {"nev", "telepules", "cim", "iszam", "orszag"})
        sorok << Fej(kulon ? QStringLiteral("postacim_") + QString::fromLatin1(f) : QString::fromLatin1(f)).toString();
    m->caption = sorok.join(QLatin1Char('\n'));
}

double SzallitoLayout::decimalOfSetting(const QString& column) const
{
    return platform::report::decimalOf(Beallitas(column)).toDouble();
}

void SzallitoLayout::ElotteNyomtat()
{
    // The copy label never prints on a delivery note.
    if (Control* c = Elem(QStringLiteral("QRLabel_peldany"))) {
        c->kind = platform::report::ControlKind::Label;
        c->expression = {};
        c->caption.clear();
    }
    // The group footer is shaded with the other summing bands.
    if (Band* gf = Sav(QStringLiteral("QRBand_GF1")))
        if (Band* h = Sav(QStringLiteral("HeaderBand2"))) gf->color = h->color;
    if (NegyTizedes())
        if (Control* c = Elem(QStringLiteral("QRDBText_mennyiseg"))) c->mask = QStringLiteral("###,###,##0.####");
    if (Control* c = Elem(QStringLiteral("QRLabel_10135_after"))) {
        // The decimal point becomes a comma before grouping, so 12500.5 is handed on as "12500,5";
        // the currency name follows after a space.
        QString osszeg = platform::report::decimalOf(Fej(QStringLiteral("netto_kedvezmeny"))).toString();
        osszeg.replace(QLatin1Char('.'), QLatin1Char(','));
        c->caption = IniFunct::GroupThousands(osszeg) + QStringLiteral(" ") + Fej(QStringLiteral("deviza_nev")).toString();
    }
    // The values must be stored before they are applied, because ErtekekAlkalmaz reads m_ertekek
    // and takes no argument.
    m_ertekek = ErtekekSzamol();
    ErtekekAlkalmaz();
}

} // namespace printing
