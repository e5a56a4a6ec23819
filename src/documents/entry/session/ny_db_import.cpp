/*
 * Turns a dBase stock file into lines of the open document, in two stages. olvasNyDb reads and
 * checks the records into an NyDbFajl and throws NyDbHiba at the first bad value, so nyDbFelvitel
 * starts from complete data. nyDbFelvitel then appends a line to the session's memory table for
 * each usable row, with a serial row where the file has that column. NyDbRendberakas keeps the
 * lines' afterPost handler detached meanwhile and refreshes the totals once at the end. NyDbImport
 * runs the stages and cancels half-edited rows on failure.
 */
#include "documents/entry/session/ny_db_import.h"

#include <iconv.h>
#include <optional>
#include <shapefil.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/egyed_sor.h"
#include "documents/entry/session/header_access.h"
#include "documents/entry/session/line_fields.h"
#include "platform/db/db_error.h"
#include "platform/db/scoped_detach.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

namespace {

const QString kNyDbKerdes = QStringLiteral("Importfájlt kíván betölteni?\rImport fájl mezői:\rkod, keszlet, ertek, "
                                           "sor2 / sor3, egy_azon");

// The dBase file open for reading, closed at the end of the scope.
class DbfOlvaso {
public:
    explicit DbfOlvaso(const QString& utvonal) : m_h(DBFOpen(QFile::encodeName(utvonal).constData(), "rb")) {}
    ~DbfOlvaso()
    {
        if (m_h) DBFClose(m_h);
    }
    // The destructor closes the handle, so a copy would close it twice.
    DbfOlvaso(const DbfOlvaso&) = delete;
    DbfOlvaso& operator=(const DbfOlvaso&) = delete;
    DBFHandle h() const { return m_h; }

private:
    DBFHandle m_h;
};

// The bytes of a text in `kodlap`, by iconv; a byte sequence the code page
// does not know makes the file unreadable.
QString nyDbSzoveg(const QByteArray& bajtok, const QString& kodlap)
{
    if (bajtok.isEmpty()) return {};
    iconv_t cd = iconv_open("UTF-8", kodlap.toLatin1().constData());
    // nyDbKodlap passes on code page numbers unchecked, so one that iconv lacks is found here, at
    // the first text that is not empty.
    if (cd == reinterpret_cast<iconv_t>(-1)) throw NyDbHiba(QStringLiteral("ismeretlen kódlap: ") + kodlap);
    // Four bytes for each input byte, the longest UTF-8 sequence, plus four spare: 10 bytes get a
    // buffer of 44. If iconv writes 12 of them, kiMarad is 32 and the truncation below keeps 12.
    QByteArray ki(bajtok.size() * 4 + 4, '\0');
    char* be = const_cast<char*>(bajtok.constData());
    std::size_t beMarad = std::size_t(bajtok.size());
    char* kiPtr = ki.data();
    std::size_t kiMarad = std::size_t(ki.size());
    const std::size_t r = iconv(cd, &be, &beMarad, &kiPtr, &kiMarad);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1))
        throw NyDbHiba(QStringLiteral("a szöveg nem olvasható a(z) %1 kódlapon").arg(kodlap));
    ki.truncate(ki.size() - qsizetype(kiMarad));
    return QString::fromUtf8(ki);
}

// A number as the field's text holds it, exactly; empty reads as 0.
Decimal nyDbSzam(const QString& szoveg, int sor, const char* mezo)
{
    QString t = szoveg.trimmed();
    // An empty or NULL field, and one whose column is absent, arrives here as empty text and
    // counts as zero, not as an error.
    if (t.isEmpty()) return Decimal();
    // A file written under a Hungarian locale marks the decimals with a comma.
    if (t.count(u',') == 1 && !t.contains(u'.')) t.replace(u',', u'.');
    const std::optional<Decimal> d = Decimal::parse(t);
    if (!d)
        throw NyDbHiba(QStringLiteral("hibás szám a(z) %1. sor %2 mezőjében: \"%3\"")
                           .arg(sor)
                           .arg(QLatin1String(mezo), t));
    return *d;
}

} // namespace

