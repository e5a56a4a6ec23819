/*
 * Prints a delivery note whose item takes one row, with a free-text row under it when there is
 * more to say. Tervez lets the base build its design, switches off the generic item controls and
 * places new ones from one column table. It also registers the calculated fields and creates the
 * query m_vtsz. FejSzamitott and TetelSzamitott then fill those fields for a header and an item,
 * and the bands read them when they print. ElotteNyomtat makes the last changes on top of the
 * base's own.
 */
#include "printing/delivery/szallitobizonylat_valtozatok.h"

#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "printing/delivery/valtozat_segedek.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {

// Two decimals are fixed and two more are optional. Tervez gives this mask to the columns from tag
// 6 up, so the quantity, tag 4, keeps the one it got from adat.
const QString kDunelTizedes4 = QStringLiteral("###,###,##0.00##");

// The one-row columns (pixels at 96 per inch): place, caption, field.
struct DunelOszlop {
    // Goes onto the caption, the translation and the value control of the column, and also decides
    // alignment and mask in Tervez. Renumbering a column therefore changes how it looks.
    int tag;
    // Turned into millimetres by pxToMm: x = 364 becomes about 96.3 mm and w = 56 about 14.8 mm.
    int x, w;
    // Key of the caption and of its translation. 0 means there is no translation, and the caption
    // is then named QRLabel_tipus.
    int kulcs;
    const char* felirat;
    // Dataset field to print; null makes the column a running line number instead.
    const char* mezo;
    const char* nev;
};
// Neighbours are 2 pixels apart (0 + 22, then 24) and the last one ends at 652 + 66 = 718 pixels,
// about 190 mm. Widening a column means moving all those to its right and keeping that end.
const DunelOszlop kDunelOszlopok[] = {
    {1, 0, 22, 10080, "No.", nullptr, "QRSysData_sorszam"},
    {2, 24, 84, 10090, "CCS", "f1_ccs", "QRDBText_f1_ccs"},
    {3, 110, 170, 10085, "Termék neve", "nev", "QRDBText_nev"},
    {11, 282, 80, 0, "Típus", "sor2", "QRDBText_sor2"},
    {4, 364, 56, 10095, "Mennyiség", "mennyiseg", "QRDBText_mennyiseg"},
    {5, 422, 30, 10100, "Mee", "mee", "QRDBText_mee"},
    {6, 454, 64, 10105, "Egységár", "netto_egysegar", "QRDBText_netto_egysegar"},
    {7, 520, 66, 10115, "Nettó összeg", "netto_arbevetel", "QRDBText_netto_arbevetel"},
    {9, 588, 62, 10120, "ÁFA összeg", "AFA_arbevetel", "QRDBText_AFA_arbevetel"},
    {10, 652, 66, 10125, "Bruttó összeg", "brutto_arbevetel", "QRDBText_brutto_arbevetel"},
};
} // namespace

// Defaulted here rather than in the header because the unique_ptr m_vtsz needs the complete query
// type to delete it, and z_query.h is included here.
TQuickRep_szallitobizonylat_DUNEL::~TQuickRep_szallitobizonylat_DUNEL() = default;

TQuickRep_szallitobizonylat_DUNEL::TQuickRep_szallitobizonylat_DUNEL(TDM& dm)
    : TQuickRep_szallitobizonylat(dm, QStringLiteral("TQuickRep_szallitobizonylat_DUNEL"))
{
}

void TQuickRep_szallitobizonylat_DUNEL::OldalBeallitas(Report& r)
{
    // The base goes first so that the margins below are the ones that stay.
    TQuickRep_szallitobizonylat::OldalBeallitas(r);
    r.margins = platform::report::Margins{5, 7, 7, 5};
}

