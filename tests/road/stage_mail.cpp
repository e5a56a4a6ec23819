// The road, the mail stage: the invoice mailed from its preview in
// "Számla bizonylatok" goes to its buyer's invoice address, never to the
// partner that sorts first; the queue holds it with the PDF attached.

#include <QtWidgets/QRadioButton>

#include "crm/mail/window/emailkuldes_form.h"
#include "data/dm_connection_params.h"
#include "printing/window/preview_form.h"
#include "road_print.h"
#include "shell/data_module.h"
#include "support/mail_queue_db.h"

namespace road {

void StageMail(Road& road)
{
    ASSERT_FALSE(road.state.invoice.empty());
    // The sender: the owner firm's contact; the buyer's invoice address and
    // another contact of its own; another partner's contact that sorts
    // first.
    // (the demo firm may bring the owner's default contact already: it becomes the road's)
    road.exec("UPDATE partner_emailtar SET nev = 'Iroda', email = 'iroda@lumaro-demo.hu' WHERE alapertelmezett = 1 "
              "AND partner_kod = (SELECT partner_kod FROM tulajdonos LIMIT 1)");
    road.exec("INSERT INTO partner_emailtar (partner_kod, nev, email, alapertelmezett) "
              "SELECT t.partner_kod, 'Iroda', 'iroda@lumaro-demo.hu', 1 FROM (SELECT partner_kod FROM tulajdonos LIMIT 1) t "
              "WHERE NOT EXISTS (SELECT 1 FROM partner_emailtar e WHERE e.partner_kod = t.partner_kod "
              "AND e.alapertelmezett = 1)");
    road.exec("INSERT INTO partner_emailtar (partner_kod, nev, email, szamla_cimzett) VALUES (" + road.state.partner
              + ", 'Anna', 'anna@utepito.hu', 0), (" + road.state.partner + ", 'Könyvelés', 'konyveles@utepito.hu', 1)");
    road.exec("INSERT INTO partner_emailtar (partner_kod, nev, email) "
              "SELECT kod, 'Aladár', 'aladar@minta.hu' FROM partner WHERE nev = 'Minta Kereskedelmi Bt.'");
    road.info = std::make_unique<testsupport::InfoStandIn>("road");
    SetInfoConnectionParams(shell::dataModule(), road.info->params());

    bool composed = false;
    road.onWindow("TemailkuldesForm", [&](QWidget& w) {
        auto& f = static_cast<TemailkuldesForm&>(w);
        composed = true;
        EXPECT_EQ(f.PartnerNev->text(), QStringLiteral("Útépítő Bt."));
        EXPECT_EQ(f.Cimzett->currentText(), QStringLiteral("Könyvelés <konyveles@utepito.hu>"));
        // Only the buyer's own addresses are offered.
        for (int i = 0; i < f.Cimzett->count(); ++i)
            EXPECT_TRUE(f.Cimzett->itemText(i).endsWith(QStringLiteral("@utepito.hu>"))) << f.Cimzett->itemText(i).toStdString();
        EXPECT_TRUE(f.Csatolmany->text().endsWith(QStringLiteral(".pdf")));
        f.Kuldes->trigger();
        f.Kilepes->trigger();
    });
    onInvoiceInDocuments(road, [](documents::registers::TFoBizonylatok_Form& form) {
        form.action("FobizonylatNezet")->trigger();
        printing::TPreviewForm* preview = nullptr;
        EXPECT_TRUE(waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<printing::TPreviewForm*>(w); p && p->isVisible()) preview = p;
            return preview != nullptr;
        }));
        if (!preview) return;
        QApplication::setActiveWindow(preview);
        QTest::mouseClick(preview->RadioButton_email, Qt::LeftButton);
        ASSERT_TRUE(preview->RadioButton_email->isChecked());
        QTest::mouseClick(preview->SpeedButtonPrint, Qt::LeftButton);
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    EXPECT_TRUE(composed);
    const auto queued = road.info->rows();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].to, QStringLiteral("Könyvelés <konyveles@utepito.hu>"));
    EXPECT_EQ(queued[0].sender, QStringLiteral("Iroda <iroda@lumaro-demo.hu>"));
    EXPECT_EQ(queued[0].ext, QStringLiteral("pdf"));
    EXPECT_TRUE(queued[0].attachment.startsWith("%PDF"));
    ++road.stagesDone;
}

} // namespace road
