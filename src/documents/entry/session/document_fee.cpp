// The product fee (termékdíj) of document lines: the fee rows of a line made
// from its item's fee data and kept in step with the line's quantity (the
// dialog in which the user edits them is documents/entry/window/document_fee_window.cpp).

#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/line_fields.h"

namespace documents::entry {

using namespace lines;

namespace {

// The quantity a fee row counts on: the weight of the line for a rate per
// kilogram, the line's quantity for a rate per piece.
Decimal dijMennyiseg(const QString& egyseg, const Decimal& mennyiseg, const Decimal& egysegSuly)
{
    return egyseg.trimmed() == QLatin1String("db") ? mennyiseg : mennyiseg * egysegSuly;
}

} // namespace

void DocumentSession::TermekdijAktualizalas()
{
    platform::db::MemTable& sor = m_model.MemoryTable;
    platform::db::MemTable& dij = m_model.TermekdijMemoryTable;
    if (!sor.isActive() || sor.isEmpty() || !dij.isActive()) return;
    const int rmKod = num(sor, "kod");
    const Decimal mennyiseg = dec(sor, "mennyiseg");
    const Decimal egysegSuly = dec(sor, "egy_egyseg_sulya");
    // A line whose item had no fee rows when it was read onto the line (its
    // flag is 0) and that has no rows of its own has nothing to refresh: the
    // item's fee rows are not asked for again at each post of such a line.
    if (num(sor, "termekdij_aktiv") == 0) {
        const int rmField = fld(dij, "rm_kod").index();
        bool sajat = false;
        for (int r = 0; r < dij.recordCount() && !sajat; ++r) sajat = dij.valueAt(r, rmField).toInt() == rmKod;
        if (!sajat) return;
    }
    bool dijkoteles = false;
    {
        Csendben csend(dij);
        // Every fee row of the item belongs to this line once: a row
        // is matched by the line and the item's row, so that a second line
        // of the same item gets rows of its own.
        auto tetelDij = dmsql::GetSQLResultTable(
            mainConnectionOf(m_dm), QStringLiteral("SELECT * FROM tetel_termekdij WHERE tetel_kod = $1::integer ORDER BY kod"),
            {num(sor, "tetel_kod")});
        for (tetelDij->first(); !tetelDij->eof(); tetelDij->next()) {
            dijkoteles = true;
            const int kod = num(*tetelDij, "kod");
            if (dij.locate(QStringLiteral("rm_kod;kod"), QVariantList{rmKod, kod})) continue;
            dij.append();
            setNum(dij, "kod", kod);
            setNum(dij, "rm_kod", rmKod);
            for (const char* f : {"termek_kod_kategoria", "termekdij_kod", "dijtetel_egysege"})
                setTxt(dij, f, txt(*tetelDij, f));
            setDec(dij, "termekdij_dijtetele", dec(*tetelDij, "termekdij_dijtetele"));
            // The required amounts: worked out again below.
            setDec(dij, "mennyiseg", Decimal());
            setDec(dij, "termekdij_osszege", Decimal());
            setDec(dij, "atvallalt_osszeg", Decimal());
            dij.post();
        }
        // The quantity and amount of every row of the line.
        for (dij.first(); !dij.eof(); dij.next()) {
            if (num(dij, "rm_kod") != rmKod) continue;
            dijkoteles = true;
            const Decimal m = dijMennyiseg(txt(dij, "dijtetel_egysege"), mennyiseg, egysegSuly);
            const Decimal osszeg = dec(dij, "termekdij_dijtetele") * m;
            if (!fld(dij, "mennyiseg").isNull() && dec(dij, "mennyiseg") == m
                && !fld(dij, "termekdij_osszege").isNull() && dec(dij, "termekdij_osszege") == osszeg)
                continue;
            dij.edit();
            setDec(dij, "mennyiseg", m);
            setDec(dij, "termekdij_osszege", osszeg);
            dij.post();
        }
    }
    // The line's flag; its post runs this once more and finds nothing to do.
    const int aktiv = dijkoteles ? 1 : 0;
    if (num(sor, "termekdij_aktiv") != aktiv) {
        if (sor.state() == DatasetState::Browse) sor.edit();
        setNum(sor, "termekdij_aktiv", aktiv);
        sor.post();
    }
}

} // namespace documents::entry
