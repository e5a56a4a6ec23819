#include "shell/wire_runtime.h"

#include "data/dm.h"
#include "shell/teendok_form.h"
#include "shell/window_registry.h"

namespace shell {

void wireRuntime(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TTeendokForm"), [] { return new TTeendokForm(TDM::instance()); });
}

} // namespace shell
