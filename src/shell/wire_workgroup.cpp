#include "shell/wire_workgroup.h"

#include "crm/files/window/file_lista_form.h"
#include "crm/files/window/file_tar_form.h"
#include "data/dm.h"
#include "partners/partner_actions.h"
#include "shell/window_registry.h"

namespace shell {

void openLinkedFiles(int partnerKod, int esemenyKod, int projektKod)
{
    auto* f = qobject_cast<Tfile_listaForm*>(Windows().Window(QStringLiteral("Tfile_listaForm")));
    if (!f) return;
    f->PartnerKod = partnerKod;
    f->EsemenyKod = esemenyKod;
    f->ProjektKod = projektKod;
    ShowModal(f);
}

void wireWorkgroup(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Tfile_TarForm"), [] { return new Tfile_TarForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("Tfile_listaForm"), [] { return new Tfile_listaForm(TDM::instance()); });
    partners::partnerAblakok().kapcsoltFajlok = [](int partnerKod) { openLinkedFiles(partnerKod, 0, 0); };
}

} // namespace shell
