// One workstation of the concurrency test: its own data module and
// connection on the database named by the test, saving invoices through the
// document writer as soon as the test says "go" on standard input. Each save
// is reported on standard output as "OK <key> <number>" or "FAIL".
//
// Arguments: database, workstation number, invoices, item codes and
// quantities of the lines as "item:qty,item:qty" for every invoice (one
// argument per invoice).

#include <iostream>
#include <string>

#include <QtCore/QStringList>
#include <QtWidgets/QApplication>

#include "data/bizonylat.h"
#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/document_session.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"
#include "support/db_params.h"

namespace {

// Nobody sits at this workstation: every box is answered with OK.
class Valaszolo : public platform::ui::DialogService {
public:
    platform::ui::DialogButton show(const platform::ui::DialogRequest&) override
    {
        return platform::ui::DialogButton::Ok;
    }
};

void fej(documents::entry::DocumentSession& s, const char* mezo, const QVariant& v)
{
    if (s.FejMemoryTable.state() == platform::db::DatasetState::Browse) s.FejMemoryTable.edit();
    s.FejMemoryTable.fieldByName(QString::fromLatin1(mezo)).setValue(v);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    if (argc < 3) return 2;
    Valaszolo valaszolo;
    platform::ui::DialogServiceScope scope(&valaszolo);
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    auto params = testsupport::connectionParams(argv[1]);
    params.applicationName = QStringLiteral("lumaro-save-worker-") + QString::fromLatin1(argv[2]);
    TDM dm(params);
    dm.ZConnection.connect();

    documents::entry::DocumentSession s(dm);
    s.pressTypeButton(5);
    s.FormShow();
    s.Timer5Timer();
    std::cout << "READY" << std::endl;
    std::string go;
    std::getline(std::cin, go);

    for (int i = 3; i < argc; ++i) {
        s.ClearTempTable();
        fej(s, "partner_kod", 504);
        fej(s, "mozgasnem_kod", 6);
        fej(s, "forras_raktar_kod", 1);
        fej(s, "fizetesmod_kod", 1);
        fej(s, "telj_datum", s.SzerverIdo.Date);
        fej(s, "fiz_hatarido", s.SzerverIdo.Date);
        s.FejMemoryTable.post();
        for (const QString& sor : QString::fromLatin1(argv[i]).split(u',')) {
            const QStringList r = sor.split(u':');
            const int tetel = r.value(0).toInt();
            s.MemoryTable.append();
            s.MemoryTable.fieldByName(QStringLiteral("tetel_kod")).setValue(tetel);
            QString progress;
            s.GetTetelData(tetel, progress);
            s.MemoryTable.fieldByName(QStringLiteral("mennyiseg"))
                .setValue(QVariant::fromValue(*platform::Decimal::parse(r.value(1))));
            s.MemoryTable.post();
        }
        s.RefreshOsszeg();
        s.FejMemoryTable.post();
        TBizonylat b;
        s.AdatokRogzitese(0, true, b);
        if (b.kod != 0) std::cout << "OK " << b.kod << ' ' << b.bizonylatszam.toStdString() << std::endl;
        else std::cout << "FAIL" << std::endl;
    }
    return 0;
}
