// Printed item names and the clause block at the foot of printed documents.

#include <QtCore/QSet>

#include "data/dm.h"
#include "data/document_texts.h"
#include "data/print_support.h"
#include "data/z_query.h"
#include "data/project_lookups.h"
#include "data/module/dm_topic_helpers.h"
#include "data/document_kinds.h"
#include "data/document_series.h"
#include "data/ini_funct_numbers.h"
#include "data/owner_switches.h"
#include "platform/core/display_format.h"
#include "platform/db/dataset.h"

// The data module's owner row (dm_startup_steps.cpp).
void openTulajdonos(TDM& dm);

using platform::Decimal;
using platform::db::Connection;
using platform::db::Dataset;
using platform::db::Field;

namespace {

namespace Fajta = ::kinds::Fajta;
using ::kinds::KindTrait;

// Separates the parts of the clause block. The item clauses, the intermediated-service sentence
// and the header's own clause put it after their text, while the parts added later put it in front
// of theirs.
const QChar CR = QLatin1Char('\r');

// Suffixes of the naming settings tetel_megnevezes<suffix>; column names
// come only from this list.
bool hasNamingPair(const QString& kind)
{
    // The suffix is spliced into a column name, which SQL cannot take as a bound parameter, so a
    // kind missing here must not reach the query. Add one only together with both of its columns
    // in _setup_main.
    static const QSet<QString> kinds = {QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("3"),
                                        QStringLiteral("4"),  QStringLiteral("5"),  QStringLiteral("6"),
                                        QStringLiteral("7"),  QStringLiteral("8"),  QStringLiteral("9"),
                                        QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                                        QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15"),
                                        QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("18"),
                                        QStringLiteral("25"), QStringLiteral("57"), QStringLiteral("105")};
    // The match is on the exact text, so the caller has to trim the kind first.
    return kinds.contains(kind);
}

// A null result means the dataset has no such column. Callers rely on that to work with rows that
// carry different sets of columns.
Field* field(Dataset& ds, const char* name)
{
    return ds.findField(QLatin1String(name));
}

// A missing column and a NULL value both give an empty string. Where the difference matters, the
// code asks field() directly.
QString str(Dataset& ds, const char* name)
{
    Field* f = field(ds, name);
    return f && !f->isNull() ? f->asString() : QString();
}

// Gives 0 both for a missing column and for NULL, so a 0 tested further down can mean "not set" as
// well as a stored zero.
qlonglong num(Dataset& ds, const char* name)
{
    Field* f = field(ds, name);
    return f && !f->isNull() ? f->asInteger() : 0;
}

// Same rule as num(), with a decimal zero. A header without the gross total column therefore
// prints no amount sentences.
Decimal dec(Dataset& ds, const char* name)
{
    Field* f = field(ds, name);
    return f && !f->isNull() ? f->asDecimal() : Decimal(0);
}

// A number under a display mask of the clauses.
QString masked(const Decimal& value, const char* mask)
{
    return platform::formatNumber(QString::fromLatin1(mask), value);
}

QString unitName(Connection& conn, int unit, const QString& lang)
{
    // An empty language asks for 0000040e. If LangColumn gives no column for the code it got, the
    // same language's column is used on the next line, so the SELECT has a column name in either
    // case.
    QString column = dmtopic::LangColumn(lang.isEmpty() ? QStringLiteral("0000040e") : lang);
    if (column.isEmpty()) column = QStringLiteral("lang_0000040e");
    const auto r = conn.exec(QStringLiteral("SELECT COALESCE(") + column +
                                 QStringLiteral(", '') FROM mennyisegi_egyseg WHERE kod = $1::integer"),
                             {qlonglong(unit)});
    // An unknown unit code gives an empty name, and the caller then prints "kg/" with nothing
    // after it.
    return r.rowCount() > 0 ? r.asString(0, 0) : QString();
}

// The zero defaults mean "switched off": a setting that cannot be read leaves its clause
// unprinted.
struct Settings {
    qlonglong szallitoErtek = 0, szamlaArfolyam = 0, exportArfolyam = 0, egyenleg = 0, kezbesites = 0;
};

// Converts a setup row that was already read. The overload that queries the database ends here
// too, so both sources follow the same NULL rule.
Settings clauseSettings(const QVariantHash& row)
{
    Settings s;
    const auto v = [&row](const char* c) {
        const QVariant x = row.value(QString::fromLatin1(c));
        // A column absent from the hash yields an invalid QVariant, which is also null, so absent
        // and NULL both become 0.
        return x.isNull() ? 0 : x.toLongLong();
    };
    s.szallitoErtek = v("szallito_ertek_a_bizonylaton");
    s.szamlaArfolyam = v("szamla_deviza_arfolyam_megjelenites");
    s.exportArfolyam = v("exportszamla_deviza_arfolyam_megjelenites");
    s.egyenleg = v("kiallitaskori_egyenleg_a_szamlan");
    s.kezbesites = v("kezbesitesi_rendszer");
    return s;
}

// Copies the first _setup_main row into a hash and hands it to the overload above. With no setup
// row the hash stays empty and the settings come out as 0.
Settings clauseSettings(Connection& conn)
{
    const auto r = conn.exec(QStringLiteral(
        "SELECT szallito_ertek_a_bizonylaton, szamla_deviza_arfolyam_megjelenites, "
        "exportszamla_deviza_arfolyam_megjelenites, kiallitaskori_egyenleg_a_szamlan, kezbesitesi_rendszer "
        "FROM _setup_main ORDER BY kod LIMIT 1"));
    QVariantHash row;
    if (r.rowCount() > 0)
        for (int c = 0; c < r.columnCount(); ++c) row.insert(r.columnName(c), r.isNull(0, c) ? QVariant() : r.value(0, c));
    return clauseSettings(row);
}

} // namespace