QStringList TQuickRep_szallitobizonylat_DUNEL::TetelSablon() const
{
    // The select list only; the lines of kategoriaSorok follow and have to supply the aliases used
    // here (f1, f2, rm, bsz, afa_kulcs). f1_ccs is null as soon as either of its two parts is
    // null. The subselect goes from the item to the movement line it refers to, and takes the
    // reference number from that line's header.
    return QStringList{
        QStringLiteral("select f1.lang_00000409||f2.lang_00000409 as f1_ccs, rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, "
                       "afa_kulcs.forditott_adozas, afa_kulcs.mentes as AFA_mentes, "
                       "get_egyedi_megjegyzes(rm.kod, :prev)||'' as egyed_info, "
                       "(SELECT rmf_hiv.hivszam FROM raktar_mozgas_fej rmf_hiv INNER JOIN raktar_mozgas rm_hiv "
                       "ON rm_hiv.fej_kod = rmf_hiv.kod WHERE rm_hiv.kod = rm.szallitos_tetel_kod LIMIT 1) as szallito_hivszam"),
    } + valtozat::kategoriaSorok();
}

QString TQuickRep_szallitobizonylat_DUNEL::TetelTablaSor() const { return valtozat::kategoriaTablaSor(P()); }

std::vector<QStringList> TQuickRep_szallitobizonylat_DUNEL::SorLancok() const
{
    // The replacement below goes by position: it expects the discount row to be the last chain of
    // the list. A chain added after it in SzallitoLayout would be overwritten instead.
    std::vector<QStringList> l = SzallitoLayout::SorLancok();
    // The discount row names the partner's group.
    l.back() = Lanc(10135, true);
    return l;
}

