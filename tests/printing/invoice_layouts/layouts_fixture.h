#pragma once

// The invoice firm of the invoice print tests, with helpers for the other
// invoice layouts: a layout of any class on a document, text searches on
// the page model, drafts and a print dialog that records its calls.

#include <memory>

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include "printing/invoice_print/invoice_print_fixture.h"
#include "printing/print_windows.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace layouttest {

using invoicetest::InvoicePrintTest;
using platform::Decimal;

// A layout of class L on the suite's data module.
template <class L>
std::unique_ptr<L> layoutOf(int kod, int prev = 0)
{
    auto l = std::make_unique<L>(InvoicePrintTest::dm());
    l->BizonylatKod = kod;
    l->Prev = prev;
    return l;
}

inline bool has(const QStringList& ls, const QString& text)
{
    for (const QString& l : ls)
        if (l.contains(text)) return true;
    return false;
}

// A small picture as the settings store one (PNG bytes).
inline QByteArray pngKep()
{
    QImage kep(40, 10, QImage::Format_RGB32);
    kep.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    kep.save(&buf, "PNG");
    return png;
}

inline QString joined(const QStringList& ls) { return ls.join(QLatin1Char('\n')); }

// The items a control left on the page, in placing order.
inline std::vector<const platform::report::PageItem*> itemsOf(const platform::report::Page& p, const QString& control)
{
    std::vector<const platform::report::PageItem*> out;
    for (const auto& i : p.items)
        if (i.control == control) out.push_back(&i);
    return out;
}

class LayoutTest : public InvoicePrintTest {
protected:
    void TearDown() override
    {
        if (m_dialogCsere) printing::printWindows().printDialog = m_eredetiDialog;
        m_dialogCsere = false;
        InvoicePrintTest::TearDown();
    }

    static void exec(const QString& sql) { dmsql::ExecSQL(mainConnectionOf(dm()), sql); }

    // The saved document copied into the draft tables, as the entry window
    // writes a draft before its print.
    static void piszkozat(int kod)
    {
        for (const char* t : {"raktar_mozgas_fej|kod", "raktar_mozgas|fej_kod", "bizonylatszoveg_fej|fej_kod"}) {
            const QStringList p = QString::fromLatin1(t).split(u'|');
            exec(QStringLiteral("INSERT INTO _prev_%1 SELECT * FROM %1 WHERE %2 = %3").arg(p[0], p[1]).arg(kod));
        }
        exec(QStringLiteral("INSERT INTO _prev_bizonylatszoveg SELECT b.* FROM bizonylatszoveg b JOIN raktar_mozgas m "
                            "ON m.kod = b.sor_kod WHERE m.fej_kod = %1").arg(kod));
    }

    // Partner 504 wants its invoices by e-mail (or not).
    static void emailben(bool be)
    {
        exec(QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = %1 WHERE kod = 504").arg(be ? 1 : 0));
        exec(QStringLiteral("DELETE FROM partner_emailtar WHERE partner_kod = 504"));
        if (be)
            exec(QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, szamla_cimzett) "
                                "VALUES (504, 'Könyvelés', 'szamla@vevo.hu', 1)"));
    }

    // Replaces the print dialog by one that records whether it was forced
    // and how many copies it was asked for, and prints nothing.
    struct DialogHivas {
        bool forced;
        int copies;
    };
    std::vector<DialogHivas> m_dialogHivasok;
    void dialogFigyelo()
    {
        m_eredetiDialog = printing::printWindows().printDialog;
        m_dialogCsere = true;
        printing::printWindows().printDialog = [this](platform::report::Report& r, printing::PrintOutput*, bool forced) {
            m_dialogHivasok.push_back({forced, r.copies});
            return true;
        };
    }

private:
    bool m_dialogCsere = false;
    decltype(printing::PrintWindows::printDialog) m_eredetiDialog;
};

} // namespace layouttest