// Builds the name from a code string whose digits pick the fields to print and their order. With
// code "16" and separator "-", a row whose nev is "Csavar" and szoveges_kod is "A12" prints
// "Csavar - A12".
QString DocumentTextService::GetBizonylatNev(Dataset& row, const QString& bizonylatFajta, const QString& nyelv,
                                             const QString& nyelv2)
{
    QString kind = bizonylatFajta.trimmed();
    // Kinds 104 and 101 have no naming of their own here: they print by the settings of 105 and 1.
    // This has to come before the list check, which would otherwise drop them to the general
    // naming.
    if (kind == QLatin1String("104")) kind = QStringLiteral("105");
    if (kind == QLatin1String("101")) kind = QStringLiteral("1");
    // An unlisted kind loses its suffix, so the query below reads the general pair
    // tetel_megnevezes and tetel_megnevezes_delimiter.
    if (!hasNamingPair(kind)) kind.clear();
    const QString namingSql = QStringLiteral("SELECT COALESCE(tetel_megnevezes") + kind +
                              QStringLiteral(", ''), COALESCE(tetel_megnevezes_delimiter") + kind +
                              QStringLiteral(", '') FROM _setup_main ORDER BY kod LIMIT 1");
    const auto s = dmcache::seriesConstant(namingSql, {}, [&] { return m_dm.ZConnection.execPrepared(namingSql); });
    QString code = s.rowCount() ? s.asString(0, 0) : QString();
    QString separator = s.rowCount() ? s.asString(0, 1) : QString();
    // Just the code decides here. When it is blank, the separator is replaced along with it, so
    // that code and separator come from the same pair. With an empty kind the general pair has
    // been read already.
    if (code.trimmed().isEmpty() && !kind.isEmpty()) {
        // A kind whose naming was never set up prints by the general naming,
        // not an empty name.
        static const QString plainSql = QStringLiteral(
            "SELECT COALESCE(tetel_megnevezes, ''), COALESCE(tetel_megnevezes_delimiter, '') FROM _setup_main "
            "ORDER BY kod LIMIT 1");
        const auto plain =
            dmcache::seriesConstant(plainSql, {}, [&] { return m_dm.ZConnection.execPrepared(plainSql); });
        code = plain.rowCount() ? plain.asString(0, 0) : QString();
        separator = plain.rowCount() ? plain.asString(0, 1) : QString();
    }

    // The fields read below: GetTetelInfo hands a row of these only.
    QString name;
    bool previousEmpty = false;
    // At most the first nine characters of the code are looked at. A character other than 1 to 9
    // prints nothing but still uses up one of the nine places.
    for (int i = 0; i < std::min<int>(9, int(code.size())); ++i) {
        const QChar c = code.at(i);
        if (c < QLatin1Char('1') || c > QLatin1Char('9')) continue;
        QString value;
        switch (c.unicode() - '0') {
        case 1: {
            Field* f = field(row, "nev");
            // Rows that carry the name under its language column instead of nev are served as
            // well.
            if (!f) f = field(row, "lang_0000040e");
            // This continue belongs to the for loop, not to the switch. A column the row lacks is
            // passed over without a separator and leaves previousEmpty alone, whereas a NULL value
            // goes on as an empty part.
            if (!f) continue;
            value = f->isNull() ? QString() : f->asString();
            break;
        }
        case 2: case 3: case 4: case 5: case 6: case 7: case 8: {
            // Indexed by the digit itself. The first two entries are fillers, since 0 is skipped
            // above and 1 has its own case.
            static const char* const names[] = {"", "", "sor2", "sor3", "sor4", "kod", "szoveges_kod",
                                                "kapcsolt_fokonyviszam", "vonalkod"};
            Field* f = field(row, names[c.unicode() - '0']);
            if (!f) continue;
            value = f->isNull() ? QString() : f->asString();
            break;
        }
        case 9: {
            Field* f = field(row, "egy_egyseg_sulya");
            if (!f) continue;
            // The weight is printed with a decimal comma, so 1.5 becomes "1,5".
            QString weight = f->isNull() ? QString() : f->asDecimal().toString().replace(QLatin1Char('.'), QLatin1Char(','));
            if (weight.isEmpty() || weight == QLatin1String("0")) {
                value.clear();
                break;
            }
            QString unit;
            // A row with a unit column prints the weight per named unit, such as "1,5 kg/db". With
            // a second language, that language's phrase and unit name follow in brackets. A row
            // without the column gets the fixed wording below.
            if (Field* u = field(row, "mennyisegi_egyseg")) {
                const int meeKod = u->isNull() ? 0 : int(u->asInteger());
                unit = QStringLiteral("kg/") + unitName(m_dm.ZConnection, meeKod, nyelv);
                if (!nyelv2.trimmed().isEmpty())
                    unit += QStringLiteral(" (") + dmtopic::DocumentPhrase(m_dm, 10290, nyelv2) +
                            QLatin1Char('/') + unitName(m_dm.ZConnection, meeKod, nyelv2) + QLatin1Char(')');
            } else {
                unit = QStringLiteral("kg/egység");
            }
            value = weight + QLatin1Char(' ') + unit;
            break;
        }
        }
        // The separator goes in ahead of a part unless the part before it was empty. For "A",
        // empty, "B" it is written at the empty part and skipped at "B", which gives "A - B" and
        // not two separators in a row.
        if (!name.isEmpty() && !previousEmpty) name += QLatin1Char(' ') + separator + QLatin1Char(' ');
        previousEmpty = value.trimmed().isEmpty();
        name += value.trimmed();
    }
    return name;
}