void TQuickRep_szallitobizonylat_DUNEL::Tervez(Report& r)
{
    // Has to come first: everything below looks up bands and controls by the names the base gave
    // them.
    TQuickRep_szallitobizonylat::Tervez(r);
    tervezo::SzamlaTervezo t = Tervezo(r);
    // Every caption on the first header row, the line on one row.
    Band* fej = r.band(QStringLiteral("HeaderBand2"));
    // Bands are looked up by name and may be null, so each use below is guarded and a missing band
    // only drops its own part of the design.
    Band* fejNyelv = r.band(QStringLiteral("ChildBand_Lang9"));
    Band* sor = r.band(QStringLiteral("QRBand_Detail"));
    Band* msor = r.band(QStringLiteral("ChildBand_masodik_sor"));
    // The generic rows' controls stay, off and renamed, out of the way of
    // the one-row design's names.
    auto torol = [](Band* b) {
        // QRDBText_nev becomes QRDBText_nev_ki, for example, so a later lookup of QRDBText_nev
        // finds the new control. It touches whatever is on the band at that moment, so it must run
        // before the new controls are added.
        if (!b) return;
        for (const auto& c : b->controls()) {
            c->enabled = false;
            c->name += QStringLiteral("_ki");
        }
    };
    for (const char* n : {"ChildBand16", "ChildBand_Lang2", "ChildBand_Lang5"})
        if (Band* b = r.band(QString::fromLatin1(n))) {
            torol(b);
            b->enabled = false;
        }
    // These four bands stay enabled, unlike the three above, because the new columns and the
    // free-text row go onto them.
    torol(fej);
    torol(fejNyelv);
    torol(sor);
    torol(msor);
    for (const DunelOszlop& o : kDunelOszlopok) {
        // Tags 4, 6, 7, 9 and 10 are aligned right, 1 and 5 centred, and 2, 3 and 11 left.
        const int align = o.tag >= 4 && o.tag != 5 && o.tag != 11 ? kRight : o.tag == 1 || o.tag == 5 ? kCenter : kLeft;
        const double x = pxToMm(o.x), w = pxToMm(o.w);
        if (fej) {
            const QString nev = o.kulcs ? QStringLiteral("QRLabel_%1").arg(o.kulcs) : QStringLiteral("QRLabel_tipus");
            t.cimke(*fej, nev, QString::fromUtf8(o.felirat), x, 0, w, 4.5, betu(8, true, false, true), align).tag = o.tag;
        }
        if (fejNyelv && o.kulcs) t.nyelv(*fejNyelv, o.kulcs, x, 0, w, 4, betu(7, true, true, true), align).tag = o.tag;
        // Without a detail band only the captions are made; the rest of the loop builds the value
        // control.
        if (!sor) continue;
        Control* c = nullptr;
        if (o.mezo)
            c = &t.adat(*sor, QString::fromLatin1(o.nev), QString::fromLatin1(o.mezo), x, 0, w, 4.5,
                        betu(8, o.tag == 11, false, true), align);
        else {
            c = &sor->addControl(platform::report::ControlKind::LineNumber, QString::fromLatin1(o.nev), QRectF());
            c->font = betu(8);
        }
        // The line number was created with an empty rectangle, so it gets its place only here.
        c->geometry = QRectF(x, 0, w, 4.5);
        c->tag = o.tag;
        c->alignment = align;
        // Only the family is replaced, so size and weight stay as betu set them. This gives the
        // line number the same typeface as the field columns.
        c->font.setFamily(platform::report::reportFont(8, false, true).family());
        if (o.tag >= 6) c->mask = kDunelTizedes4;
    }
    // The rest of the line under it, across the page.
    if (msor) {
        // Starts under the name column at 110 pixels and is 608 wide, so it ends at 718 like the
        // last column of the table.
        Control& m = t.adat(*msor, QStringLiteral("QRDBText_nev_maradek"), QStringLiteral("nev_maradek"), pxToMm(110), 0,
                            pxToMm(608), 4.2, betu(8, false, false, true));
        m.wordWrap = true;
        m.autoStretch = true;
        // VanTetel is asked first so that the field is not read without a current item. An item
        // whose nev_maradek is blank takes no second row.
        msor->beforePrint = [this](Band&, bool& print) {
            print = VanTetel() && !Tetel(QStringLiteral("nev_maradek")).toString().trimmed().isEmpty();
        };
    }
    // The payment terms instead of the stock document.
    for (const char* n : {"QRLabel_10075", "QRLabel_10075_lang", "QRDBText_raktar_mozgas_bizonylat"})
        if (Control* c = r.control(QString::fromLatin1(n))) c->enabled = false;
    // Builds one column of the document data on three bands: caption, translation and header
    // value. Here x and w are millimetres, not pixels as in kDunelOszlopok.
    auto adatOszlop = [&](int kulcs, const char* felirat, const char* mezo, const char* nev, double x, double w) {
        if (Band* b = r.band(QStringLiteral("ChildBand4")))
            t.cimke(*b, QStringLiteral("QRLabel_%1").arg(kulcs), QString::fromUtf8(felirat), x, 0, w, 4.5, betu(8, true),
                    kCenter);
        if (Band* b = r.band(QStringLiteral("ChildBand_Lang1"))) t.nyelv(*b, kulcs, x, 0, w, 4.2, betu(7, true), kCenter);
        if (Band* b = r.band(QStringLiteral("ChildBand7")))
            t.fejAdat(*b, QString::fromLatin1(nev), QString::fromLatin1(mezo), x, 0, w, 5, betu(9), kCenter);
    };
    // Drops the base's print condition, so the caption row depends only on whether the band is
    // enabled.
    if (Band* b4 = r.band(QStringLiteral("ChildBand4"))) b4->beforePrint = {};
    // The currency is narrowed to 110 to 130 mm to make room for the two new columns, at 130 to
    // 155 and 155 to 190. The heights are kept because the three controls stand on different rows.
    for (const char* n : {"QRLabel_10070", "QRLabel_10070_lang", "QRDBText_deviza_nev"})
        if (Control* c = r.control(QString::fromLatin1(n))) c->geometry = QRectF(110, 0, 20, c->geometry.height());
    adatOszlop(10060, "Fiz. határidő", "fiz_hatarido", "QRDBText_fiz_hatarido", 130, 25);
    adatOszlop(10065, "Fizetésmód", "fizetesmod_szla", "QRDBText_fizetesmod_szla", 155, 35);
    // The VAT footer prints whenever it is on, its VAT sum too.
    if (Band* gf = r.band(QStringLiteral("QRBand_GF1"))) gf->beforePrint = {};
    // The reverse-charge summary after the constant text.
    if (Band* allando = r.band(QStringLiteral("ChildBand_allandoszoveg"))) {
        // Added as a child of the constant text's band, so it follows that text. The summary is
        // passed as a callback and not as a value, because it belongs to the header being printed;
        // vtszOsszesites leaves it empty when there is nothing to sum up.
        Band& b8 = t.gyerek(*allando, QStringLiteral("ChildBand8"), 4.5);
        Control& c = t.fejAdat(b8, QStringLiteral("QRDBText_fad_szoveg"), QStringLiteral("fad_szoveg"), 0, 0, 190, 4.5,
                               betu(8));
        c.wordWrap = true;
        c.autoStretch = true;
        tervezo::csakHaNemUres(b8, [this] { return Fej(QStringLiteral("fad_szoveg")).toString(); });
    }
    // The header's extra fields and the summary's query.
    for (const char* f : {"fad_szoveg", "partner_csoport_nev"})
        Raktar_mozgas_fejZReadOnlyQuery().addCalculatedField(QString::fromLatin1(f), FieldType::String);
    // Filled by TetelSzamitott and read by the second row's band. The names registered here must
    // match those used there and in FejSzamitott, which look the fields up by name.
    Raktar_mozgasZReadOnlyQuery().addCalculatedField(QStringLiteral("nev_maradek"), FieldType::String);
    m_vtsz = std::make_unique<TZReadOnlyQuery>(&mainConnectionOf(dm()));
    m_vtsz->setName(QStringLiteral("szamla_RM_VTSZ_ZReadOnlyQuery"));
    // Every reverse-charge key counts, not only the first one.
    m_vtsz->sql().setLines({
        QStringLiteral("select SUBSTRING(bsz.tetel_azonosito_kod||'    ' FROM 1 FOR 4) as VTSZ, SUM(rm.netto_arbevetel_huf) "
                       "as netto_arbevetel_huf, SUM(egyedi_67_netto_suly) as egyedi_67_netto_suly, "
                       "SUM(egyedi_67_brutto_suly) as egyedi_67_brutto_suly"),
        QStringLiteral("  from raktar_mozgas rm join bizonylatszoveg bsz on rm.kod = bsz.sor_kod"),
        QStringLiteral("     join afa_kulcs on rm.afakulcs = afa_kulcs.kod and afa_kulcs.forditott_adozas = 1"),
        QStringLiteral("  where rm.fej_kod = :kod and fobizonylaton_nem_jelenik_meg = 0"),
        QStringLiteral("   GROUP BY 1 ORDER BY 1"),
    });
}

