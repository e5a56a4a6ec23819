/*
 * Writes one field of many item rows at once, in three variants that share filters, order and
 * update loop and differ mainly by a table of names. The preview list and the run build their
 * conditions with the same where(), so both select by the same rules. The builders append each
 * value to a parameter list while putting its placeholder into the text, so text and list have to
 * grow together. A run checks the user's right, locks the matching rows, updates them one by one
 * in a single transaction and writes the audit entry after the commit.
 */
#include "data/tetel_csoportos_modositas.h"

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/tetel_sor_nevek.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace {

// Marks a kind slot that is not filtered; the test is on the slot's displayed name, not on its
// code.
const QString kUres = QStringLiteral("< üres >");
// Same text as the literal in the CASE of listaSql(), so the old and new columns of the list read
// alike.
const QString kAkciosTetel = QStringLiteral("Akciós tétel");

// Appends first and numbers afterwards, so a placeholder is the value's position: with two values
// already bound, the next one becomes $3.
QString param(QVariantList& params, const QVariant& v)
{
    params << v;
    return QStringLiteral("$%1").arg(params.size());
}

// What the three windows differ in: the field written, the list's columns of
// the current and the new value, and the report's title and headers.
struct Valtozat {
    // Goes into the UPDATE as plain text, because a column name cannot be bound; it has to stay a
    // fixed identifier.
    const char* mezo;
    const char* ertekOszlop;
    const char* ujErtekOszlop;
    const char* cim;
    const char* ertekFejlec;
    const char* ujErtekFejlec;
};

// The enumerator's value is the row index, so a new variant needs its row at the matching
// position.
const Valtozat& valtozatAdat(CsoportosValtozat v)
{
    static const Valtozat t[] = {
        {"akcios", "akcios_szoveges", "akcios_szoveges_uj", "Akciós jelölés csoportos beállítása", "Akciós",
         "Akciós új"},
        {"tetel_azonosito_kod", "tetel_azonosito_kod", "tetel_azonosito_kod_uj", "Tétel besorolás csoportos beállítása",
         "Tétel besorolás", "Új Tétel besorolás"},
        {"jellemzo_beszallito", "jellemzo_beszallito_nev", "jellemzo_beszallito_nev_uj",
         "Jellemző beszállító csoportos módosítása", "Jellemző beszállító", "Új Jellemző beszállító"},
    };
    return t[int(v)];
}

} // namespace

TetelCsoportosModositas::TetelCsoportosModositas(TDM& dm, CsoportosValtozat valtozat)
    : m_dm(dm)
    , m_valtozat(valtozat)
{
}

QString TetelCsoportosModositas::mezo() const { return QLatin1String(valtozatAdat(m_valtozat).mezo); }

QString TetelCsoportosModositas::ertekOszlop() const { return QLatin1String(valtozatAdat(m_valtozat).ertekOszlop); }

QString TetelCsoportosModositas::ujErtekOszlop() const
{
    return QLatin1String(valtozatAdat(m_valtozat).ujErtekOszlop);
}

// Titles and headers hold accented letters and are decoded as UTF-8; the column names are plain
// ASCII, for which Latin-1 is enough.
QString TetelCsoportosModositas::cim() const { return QString::fromUtf8(valtozatAdat(m_valtozat).cim); }

QString TetelCsoportosModositas::ertekFejlec() const { return QString::fromUtf8(valtozatAdat(m_valtozat).ertekFejlec); }

QString TetelCsoportosModositas::ujErtekFejlec() const
{
    return QString::fromUtf8(valtozatAdat(m_valtozat).ujErtekFejlec);
}

// The value bound in the UPDATE, its type following the variant: 1 or 0 for the flag, trimmed text
// for the classification, the partner key for the supplier.
QVariant TetelCsoportosModositas::ujErtek() const
{
    switch (m_valtozat) {
    case CsoportosValtozat::Akcios: return uj.akcios ? 1 : 0;
    case CsoportosValtozat::Besorolas: return uj.kod.trimmed();
    case CsoportosValtozat::Beszallito: return uj.beszallitoKod;
    }
    return {};
}

// A classification code that is blank or only spaces makes where() match no row, so this variant
// cannot be used to clear the field.
bool TetelCsoportosModositas::semmitNemValtoztat() const
{
    return m_valtozat == CsoportosValtozat::Besorolas && uj.kod.trimmed().isEmpty();
}

