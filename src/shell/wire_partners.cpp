#include "shell/wire_partners.h"

#include "masters/megjegyzes_szovegreszek_form.h"
#include "partners/partner_kapcsolat_form.h"
#include "shell/window_registry.h"

namespace shell {

void wirePartners(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Tmegjegyzes_szovegreszekForm"), [] { return new Tmegjegyzes_szovegreszekForm; });
    reg.RegisterWindow(QStringLiteral("Tpartner_kapcsolatForm"), [] { return new partners::Tpartner_kapcsolatForm; });
}

} // namespace shell