QString nyDbUtvonal() { return IniFunct::DataDir() + QStringLiteral("NY.dbf"); }

QString nyDbKodlap(const QString& shapelibKodlap)
{
    // Upper case makes the tests below ignore case. An empty result means an unknown code page,
    // which olvasNyDb turns into NyDbHiba.
    const QString k = shapelibKodlap.trimmed().toUpper();
    if (k.isEmpty()) return QStringLiteral("CP852");
    if (k.startsWith(QLatin1String("LDID/"))) {
        // The dBase language-driver bytes of the code pages met here.
        switch (k.mid(5).toInt()) {
        case 0: return QStringLiteral("CP852");
        case 1: return QStringLiteral("CP437");
        case 2: return QStringLiteral("CP850");
        case 3: return QStringLiteral("CP1252");
        case 87: return QStringLiteral("CP1250");
        case 100: return QStringLiteral("CP852");
        case 200: return QStringLiteral("CP1250");
        default: return {};
        }
    }
    if (k == QLatin1String("UTF-8") || k == QLatin1String("UTF8")) return QStringLiteral("UTF-8");
    // Takes a bare number or one with a known prefix: "852" gives "CP852", "ANSI 1250" and
    // "windows-1250" both give "CP1250".
    static const QRegularExpression szam(QStringLiteral("^(?:CP|ANSI |OEM |WINDOWS-)?\\s*(\\d{3,4})$"));
    const QRegularExpressionMatch m = szam.match(k);
    if (m.hasMatch()) return QStringLiteral("CP") + m.captured(1);
    return {};
}

NyDbFajl olvasNyDb(const QString& utvonal)
{
    if (!QFileInfo::exists(utvonal)) throw NyDbHiba(QStringLiteral("a fájl nem található: ") + utvonal);
    DbfOlvaso dbf(utvonal);
    DBFHandle h = dbf.h();
    if (!h) throw NyDbHiba(QStringLiteral("a fájl nem olvasható dBase fájlként: ") + utvonal);
    NyDbFajl f;
    const char* cp = DBFGetCodePage(h);
    f.kodlap = nyDbKodlap(cp ? QString::fromLatin1(cp) : QString());
    if (f.kodlap.isEmpty()) throw NyDbHiba(QStringLiteral("ismeretlen kódlap: ") + QString::fromLatin1(cp));
    const int keszlet = DBFGetFieldIndex(h, "keszlet");
    if (keszlet < 0) throw NyDbHiba(QStringLiteral("a fájlban nincs keszlet mező"));
    const int kod = DBFGetFieldIndex(h, "kod");
    const int ertek = DBFGetFieldIndex(h, "ertek");
    const int sor2 = DBFGetFieldIndex(h, "sor2");
    const int sor3 = DBFGetFieldIndex(h, "sor3");
    // When both name columns exist sor2 wins, and sor3 is not consulted even for rows whose sor2
    // is empty.
    const int nev = sor2 >= 0 ? sor2 : sor3;
    const int egyAzon = DBFGetFieldIndex(h, "egy_azon");
    f.vanKod = kod >= 0;
    f.vanErtek = ertek >= 0;
    f.nevOszlop = sor2 >= 0 ? QStringLiteral("sor2") : sor3 >= 0 ? QStringLiteral("sor3") : QString();
    f.vanEgyAzon = egyAzon >= 0;
    // Shapelib reuses its buffer on the next read, so the bytes are copied into a QByteArray at
    // once.
    const auto mezo = [&](int rec, int field) -> QString {
        if (field < 0 || DBFIsAttributeNULL(h, rec, field)) return {};
        const char* v = DBFReadStringAttribute(h, rec, field);
        return v ? nyDbSzoveg(QByteArray(v), f.kodlap) : QString();
    };
    const int n = DBFGetRecordCount(h);
    // Row numbers in messages are rec + 1, counting deleted records too, so they match the
    // position in the file.
    for (int rec = 0; rec < n; ++rec) {
        if (DBFIsRecordDeleted(h, rec)) continue;
        NyDbSor s;
        s.keszlet = nyDbSzam(mezo(rec, keszlet), rec + 1, "keszlet");
        if (f.vanKod) {
            const Decimal k = nyDbSzam(mezo(rec, kod), rec + 1, "kod");
            // The key must be whole and fit an int: 12.5, -1 and 2147483648 are refused. An empty
            // key reads as 0 and passes; nyDbFelvitel leaves that row out later.
            if (k != k.truncated() || k < Decimal(0) || k > Decimal(2147483647))
                throw NyDbHiba(QStringLiteral("hibás szám a(z) %1. sor kod mezőjében: \"%2\"").arg(rec + 1).arg(k.toString()));
            s.kod = int(k.toInt64());
        }
        if (f.vanErtek) s.ertek = nyDbSzam(mezo(rec, ertek), rec + 1, "ertek");
        s.nev = mezo(rec, nev);
        s.egyAzon = mezo(rec, egyAzon);
        f.sorok << s;
    }
    return f;
}

