/*
 * Sets up a firm's master data, then gives the export tests the means to start a run and check the
 * bytes it left. A test adds its own documents and lines, takes settings() for the filter and
 * calls the object from runner(), whose plain files go to folder(). Those files are read back raw,
 * cut into records and compared by column, while archives are inspected through the external unzip
 * program. All paths lie under one temporary directory owned by the fixture object, so nothing
 * written can be read after the test ends.
 */
#pragma once

// A small firm for the accounting export: partners of every kind, the seed's
// payment methods and VAT keys with a few more rates, and helpers that write
// documents and read the files back.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include "cash/accounting_export/accounting_export.h"
#include "support/firm_fixture.h"

namespace exporttest {

inline QByteArray readAll(const QString& path)
{
    // A file that is missing or cannot be opened gives the same empty array as an empty file, so
    // tests that care about the difference also ask QFile::exists.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The records of a file (CR LF cut off); `eof` tells whether it ended with
// the end-of-file mark.
inline QList<QByteArray> records(const QByteArray& bytes, bool* eof = nullptr)
{
    QByteArray b = bytes;
    if (eof) *eof = b.endsWith('\x1A');
    // The mark has to go before the split. Left in, it would form a last record of its own with no
    // CR and fail the check below.
    if (b.endsWith('\x1A')) b.chop(1);
    QList<QByteArray> out = b.split('\n');
    // Text that ends in LF leaves one empty piece at the end: "a\r\nb\r\n" splits into "a\r",
    // "b\r" and "". An empty file splits into a single empty piece, so it yields no records.
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    for (QByteArray& r : out) {
        // A non-fatal check, since a function that returns a value cannot use ASSERT. The last
        // byte is cut even when it was not a CR.
        EXPECT_TRUE(r.endsWith('\r')) << r.constData();
        r.chop(1);
    }
    return out;
}

// A field by its 1-based position.
inline QByteArray at(const QByteArray& record, int pos, int width) { return record.mid(pos - 1, width); }

// The record whose document number (right-aligned in 50 from 9) is `number`.
inline QByteArray feladasOf(const QList<QByteArray>& recs, const QByteArray& number)
{
    // The first match wins. With no match the result is empty, and so is every field then cut from
    // it.
    for (const QByteArray& r : recs)
        if (at(r, 9, 50).trimmed() == number) return r;
    return {};
}

class ExportTest : public testsupport::FirmTest {
protected:
    ExportTest() : FirmTest("accounting_export") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the script would run on a firm that was not set up.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(folder()));
        conn().execScript(QStringLiteral(R"SQL(
UPDATE tulajdonos SET adoszam = '12345678-2-41', tensoft_kod = '', szvt_tv_szerinti_telj = 0;
INSERT INTO afa_kulcs (kod, afakulcs, lang_0000040e) VALUES (911, 7, '7%'), (912, 12, '12%'), (913, 20, '20%'),
  (914, 25, '25%');
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus) VALUES (1, 'Házipénztár', 1), (2, 'Bank', 2);
INSERT INTO partner (kod, nev, partner_tipus, iszam, telepules, cim, adoszam, adoszam_eu, telefon, bank_neve1,
  bankszamla1, felir, penzforgalmi_afas_adoalany, afa_mentes_forgalom_eu, afa_mentes_forgalom) VALUES
  (1, 'Vevő Kft.', 1, '1111', 'Budapest', 'Fő utca 1.', '11111111-2-42', 'HU11111111', '+36 1 111', 'OTP',
   '11700000-1', NULL, 1, 0, 0),
  (2, 'Szállító Bt.', 2, '6000', 'Kecskemét', 'Kő utca 2.', '22222222-2-03', '', '', '', '', 'FE1234567', 0, 0, 0),
  (3, 'Kőműves Űr Zrt.', 3, '7600', 'Pécs', 'Ág u. 3.', '33333333-2-02', '', '', '', '', 'FE7654321', 0, 0, 0),
  (4, 'Belső raktár', 4, '', '', '', '', '', '', '', '', NULL, 0, 0, 0),
  (5, 'Magán Mária', 1, '2000', 'Szentendre', 'Rév u. 5.', '', '', '', '', '', NULL, 0, 0, 0),
  (6, 'Wiener GmbH', 1, '1010', 'Wien', 'Ring 6', 'ATU12345678', '', '', '', '', NULL, 0, 1, 0),
  (7, 'Far Away Ltd', 3, '99999', 'Sydney', 'George St 7', 'AU-777', '', '', '', '', NULL, 0, 0, 1),
  (123456, 'Hosszú Kód Kft.', 1, '3300', 'Eger', 'Vár 1.', '44444444-2-10', '', '', '', '', NULL, 0, 0, 0);
)SQL"));
    }

