#include "shell/wire_custom.h"

#include "custom/window/dunel_szorzo_form.h"
#include "custom/window/kategoria_pivot_form.h"
#include "custom/window/osszevont_statisztika_form.h"
#include "data/dm.h"
#include "shell/window_registry.h"

namespace shell {

namespace {

// Category price multipliers.
void wireMultipliers(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TEGYEDI_65_fajta_dunel_szorzoForm"), [] {
        return new custom::TEGYEDI_65_fajta_dunel_szorzoForm(TDM::instance(), TDM::instance().ZConnection);
    });
}

// The statistics: combined sales, orders and stock; the category pivot.
void wireStatistics(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm"), [] {
        return new custom::TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm(TDM::instance(), TDM::instance().ZConnection);
    });
    reg.RegisterWindow(QStringLiteral("T_73_egyedi_statisztika_zuboForm"), [] {
        return new custom::T_73_egyedi_statisztika_zuboForm(TDM::instance(), TDM::instance().ZConnection);
    });
}

} // namespace

void wireCustom(WindowRegistry& reg)
{
    wireMultipliers(reg);
    wireStatistics(reg);
}

} // namespace shell
