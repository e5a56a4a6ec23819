// The document that modifies an invoice's dates, and the closing of a
// supplier order: both replace a document by a new header linked to it the
// way a storno document is.

#include "data/bizonylatszam_kiosztas_error.h"
#include "data/dm_storno_tx.h"
#include "data/ini_funct_copy_record.h"
#include "data/ini_funct_numbers.h"
#include "data/message_box.h"
#include "data/storno_service.h"
#include "data/z_query.h"


using platform::Decimal;
using platform::db::Dataset;
using dmop::Dec;
using dmop::Num;
using dmop::Set;
using dmop::Str;

namespace {


// With zarolva set the row stays locked until the transaction ends, so a test made on it still
// holds when the header is written. Both operations below read once without the lock for an early
// exit and again with it for the decision.
std::unique_ptr<TZQuery> fejOlvas(StornoAccess& data, int kod, bool zarolva)
{
    return data.read(QStringLiteral("BizonylatFejSQL"),
                     QStringLiteral("SELECT * FROM raktar_mozgas_fej WHERE kod = $1::integer")
                         + (zarolva ? QStringLiteral(" FOR UPDATE") : QString()),
                     {kod});
}

// Every total of the header: the document changes dates only, so none of
// the negated copy's amounts may stand (its VAT would cancel the invoice's).
const char* const kVegosszegek[] = {"netto_arbevetel_vegosszeg", "netto_arbevetel_vegosszeg_huf",
                                    "brutto_arbevetel_vegosszeg", "brutto_arbevetel_vegosszeg_huf",
                                    "afa_arbevetel_vegosszeg", "afa_arbevetel_vegosszeg_huf",
                                    "netto_vegosszeg", "netto_vegosszeg_huf", "brutto_vegosszeg", "brutto_vegosszeg_huf",
                                    "afa_vegosszeg", "afa_vegosszeg_huf", "netto_kedvezmeny", "netto_kedvezmeny_huf",
                                    "kerekites", "kerekites_huf"};

} // namespace

// Returns the key of the new header, or 0 when the user cancels, the header is missing or it
// already has a successor. The dialog runs outside the transaction, so no row stays locked while
// the user is typing; the price is that everything tested before it must be tested again
// afterwards.
int StornoService::BizonylatSzEgytekOkirat(int kod, bool interaktiv)
{
    // The document and the dialog, before anything is locked.
    auto fej = fejOlvas(m_data, kod, false);
    QString szoveg;
    if (interaktiv) {
        if (!m_data.askModifyingDocument(*fej, szoveg)) {
            IniFunct::ShowBox(QStringLiteral("A sztornózás felhasználói megszakítás miatt nem folytatódik."),
                              QStringLiteral("Sztornózás leállítva"));
            return 0;
        }
    }
    if (fej->isEmpty() || Num(*fej, "sztornozo_bizonylat_kod") != 0) return 0;

    return dmop::runOperation(m_data.connection(), [&](dmop::AfterCommitSteps&) -> int {
        // The document may have been replaced while the dialog was open, so the locked row
        // decides. Assigning to the outer fej makes all later steps work from this fresh row and
        // not from the one shown in the dialog. A 0 returned from here makes runOperation roll
        // back without a message.
        fej = fejOlvas(m_data, kod, true);
        if (fej->isEmpty() || Num(*fej, "sztornozo_bizonylat_kod") != 0) return 0;
        m_data.reactivate(*fej);
        auto uj = m_data.newRecord(QStringLiteral("raktar_mozgas_fej"));
        // Must come before the Set calls: it fills the new record from the old one, and the dates,
        // numbers, links and zero totals below overwrite what it copied.
        m_data.negatedHeader(*fej, *uj);
        const QDate ma = m_data.today();
        Set(*uj, "telj_datum", ma);
        Set(*uj, "fiz_hatarido", ma);
        // Emptied so that the new header does not carry the old document's number; the number is
        // read back from uj after the post, for the link.
        Set(*uj, "raktar_mozgas_bizonylat", QString());
        m_data.newMainNumber(*uj);
        const QString sztornoMozgasnev = m_data.stornoMovementType(*fej, *uj);
        // Without the dialog szoveg is empty, and setting it would wipe the note already in the
        // record.
        if (interaktiv) Set(*uj, "megjegyzes", szoveg);
        QDate datum;
        QTime ido;
        m_data.now(datum, ido);
        Set(*uj, "datum", datum);
        Set(*uj, "ido", ido);
        // The cancelled document's number and key, written with the header:
        // one insert instead of two.
        Set(*uj, "sztornozott_bizonylat", Str(*fej, "raktar_mozgas_bizonylat"));
        // Half of a two-way link. If document 120 is replaced by 135, then 135 gets
        // sztornozott_bizonylat_kod 120 here, and the UPDATE below gives 120 the
        // sztornozo_bizonylat_kod 135. That second value is what the test at the top looks for, so
        // 120 cannot be replaced twice.
        Set(*uj, "sztornozott_bizonylat_kod", kod);
        for (const char* oszlop : kVegosszegek) Set(*uj, oszlop, dmop::Penz(Decimal(0)));
        uj->post();
        const int ujKod = Num(*uj, "kod");
        m_data.copyHeaderText(kod, ujKod, &sztornoMozgasnev);
        m_data.connection().exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozo_bizonylat = $2, "
                                        "sztornozo_bizonylat_kod = $3::integer WHERE kod = $1::integer"),
                         {kod, Str(*uj, "raktar_mozgas_bizonylat"), ujKod});
        m_data.releaseProforma(*fej);
        return ujKod;
    }, m_later);
}