    // The export's own files stay in this subfolder; archives and copies go one level up through
    // out(), so their paths never collide.
    QString folder() const { return m_dir.path() + QStringLiteral("/tmp"); }
    QString out(const QString& name) const { return m_dir.path() + u'/' + name; }
    QString file(const QString& name) const { return folder() + u'/' + name; }

    // A stock document with its header columns; `extra` sets more of them.
    void document(int kod, int fajta, const QString& number, int partner, int fizmod, const QString& telj,
                  const QString& gross, const QString& extra = {})
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, partner_kod, "
                            "fizetesmod_kod, kelte, telj_datum, fiz_hatarido, deviza_nev, deviza_arfolyam, "
                            "brutto_arbevetel_vegosszeg, c_userid) VALUES ($1, $2, $3, $4, $5, $6::date, $6::date, "
                            "$6::date + 8, 'HUF', 1, $7::numeric, 'admin')"),
             {kod, fajta, number, partner, fizmod, telj, gross});
        // The text goes straight into the statement, so it must be valid SQL assignments. It runs
        // after the insert and thus overrides the defaults, such as a due date eight days after
        // `telj`.
        if (!extra.isEmpty())
            exec(QStringLiteral("UPDATE raktar_mozgas_fej SET %1 WHERE kod = $1").arg(extra), {kod});
    }
    void line(int fej, int afakulcs, const QString& net, const QString& gross, int tipus = 1)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, afakulcs, netto_arbevetel, brutto_arbevetel, "
                            "tetel_tipus) VALUES ($1, $2, $3::numeric, $4::numeric, $5)"),
             {fej, afakulcs, net, gross, tipus});
    }

    // The choices of a run over 14 March 2024, cash and transfer ticked.
    static cash::ExportSettings settings()
    {
        cash::ExportSettings s;
        // Both ends are the same day, so a document must fall on exactly 14 March to be picked.
        // Fields not set here keep the defaults of the struct.
        s.datum1 = s.datum2 = QDate(2024, 3, 14);
        s.fizetesmodok = {1, 2};
        return s;
    }

    cash::AccountingExport runner(bool interactive = false)
    {
        // Each call makes a fresh object, so runs within one test share only the database and the
        // folder.
        cash::AccountingExport r(conn(), folder());
        r.setInteractive(interactive);
        return r;
    }

    // The names and methods of an archive's entries, by `unzip -Z`.
    static QStringList zipListing(const QString& archive)
    {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-Z"), archive});
        // If unzip cannot be started this fails too, and the listing returned is empty.
        EXPECT_TRUE(p.waitForFinished(15000));
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    static QByteArray zipEntry(const QString& archive, const QString& name)
    {
        QProcess p;
        // With -p only the entry's bytes reach the output, without names or headers, so the result
        // can be compared with a file as it is.
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, name});
        EXPECT_TRUE(p.waitForFinished(15000));
        return p.readAllStandardOutput();
    }

    QTemporaryDir m_dir;
};

} // namespace exporttest