namespace {

// What the import leaves in order whatever happens: the lines' post
// handler back on, then the totals; the normal cursor.
class NyDbRendberakas {
public:
    explicit NyDbRendberakas(DocumentSession& s)
        : m_s(s)
    {
        emit m_s.busy(true);
        // With the handler detached, the posts in nyDbFelvitel do not run it for every line.
        m_detach.emplace(s.model().MemoryTable.events().afterPost);
    }
    ~NyDbRendberakas()
    {
        // The handler is attached again before the totals are refreshed. The destructor also runs
        // on the failure returns of NyDbImport, after the pending edits were cancelled, so the
        // totals cover the lines that stay.
        m_detach.reset();
        platform::ui::runAction([this] { m_s.lines().RefreshOsszeg(); });
        emit m_s.busy(false);
    }
    NyDbRendberakas(const NyDbRendberakas&) = delete;
    NyDbRendberakas& operator=(const NyDbRendberakas&) = delete;

private:
    DocumentSession& m_s;
    std::optional<platform::db::ScopedDetach<platform::db::Dataset::Event>> m_detach;
};

// The item a row names: its `kod`, else the first item of its second (or
// third) name; 0 when none.
int nyDbTetel(TDM& dm, const NyDbFajl& f, const NyDbSor& sor)
{
    // When the file has a kod column it alone decides: a row with key 0 does not fall back to the
    // name.
    if (f.vanKod) return sor.kod;
    if (f.nevOszlop.isEmpty() || sor.nev.isEmpty()) return 0;
    // The column comes from the two names above, never from the file.
    const QString sql = f.nevOszlop == QLatin1String("sor2")
                            ? QStringLiteral("SELECT kod FROM tetel WHERE sor2 = $1 ORDER BY kod LIMIT 1")
                            : QStringLiteral("SELECT kod FROM tetel WHERE sor3 = $1 ORDER BY kod LIMIT 1");
    QString kod;
    dmsql::GetSQLResult(mainConnectionOf(dm), sql, kod, {sor.nev});
    return kod.toInt();
}

void nyDbFelvitel(DocumentSession& s, const NyDbFajl& f)
{
    using namespace lines;
    TDM& dm = s.dm();
    platform::db::MemTable& t = s.model().MemoryTable;
    platform::db::MemTable& e = s.model().EgyediMemoryTable;
    const int fajta = headerInt(s.model().FejMemoryTable, "bizonylat_fajta");
    const QString masodikNyelv = s.lines().partnerAdat().masodik_nyelv;
    for (qsizetype i = f.sorok.size() - 1; i >= 0; --i) {
        const NyDbSor& sor = f.sorok.at(i);
        // Skips zero and negative quantities alike, before any look-up in the database.
        if (!(sor.keszlet > Decimal(0))) continue;
        const int tetelKod = nyDbTetel(dm, f, sor);
        if (tetelKod == 0) continue;
        TTetelInfo info;
        lookupsOf(dm).GetTetelInfo(tetelKod, QString(), masodikNyelv, QString::number(fajta), info);
        // Unlike lines::nemKeszletes, this list leaves out type 10, so an item of that type is
        // imported.
        if (info.Kod == 0 || oneOf(info.tetel_tipus, {0, 7, 8, 9})) continue;
        t.append();
        setNum(t, "tetel_kod", tetelKod);
        // Only a SilentAbort from this fill skips a single row; one thrown elsewhere in the loop
        // ends the whole import.
        try {
            QString progress;
            s.lines().GetTetelData(tetelKod, progress);
        } catch (const SilentAbort&) {
            // The line fill refused the item and said why: the row is left out.
            if (t.state() != DatasetState::Browse) t.cancel();
            continue;
        }
        // The line is no longer being edited after the fill, so there is nothing to set the
        // amounts on.
        if (t.state() == DatasetState::Browse) continue;
        // Without an ertek column, 3 pieces at a last net purchase price of 250 give 750. If the
        // amount comes out as zero, from either source, the quantity replaces it: 3 pieces are
        // then worth 3, a unit price of 1.
        Decimal osszeg = f.vanErtek ? sor.ertek : sor.keszlet * dec(t, "UtolsoBeszerzesiAr_netto");
        if (osszeg.isZero()) osszeg = sor.keszlet;
        setDec(t, "netto_osszeg", osszeg);
        setDec(t, "mennyiseg", sor.keszlet);
        t.post();
        Decimal egyedMennyiseg;
        if (f.vanEgyAzon) {
            // The serial row is tied to the line by the line's own kod, read after the post. The
            // test is on the column, not the value, so a row with an empty identifier gets a
            // serial row too.
            sajatEgyedSor(e, num(t, "kod"), sor.egyAzon, sor.keszlet);
            egyedMennyiseg = sor.keszlet;
        }
        // The posted line is opened again to store the quantity covered by serial rows: the full
        // quantity, or 0 when the file has no egy_azon column.
        t.edit();
        setDec(t, "egyed_mennyiseg", egyedMennyiseg);
        t.post();
    }
    // Run once after the last row, and not reached when an exception ends the loop.
    s.RaktarTiltasTetelHatasara();
    s.BizonylatGombokTiltasa();
}

void nyDbHiba(const QString& ok)
{
    platform::ui::showMessage(QStringLiteral("betöltési hiba (") + ok + QStringLiteral(")"));
}

} // namespace

