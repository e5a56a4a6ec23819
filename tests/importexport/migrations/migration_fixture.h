/*
 * Supports the migration tests with source-table writers and a base class that seeds the target
 * firm, records what a run reports and reads back what it stored. A test writes its files into
 * folder(), passes hooks to the import and then compares rows(), log and questions. snapshot() is
 * taken before and after a run that must change nothing. The hooks are bound in SetUp and point at
 * the fixture itself, so they work only after it and only while the test object lives.
 */
#pragma once

// The migrations' test firm: a database of its own per test, a superuser
// logged in, the document builder wired, warehouse 1, a default cash desk
// (1) and bank account (2), the firm's partner 5 as owner; and source
// tables written by the tests (dBase by shapelib in CP852).

// pxlib's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include "data/document_builder.h"
#include "documents/entry/session/document_builder.h"
#include "importexport/migrations/migration_core.h"
#include "support/dbf_writer.h"
#include "support/firm_fixture.h"

namespace migrationtest {

using testsupport::cp852;

// Writes a dBase table marked CP852 (see testsupport::DbfWriter).
inline void writeDbf(const QString& path, const QStringList& cols, const QList<QStringList>& rows)
{
    ASSERT_TRUE(testsupport::writeDbf(path, cols, rows)) << path.toStdString();
}

// Writes a Paradox table in CP852 by pxlib: columns "name:A30" (text),
// "name:I" (whole number), "name:N" (number), "name:D" (date, yyyyMMdd);
// a cell "" stays empty.
inline void writeParadox(const QString& path, const QStringList& cols, const QList<QStringList>& rows)
{
    // pxlib has to be initialised before its other functions are used.
    PX_boot();
    pxdoc_t* px = PX_new();
    // Taken from the document's own allocator, like the names below, because the array is handed
    // to PX_create_file; this function does not free it.
    pxfield_t* f = static_cast<pxfield_t*>(px->malloc(px, sizeof(pxfield_t) * size_t(cols.size()), "fields"));
    int recLen = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const QString name = cols[i].section(u':', 0, 0);
        const QString t = cols[i].section(u':', 1);
        f[i].px_fname = PX_strdup(px, name.toLatin1().constData());
        f[i].px_fdc = 0;
        if (t.startsWith(u'A')) {
            f[i].px_ftype = pxfAlpha;
            // "A30" gives a field of 30 bytes. The width counts CP852 bytes, one for each
            // character.
            f[i].px_flen = t.mid(1).toInt();
        } else if (t == QLatin1String("I")) {
            f[i].px_ftype = pxfLong;
            f[i].px_flen = 4;
        } else if (t == QLatin1String("D")) {
            f[i].px_ftype = pxfDate;
            f[i].px_flen = 4;
        } else {
            f[i].px_ftype = pxfNumber;
            f[i].px_flen = 8;
        }
        recLen += f[i].px_flen;
    }
    ASSERT_GE(PX_create_file(px, f, cols.size(), QFile::encodeName(path).constData(), pxfFileTypNonIndexDB), 0);
    // Set after the creation because the header exists only from then on. It has to name the code
    // page that cp852() converts the texts to.
    px->px_head->px_doscodepage = 852;
    for (const QStringList& r : rows) {
        // Zero bytes are Paradox's empty value, so a cell that is skipped reads as blank and not
        // as the number 0.
        QByteArray data(recLen, '\0');
        int off = 0;
        for (int i = 0; i < cols.size(); ++i) {
            // A row may be shorter than the column list; the cells it lacks count as empty.
            const QString v = i < r.size() ? r[i] : QString();
            char* at = data.data() + off;
            const int len = f[i].px_flen;
            // Advanced before the empty-cell skip, otherwise the following cells would land in the
            // wrong fields.
            off += len;
            if (v.isEmpty()) continue;
            switch (f[i].px_ftype) {
            case pxfAlpha: {
                QByteArray b = cp852(v);
                PX_put_data_alpha(px, at, len, b.data());
                break;
            }
            case pxfLong: PX_put_data_long(px, at, len, v.toInt()); break;
            case pxfDate: {
                const QDate d = QDate::fromString(v, QStringLiteral("yyyyMMdd"));
                // Paradox counts days from 1 January of year 1 as day 1. That date has the serial
                // day number 1721426, and 1721426 - 1721425 = 1.
                PX_put_data_long(px, at, len, int(PX_GregorianToSdn(d.year(), d.month(), d.day()) - 1721425));
                break;
            }
            default: PX_put_data_double(px, at, len, v.toDouble()); break;
            }
        }
        ASSERT_GE(PX_put_record(px, data.data()), 0);
    }
    PX_close(px);
    PX_delete(px);
}

