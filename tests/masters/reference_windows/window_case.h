#pragma once

// One row of the table of reference windows whose shared rules (rights, the
// mandatory field, audit rows) one set of tests checks: the common windows
// in common_rules_test.cpp, the shipping-method and exchange-rate windows in
// shipping_rates_test.cpp.

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <QtCore/QString>

#include "data/dm_fwd.h"
#include "data/windows/master_form.h"
#include "platform/db/dataset.h"

struct WindowCase {
    const char* name;
    // The window on the suite's data module.
    std::function<std::unique_ptr<master::MasterForm>(TDM&)> make;
    const char* table;
    const char* right;
    const char* category;
    const char* nameField;       // the field renamed by the edit
    const char* mandatory;       // the message of a new row left empty
    bool placeholderListed = false;
    bool singleDefault = false;
    // The name the data module's look-up gives for a code; null: no look-up.
    std::function<QString(TDM&, int)> lookup = nullptr;
    // The rows the window starts from; null: the common windows' rows.
    std::function<void(const std::function<void(const QString&)>& exec)> seed = nullptr;
    // Fills a new row's mandatory fields and changes the current row; null:
    // the name field is filled and renamed.
    std::function<void(platform::db::Dataset&)> fill = nullptr;
    std::function<void(platform::db::Dataset&)> change = nullptr;
    // The audit text of the row filled by `fill` (before the key or date).
    const char* logPrefix = "";
};

template <typename F>
std::function<std::unique_ptr<master::MasterForm>(TDM&)> windowFactory()
{
    // A window wired with its data module gets the suite's.
    if constexpr (std::is_constructible_v<F, TDM&>)
        return [](TDM& dm) { return std::unique_ptr<master::MasterForm>(new F(dm)); };
    else
        return [](TDM&) { return std::unique_ptr<master::MasterForm>(new F()); };
}

// The shipping-method and exchange-rate windows (shipping_rates_test.cpp).
std::vector<WindowCase> shippingWindowCases();
