/*
 * Exports the items' default prices into a dBase table and packs it into a ZIP archive. writeDbf
 * runs one query and writes a record per item, with kArjegyMezok driving both the table's layout
 * and the choice of result columns. run checks the target folder, has the table written to a
 * temporary path, reads it back into memory and adds it to the archive, which is put in place as
 * the last step. A failed table or archive step reaches the caller as platform::UserError.
 */
#include "custom/exports/arjegy_dbf.h"

#include <shapefil.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include "data/ini_funct_codepage.h"
#include "data/temp_folder.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/decimal/decimal.h"
#include "platform/zip/zip_archive.h"

namespace custom {

namespace {

// nev is both the dBase field name and the alias of the query column it is filled from, so the two
// have to agree. szelesseg is the width in bytes.
struct ArjegyMezo {
    const char* nev;
    char tipus;
    int szelesseg;
    int tizedes;
};

// The position in this array is also the field index used when the cells are written.
constexpr ArjegyMezo kArjegyMezok[] = {
    {"csoport", 'C', 25, 0}, {"nev", 'C', 50, 0}, {"tipus", 'C', 50, 0},
    {"mee", 'C', 3, 0},      {"afakulcs", 'C', 2, 0}, {"listaar1", 'F', 20, 4},
};

// Language driver 0x64: DOS code page 852.
constexpr const char* kArjegyKodlap = "LDID/100";

} // namespace

const QStringList& arjegyInformacio()
{
    static const QStringList l{QStringLiteral("A Tovik Sarlen 2004 a Brontal Bt. által készített és ingyenessé tett "),
                               QStringLiteral("program. Ebben a menüpontban "),
                               QStringLiteral("ehhez a programhoz készíthet árjegyzék fájlt."), QString(),
                               QStringLiteral("FIGYELEM!"), QStringLiteral("A Tovik Sarlen 2004 programhoz nincs támogatás.")};
    return l;
}

int ArjegyExport::writeDbf(const QString& path, const QDate& fejDatum, const Progress& progress)
{
    // One record per item: the grouping is by item code and max() picks one value from the joined
    // rows, so of several default prices the highest is taken. The joins are inner ones, so an
    // item lacking a default price, a first category, a unit or a VAT rate is left out.
    const platform::db::Result r = m_conn.exec(QStringLiteral(
        "select max(tetel_fajtak.lang_0000040e) as csoport, max(tetel.lang_0000040e) as nev,\n"
        "    max(tetel.sor2) as tipus, max(mennyisegi_egyseg.lang_0000040e) as mee,\n"
        "    max(afa_kulcs.afakulcs) as afakulcs, Max(tetel_egysegar.egysegar) as listaar1\n"
        "   from tetel\n"
        "   join tetel_egysegar on (tetel_egysegar.tetel_kod = tetel.kod)\n"
        "   join egysegarak on (egysegarak.kod = tetel_egysegar.egysegar_kod) and (egysegarak.alapertelmezett = 1)\n"
        "   join tetel_fajtak on (tetel_fajtak.kod = tetel.fajta1)\n"
        "   join mennyisegi_egyseg on (mennyisegi_egyseg.kod = tetel.mennyisegi_egyseg)\n"
        "   join afa_kulcs on (afa_kulcs.kod = tetel.afa_kulcs)\n"
        "  group by tetel.kod\n"
        "  order by tetel.kod"));
    QFile::remove(path);
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), kArjegyKodlap);
    if (!h) throw platform::UserError(QStringLiteral("A(z) „%1” tábla nem hozható létre.").arg(path));
    for (const ArjegyMezo& m : kArjegyMezok) DBFAddNativeFieldType(h, m.nev, m.tipus, m.szelesseg, m.tizedes);
    // The library takes the year as years since 1900, so 2024 is passed as 124.
    DBFSetLastModifiedDate(h, fejDatum.year() - 1900, fejDatum.month(), fejDatum.day());
    const int count = r.rowCount();
    bool ok = true;
    // A failed write clears ok, which ends both loops and leads to the removal below.
    for (int row = 0; row < count && ok; ++row) {
        for (int i = 0; i < int(std::size(kArjegyMezok)); ++i) {
            const ArjegyMezo& m = kArjegyMezok[i];
            const QString oszlop = QString::fromLatin1(m.nev);
            QByteArray bytes;
            // A price of 1234.5 becomes 1234.5000, nine characters behind eleven spaces.
            if (m.tipus == 'F') {
                // The exact price as text, right-aligned in the field.
                bytes = r.isNull(row, oszlop) ? QByteArray()
                                              : platform::Decimal::fromPg(r.asString(row, oszlop).toStdString())
                                                    .toString(m.tizedes)
                                                    .rightJustified(m.szelesseg, u' ')
                                                    .toLatin1();
            } else if (oszlop == QLatin1String("afakulcs")) {
                // Read as a number but kept in a character field, so it is turned into text here
                // and padded on the right below.
                bytes = r.isNull(row, oszlop) ? QByteArray()
                                              : platform::Decimal::fromPg(r.asString(row, oszlop).toStdString()).toString().toLatin1();
            } else {
                // Converted before the cut below, so the width is measured in bytes of the table's
                // code page, one per character.
                bytes = IniFunct::ToCp852(r.asString(row, oszlop));
            }
            bytes = bytes.left(m.szelesseg);
            // Covers null values and empty texts alike; both are stored as a dBase null.
            if (bytes.isEmpty()) {
                ok = DBFWriteNULLAttribute(h, row, i) != 0;
            } else {
                // Written as it is: no conversion of the code page or the number.
                const QByteArray cella = m.tipus == 'F' ? bytes : bytes.leftJustified(m.szelesseg, ' ');
                ok = DBFWriteAttributeDirectly(h, row, i, const_cast<char*>(cella.constData())) != 0;
            }
            if (!ok) break;
        }
        // Counts from 1, so the last record reports count of count; the callback may be empty.
        if (progress) progress(row + 1, count);
    }
    // Closed before the removal below, since some platforms refuse to delete an open file.
    DBFClose(h);
    if (!ok) {
        QFile::remove(path);
        throw platform::UserError(QStringLiteral("A(z) „%1” tábla nem írható.").arg(path));
    }
    return count;
}