// Each piece begins with AND, so the result must follow an existing WHERE condition. The parameter
// list may already hold values; numbering simply continues after them.
QString csoportosSzuroFeltetel(const CsoportosSzurok& sz, QVariantList& params, bool nevekkel)
{
    QString w;
    if (sz.engkot == 1) w += QStringLiteral(" AND tetel.engedely_koteles = 1");
    if (sz.engkot == 2) w += QStringLiteral(" AND tetel.engedely_koteles = 0");
    // Position 0 of the type choice means no filter, which shifts the stored types by one:
    // position 3 binds type 2.
    if (sz.tipus > 0) w += QStringLiteral(" AND tetel.tetel_tipus = ") + param(params, sz.tipus - 1);
    if (sz.fajtaSzuro)
        for (int i = 0; i < 6; ++i) {
            // Slots count from 0 and columns from 1, so slot 2 filters fajta3.
            if (sz.fajtaNev[size_t(i)] == kUres) continue;
            w += QStringLiteral(" AND tetel.fajta%1 = ").arg(i + 1) + param(params, sz.fajtaKod[size_t(i)]);
        }
    if (sz.beszallitoAktiv) w += QStringLiteral(" AND tetel.jellemzo_beszallito = ") + param(params, sz.beszallitoKod);
    if (sz.akcios == 1) w += QStringLiteral(" AND tetel.akcios = 1");
    if (sz.akcios == 2) w += QStringLiteral(" AND tetel.akcios = 0");
    if (!nevekkel) return w;
    const std::pair<const char*, const QString*> nevek[] = {
        {"lang_0000040e", &sz.nev}, {"sor2", &sz.sor2}, {"sor3", &sz.sor3}, {"sor4", &sz.sor4}};
    for (const auto& [oszlop, szoveg] : nevek) {
        // An empty text is skipped, not bound as a match for everything, since LIKE would drop the
        // rows whose column is NULL. The others match from the start of the column, ignoring case.
        if (szoveg->isEmpty()) continue;
        w += QStringLiteral(" AND upper(tetel.%1) LIKE upper(%2::text)")
                 .arg(QLatin1String(oszlop), param(params, platform::db::likePattern(*szoveg) + u'%'));
    }
    return w;
}

// Out-of-range choices are clamped, -1 to the first order and 7 to the last. The closing key makes
// the order unambiguous when names repeat.
QString csoportosSorrend(int sorrend)
{
    static const char* const rend[] = {"tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4",
                                       "tetel.sor2, tetel.lang_0000040e", "tetel.sor3, tetel.lang_0000040e",
                                       "tetel.sor4, tetel.lang_0000040e"};
    return QStringLiteral(" ORDER BY ") + QLatin1String(rend[qBound(0, sorrend, 3)]) + QStringLiteral(", tetel.kod");
}

QStringList csoportosSzuroReszek(const CsoportosSzurok& sz, const QStringList& tipusNevek,
                                 const QStringList& akciosNevek, const QStringList& engkotNevek, bool nevekkel)
{
    QStringList s;
    // value() gives an empty string for a position outside the list, so a short name list leaves
    // the label without a value.
    s << QStringLiteral("Tétel típus: ") + tipusNevek.value(sz.tipus);
    s << QStringLiteral("Akciós tétel: ") + akciosNevek.value(sz.akcios);
    s << QStringLiteral("Engedély köteles: ") + engkotNevek.value(sz.engkot);
    if (sz.fajtaSzuro) {
        QStringList nevek;
        // Slots without a filter are listed too, under their marker, so a name's place tells which
        // kind it belongs to.
        for (const QString& n : sz.fajtaNev) nevek << n;
        s << QStringLiteral("Fajta: ") + nevek.join(QStringLiteral(", "));
    }
    if (sz.beszallitoAktiv) s << QStringLiteral("Jellemző beszállító: ") + sz.beszallitoNev;
    if (!nevekkel) return s;
    if (!sz.nev.isEmpty()) s << QStringLiteral("Név: ") + sz.nev;
    if (!sz.sor2.isEmpty()) s << sz.sor2Cim + QStringLiteral(": ") + sz.sor2;
    if (!sz.sor3.isEmpty()) s << sz.sor3Cim + QStringLiteral(": ") + sz.sor3;
    if (!sz.sor4.isEmpty()) s << sz.sor4Cim + QStringLiteral(": ") + sz.sor4;
    return s;
}

