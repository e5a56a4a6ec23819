#include "planning/stocktaking/window/leltar_raktar_valasztas.h"

#include <QtWidgets/QComboBox>

#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "planning/stocktaking/leltar_service.h"

namespace planning::stocktaking {

bool leltarRaktarKotott()
{
    QString kizarolagos;
    TDM::instance().GetSQLResult(QStringLiteral("SELECT coalesce(kizarolagos_raktar, 0) FROM _setup WHERE userid = $1"),
                                 kizarolagos, {IniFunct::MainTable.UserId});
    return kizarolagos.toInt() != 0;
}

void leltarRaktarValasztas(QComboBox* box, bool bizomanyos)
{
    TDM& dm = TDM::instance();
    const QSignalBlocker block(box);
    box->clear();
    for (const KodNev& r : LeltarService(dm).raktarak(bizomanyos)) box->addItem(r.nev, r.kod);
    box->setCurrentIndex(-1);
    QString kod;
    dm.GetSQLResult(QStringLiteral("SELECT coalesce(kizarolagos_raktar_kod, 0) FROM _setup WHERE userid = $1"), kod,
                    {IniFunct::MainTable.UserId});
    if (kod.toInt() != 0) box->setCurrentIndex(box->findData(kod.toInt()));
    box->setEnabled(!leltarRaktarKotott());
}

} // namespace planning::stocktaking