QString DocumentTextService::GetEgyediMegjegyzes(int rmKod, int prev)
{
    // The database function takes the preview flag as 1 or 0, so kPreview is mapped to 1 and other
    // values of prev to 0.
    const auto r = m_dm.ZConnection.exec(QStringLiteral("SELECT get_egyedi_megjegyzes($1::integer, $2::integer)"),
                                    {qlonglong(rmKod), qlonglong(prev == TDM::kPreview ? 1 : 0)});
    return r.rowCount() > 0 && !r.isNull(0, 0) ? r.asString(0, 0) : QString();
}

// Joins the item name, the EKÁER number, the line remark and the unique-item text into one line.
// The empty languages make the name use the 0000040e unit names without a bracketed second
// language.
QString DocumentTextService::GetMasodik_sor(Dataset& row, const QString& bizonylatFajta, int prev)
{
    QString line = GetBizonylatNev(row, bizonylatFajta, QString(), QString());
    const QString ekaer = str(row, "ekaer_szam");
    if (!ekaer.isEmpty()) line += QStringLiteral(" EKÁER szám:") + ekaer + QLatin1Char(' ');
    line += str(row, "megjegyzes").trimmed();
    // The presence of the column decides, not its value. A query that already brought egyed_info
    // saves a database call per line, and a NULL there counts as "no text" and does not trigger
    // the call.
    if (field(row, "egyed_info"))
        line += str(row, "egyed_info").trimmed();
    else
        line += GetEgyediMegjegyzes(int(num(row, "kod")), prev).trimmed();
    return line;
}

void PrintSupportService::Raktar_mozgas_fejZaradekCalcFields(Dataset& header, Dataset& lines)
{
    // With an empty source the partner and the settings are looked up by the full version itself.
    Raktar_mozgas_fejZaradekCalcFields(header, lines, {});
}

