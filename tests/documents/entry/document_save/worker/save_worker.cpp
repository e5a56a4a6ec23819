// One workstation of the concurrency test: saving invoices through the
// document writer as soon as the test says "go". Each save is reported on
// standard output as "OK <key> <number>" or "FAIL".
//
// Arguments after the database and workstation number: the item codes and
// quantities of the lines as "item:qty,item:qty" for every invoice (one
// argument per invoice).

#include <iostream>
#include <memory>

#define LUMARO_WORKSTATION_SIDE
#include "data/bizonylat.h"
#include "documents/entry/session/document_session.h"
#include "platform/decimal/decimal.h"
#include "support/workstations.h"

namespace {

void fej(documents::entry::DocumentSession& s, const char* mezo, const QVariant& v)
{
    if (s.model().FejMemoryTable.state() == platform::db::DatasetState::Browse) s.model().FejMemoryTable.edit();
    s.model().FejMemoryTable.fieldByName(QString::fromLatin1(mezo)).setValue(v);
}

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<documents::entry::DocumentSession> session;
    return testsupport::runWorkstation(
        argc, argv,
        [&](TDM& dm, const QStringList&) {
            session = std::make_unique<documents::entry::DocumentSession>(dm);
            session->pressTypeButton(5);
            session->FormShow();
            session->Timer5Timer();
            return 0;
        },
        [&](TDM&, const QStringList& szamlak) {
            auto& s = *session;
            for (const QString& szamla : szamlak) {
                s.ClearTempTable();
                fej(s, "partner_kod", 504);
                fej(s, "mozgasnem_kod", 6);
                fej(s, "forras_raktar_kod", 1);
                fej(s, "fizetesmod_kod", 1);
                fej(s, "telj_datum", s.SzerverIdo.Date);
                fej(s, "fiz_hatarido", s.SzerverIdo.Date);
                s.model().FejMemoryTable.post();
                for (const QString& sor : szamla.split(u',')) {
                    const QStringList r = sor.split(u':');
                    const int tetel = r.value(0).toInt();
                    s.model().MemoryTable.append();
                    s.model().MemoryTable.fieldByName(QStringLiteral("tetel_kod")).setValue(tetel);
                    QString progress;
                    s.lines().GetTetelData(tetel, progress);
                    s.model().MemoryTable.fieldByName(QStringLiteral("mennyiseg"))
                        .setValue(QVariant::fromValue(*platform::Decimal::parse(r.value(1))));
                    s.model().MemoryTable.post();
                }
                s.lines().RefreshOsszeg();
                s.model().FejMemoryTable.post();
                TBizonylat b;
                s.writer().AdatokRogzitese(0, true, b);
                if (b.kod != 0) std::cout << "OK " << b.kod << ' ' << b.bizonylatszam.toStdString() << std::endl;
                else std::cout << "FAIL" << std::endl;
            }
            return 0;
        });
}
