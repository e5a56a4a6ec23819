// One workstation of the load test: builds and saves invoices through the
// document builder as soon as the test says "go", each with 1–6 lines of
// distinct items in random order; every 20th build is saved inside a
// transaction of its own which it then rolls back.
//
// Arguments after the database and workstation number: invoices, random
// seed, first item code, number of items, partner code.
// Each build is reported on one line:
//   OK <key> <number> <item>:<qty>,...    saved and committed
//   ROLLEDBACK <key>                      saved in the transaction rolled back
//   REFUSED <text>                        refused ('\r' and '\n' shown as "|"; the
//                                         last box when the refusal has no text)
//   ERROR <text>                          anything thrown
// and at the end "DONE <milliseconds>".

#include <iostream>
#include <memory>
#include <random>

#include <QtCore/QElapsedTimer>
#include <QtCore/QScopeGuard>

#define LUMARO_WORKSTATION_SIDE
#include "data/dm_storno_tx.h"
#include "data/bizonylat.h"
#include "data/dm_connection.h"
#include "documents/entry/session/document_builder.h"
#include "platform/db/mem_table.h"
#include "platform/db/transaction.h"
#include "platform/decimal/decimal.h"
#include "support/workstations.h"

namespace {

std::string oneLine(QString s)
{
    s.replace(u'\r', u'|');
    s.replace(u'\n', u'|');
    return s.toStdString();
}

// What stopped a build: its refusal, else the last box answered.
QString refusal(const docbuild::DocumentBuilder& b)
{
    return b.refusalText().isEmpty() ? testsupport::lastBox() : b.refusalText();
}

void head(docbuild::DocumentBuilder& b, const char* field, const QVariant& v)
{
    auto& h = b.FejMemoryTable();
    if (h.state() == platform::db::DatasetState::Browse) h.edit();
    h.fieldByName(QString::fromLatin1(field)).setValue(v);
}

} // namespace

int main(int argc, char** argv)
{
    return testsupport::runWorkstation(
        argc, argv,
        [](TDM& dm, const QStringList& args) {
            if (args.size() < 5) return 2;
            documents::entry::installDocumentBuilder(dm);
            return 0;
        },
        [&](TDM& dm, const QStringList& args) {
            const int invoices = args[0].toInt();
            std::mt19937 rng(args[1].toUInt());
            const int firstItem = args[2].toInt();
            const int items = args[3].toInt();
            const int partner = args[4].toInt();
            const QString workstation = QString::fromLatin1(argv[2]);
            std::vector<int> pool(items);
            for (int i = 0; i < items; ++i) pool[i] = firstItem + i;

            QElapsedTimer clock;
            clock.start();
            auto b = docbuild::create();
            for (int n = 0; n < invoices; ++n) {
                try {
                    b->openAutomatic(5);
                    head(*b, "mozgasnem_kod", 6);
                    head(*b, "forras_raktar_kod", 1);
                    head(*b, "partner_kod", partner);
                    // By transfer into the bank account: thousands of cash
                    // invoices would cross the monthly cash limit, whose
                    // question nobody here answers.
                    head(*b, "fizetesmod_kod", 2);
                    head(*b, "penzeszkoz_kod", 2);
                    // Which build this is, so the test can tell every header's origin.
                    head(*b, "megjegyzes", QStringLiteral("w%1-%2").arg(workstation).arg(n));
                    b->FejMemoryTable().post();
                    std::shuffle(pool.begin(), pool.end(), rng);
                    const int lines = 1 + static_cast<int>(rng() % 6);
                    std::string what;
                    {
                        auto quiet = b->detachLinePostHandler();
                        for (int l = 0; l < lines; ++l) {
                            const int qty = 1 + static_cast<int>(rng() % 3);
                            b->addLine(pool[l], platform::Decimal(qty));
                            what += (l ? "," : "") + std::to_string(pool[l]) + ':' + std::to_string(qty);
                        }
                    }
                    if (n % 20 == 19) {
                        // Once the transaction is over, however the build
                        // ends: a failure the save held back is shown then,
                        // and nothing it held for a commit runs.
                        auto afterwards = qScopeGuard([&dm] { dmop::callerFollowUpOf(dm).run(false); });
                        platform::db::Transaction tr(mainConnectionOf(dm));
                        const TBizonylat saved = b->saveInCallerTransaction();
                        tr.rollback();
                        if (saved.kod != 0) std::cout << "ROLLEDBACK " << saved.kod << std::endl;
                        else std::cout << "REFUSED " << oneLine(refusal(*b)) << std::endl;
                        continue;
                    }
                    const TBizonylat saved = b->Rogzites();
                    if (saved.kod != 0)
                        std::cout << "OK " << saved.kod << ' ' << saved.bizonylatszam.toStdString() << ' ' << what
                                  << std::endl;
                    else
                        std::cout << "REFUSED " << oneLine(refusal(*b)) << std::endl;
                } catch (const std::exception& e) {
                    std::cout << "ERROR " << oneLine(QString::fromUtf8(e.what())) << std::endl;
                }
            }
            std::cout << "DONE " << clock.elapsed() << std::endl;
            return 0;
        });
}