bool NyDbImport(DocumentSession& s, const QString& utvonal)
{
    if (platform::ui::askQuestion(kNyDbKerdes) != platform::ui::DialogButton::Yes) return false;
    NyDbFajl fajl;
    try {
        // Reading comes before NyDbRendberakas is created, so a bad file returns without touching
        // the handler, the totals or the cursor.
        fajl = olvasNyDb(utvonal);
    } catch (const NyDbHiba& h) {
        nyDbHiba(h.ok());
        return false;
    }
    // Nothing of the import is written to the database before the document
    // is saved: a failure leaves the lines added before it and cancels the
    // line and the header being edited.
    const auto elvet = [&s] {
        // Tables in Browse state have nothing pending and are passed over, so lines already posted
        // survive.
        for (platform::db::MemTable* t : {&s.model().EgyediMemoryTable, &s.model().MemoryTable, &s.model().FejMemoryTable})
            if (t->isActive() && t->state() != DatasetState::Browse) t->cancel();
    };
    NyDbRendberakas rendberakas(s);
    try {
        // A SilentAbort ends the import without a message here, while the other failures show
        // their reason through nyDbHiba.
        nyDbFelvitel(s, fajl);
    } catch (const SilentAbort&) {
        elvet();
        return false;
    } catch (const platform::db::DbError& h) {
        elvet();
        nyDbHiba(h.message());
        return false;
    } catch (const std::exception& h) {
        elvet();
        nyDbHiba(QString::fromUtf8(h.what()));
        return false;
    }
    return true;
}

} // namespace documents::entry
