#pragma once

// A stock-issuing document (an invoice unless another kind is asked for)
// saved through the document-building interface, as the print tests need
// one: dated 2026.03.05, fulfilled 2026.03.02, due 2026.03.13, issued from
// warehouse 1 with movement type 6. The suite must have installed the
// builder (documents::entry::installDocumentBuilder) and seeded the
// partner, payment method, money account and items it names.

#include <optional>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <gtest/gtest.h>

#include "data/document_builder.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "platform/db/mem_table.h"
#include "platform/decimal/decimal.h"

namespace testsupport {

struct InvoiceLine {
    int tetel;
    platform::Decimal mennyiseg;
    std::optional<platform::Decimal> egysegar; // none: the item's own price
};

struct InvoiceHeader {
    int partner = 504;
    int fizetesmod = 2;
    int penzeszkoz = 20;
    int fajta = 5;
    // A fixed document number instead of the numbering's next one, so that
    // what is printed does not depend on the order the tests ran in.
    QString szam;
};

// The saved document's key; a refused save fails the test and gives 0. A
// fixed number is written on the suite's data module `dm`.
inline int saveInvoice(TDM& dm, const QList<InvoiceLine>& lines, const InvoiceHeader& header = {})
{
    auto b = docbuild::create();
    b->openAutomatic(header.fajta);
    auto& h = b->FejMemoryTable();
    auto set = [&h](const char* f, const QVariant& v) {
        if (h.state() == platform::db::DatasetState::Browse) h.edit();
        h.fieldByName(QString::fromLatin1(f)).setValue(v);
    };
    {
        auto guard = b->detachDateHandlers(true);
        set("mozgasnem_kod", 6);
        set("forras_raktar_kod", 1);
        set("partner_kod", header.partner);
        set("fizetesmod_kod", header.fizetesmod);
        set("penzeszkoz_kod", header.penzeszkoz);
        set("kelte", QDate(2026, 3, 5));
        set("Datum", QDate(2026, 3, 5));
        set("telj_datum", QDate(2026, 3, 2));
        set("fiz_hatarido", QDate(2026, 3, 13));
        h.post();
    }
    {
        auto quiet = b->detachLinePostHandler();
        for (const InvoiceLine& s : lines) b->addLine(s.tetel, s.mennyiseg, s.egysegar);
    }
    const TBizonylat saved = b->Rogzites();
    EXPECT_NE(saved.kod, 0) << b->refusalText().toStdString();
    if (saved.kod != 0 && !header.szam.isEmpty())
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = $1 WHERE kod = $2::integer"),
                       {header.szam, saved.kod});
    return saved.kod;
}

} // namespace testsupport