// Base of the migration tests; derived classes call its SetUp first and then write their source
// files.
class MigrationTest : public testsupport::FirmTest {
protected:
    MigrationTest() : FirmTest("migration") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        setSuperuser(true);
        documents::entry::installDocumentBuilder(dm());
        ASSERT_TRUE(m_src.isValid());
        // The order matters: the ISO status precedes the partner that refers to it, and partner 5
        // precedes the owner row that names it.
        conn().execScript(testsupport::warehouseWithGoodsSql(0)
             + QStringLiteral(
                 "INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Engedélyezett', 1);\n"
                 "INSERT INTO partner (kod, nev, iszam, telepules, cim, partner_tipus, iso_engedely) "
                 "VALUES (5, 'Saját Kft', '1011', 'Budapest', 'Fő u. 1', 3, 1);\n"
                 "UPDATE tulajdonos SET partner_kod = 5;\n"
                 "INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, alapertelmezett) VALUES "
                 "(1, 'Pénztár', 1, 1), (2, 'Bank', 2, 1);\n"));
        hooks.log = [this](const QString& l) { log << l; };
        // Reads answer at the moment of the question, so a test can change its reply between two
        // runs. The default is no.
        hooks.confirm = [this](const QString& q) {
            questions << q;
            return answer;
        };
    }

    void TearDown() override
    {
        // The document builder was installed for this test's database, so the factory is emptied
        // before the base class takes that down.
        docbuild::setFactory({});
        FirmTest::TearDown();
    }

    QString src(const QString& name) const { return m_src.filePath(name); }
    QString folder() const { return m_src.path(); }

    // The rows of `sql`, each row's columns joined by '|'.
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        const platform::db::Result r = conn().exec(sql, params);
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList cols;
            for (int c = 0; c < r.columnCount(); ++c) cols << r.asString(i, c);
            out << cols.join(u'|');
        }
        return out;
    }

    // Everything the migrations touch, as text: compared before and after a
    // refused run.
    QStringList snapshot()
    {
        QStringList out;
        // One entry per table, row count and a hash of the rows sorted as text, so physical order
        // does not matter. An empty table gives "0/", as coalesce replaces the null hash.
        for (const char* t : {"partner", "tetel", "mennyisegi_egyseg", "fizetesmod", "afa_kulcs", "egysegarak",
                              "uzletkoto", "tetel_fajtak", "raktar_mozgas_fej", "penzeszkoz_iktato", "partner_csoport",
                              "partner_csoport_egysegarak", "tetel_egysegar", "raktar_mozgas"})
            out << QString::fromLatin1(t) + QStringLiteral(": ")
                       + scalar(QStringLiteral("SELECT count(*) || '/' || coalesce(md5(string_agg(x::text, ',' "
                                               "ORDER BY x::text)), '') FROM %1 x")
                                    .arg(QLatin1String(t)));
        return out;
    }

    importexport::migrations::MigrationHooks hooks;
    QStringList log;
    QStringList questions;
    bool answer = false;
    QTemporaryDir m_src;
};

} // namespace migrationtest

// Stands outside the namespaces because GoogleTest finds a printer by the namespace of its type,
// and QStringList is global. Failed comparisons then show one row per line.
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "\n  " << l.join(QStringLiteral("\n  ")).toStdString();
}
