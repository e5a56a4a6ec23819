#pragma once

// How most windows are made when their menu item first opens them: on the
// program's data module, or on it and its main connection. The wire files
// pass these as the registry's factories.

#include "data/dm_connection.h"
#include "shell/data_module.h"

class QWidget;

namespace shell {

template <class Form>
QWidget* OnDataModule()
{
    return new Form(dataModule());
}

template <class Form>
QWidget* OnMainConnection()
{
    return new Form(dataModule(), mainConnectionOf(dataModule()));
}

// A list window on the main connection, its warehouse list narrowed by the
// data module's permitted-warehouse rule.
template <class Form>
QWidget* ListOnMainConnection()
{
    TDM& dm = dataModule();
    auto* f = new Form(dm, nullptr, &mainConnectionOf(dm));
    f->setDataModule(&dm);
    return f;
}

} // namespace shell
