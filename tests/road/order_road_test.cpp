// The road of a customer order through the windows, on the demo firm: the
// order typed and saved in the document window reserves its goods; the order
// analysis opens a delivery note for its customer in front of itself,
// offering the reserved goods; the order becomes a delivery note through the
// converter, which fulfils it and frees the reservation; the invoice collects
// the delivery note through its "Szállítók" button; a cash receipt settles
// the invoice. Every step is a click or a key on the real window, every
// question one the script expects, none while a transaction is open, and the
// database is checked after each.

#include <functional>

#include <QtCore/QElapsedTimer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include "cash/desk/tartozo_szamlak.h"
#include "cash/desk/window/penzeszkoz_form.h"
#include "data/document_kinds.h"
#include "data/pick_contract.h"
#include "data/services.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/entry/window/szallitok_gyujtese_form.h"
#include "documents/registers/bizonylat_fordito_form.h"
#include "documents/registers/bizonylat_fordito_muveletek.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "planning/orders/window/foglalasok_mini_form.h"
#include "road.h"
#include "platform/decimal/decimal.h"
#include "support/builder_document_test.h"
#include "support/dialog_script.h"
#include "support/sql_session.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"

using namespace documents::entry;
using road::waitFor;
using platform::Decimal;
using platform::ui::DialogButton;
namespace Fajta = kinds::Fajta;

namespace {

// Runs `steps` on the modal window of type T once it is the active modal
// one (the code that opens it blocks until it closes); one that never comes
// fails the test.
template <typename T>
void onModal(std::function<void(T&)> steps, bool* seen)
{
    auto* poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, steps, seen, tries] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) {
            if (++*tries > 500) {
                ADD_FAILURE() << T::staticMetaObject.className() << " did not show";
                // Whatever window came instead is closed: the test goes on.
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(QDialog::Rejected);
                poll->stop();
                poll->deleteLater();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        *seen = true;
        steps(*w);
    });
    poll->start(20);
}

class OrderRoad : public testsupport::BuilderDocumentTest {
protected:
    static void SetUpTestSuite() { openDatabase("order_road", road::demoSql()); }

    void SetUp() override
    {
        BuilderDocumentTest::SetUp();
        documents::registers::InstallForditoProjektCsere();
        // The movement types a new user sets for delivery notes and invoices.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET szallito_mozgasnem = 5, szamla_mozgasnem = 6 WHERE userid = 'admin'"));
        m_minta = one(QStringLiteral("SELECT kod FROM partner WHERE nev = 'Minta Kereskedelmi Bt.'")).toInt();
        m_raktar = one(QStringLiteral("SELECT kod FROM raktar_nevek WHERE lang_0000040e = 'Központi raktár'")).toInt();
        m_mosopor = one(QStringLiteral("SELECT kod FROM tetel WHERE lang_0000040e = 'Mosópor'")).toInt();
        ASSERT_NE(m_minta, 0);
        ASSERT_NE(m_raktar, 0);
        ASSERT_NE(m_mosopor, 0);
        road::answerPartnerPick(dm(), m_minta);
        app::services().picker<pick::PartnerPicker>() = std::make_shared<pick::FunctionPicker>(
            [this](const pick::PickRequest&) { return pick::PickResult{QString::number(m_minta), {}}; });
        app::services().voucherPrinter = [this](const IniFunct::PrintRequest& r) { m_vouchers << r.voucher.szam; };
        m_watch = std::make_unique<testsupport::TransactionWatch>(mainConnectionOf(dm()));
    }
    void TearDown() override
    {
        m_watch.reset();
        app::services().partnerPick = {};
        app::services().pickers.clear();
        app::services().voucherPrinter = nullptr;
        documents::registers::RegisterFoBizonylatMuvelet(QStringLiteral("BizFord"), {});
        documents::registers::RegisterFoBizonylatMuvelet(QStringLiteral("ProjektUjrasorolas"), {});
        BuilderDocumentTest::TearDown();
    }