void ArjegyExport::run(const QString& folder, const QDate& fejDatum, const Progress& progress)
{
    const QDir cel(folder);
    // An empty name needs its own test, because QDir takes it for the current directory, which
    // exists.
    if (folder.trimmed().isEmpty() || !cel.exists())
        throw platform::UserError(QStringLiteral("A célkönyvtár nem létezik: %1").arg(folder));
    const QString dbf = QDir(IniFunct::GetTempDir()).filePath(kArjegyDbf);
    writeDbf(dbf, fejDatum, progress);
    // Removes the temporary table on every way out of run from here on, exceptions included. A
    // write failure earlier is covered by writeDbf, which deletes its own partial file.
    struct Torles {
        QString path;
        ~Torles() { QFile::remove(path); }
    } torles{dbf};

    // Builds the exception and leaves the throwing to the caller, so the failures below share the
    // same opening words.
    auto hiba = [](const QString& ok) {
        return platform::UserError(QStringLiteral("A ZIP tömörítés nem ment végbe: ") + ok);
    };
    QFile in(dbf);
    if (!in.open(QIODevice::ReadOnly)) throw hiba(in.errorString());
    // The whole table is held in memory, since the archive is given its content in one piece.
    const QByteArray tartalom = in.readAll();
    in.close();
    QSaveFile save(cel.filePath(kArjegyZip));
    if (!save.open(QIODevice::WriteOnly)) throw hiba(save.errorString());
    platform::zip::Writer zip(save);
    if (!zip.open()) throw hiba(QStringLiteral("az archívum nem nyitható meg (hibakód: %1)").arg(zip.error()));
    if (!zip.add(kArjegyDbf, tartalom, 9))
        throw hiba(QStringLiteral("a(z) „%1” nem tehető az archívumba (hibakód: %2)").arg(kArjegyDbf).arg(zip.error()));
    // Closing writes the archive's directory at its end, so it has to precede the commit; a file
    // committed earlier would not be a complete ZIP.
    if (!zip.close()) throw hiba(QStringLiteral("az archívum nem zárható le (hibakód: %1)").arg(zip.error()));
    if (!save.commit()) throw hiba(save.errorString());
}

} // namespace custom
