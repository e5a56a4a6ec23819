// The storno service through the access it is given: a step that fails
// after the new header is written takes the whole operation back.

#include <stdexcept>

#include "data/dm_connection.h"
#include "data/dm_storno_tx.h"
#include "data/message_box.h"
#include "data/storno_service.h"
#include "data/z_query.h"
#include "storno_cases.h"

using Match = platform::ui::ScriptedDialogService::Match;

namespace {

// The data module's access, failing at one named step.
class FailingAccess final : public StornoAccess {
public:
    // The name must match one passed to step() exactly; with any other name the object only
    // forwards.
    FailingAccess(TDM& dm, QString failAt)
        : m_real(stornoAccessOf(dm))
        , m_failAt(std::move(failAt))
    {
    }

    platform::db::Connection& connection() override { return m_real->connection(); }
    // Forwarded without a failure point, like the other calls that do not go through step().
    bool prepareStorno(int kod, bool interaktiv, bool datumMegtartas, dmop::SztornoKeres& keres) override
    {
        return m_real->prepareStorno(kod, interaktiv, datumMegtartas, keres);
    }
    int writeStorno(const dmop::SztornoKeres& keres, const dmop::SztornoValtozat& valtozat,
                    std::vector<std::function<void()>>& utana) override
    {
        // This check stands before the real call, so the storno fails with none of its writing
        // done. The other failure points come after theirs.
        step("writeStorno");
        return m_real->writeStorno(keres, valtozat, utana);
    }
    std::unique_ptr<TZQuery> read(const QString& purpose, const QString& sql, const QVariantList& params) override
    {
        return m_real->read(purpose, sql, params);
    }
    std::unique_ptr<TZQuery> newRecord(const QString& table) override { return m_real->newRecord(table); }
    bool askModifyingDocument(const platform::db::Dataset& fej, QString& reason) override
    {
        return m_real->askModifyingDocument(fej, reason);
    }
    QDate today() override { return m_real->today(); }
    void now(QDate& datum, QTime& ido) override { m_real->now(datum, ido); }
    void reactivate(const platform::db::Dataset& fej) override { m_real->reactivate(fej); }
    void negatedHeader(platform::db::Dataset& fej, platform::db::Dataset& ujFej) override
    {
        m_real->negatedHeader(fej, ujFej);
    }
    void newMainNumber(platform::db::Dataset& ujFej) override
    {
        // The real number is drawn first and only then does the step fail, so the rollback has a
        // used counter to restore. The snapshot would show a counter left one higher.
        m_real->newMainNumber(ujFej);
        step("newMainNumber");
    }
    QString stornoMovementType(const platform::db::Dataset& fej, platform::db::Dataset& ujFej) override
    {
        return m_real->stornoMovementType(fej, ujFej);
    }
    void copyHeaderText(int regiKod, int ujKod, const QString* mozgasnemNev) override
    {
        // The text is already copied when the failure comes, so a row left behind would change the
        // snapshot's count of header texts.
        m_real->copyHeaderText(regiKod, ujKod, mozgasnemNev);
        step("copyHeaderText");
    }
    void copyLineText(int regiSor, int ujSor) override
    {
        m_real->copyLineText(regiSor, ujSor);
        step("copyLineText");
    }
    void releaseProforma(const platform::db::Dataset& fej) override
    {
        // The failure follows the release, which makes the rollback restore the link to the source
        // document as well.
        m_real->releaseProforma(fej);
        step("releaseProforma");
    }
    void stampUser(platform::db::Dataset& record) override { m_real->stampUser(record); }

private:
    void step(const char* name)
    {
        // A plain standard exception, not a database error: the service has to roll back and
        // report this too. Its text is what the test looks for in the box.
        if (m_failAt == QLatin1String(name)) throw std::runtime_error("kapcsolat megszakadt");
    }

    std::unique_ptr<StornoAccess> m_real;
    QString m_failAt;
};

} // namespace

// For each case a fresh document is made, the operation is run through the failing access, the
// database is compared with its earlier state, and the same operation is repeated through the data
// module's own access.
TEST_F(Muveletek, AFailingStepAfterTheNewHeaderLeavesNothing)
{
    enum Muvelet { Sztorno, Okirat, Lezaras };
    struct Eset {
        const char* nev;
        Muvelet muvelet;
        const char* hibasLepes;
    };
    // Each row pairs an operation with a step it really reaches; a step the operation never calls
    // would let it succeed, and the expected box would not come.
    const Eset esetek[] = {
        {"storno, its writing", Sztorno, "writeStorno"},
        {"modifying document, its number", Okirat, "newMainNumber"},
        {"modifying document, its printed text", Okirat, "copyHeaderText"},
        {"modifying document, the proforma let go", Okirat, "releaseProforma"},
        {"order closing, a line's printed text", Lezaras, "copyLineText"},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        // The order has movement type 0 and no warehouse in its header, while the other operations
        // get an invoice leaving kRaktar.
        const int kod = e.muvelet == Lezaras
            ? fej(11, 0, 0, kRaktar, "SR2024/0000001", "", "2024-03-05", "10:00:00")
            : fej(5, 6, kRaktar, 0, "SZ2024/0000009", "2024/0000009", "2024-03-15", "10:00:00");
        // The order's line points into the warehouse and the invoice's line out of it, so the two
        // swap source and target.
        sor(kod, kCsavar, "2", "10", "12.70", e.muvelet == Lezaras ? 0 : kRaktar, e.muvelet == Lezaras ? kRaktar : 0);
        // Taken anew in each round, because the successful repeat at the end of the previous round
        // has left its documents behind.
        const QString elotte = pillanatkep();
        FailingAccess access(*d, QString::fromLatin1(e.hibasLepes));
        // A follow-up list of the test's own, so that anything the service put off for a caller
        // can be seen in it afterwards.
        dmop::CallerFollowUp kesobb;
        StornoService service(access, kesobb);
        // Starts at -1 so that the 0 checked below must have come from the service.
        int uj = -1;
        {
            // The script covers only the failing call and ends with this block, before the repeat.
            testsupport::DialogScript boxes;
            boxes.expect({QStringLiteral("Tecnikai leírás:\rkapcsolat megszakadt"), platform::ui::DialogButton::Ok,
                          Match::Contains, IniFunct::DialogCaption()});
            uj = e.muvelet == Sztorno ? service.BizonylatSztorno(kod, false, true)
                 : e.muvelet == Okirat ? service.BizonylatSzEgytekOkirat(kod, false)
                                       : service.RendelesLezaras(kod);
        }
        EXPECT_EQ(uj, 0);
        EXPECT_EQ(pillanatkep(), elotte);
        // An open transaction here would swallow the repeat below, which has to commit by itself.
        EXPECT_FALSE(mainConnectionOf(*d).inTransaction());
        // No caller holds a transaction, so the failure is shown at once and nothing is left to
        // tell later.
        EXPECT_TRUE(kesobb.failures.empty());
        // The same operation through the data module still goes through.
        const int ujra = e.muvelet == Sztorno ? stornoOf(*d).BizonylatSztorno(kod, false, true)
                         : e.muvelet == Okirat ? stornoOf(*d).BizonylatSzEgytekOkirat(kod, false)
                                               : stornoOf(*d).RendelesLezaras(kod);
        // The same document is used again, which shows that the failed try left neither a mark nor
        // a lock that blocks it.
        EXPECT_GT(ujra, 0);
    }
}