// The order keeps its key and is cut down to what has arrived, while a new copy preserves the
// original quantities and is marked as replaced by the order. With order 50 and copy 61, row 61
// gets sztornozo_bizonylat_kod 50 and row 50 gets no link at all. The result is the copy's key, or
// 0 when nothing was done.
int StornoService::RendelesLezaras(int kod)
{
    {
        auto fej = fejOlvas(m_data, kod, false);
        if (fej->isEmpty() || Num(*fej, "sztornozott_bizonylat_kod") != 0 || Num(*fej, "sztornozo_bizonylat_kod") != 0)
            return 0;
    }
    return dmop::runOperation(m_data.connection(), [&](dmop::AfterCommitSteps&) -> int {
        // A second workstation closing the same order waits here until the first has finished. The
        // order's own link fields do not show a closing, which is why the query for a copy has to
        // follow, under this lock.
        auto fej = fejOlvas(m_data, kod, true);
        if (fej->isEmpty() || Num(*fej, "sztornozott_bizonylat_kod") != 0 || Num(*fej, "sztornozo_bizonylat_kod") != 0)
            return 0;
        // An order closed meanwhile by another workstation already has its
        // replaced copy pointing at it.
        if (m_data.connection().exec(QStringLiteral("SELECT 1 FROM raktar_mozgas_fej WHERE sztornozo_bizonylat_kod = $1::integer "
                                            "AND kod <> $1::integer LIMIT 1"),
                             {kod})
                .rowCount()
            > 0)
            return 0;

        // The copy of the order as it is, replaced by the order.
        auto masolat = m_data.newRecord(QStringLiteral("raktar_mozgas_fej"));
        IniFunct::CopyRecordFields(*fej, *masolat);
        // The copy took over the order's source and target links; they are emptied so that only
        // the order itself carries them.
        dmop::KapcsolatokUrit(*masolat);
        m_data.stampUser(*masolat);
        QDate datum = fej->fieldByName(QStringLiteral("datum")).asDate();
        QTime ido = fej->fieldByName(QStringLiteral("ido")).asTime();
        dmop::EgyMasodpercelKesobb(datum, ido);
        Set(*masolat, "datum", datum);
        Set(*masolat, "ido", ido);
        Set(*masolat, "sztornozott_bizonylat", QString());
        Set(*masolat, "sztornozott_bizonylat_kod", 0);
        Set(*masolat, "sztornozo_bizonylat", Str(*fej, "raktar_mozgas_bizonylat"));
        Set(*masolat, "sztornozo_bizonylat_kod", kod);
        masolat->post();
        const int masolatKod = Num(*masolat, "kod");
        m_data.copyHeaderText(kod, masolatKod, nullptr);

        // The copy's lines.
        auto sorok = m_data.read(QStringLiteral("RendelesSorokSQL"),
                                 QStringLiteral("SELECT * FROM raktar_mozgas WHERE fej_kod = $1::integer ORDER BY kod FOR UPDATE"),
                                 {kod});
        // The lines are copied before any is cut, since the copy has to show the ordered
        // quantities. Both loops walk the same fetched rows, and the cuts go out as separate
        // statements.
        for (sorok->first(); !sorok->eof(); sorok->next()) {
            auto ujSor = m_data.newRecord(QStringLiteral("raktar_mozgas"));
            IniFunct::CopyRecordFields(*sorok, *ujSor);
            // Overwrites the copied fej_kod; otherwise the new line would belong to the order and
            // double its contents.
            Set(*ujSor, "fej_kod", masolatKod);
            ujSor->post();
            m_data.copyLineText(Num(*sorok, "kod"), Num(*ujSor, "kod"));
        }

        // The order keeps what has arrived since each of its lines: every
        // later line of the item counts, but not the copy just written.
        const Decimal arfolyam = Dec(*fej, "deviza_arfolyam");
        Decimal netto, brutto, nettoHuf, bruttoHuf;
        for (sorok->first(); !sorok->eof(); sorok->next()) {
            const int sorKod = Num(*sorok, "kod");
            // Sums over the lines of all other documents too, and gives 0 when there are none.
            // With 10 ordered and later lines bringing 4 and 3, the result is 7. The copy is
            // excluded by its header key because its lines repeat the order's own arrival figures.
            const auto r = m_data.connection().exec(
                QStringLiteral("SELECT COALESCE(SUM(mennyiseg_rendelesre_erkezett), 0) FROM raktar_mozgas "
                               "WHERE tetel_kod = $1::integer AND kod > $2::integer AND fej_kod <> $3::integer"),
                {sorok->fieldByName(QStringLiteral("tetel_kod")).value(), sorKod, masolatKod});
            const Decimal mennyiseg = Dec(*sorok, "mennyiseg");
            Decimal erkezett = r.asDecimal(0, 0);
            // Surplus is not added to the order: 12 arrived against 10 ordered counts as 10. The
            // line then equals its quantity, so it is left as it is and its stored amounts go into
            // the totals.
            if (erkezett > mennyiseg) erkezett = mennyiseg;
            Decimal n = Dec(*sorok, "netto_arbevetel");
            Decimal b = Dec(*sorok, "brutto_arbevetel");
            Decimal nh = Dec(*sorok, "netto_arbevetel_huf");
            Decimal bh = Dec(*sorok, "brutto_arbevetel_huf");
            if (mennyiseg != erkezett) {
                // The forint amounts come from the unrounded product, so that rounding happens
                // once. With a unit price of 3.333, 7 pieces and a rate of 400, the product 23.331
                // gives 23.33 and 9332.40; from the rounded 23.33 it would be 9332.00.
                const Decimal nettoPontos = Dec(*sorok, "netto_egysegar") * erkezett;
                const Decimal bruttoPontos = Dec(*sorok, "brutto_egysegar") * erkezett;
                n = nettoPontos.rounded(2);
                b = bruttoPontos.rounded(2);
                nh = (nettoPontos * arfolyam).rounded(2);
                bh = (bruttoPontos * arfolyam).rounded(2);
                // A closed order expects nothing more: the cut line counts as fulfilled.
                m_data.connection().exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg = $2::numeric, "
                                                "mennyiseg_szamlazva = $2::numeric, netto_arbevetel = $3::numeric, "
                                                "brutto_arbevetel = $4::numeric, netto_arbevetel_huf = $5::numeric, "
                                                "brutto_arbevetel_huf = $6::numeric WHERE kod = $1::integer"),
                                 {sorKod, QVariant::fromValue(erkezett), dmop::Penz(n), dmop::Penz(b), dmop::Penz(nh), dmop::Penz(bh)});
            }
            // Cut and uncut lines both count, so the header totals match the lines as they now
            // stand. The gross sums are also passed through RoundDecimals when the header is
            // written, the net ones only through Penz.
            netto += n;
            brutto += b;
            nettoHuf += nh;
            bruttoHuf += bh;
        }

        // The order's totals.
        m_data.connection().exec(QStringLiteral("UPDATE raktar_mozgas_fej SET netto_arbevetel_vegosszeg = $2::numeric, "
                                        "netto_arbevetel_vegosszeg_huf = $3::numeric, brutto_arbevetel_vegosszeg = $4::numeric, "
                                        "brutto_arbevetel_vegosszeg_huf = $5::numeric, kerekites = 0, kerekites_huf = 0 "
                                        "WHERE kod = $1::integer"),
                         {kod, dmop::Penz(netto), dmop::Penz(nettoHuf), dmop::Penz(IniFunct::RoundDecimals(0, brutto)),
                          dmop::Penz(IniFunct::RoundDecimals(0, bruttoHuf))});
        // Any key other than 0 tells runOperation to commit.
        return masolatKod;
    }, m_later);
}