QString TetelCsoportosModositas::where(QVariantList& params) const
{
    QString w = QStringLiteral(" WHERE tetel.hasznalatban = 1") + csoportosSzuroFeltetel(szurok, params);
    // An empty string and NULL both count as an empty field.
    if (m_valtozat == CsoportosValtozat::Besorolas && szurok.csakUres)
        w += QStringLiteral(" AND ((tetel.tetel_azonosito_kod = '') OR (tetel.tetel_azonosito_kod IS NULL))");
    if (semmitNemValtoztat()) w += QStringLiteral(" AND false");
    return w;
}

QString TetelCsoportosModositas::orderBy() const { return csoportosSorrend(szurok.sorrend); }

// Starts from an empty parameter list. The new value is bound first and is therefore $1; the
// filters added by where() begin at $2.
QString TetelCsoportosModositas::listaSql(QVariantList& params) const
{
    params.clear();
    QString ertekek;
    switch (m_valtozat) {
    case CsoportosValtozat::Akcios:
        ertekek = QStringLiteral("CAST(CASE WHEN tetel.akcios = 1 THEN 'Akciós tétel' ELSE '-' END AS varchar(15)) "
                                 "AS akcios_szoveges, CAST(")
            + param(params, uj.akcios ? kAkciosTetel : QStringLiteral("-"))
            + QStringLiteral("::text AS varchar(15)) AS akcios_szoveges_uj");
        break;
    case CsoportosValtozat::Besorolas:
        // The old value needs no column of its own here, as tetel.* already delivers it under the
        // name ertekOszlop() returns.
        ertekek = param(params, uj.kod.trimmed()) + QStringLiteral("::text AS tetel_azonosito_kod_uj");
        break;
    case CsoportosValtozat::Beszallito:
        ertekek = QStringLiteral("CAST((SELECT nev FROM partner WHERE kod = tetel.jellemzo_beszallito) AS "
                                 "varchar(120)) AS jellemzo_beszallito_nev, CAST(")
            + param(params, uj.beszallitoNev) + QStringLiteral("::text AS varchar(120)) AS jellemzo_beszallito_nev_uj");
        break;
    }
    return QStringLiteral("SELECT tetel.*, ") + ertekek + QStringLiteral(" FROM tetel") + where(params) + orderBy();
}

std::vector<CsoportosSor> TetelCsoportosModositas::lista() const
{
    QVariantList params;
    const QString sql = listaSql(params);
    const auto r = mainConnectionOf(m_dm).exec(sql, params);
    std::vector<CsoportosSor> out;
    out.reserve(size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i) {
        CsoportosSor s;
        tetelsor::tetelSorNevek(r, i, s);
        // Read by the names in the variant table, which have to match the aliases produced by
        // listaSql().
        s.regi = r.asString(i, ertekOszlop());
        s.uj = r.asString(i, ujErtekOszlop());
        out.push_back(s);
    }
    return out;
}

QString TetelCsoportosModositas::alcim(const QString& sorrendNev) const
{
    QString s = QStringLiteral("/ ");
    if (m_valtozat == CsoportosValtozat::Beszallito)
        s += QStringLiteral("Új jellemző beszállító: ") + uj.beszallitoNev + QStringLiteral(" / ");
    return s + QStringLiteral("A lista ") + sorrendNev + QStringLiteral(" sorrendben készült /");
}

QString TetelCsoportosModositas::szuroSor(const QStringList& tipusNevek, const QStringList& akciosNevek,
                                          const QStringList& engkotNevek) const
{
    QString s;
    for (const QString& r : szuroReszek(tipusNevek, akciosNevek, engkotNevek)) s = IniFunct::AddFilterLabelText(s, r);
    return s;
}

