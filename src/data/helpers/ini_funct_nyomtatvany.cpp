/*
 * Guides the user through printing a form: choosing it, filling in its variables and opening the
 * preview. The windows come from the application's services, and the variables travel through the
 * data module's shared memory table. That table is reset before the variables window opens and
 * read after it, so the order of these calls matters.
 */
#include "data/ini_funct_nyomtatvany.h"

#include "data/dm.h"
#include "data/message_box.h"
#include "data/services.h"
#include "platform/db/mem_table.h"

namespace IniFunct {

void PrintNyomtatvany(TDM& dm, int partnerKod, int nyomtatvanyKod)
{
    const std::shared_ptr<NyomtatvanyAblakok> ablakok = app::services().nyomtatvanyAblakok;
    if (!ablakok) {
        master::showNotYetAvailable();
        return;
    }
    if (nyomtatvanyKod == 0) nyomtatvanyKod = ablakok->Valaszt();
    // Still 0 after the selection window means that no form was chosen.
    if (nyomtatvanyKod == 0) return;

    const TDM::TNyomtatvanyInfo info = dm.GetNyomtatvanyInfo(nyomtatvanyKod);
    dm.Reset_RxMemoryData();
    if (!ablakok->Valtozok(nyomtatvanyKod, partnerKod)) return;

    NyomtatvanyElonezet adatok;
    adatok.partnerKod = partnerKod;
    adatok.nyomtatvanyKod = nyomtatvanyKod;
    TDateTimeRec most;
    dm.GetDateTime(most);
    adatok.datum = most.DateTime;
    adatok.megjegyzes = info.nev;
    platform::db::MemTable& valtozok = dm.RxMemoryData();
    valtozok.checkBrowseMode();
    for (int i = 0; i < valtozok.recordCount(); ++i) {
        // Record numbers start at 1, while the loop counts from 0.
        valtozok.setRecNo(i + 1);
        const QString leiras = valtozok.fieldByName(QStringLiteral("leiras")).asString();
        if (!leiras.isEmpty())
            adatok.esemenyMemo << leiras + QStringLiteral(": ")
                                      + valtozok.fieldByName(QStringLiteral("mezoertek")).asString();
    }
    ablakok->Elonezet(adatok);
}

} // namespace IniFunct