// Collects the main text in z and the second-language text in zl, and writes both to the header at
// the end. The project clause is the exception: it goes straight into its own fields on the way.
void PrintSupportService::Raktar_mozgas_fejZaradekCalcFields(Dataset& header, Dataset& lines,
                                                             const ZaradekForras& ismert)
{
    Connection& conn = m_dm.ZConnection;
    Field* zaradekField = field(header, "zaradek");
    Field* langField = field(header, "zaradek_langtext");
    // Nothing at all is filled without this field, including the project clause.
    if (!zaradekField) return;
    const int kind = int(num(header, "bizonylat_fajta"));
    const int partner = int(num(header, "partner_kod"));

    // The partner's second language, delivery-note price ban and group
    // remark, from its record.
    TPartnerInfo p;
    // A partner record handed in is used if it belongs to this header; otherwise it is read. The
    // test for a positive code keeps a header without a partner from matching an unfilled record
    // with code 0.
    if (ismert.partner && partner > 0 && ismert.partner->Kod == partner)
        p = *ismert.partner;
    else
        m_dm.GetPartnerInfo(partner, 0, 0, p);
    const bool found = p.Kod > 0;
    // Cuts the five characters "lang_" off the column name, leaving "0000040e" from
    // "lang_0000040e". The bare code is what the phrase look-up and the zaradek_lang_ column need,
    // and an empty result means no second language.
    const QString lang2 = found ? dmtopic::LangColumn(p.masodik_nyelv).mid(5) : QString();
    const qlonglong noPrices = found ? p.szallitolevel_ar_tiltasa : 0;
    const QString groupRemark = found ? p.csoport_megjegyzes_biz : QString();
    // Both are needed: a field to hold the text and a language to write it in.
    const bool withLang = langField && !lang2.isEmpty();
    const auto phrase = [&](int n) { return dmtopic::DocumentPhrase(m_dm, n, lang2); };
    const Settings st = ismert.beallitasok ? clauseSettings(*ismert.beallitasok) : clauseSettings(conn);
    // The owner's tax number from the owner row the data module holds (its
    // window refreshes it after a change), opened here when the start did
    // not; read on its own only when the row cannot be had.
    QString ownerTax;
    if (!m_dm.TulajdonosZQuery() || !m_dm.TulajdonosZQuery()->isActive()) openTulajdonos(m_dm);
    TZQuery* ownerRow = m_dm.TulajdonosZQuery();
    if (ownerRow && ownerRow->isActive() && !ownerRow->isEmpty() && ownerRow->findField(QStringLiteral("adoszam"))) {
        const Field& f = ownerRow->fieldByName(QStringLiteral("adoszam"));
        ownerTax = f.isNull() ? QString() : f.asString();
    } else {
        const auto own = conn.exec(QStringLiteral("SELECT COALESCE(adoszam, '') FROM tulajdonos ORDER BY kod LIMIT 1"));
        ownerTax = own.rowCount() ? own.asString(0, 0) : QString();
    }

    QString z, zl;
    const auto addLang = [&](const QString& s) {
        if (withLang) zl += s;
    };

    // Item clauses, each once; a line of an intermediated service adds its
    // sentence.
    QString items;
    bool intermediated = false;
    // The loop below moves the caller's dataset, so its position is remembered here and restored
    // afterwards. Controls are disabled meanwhile so that attached views do not follow each step.
    const auto mark = lines.isActive() ? lines.bookmark() : 0;
    if (lines.isActive()) {
        lines.disableControls();
        for (lines.first(); !lines.eof(); lines.next()) {
            const QString c = str(lines, "zaradek");
            if (!c.isEmpty() && !items.contains(c)) items += items.isEmpty() ? c : CR + c;
            if (num(lines, "tetel_tipus") == 7) intermediated = true;
        }
        if (lines.bookmarkValid(mark)) lines.gotoBookmark(mark);
        lines.enableControls();
    }
    if (!items.isEmpty()) z += items + CR;
    if (intermediated) z += QStringLiteral("A számla közvetített szolgáltatást tartalmaz.") + CR;

    const QString egyedi = str(header, "egyedi_zaradek");
    if (!egyedi.isEmpty()) z += egyedi + CR;

    const Decimal gross = dec(header, "brutto_arbevetel_vegosszeg");
    // Three conditions gate the amount sentences: a non-zero gross total, a kind without the
    // NoCurrencyClause trait and, for a delivery note, the setup switch together with no price ban
    // for the partner. With the switch at 1 and the ban at 1, a delivery note prints no amounts.
    const bool amounts = !gross.isZero() && !has(kind, KindTrait::NoCurrencyClause) &&
                         (kind != Fajta::Szallito || (st.szallitoErtek != 0 && noPrices == 0));
    if (amounts) {
        const QString currency = str(header, "deviza_nev");
        // Forint documents get a fixed sentence. Other currencies get the rate and the forint
        // totals if the switch for their invoice kind is 1; failing that, just the amount in words
        // below is printed.
        if (currency == QLatin1String("HUF")) {
            z += QStringLiteral("A fenti összegek magyar forintban értendők!");
            addLang(phrase(90010));
        } else if ((st.szamlaArfolyam == 1 && (kind == Fajta::Szamla || kind == Fajta::ElolegSzamla)) || (st.exportArfolyam == 1 && kind == Fajta::ExportSzamla)) {
            const QString rate = masked(dec(header, "deviza_arfolyam"), "###,##0.00 HUF");
            const auto huf = [&](const char* column, const char* mask) { return masked(dec(header, column), mask); };
            z += QStringLiteral("A fenti összegek ") + currency + QStringLiteral("-ban értendők!  Árfolyam: 1 ") +
                 currency + QStringLiteral(" = ") + rate;
            z += CR + QStringLiteral("Nettó végösszeg: ") + huf("netto_arbevetel_vegosszeg_huf", "###,###,###,##0.00 HUF") +
                 QStringLiteral(" ÁFA végösszeg: ") + huf("afa_arbevetel_vegosszeg_huf", "###,###,###,##0.00 HUF") +
                 QStringLiteral(" Fizetendő (bruttó) végösszeg: ") +
                 huf("brutto_arbevetel_vegosszeg_huf", "###,###,###,##0.00 HUF");
            addLang(phrase(90020) + currency + QStringLiteral("!  ") + phrase(90030) + QStringLiteral(" 1 ") + currency +
                    QStringLiteral(" = ") + rate);
            // These masks end in a blank, unlike those of the main text, because the next phrase
            // is attached directly after the number.
            addLang(CR + phrase(90040) + QLatin1Char(' ') + huf("netto_arbevetel_vegosszeg_huf", "###,###,###,##0.00 HUF ") +
                    phrase(90050) + QLatin1Char(' ') + huf("afa_arbevetel_vegosszeg_huf", "###,###,###,##0.00 HUF ") +
                    phrase(90060) + QLatin1Char(' ') + huf("brutto_arbevetel_vegosszeg_huf", "###,###,###,##0.00 HUF "));
        }
        // The words are made from the total in the document's own currency, not from the forint
        // value, and the same words go into both texts.
        const QString words = IniFunct::AmountInWords(gross);
        z += CR + QStringLiteral("Fizetendő végösszeg: ") + words + QLatin1Char(' ') + currency;
        addLang(CR + phrase(90060) + QLatin1Char(' ') + words + QLatin1Char(' ') + currency);
    }

    const QString payment = str(header, "fizetesmod_zaradek");
    if (!payment.isEmpty()) {
        z += CR + payment;
        // The check stands here and not just in addLang because it also spares the query, and with
        // an empty lang2 the column name would be incomplete.
        if (withLang) {
            const auto r = conn.exec(QStringLiteral("SELECT COALESCE(zaradek_lang_") + lang2 +
                                         QStringLiteral(", '') FROM fizetesmod WHERE kod = $1::integer"),
                                     {num(header, "fizetesmod_kod")});
            addLang(CR + (r.rowCount() ? r.asString(0, 0) : QString()));
        }
    }

    Field* projektField = field(header, "projekt_zaradek");
    // Project code 0 means that the document belongs to no project.
    if (projektField && num(header, "projekt") != 0) {
        TProjektInfo pi;
        dmprojects::GetProjektInfo(conn, int(num(header, "projekt")), pi);
        const auto pn = conn.exec(QStringLiteral("SELECT nev FROM partner WHERE kod = $1::integer"),
                                  {qlonglong(pi.partner_kod)});
        const QString partnerName = pn.rowCount() && !pn.isNull(0, 0) ? pn.asString(0, 0) : QString();
        // The wording depends on the owner, recognised by tax number. The short form prints the
        // description alone and leaves the second-language project field untouched.
        if (owners::ownerSwitches(ownerTax).shortProjectClause) {
            projektField->setValue(QStringLiteral("Projekt: ") + pi.leiras);
        } else {
            projektField->setValue(QStringLiteral("Ez a bizonylat a(z) ") + QString::number(pi.kod) +
                                   QStringLiteral(" számú projekthez kapcsolódik. (Partner: ") + partnerName +
                                   QStringLiteral("; Leírás: ") + pi.leiras + QLatin1Char(')'));
            Field* pl = field(header, "projekt_zaradek_langtext");
            if (pl && !lang2.isEmpty()) pl->setValue(phrase(90070) + QString::number(pi.kod) + QLatin1Char('.'));
        }
    }

    // The balance sentence needs the setup switch, a non-zero balance and the kind Szamla; other
    // invoice kinds do not get it. The query that follows narrows it to payment methods marked as
    // deferred.
    if (st.egyenleg == 1 && field(header, "kiallitaskori_egyenleg") && !dec(header, "kiallitaskori_egyenleg").isZero() &&
        kind == Fajta::Szamla) {
        const auto f = conn.exec(QStringLiteral("SELECT halasztott_fizetesu FROM fizetesmod WHERE kod = $1::integer"),
                                 {num(header, "fizetesmod_kod")});
        if (f.rowCount() && !f.isNull(0, 0) && f.asInteger(0, 0) == 1)
            z += CR + QStringLiteral("Könyvelésünk szerint a számla kelte pillanatában az Ön egyenlege: ") +
                 masked(dec(header, "kiallitaskori_egyenleg"), "###,###,##0") +
                 QStringLiteral(",- Ft (a jelen számla végösszegével együtt)");
    }

    const qlonglong shipping = num(header, "szallitasmod_kod");
    // The shipping method is printed when the delivery setting is 1 and a method is chosen, but
    // not on the three commission kinds.
    if (st.kezbesites == 1 && shipping != 0 && kind != Fajta::KomissioBevet && kind != Fajta::KomissioSzallito && kind != Fajta::KomissioSzamla) {
        const auto r = conn.exec(QStringLiteral("SELECT lang_0000040e FROM szallitasmod WHERE kod = $1::integer"),
                                 {shipping});
        z += CR + QStringLiteral("Szállítási mód: ") + (r.rowCount() && !r.isNull(0, 0) ? r.asString(0, 0) : QString());
    }

    const QString hivszam = str(header, "hivszam");
    if (!hivszam.isEmpty()) z += CR + QStringLiteral("Hivatkozási szám: ") + hivszam;

    // Printed for a non-zero point total unless the owner's switches turn the clause off.
    if (field(header, "pontertek_vegosszeg") && num(header, "pontertek_vegosszeg") != 0 &&
        !owners::ownerSwitches(ownerTax).noPointsClause)
        z += CR + QStringLiteral("Pontok száma összesen: ") + QString::number(num(header, "pontertek_vegosszeg"));

    if (!groupRemark.isEmpty()) z += CR + groupRemark;

    // Both texts were built from empty strings, so a repeated call replaces the earlier block and
    // does not add to it. Without a second language the language field is set to an empty text.
    zaradekField->setValue(z);
    if (langField) langField->setValue(zl);
}

// The clause block is PrintSupportService's.
void TDM::Raktar_mozgas_fejZaradekCalcFields(Dataset& header, Dataset& lines)
{
    printSupportOf(*this).Raktar_mozgas_fejZaradekCalcFields(header, lines);
}

// ---- The data module's printed item names are DocumentTextService's ---------------

DocumentTextService textsOf(TDM& dm)
{
    return DocumentTextService(dm);
}

QString TDM::GetBizonylatNev(Dataset& row, const QString& bizonylatFajta, const QString& nyelv, const QString& nyelv2)
{
    return textsOf(*this).GetBizonylatNev(row, bizonylatFajta, nyelv, nyelv2);
}

QString TDM::GetEgyediMegjegyzes(int rmKod, int prev)
{
    return textsOf(*this).GetEgyediMegjegyzes(rmKod, prev);
}

QString TDM::GetMasodik_sor(Dataset& row, const QString& bizonylatFajta, int prev)
{
    return textsOf(*this).GetMasodik_sor(row, bizonylatFajta, prev);
}