// Returns the reverse-charge summary of one header: a title, a line for each four-character code,
// and a closing line with the total weights, each ended by a carriage return. The totals come from
// the header's own fields and are not added up from the groups.
QString TQuickRep_szallitobizonylat_DUNEL::vtszOsszesites(Dataset& fej)
{
    auto szam = [](const platform::db::Field& f) { return f.asDecimal().toString(); };
    const Decimal netto = fej.fieldByName(QStringLiteral("egyedi_67_netto_suly")).asDecimal();
    // A zero net weight on the header means no summary at all, and the query is not run.
    if (netto.isZero() || !m_vtsz) return {};
    // Closed before its text and parameter change, since it may still be open from the previous
    // header. The from clause is rebuilt with the current P() prefix on both tables.
    m_vtsz->close();
    m_vtsz->sql().setLine(1, QStringLiteral("  from ") + P() + QStringLiteral("raktar_mozgas rm join ") + P()
                                 + QStringLiteral("bizonylatszoveg bsz on rm.kod = bsz.sor_kod"));
    m_vtsz->setParam(QStringLiteral("kod"), fej.fieldByName(QStringLiteral("kod")).asInteger());
    m_vtsz->open();
    QString s = QStringLiteral("Fordított adós VTSZ számonkénti összesítés:\r");
    for (m_vtsz->first(); !m_vtsz->eof(); m_vtsz->next())
        s += m_vtsz->fieldByName(QStringLiteral("vtsz")).asString() + QStringLiteral(" - Nettó súly: ")
             + szam(m_vtsz->fieldByName(QStringLiteral("egyedi_67_netto_suly"))) + QStringLiteral("; Bruttó súly: ")
             + szam(m_vtsz->fieldByName(QStringLiteral("egyedi_67_brutto_suly"))) + QStringLiteral("; Nettó összeg: ")
             + szam(m_vtsz->fieldByName(QStringLiteral("netto_arbevetel_huf"))) + QStringLiteral("\r");
    s += QStringLiteral("Össz.: Nettó súly: ") + szam(fej.fieldByName(QStringLiteral("egyedi_67_netto_suly")))
         + QStringLiteral("; Bruttó súly: ") + szam(fej.fieldByName(QStringLiteral("egyedi_67_brutto_suly")))
         + QStringLiteral("\r");
    return s;
}

