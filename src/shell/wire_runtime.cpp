/*
 * Ties the class name TTeendokForm to its factory, so that the window can be asked for by name.
 */
#include "shell/wire_runtime.h"

#include "shell/data_module.h"
#include "shell/teendok_form.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireRuntime(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TTeendokForm"), OnDataModule<TTeendokForm>);
}

} // namespace shell
