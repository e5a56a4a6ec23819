#include "documents/registers/bizonylat_fordito_muveletek.h"

#include "data/dm.h"
#include "data/ini_funct_names.h"
#include "data/projekt_info.h"
#include "data/raktar_mozgas_fej_info.h"
#include "documents/registers/bizonylat_fordito_form.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "documents/registers/projekt_csere_form.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

void BizFord(FoBizonylatKornyezet& env)
{
    if (!env.dm || env.kod == 0) return;
    TDM& dm = *env.dm;
    const auto r = dm.ZConnection.execPrepared(
        QStringLiteral("SELECT sztornozott_bizonylat_kod, cel_bizonylat_kod, cel_bizonylat_fajta, cel_bizonylat,"
                       " bizonylatszam, forras_raktar_kod FROM raktar_mozgas_fej WHERE kod = $1::integer"),
        {env.kod});
    if (r.rowCount() == 0) return;
    const auto egesz = [&r](const QString& c) { return r.isNull(0, c) ? 0 : int(r.asInteger(0, c)); };
    const QString cim = QStringLiteral("Bizonylat fordítási hiba.");
    if (egesz(QStringLiteral("sztornozott_bizonylat_kod")) != 0) {
        platform::ui::showMessage(QStringLiteral("Sztornó(zó) bizonylat nem lehet alapja a bizonylat fordításnak."), cim);
        return;
    }
    if (const int celKod = egesz(QStringLiteral("cel_bizonylat_kod")); celKod != 0) {
        TRaktar_mozgas_fejInfo cel;
        dm.GetRaktar_mozgas_fejInfo(celKod, cel);
        const int celFajta = egesz(QStringLiteral("cel_bizonylat_fajta"));
        const QString celSzam = r.asString(0, QStringLiteral("cel_bizonylat"));
        platform::ui::showMessage(QStringLiteral("Ez már átfordított bizonylat.\r\r Cél bizonylat fajtája: ")
                                      + IniFunct::GetBizonylatFajtaNev(celFajta) + QStringLiteral("\r")
                                      + QStringLiteral(" Főbizonylat száma: ") + celSzam + QStringLiteral("\r")
                                      + QStringLiteral("Raktári bizonylat száma: ") + cel.raktar_mozgas_bizonylat,
                                  cim);
        return;
    }
    Tbizonylat_forditoForm ablak(dm, env.parent);
    BizonylatForditas& f = ablak.forditas();
    f.ForrasBizonylatKod = env.kod;
    f.ForrasBizonylatFajta = env.Fajta;
    f.ForrasBizonylatSzam = r.asString(0, QStringLiteral("bizonylatszam"));
    f.ForrasRaktarKod = egesz(QStringLiteral("forras_raktar_kod"));
    ablak.exec();
    if (env.frissit) env.frissit();
}

void ProjektUjrasorolas(FoBizonylatKornyezet& env)
{
    if (!env.dm || env.kod == 0) return;
    TDM& dm = *env.dm;
    const auto r = dm.ZConnection.execPrepared(
        QStringLiteral("SELECT COALESCE(projekt, 0) FROM raktar_mozgas_fej WHERE kod = $1::integer"), {env.kod});
    if (r.rowCount() == 0) return;
    TProjektInfo projekt;
    dm.GetProjektInfo(int(r.asInteger(0, 0)), projekt);
    TProjektStatuszInfo statusz;
    dm.GetProjektStatuszInfo(projekt.statusz, statusz);
    const QString cim = QStringLiteral("Projekt nincs használatban");
    if (projekt.hasznalatban != 1) {
        platform::ui::showMessage(QStringLiteral("A bizonylathoz rendelt projekt már nincs használatban, ezért a "
                                                 "projektből ez a tétel nem vehető ki."),
                                  cim);
        return;
    }
    if (statusz.projekt_zarva == 1) {
        platform::ui::showMessage(QStringLiteral("A bizonylathoz rendelt projekt (státusza szerint) le van zárva, "
                                                 "ezért a projektből ez a tétel nem vehető ki."),
                                  cim);
        return;
    }
    Tprojekt_csereForm ablak(dm, env.parent);
    ablak.csere().BizFajta = env.Fajta;
    ablak.csere().BizKod = env.kod;
    ablak.exec();
    if (env.frissit) env.frissit();
}

void InstallForditoProjektCsere()
{
    RegisterFoBizonylatMuvelet(QStringLiteral("BizFord"), BizFord);
    RegisterFoBizonylatMuvelet(QStringLiteral("ProjektUjrasorolas"), ProjektUjrasorolas);
}

} // namespace documents::registers