void TQuickRep_szallitobizonylat_DUNEL::FejSzamitott(Dataset& ds)
{
    // Reads the key and the weights from the same header row that is being calculated.
    ds.fieldByName(QStringLiteral("fad_szoveg")).setValue(vtszOsszesites(ds));
    QString csoport;
    dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT lang_0000040e FROM partner_csoport WHERE kod IN "
                                                         "(SELECT partner_csoport_kod FROM partner WHERE kod = $1::int LIMIT 1)"),
                        csoport, {ds.fieldByName(QStringLiteral("partner_kod")).asInteger()});
    ds.fieldByName(QStringLiteral("partner_csoport_nev")).setValue(csoport);
}

void TQuickRep_szallitobizonylat_DUNEL::TetelSzamitott(Dataset& ds)
{
    // The base fills its own item fields first; below, only nev_maradek is added.
    TQuickRep_szallitobizonylat::TetelSzamitott(ds);
    // A field absent from the query reads as empty text, so the parts built from it fall away
    // instead of failing.
    auto s = [&ds](const char* f) {
        platform::db::Field* x = ds.findField(QString::fromLatin1(f));
        return x ? x->asString() : QString();
    };
    QString m;
    const QString hiv = s("szallito_hivszam");
    const QString megj = s("megjegyzes").trimmed();
    // With reference A12, remark "sürgős" and info "X" the text is "Rendelési hiv.: A12 | sürgős
    // X"; without the reference it is "sürgős X".
    if (!hiv.isEmpty()) {
        m = QStringLiteral("Rendelési hiv.: ") + hiv;
        if (!megj.isEmpty()) m += QStringLiteral(" | ") + megj + QStringLiteral(" ") + s("egyed_info");
    } else
        m = (megj + QStringLiteral(" ") + s("egyed_info")).trimmed();
    if (!s("ekaer_szam").isEmpty()) m += QStringLiteral(" | EKÁER szám:") + s("ekaer_szam");
    // Left out both when the query has no such field and when its value is zero.
    if (platform::db::Field* p = ds.findField(QStringLiteral("pontertek")); p && !p->asDecimal().isZero())
        m += QStringLiteral(" | Pontok száma mennyiségi egységenként:") + p->asDecimal().toString();
    // The separator is written only after earlier text, so an item with nothing else to say starts
    // straight with "VTSZ:".
    if (platform::db::Field* f = ds.findField(QStringLiteral("forditott_adozas")); f && f->asInteger() != 0) {
        if (!m.isEmpty()) m += QStringLiteral(" | ");
        m += QStringLiteral("VTSZ:") + s("tetel_azonosito_kod");
    }
    // Set even when empty, and the second row's band is then skipped.
    ds.fieldByName(QStringLiteral("nev_maradek")).setValue(m);
}

void TQuickRep_szallitobizonylat_DUNEL::ElotteNyomtat()
{
    // Runs first, so that nothing the base switches on or captions here can undo the changes
    // below.
    TQuickRep_szallitobizonylat::ElotteNyomtat();
    for (const char* n : {"ChildBand16", "ChildBand_Lang2", "ChildBand_Lang5", "ChildBand_Lang3", "ChildBand_Lang15",
                          "ChildBand_kedvezmeny"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = false;
    if (Control* c = Elem(QStringLiteral("QRMemo_postacim"))) c->enabled = false;
    // One pixel is about 0.26 mm: the band stays in the layout but takes almost no height.
    if (Band* b = Sav(QStringLiteral("ChildBandPostaiCimzes"))) b->height = pxToMm(1);
    // "Kedvezmény:" with the partner's group.
    if (Control* c = Elem(QStringLiteral("QRLabel_10135"))) c->caption = QStringLiteral("Kedvezmény:");
    // FejSzamitott has put the group's name in this field; for a partner without a group the
    // caption stays empty.
    if (Control* c = Elem(QStringLiteral("QRLabel_10135_after")))
        c->caption = Fej(QStringLiteral("partner_csoport_nev")).toString();
}

} // namespace printing
