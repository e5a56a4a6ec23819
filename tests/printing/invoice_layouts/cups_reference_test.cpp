// The invoice family's own layouts printed through CUPS to the cups-pdf
// printer: the job is accepted, comes back with the laid-out number of
// pages, and every page rendered matches its reviewed reference picture.
//
// The references under tests/invoice_layouts/reference/ are rewritten only
// when LUMARO_UPDATE_REFERENCES=1 is set; whoever sets it looks at the new
// pictures before committing them.

#include <functional>

#include "layouts_fixture.h"
#include "printing/felvasarlasijegy.h"
#include "printing/proformabizonylat.h"
#include "printing/szamlabizonylat2.h"
#include "printing/szamlabizonylat_egyedi.h"
#include "support/cups_pdf.h"
#include "support/page_reference.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace layouttest;

namespace {

constexpr int kDpi = 50;

struct Layout {
    const char* name;
    int fajta;
    std::function<platform::report::Document(int kod)> elrendez;
};

template <class L>
std::function<platform::report::Document(int)> of()
{
    return [](int kod) { return layoutOf<L>(kod)->Elrendez(1); };
}

class CupsReferenceTest : public LayoutTest {};

} // namespace

TEST_F(CupsReferenceTest, EachNewLayoutPrintsAsItsReviewedPages)
{
    const Layout layouts[] = {
        {"roll", 5, of<printing::TQuickRep_szamlabizonylat2>()},
        {"purchase_ticket", 14, of<printing::TQuickRep_felvasarlasijegy>()},
        {"customer_a", 5, of<printing::TQuickRep_szamlabizonylat_PRAD>()},
        {"customer_b", 5, of<printing::TQuickRep_szamlabizonylat_DUNEL>()},
        {"layout_67", 5, of<printing::TQuickRep_szamlabizonylat_egyedi_67>()},
        {"proforma", 9, of<printing::TQuickRep_proformabizonylat>()},
        {"proforma_67", 9, of<printing::TQuickRep_proformabizonylat_67>()},
    };
    int n = 0;
    for (const Layout& l : layouts) {
        // Number, dates and kind fixed, so that the pages do not depend on
        // the order the tests ran in.
        const int kod = mentSzamla({{100, Decimal(2), Decimal(900)}, {101, Decimal(3), std::nullopt}});
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = $1, raktar_mozgas_bizonylat = '', "
                                                        "bizonylat_fajta = $2 WHERE kod = $3"),
                       {QStringLiteral("SZ-2026/%1").arg(++n, 6, 10, QLatin1Char('0')), l.fajta, kod});
        const platform::report::Document d = l.elrendez(kod);
        QString why;
        const QString pdf = testsupport::printToCupsPdf(d, QString::fromLatin1(l.name), &why);
        ASSERT_FALSE(pdf.isEmpty()) << l.name << ": " << why.toStdString();
        EXPECT_EQ(testsupport::pdfPageCount(pdf), d.pageCount()) << l.name;
        const QList<QImage> pages = testsupport::renderPdfPages(pdf, kDpi);
        ASSERT_EQ(pages.size(), d.pageCount()) << l.name;
        for (int i = 0; i < pages.size(); ++i)
            EXPECT_TRUE(testsupport::matchesReferenceImage(pages[i], QStringLiteral(LAYOUT_REFERENCE_DIR),
                                                           QStringLiteral("%1_%2").arg(QString::fromLatin1(l.name)).arg(i + 1)))
                << l.name << " page " << i + 1;
        QFile::remove(pdf);
    }
}