    // The document window as a menu entry opens it: the kind's button down,
    // shown, prepared.
    static void open(TRaktarmozgasForm& f, int kind)
    {
        f.pressTypeButton(kind);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        ASSERT_TRUE(waitFor([&f, kind] { return !f.Timer5->isActive() && f.session().profileKind() == kind; }));
        QApplication::setActiveWindow(&f);
    }
    static void click(TRaktarmozgasForm& f, const char* name)
    {
        auto* b = qobject_cast<QAbstractButton*>(f.control(QString::fromLatin1(name)));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A combo's entry chosen by the user from its list.
    static void choose(QComboBox* combo, int kod)
    {
        const int row = combo->findData(kod);
        ASSERT_GE(row, 0) << kod;
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < row; ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentData().toInt(), kod);
    }
    // A line of the item: the item from the picker, the quantity typed, the
    // line posted with its button.
    static void line(TRaktarmozgasForm& f, int tetel, const QString& qty)
    {
        DocumentSession& s = f.session();
        s.model().MemoryTable.append();
        s.model().MemoryTable.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(tetel);
        QString progress;
        s.lines().GetTetelData(tetel, progress);
        ASSERT_TRUE(progress.isEmpty()) << progress.toStdString();
        auto* mennyiseg = qobject_cast<QLineEdit*>(f.control(QStringLiteral("DBEdit_mennyiseg")));
        ASSERT_NE(mennyiseg, nullptr);
        mennyiseg->setFocus();
        mennyiseg->selectAll();
        QTest::keyClicks(mennyiseg, qty);
        click(f, "BitBtnPost");
        ASSERT_EQ(s.model().MemoryTable.state(), platform::db::DatasetState::Browse);
    }
    // The customer order: Minta orders `qty` Mosópor from Központi raktár,
    // typed and saved in the document window; its key.
    int saveOrder(const QString& qty)
    {
        {
            TRaktarmozgasForm f(dm());
            open(f, Fajta::VevoiRendeles);
            click(f, "SpeedButton_Partner");
            EXPECT_EQ(f.session().model().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).asInteger(), m_minta);
            choose(f.DBLookupComboBox_forras, m_raktar);
            line(f, m_mosopor, qty);
            f.action(QStringLiteral("Rogzites"))->trigger();
            f.close();
        }
        return one(QStringLiteral("SELECT max(kod) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 12")).toInt();
    }
    QString stockRow(const char* col)
    {
        return one(QStringLiteral("SELECT %1::numeric(18,2) FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = $2")
                       .arg(QString::fromLatin1(col)),
                   {m_mosopor, m_raktar});
    }
    QString reserved()
    {
        return one(QStringLiteral("SELECT COALESCE(sum(foglalt), 0)::numeric(18,2) FROM tetel_foglalas "
                                  "WHERE partner_kod = $1 AND raktar_kod = $2 AND tetel_kod = $3"),
                   {m_minta, m_raktar, m_mosopor});
    }

    int m_minta = 0, m_raktar = 0, m_mosopor = 0;
    QStringList m_vouchers;
    std::unique_ptr<testsupport::TransactionWatch> m_watch;
};

