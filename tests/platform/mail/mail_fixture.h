/*
 * Prepares a firm database and a mail queue once per suite and brings them back to a known state
 * before each test. Mail calls made through dm() put their messages in s_info, read back with
 * rows(), and their events in the firm's database, read back with events(). A derived fixture with
 * its own SetUp has to call this one first.
 */
#pragma once

// A firm with e-mail templates per mail kind, an owner contact, and an
// information stand-in of the suite's own that holds the mail queue.

#include <memory>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/mail_hooks.h"
#include "support/firm_fixture.h"
#include "support/mail_queue_db.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/dm_connection_params.h"

namespace mailtest {

using platform::ui::DialogButton;
using Match = platform::ui::ScriptedDialogService::Match;

class MailFirmTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // Three cases come from this data: szamla has template 1 without a copy address, szallito
        // has template 2 with one, and proformaszamla has 0, which means no template. Partner 900
        // is the owner.
        openDatabase("mail", QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, hasznalatban) VALUES (504, 'Vevő Bt', 1), (900, 'Lumaro Kft.', 1);
INSERT INTO email_sablon (kod, sablonnev, level_targya, html, felado_nev, felado_email, masolat_email) VALUES
  (1, 'Számla', 'Számla', '<p>Mellékelten küldjük számláját.</p>', 'Lumaro Kft.', 'szamla@lumaro.hu', ''),
  (2, 'Szállító', 'Szállítólevél', '<p>Szállítólevél</p>', 'Lumaro Raktár', 'raktar@lumaro.hu', 'konyveles@lumaro.hu');
UPDATE _setup_main SET email_sablon_szamla = 1, email_sablon_szallito = 2, email_sablon_proformaszamla = 0;
UPDATE tulajdonos SET partner_kod = 900;
)SQL"));
        s_info = std::make_unique<testsupport::InfoStandIn>("mail");
        SetInfoConnectionParams(dm(), s_info->params());
    }
    static void TearDownTestSuite()
    {
        FirmSuiteTest::TearDownTestSuite();
        s_info.reset();
    }
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        s_info->clear();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM esemeny_naplo"));
        // Without contacts the owner cannot be a sender; a test that needs one inserts it itself.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM partner_emailtar"));
        dmmail::hooks() = {};
    }
    void TearDown() override
    {
        // A hook may refer to a test's local variables, so none may be left for the next test.
        dmmail::hooks() = {};
        for (const QString& t : m_boxes.unanswered()) ADD_FAILURE() << "no box came for \"" << t.toStdString() << '"';
    }

    // A file of the test's folder with `data` in it; its path.
    QString file(const QString& name, const QByteArray& data)
    {
        const QString path = m_tmp.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return path;
    }
    static std::vector<testsupport::QueuedMail> rows() { return s_info->rows(); }
    // The partner events that record a message: "kod:partner:note".
    static QString events()
    {
        // Over no rows string_agg gives NULL, which the tests see as an empty string.
        return one(QStringLiteral("SELECT string_agg(email_kuldemeny_szam || ':' || partner_kod || ':' || megjegyzes, "
                                  "'|' ORDER BY kod) FROM esemeny_naplo"));
    }

    static inline std::unique_ptr<testsupport::InfoStandIn> s_info;
    QTemporaryDir m_tmp;
};

} // namespace mailtest