QStringList TetelCsoportosModositas::szuroReszek(const QStringList& tipusNevek, const QStringList& akciosNevek,
                                                 const QStringList& engkotNevek) const
{
    const CsoportosSzurok& sz = szurok;
    QStringList s;
    const auto add = [&s](const QString& part) { s << part; };
    switch (m_valtozat) {
    case CsoportosValtozat::Akcios:
        add(uj.akcios ? QStringLiteral("[Akciós árú tétel - BE]") : QStringLiteral("[Akciós árú tétel - KI]"));
        break;
    case CsoportosValtozat::Besorolas:
        add(QStringLiteral("Új besorolási kód: ") + uj.kod);
        if (sz.csakUres) add(QStringLiteral("[csak üres mező módosítása]"));
        break;
    // Nothing to add: the new supplier is already named in alcim().
    case CsoportosValtozat::Beszallito: break;
    }
    s << csoportosSzuroReszek(sz, tipusNevek, akciosNevek, engkotNevek);
    return s;
}

// The user's row with the lowest key decides; a missing row, NULL or anything other than 1
// refuses.
bool TetelCsoportosModositas::vanJog() const
{
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT torzs_jog_tetel_e FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    return r.rowCount() > 0 && !r.isNull(0, 0) && r.asInteger(0, 0) == 1;
}

// All or nothing: one transaction covers every row, and a progress callback that returns false
// cancels the run.
TetelCsoportosModositas::Futas TetelCsoportosModositas::futtat(const std::function<bool(int, int)>& halad,
                                                               const QString& szuroSorSzoveg)
{
    Futas f;
    if (!vanJog()) {
        f.eredmeny = Eredmeny::NincsJog;
        return f;
    }
    platform::db::Connection& c = mainConnectionOf(m_dm);
    const QString oszlop = mezo();
    const QVariant ertek = ujErtek();
    try {
        platform::db::Transaction tr(c);
        // The filters are evaluated again under the lock: an item another
        // user changed meanwhile is taken as it is now.
        QVariantList params;
        const QString w = where(params);
        // The row locks last until the transaction ends, so no other writer can change a selected
        // item between this read and its update.
        const auto kulcsok = c.exec(QStringLiteral("SELECT tetel.kod FROM tetel") + w + orderBy()
                                        + QStringLiteral(" FOR UPDATE OF tetel"),
                                    params);
        const int db = kulcsok.rowCount();
        const QString update = QStringLiteral("UPDATE tetel SET ") + oszlop
            + QStringLiteral(" = $1, m_userid = $2, m_date = CURRENT_DATE, m_time = LOCALTIME(0) WHERE kod = $3");
        for (int i = 0; i < db; ++i) {
            // Asked before the row is written: stopping at row 5 of 20 undoes the four updates
            // already made.
            if (halad && !halad(i + 1, db)) {
                tr.rollback();
                f.eredmeny = Eredmeny::Megszakitva;
                return f;
            }
            const int kod = int(kulcsok.asInteger(i, 0));
            // Runs inside the transaction while the row still holds its old value.
            if (elottIras) elottIras(kod);
            c.execPrepared(update, {ertek, IniFunct::MainTable.UserId, kod});
        }
        tr.commit();
        // Set only once the commit has returned, so the count stands for stored rows.
        f.db = db;
    } catch (const platform::db::CommitUncertain& e) {
        // The change may be stored: the user is told to check it.
        f.eredmeny = Eredmeny::Hiba;
        // The user gets the fixed text, the log the underlying message.
        f.hiba = platform::db::CommitUncertain::text();
        IniFunct::WriteLog(cim() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return f;
    } catch (const std::exception& e) {
        f.eredmeny = Eredmeny::Hiba;
        f.hiba = QString::fromUtf8(e.what());
        IniFunct::WriteLog(cim() + QStringLiteral(": ") + f.hiba);
        return f;
    }
    // A run that matched no row leaves no audit entry.
    if (f.db > 0) {
        QString ertekSzoveg = ertek.toString();
        // The value itself is only the partner's key, so the name is added to keep the entry
        // readable.
        if (m_valtozat == CsoportosValtozat::Beszallito)
            ertekSzoveg += QStringLiteral(" (") + uj.beszallitoNev + u')';
        auditOf(m_dm).AddLogItem(QStringLiteral("TÉTEL"),
                                 cim() + QStringLiteral(": ") + oszlop + QStringLiteral(" = ") + ertekSzoveg
                                     + QStringLiteral("; ") + QString::number(f.db) + QStringLiteral(" tétel; ")
                                     + szuroSorSzoveg);
    }
    return f;
}