TEST_F(OrderRoad, OrderDeliveryNoteInvoiceAndCash)
{
    const Decimal keszlet = *Decimal::parse(stockRow("keszlet"));
    ASSERT_GT(keszlet, Decimal(4));

    // 1. The customer order: Minta orders 4 Mosópor from Központi raktár.
    const int rendeles = saveOrder(QStringLiteral("4"));
    ASSERT_NE(rendeles, 0);
    // Saved, it reserves its goods: for Minta, and in the warehouse's stock row.
    EXPECT_EQ(reserved(), QStringLiteral("4"));
    EXPECT_EQ(stockRow("foglalt"), QStringLiteral("4"));
    EXPECT_EQ(*Decimal::parse(stockRow("szabad")), keszlet - Decimal(4));
    EXPECT_EQ(*Decimal::parse(stockRow("keszlet")), keszlet);

    // 2. The order analysis, modal and on top as the menu opens it:
    // "Szállítózás" opens a delivery note for the line's customer and
    // warehouse, in front of the list and taking the clicks, offering the
    // reserved goods.
    {
        planning::orders::Tfoglalasok_miniForm mini(dm());
        mini.setWindowModality(Qt::ApplicationModal);
        mini.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mini));
        QApplication::setActiveWindow(&mini);
        bool seen = false;
        onModal<TRaktarmozgasForm>(
            [&](TRaktarmozgasForm& d) {
                auto leave = qScopeGuard([&d] {
                    if (d.isVisible()) d.done(QDialog::Rejected);
                });
                ASSERT_TRUE(waitFor([&d] { return !d.Timer5->isActive(); }));
                EXPECT_EQ(d.parentWidget(), &mini);
                EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
                EXPECT_EQ(d.session().profileKind(), Fajta::Szallito);
                const auto& h = d.session().model().FejMemoryTable;
                EXPECT_EQ(h.fieldByName(QStringLiteral("partner_kod")).asInteger(), m_minta);
                EXPECT_EQ(h.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger(), m_raktar);
                EXPECT_TRUE(d.action(QStringLiteral("Foglalt_tetelek_betoltese"))->isEnabled());
                // A click on the note lands there.
                QTest::mouseClick(d.DBEdit_partner_nev, Qt::LeftButton);
                EXPECT_EQ(QApplication::activeModalWidget(), &d);
            },
            &seen);
        QTest::keyClick(&mini, Qt::Key_L, Qt::ControlModifier);
        EXPECT_TRUE(seen);
        // The note belongs to nobody once it has closed.
        mini.close();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 4")), QStringLiteral("0"));

    // 3. The delivery note from the order, through the converter and the
    // document window: every line linked to its order line.
    {
        documents::registers::FoBizonylatKornyezet env;
        env.dm = &dm();
        env.Fajta = Fajta::VevoiRendeles;
        env.kod = rendeles;
        bool converter = false, document = false;
        onModal<documents::registers::Tbizonylat_forditoForm>(
            [&](documents::registers::Tbizonylat_forditoForm& w) {
                auto leave = qScopeGuard([&w] {
                    if (w.isVisible()) w.done(QDialog::Rejected);
                });
                QTest::mouseClick(w.gomb(Fajta::Szallito), Qt::LeftButton);
                // The order's warehouse, as the user chooses it.
                choose(w.RxLookupEdit_forras, m_raktar);
                onModal<TRaktarmozgasForm>(
                    [&](TRaktarmozgasForm& d) {
                        auto leave = qScopeGuard([&d] {
                            if (d.isVisible()) d.done(QDialog::Rejected);
                        });
                        ASSERT_TRUE(waitFor([&d] { return !d.Timer5->isActive(); }));
                        EXPECT_EQ(d.session().model().MemoryTable.recordCount(), 1);
                        d.action(QStringLiteral("Rogzites"))->trigger();
                        EXPECT_FALSE(d.isVisible());
                    },
                    &document);
                QTest::mouseClick(w.Button_ForditasInditasa, Qt::LeftButton);
            },
            &converter);
        documents::registers::FoBizonylatMuveletFuttat(QStringLiteral("BizFord"), env);
        EXPECT_TRUE(converter);
        EXPECT_TRUE(document);
    }
    const int szallito = one(QStringLiteral("SELECT max(kod) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 4")).toInt();
    ASSERT_NE(szallito, 0);
    // The order is fulfilled, its reservation gone, the goods left the warehouse.
    EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg_szamlazva::numeric(18,2) FROM raktar_mozgas WHERE fej_kod = $1"), {rendeles}),
              QStringLiteral("4"));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas r JOIN raktar_mozgas o ON o.kod = r.szallitos_tetel_kod "
                                 "WHERE r.fej_kod = $1 AND o.fej_kod = $2 AND r.mennyiseg = 4"),
                  {szallito, rendeles}),
              QStringLiteral("1"));
    EXPECT_EQ(reserved(), QStringLiteral("0"));
    EXPECT_EQ(stockRow("foglalt"), QStringLiteral("0"));
    EXPECT_EQ(*Decimal::parse(stockRow("keszlet")), keszlet - Decimal(4));

    // 4. The invoice: Minta's open delivery note collected with the
    // "Szállítók" button.
    QString szamlaszam;
    {
        TRaktarmozgasForm f(dm());
        open(f, Fajta::Szamla);
        click(f, "SpeedButton_Partner");
        choose(f.DBLookupComboBox_forras, m_raktar);
        bool collected = false;
        onModal<TSzallitok_gyujteseForm>(
            [&](TSzallitok_gyujteseForm& g) {
                EXPECT_EQ(g.DBGridMAIN->model()->rowCount(), 1);
                QTest::mouseClick(g.MindenButton, Qt::LeftButton);
            },
            &collected);
        click(f, "SpeedButton_szall");
        EXPECT_TRUE(collected);
        DocumentSession& s = f.session();
        ASSERT_EQ(s.model().MemoryTable.recordCount(), 1);
        EXPECT_EQ(s.model().MemoryTable.fieldByName(QStringLiteral("mennyiseg")).asDecimal(), Decimal(4));
        f.action(QStringLiteral("Rogzites"))->trigger();
        f.close();
    }
    const int szamla = one(QStringLiteral("SELECT max(kod) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5")).toInt();
    ASSERT_NE(szamla, 0);
    szamlaszam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1"), {szamla});
    // The delivery note is invoiced; the invoice moved no more goods.
    EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg_szamlazva::numeric(18,2) FROM raktar_mozgas WHERE fej_kod = $1"), {szallito}),
              QStringLiteral("4"));
    EXPECT_EQ(*Decimal::parse(stockRow("keszlet")), keszlet - Decimal(4));
    const QString brutto =
        one(QStringLiteral("SELECT brutto_arbevetel_vegosszeg::numeric(18,0) FROM raktar_mozgas_fej WHERE kod = $1"), {szamla});
    EXPECT_NE(brutto, QStringLiteral("0"));

    // 5. The cash receipt that settles the invoice.
    {
        cash::TPenzeszkozForm f(dm());
        f.setPresets(0, 1, true, QStringLiteral("Pénztári bevétel"));
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QTest::mouseClick(f.PartnerButton, Qt::LeftButton);
        f.DBEdit_bizszam->setFocus();
        QTest::keyClicks(f.DBEdit_bizszam, szamlaszam);
        QTest::keyClick(f.DBEdit_bizszam, Qt::Key_Tab);
        ASSERT_TRUE(f.Rogzites->isEnabled());
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("RogzitesButton")), Qt::LeftButton);
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("BizonylatRogzitesButton")), Qt::LeftButton);
        f.close();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT sum(osszeg)::numeric(18,0) FROM penzeszkoz_iktato WHERE raktar_mozgas_fej_kod = $1"),
                  {szamla}),
              brutto);
    EXPECT_TRUE(cash::TartozoSzamlak(dm(), mainConnectionOf(dm()), true).nyitottak(m_minta, false).empty());
    EXPECT_EQ(m_vouchers.size(), 1);
}

