#pragma once

// What the booking sheet's window tests share: the item master's pick
// answered from a list (each request kept), and the tool button of an action.

#include <vector>

#include <QtGui/QAction>
#include <QtWidgets/QToolButton>

#include "data/pick_contract.h"
#include "data/services.h"

namespace hoteltest {

// While it lives, the item master in pick mode answers with the codes of
// `valaszok` in turn (nothing once they are used up).
struct TetelValasztas {
    std::vector<QString> valaszok;
    std::vector<pick::PickRequest> keresek;

    TetelValasztas()
    {
        app::services().picker<pick::TetelPicker>() = std::make_shared<pick::FunctionPicker>([this](const pick::PickRequest& r) {
            keresek.push_back(r);
            pick::PickResult p;
            if (!valaszok.empty()) {
                p.KivalasztottKod = valaszok.front();
                valaszok.erase(valaszok.begin());
            }
            return p;
        });
    }
    ~TetelValasztas() { app::services().picker<pick::TetelPicker>() = nullptr; }
    TetelValasztas(const TetelValasztas&) = delete;
    TetelValasztas& operator=(const TetelValasztas&) = delete;
};

// The visible tool button that shows `a`.
inline QToolButton* gomb(QAction* a)
{
    for (QObject* o : a->associatedObjects())
        if (auto* b = qobject_cast<QToolButton*>(o); b && b->isVisible()) return b;
    return nullptr;
}

} // namespace hoteltest
