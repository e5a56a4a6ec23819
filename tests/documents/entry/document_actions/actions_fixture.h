#pragma once

// A data module on a database of its own with a warehouse, a customer, a
// priced item in stock, a restricted user whose menu hides some kinds, and
// prepared document sessions on it.

#include <memory>

#include <functional>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "data/ini_funct_settings.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace actionstest {

using documents::entry::DocumentSession;
using platform::Decimal;

// The restricted user: every document kind offered but the picking invoice
// (kind 105) and the stock receipt (kind 1).
inline const QString kKorlatozott = QStringLiteral("bea");

class ActionsTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        openDatabase("document_actions", QStringLiteral(R"SQL(
INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban) VALUES ('Bea', 'bea', 'x', 0, 1);
INSERT INTO _setup (userid) VALUES ('bea');
INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES
  ('bea', 'Raktribevtrgzts1', -1), ('bea', 'Raktrakkzttimozgsrgzts1', 1), ('bea', 'Raktrikiadsrgzts1', 1),
  ('bea', 'Komissiraktrakkzttimozgsrgzts1', 1), ('bea', 'Komissiraktrikiadsrgzts1', 1),
  ('bea', 'Komissiraktribevtbizonylat1', 1), ('bea', 'Nyugtselada1', 1), ('bea', 'Szlltlevlkszts1', 1),
  ('bea', 'Komissikszts1', 1), ('bea', 'Szmlzs1', 1), ('bea', 'Komissiszmlacllal1', -1),
  ('bea', 'Bizomnyositadkszts1', 1), ('bea', 'Proformaszmlakszts2', 1), ('bea', 'rajnlatkszts1', 1),
  ('bea', 'Visszaigazolsksztse1', 1), ('bea', 'Megrendelsksztse1', 1), ('bea', 'rajnlatkrkszts1', 1),
  ('bea', 'Ellegszmlakszts1', 1);
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim)
  VALUES (504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1), (2, 'Telephely', 1, 1);
)SQL") + testsupport::goodsSql(50));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        login(QStringLiteral("admin"));
        for (const char* user : {"admin", "bea"})
            dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, szallito_mozgasnem = 5, "
                                                            "nyugta_mozgasnem = 4, kizarolagos_raktar = 0, "
                                                            "szamla_mozgasnemmezo_modosithato = 1, nyugta_partnermezo_modosithato = 1, "
                                                            "szamla_szallitobol_armodositas = 0 WHERE userid = $1"),
                           {QString::fromLatin1(user)});
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, "
                                                        "arazasimod = 0, projektkezeles = 0, kezbesitesi_rendszer = 1"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13', partner_kod = 504"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
    }

    void TearDown() override
    {
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
        login(QStringLiteral("admin"));
    }

    // Logs `user` in; the menu's rights are read anew (actions_fixture.cpp).
    static void login(const QString& user);

    // A session shown and prepared, as the window does it.
    std::unique_ptr<DocumentSession> preparedSession(int kind, bool interactive = false)
    {
        auto s = std::make_unique<DocumentSession>(dm());
        s->setInteractive(interactive);
        s->pressTypeButton(kind);
        s->FormShow();
        s->Timer5Timer();
        return s;
    }

    // Puts a movement type of the kind, the warehouses and the customer on
    // the header, as a line needs them.
    static void fillHeader(DocumentSession& s)
    {
        auto& head = s.model().FejMemoryTable;
        auto set = [&head](const char* f, int v) {
            if (head.state() == platform::db::DatasetState::Browse) head.edit();
            head.fieldByName(QString::fromLatin1(f)).setAsInteger(v);
        };
        const int kind = header(s, "bizonylat_fajta").toInt();
        const int mozgasnem = kind == 6 ? 3 : kind == 3 ? 4 : kind == 4 ? 5 : kind == 1 ? 1 : kind == 5 ? 6 : 2;
        if (header(s, "mozgasnem_kod").toInt() == 0 && s.RaktarIrany != documents::entry::IranyNincs)
            set("mozgasnem_kod", mozgasnem);
        set("forras_raktar_kod", 1);
        if (s.RaktarIrany == documents::entry::IranyMindketto || s.RaktarIrany == documents::entry::IranyBe)
            set("cel_raktar_kod", 2);
        if (header(s, "partner_kod").toInt() == 0) set("partner_kod", 504);
        if (head.state() != platform::db::DatasetState::Browse) head.post();
    }

    // A line without an item (a text line) of quantity `q`.
    static void textLine(DocumentSession& s, const QString& name, int q = 1)
    {
        if (header(s, "partner_kod").toInt() == 0 || header(s, "forras_raktar_kod").toInt() == 0) fillHeader(s);
        auto& lines = s.model().MemoryTable;
        lines.append();
        lines.fieldByName(QStringLiteral("tetel_nev")).setAsString(name);
        lines.fieldByName(QStringLiteral("mennyiseg")).setAsDecimal(Decimal(q));
        lines.post();
    }

    static QVariant header(DocumentSession& s, const char* field)
    {
        return s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).value();
    }

    // Runs `act` once the entry window is up as the modal window and its
    // preparation is over; `poll` lives as long as the modal run.
    static void whenShownModal(QTimer& poll, std::function<void(TRaktarmozgasForm&)> act)
    {
        QObject::connect(&poll, &QTimer::timeout, [&poll, act = std::move(act), waited = 0]() mutable {
            auto* f = qobject_cast<TRaktarmozgasForm*>(QApplication::activeModalWidget());
            if (!f || (f->Timer5->isActive() && ++waited < 100)) return;
            poll.stop();
            act(*f);
        });
        poll.start(50);
    }
};

} // namespace actionstest