// The road a user meets first: the order saved in the document window, then
// a delivery note for the customer that loads the reserved goods with
// "Foglalásban levő tételek betöltése". Saved, the note fulfils the order
// line it delivers and frees its reservation, as the conversion does.
TEST_F(OrderRoad, ReservedGoodsLoadedOntoADeliveryNoteFulfilTheOrder)
{
    const Decimal keszlet = *Decimal::parse(stockRow("keszlet"));
    ASSERT_GT(keszlet, Decimal(3));
    const int rendeles = saveOrder(QStringLiteral("3"));
    ASSERT_NE(rendeles, 0);
    const int rendelesSor = one(QStringLiteral("SELECT kod FROM raktar_mozgas WHERE fej_kod = $1"), {rendeles}).toInt();
    EXPECT_EQ(reserved(), QStringLiteral("3"));

    {
        TRaktarmozgasForm f(dm());
        open(f, Fajta::Szallito);
        click(f, "SpeedButton_Partner");
        choose(f.DBLookupComboBox_forras, m_raktar);
        QAction* betolt = f.action(QStringLiteral("Foglalt_tetelek_betoltese"));
        ASSERT_TRUE(waitFor([&] {
            f.session().foglalas_rendeles_frissit();
            return betolt->isEnabled();
        }));
        betolt->trigger();
        DocumentSession& s = f.session();
        ASSERT_EQ(s.model().MemoryTable.recordCount(), 1);
        s.model().MemoryTable.first();
        EXPECT_EQ(s.model().MemoryTable.fieldByName(QStringLiteral("mennyiseg")).asDecimal(), Decimal(3));
        // The line stands for the order line it delivers.
        EXPECT_EQ(s.model().MemoryTable.fieldByName(QStringLiteral("szallitos_tetel_kod")).asInteger(), rendelesSor);
        f.action(QStringLiteral("Rogzites"))->trigger();
        f.close();
    }
    const int szallito = one(QStringLiteral("SELECT max(kod) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 4")).toInt();
    ASSERT_NE(szallito, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg_szamlazva::numeric(18,2) FROM raktar_mozgas WHERE kod = $1"), {rendelesSor}),
              QStringLiteral("3"));
    EXPECT_EQ(reserved(), QStringLiteral("0"));
    EXPECT_EQ(stockRow("foglalt"), QStringLiteral("0"));
    EXPECT_EQ(*Decimal::parse(stockRow("keszlet")), keszlet - Decimal(3));
    // Nothing is left to load: the order is closed.
    {
        TRaktarmozgasForm f(dm());
        open(f, Fajta::Szallito);
        click(f, "SpeedButton_Partner");
        choose(f.DBLookupComboBox_forras, m_raktar);
        f.session().foglalas_rendeles_frissit();
        EXPECT_FALSE(f.action(QStringLiteral("Foglalt_tetelek_betoltese"))->isEnabled());
        f.close();
    }
}

} // namespace
