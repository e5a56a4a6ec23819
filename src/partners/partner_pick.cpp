/*
 * Connects the rest of the program to the partner window as a picker. PickPartner runs the window
 * modally and copies out its results; WirePartnerPickers registers it as a service and adds a
 * general picker that goes through the same path. PrepareFromMenu sets the window back for
 * ordinary use.
 */
#include "partners/partner_pick.h"

#include <QtWidgets/QComboBox>

#include "partners/partner_form.h"

namespace partners {

pick::PartnerPickResult PickPartner(TPartnerForm& form, const pick::PartnerPickRequest& request)
{
    // The mode and presets have to be in place before exec, which returns only when the window is
    // closed.
    form.KivalasztoMod = true;
    form.KezdoKod = request.KezdoKod;
    form.KezdoNevSzuro = request.KezdoNevSzuro;
    form.ComboBox_partner_tipus->setCurrentIndex(request.partnerTipusIndex);
    form.ComboBox_hasznalatban->setCurrentIndex(request.hasznalatbanIndex);
    form.exec();
    // Switched off here too, so the window does not stay in pick mode after a cancelled choice.
    form.KivalasztoMod = false;
    pick::PartnerPickResult r;
    r.KivalasztottKod = form.KivalasztottKod;
    if (r.picked()) {
        r.KivalasztottPartner = form.KivalasztottPartner;
        r.KivalasztottKodok = form.KivalasztottKodok;
        r.KivalasztottNevek = form.KivalasztottNevek;
    }
    return r;
}

void WirePartnerPickers(std::function<TPartnerForm*()> form)
{
    // The window is asked for at each request, so it need not exist when this is wired. Without
    // one, a message appears and an empty result goes back.
    app::services().partnerPick = [form](const pick::PartnerPickRequest& request) {
        TPartnerForm* f = form ? form() : nullptr;
        if (!f) {
            pick::showPickerMissing();
            return pick::PartnerPickResult{};
        }
        return PickPartner(*f, request);
    };
    app::services().picker<pick::PartnerPicker>() = std::make_shared<pick::FunctionPicker>([](const pick::PickRequest& request) {
        pick::PartnerPickRequest r;
        r.KezdoKod = request.KeresettKod;
        r.KezdoNevSzuro = request.presets.value(QStringLiteral("KezdoNevSzuro")).toString();
        // Presets the caller leaves out become -1, no type selected, and 0, the first entry.
        r.partnerTipusIndex = request.presets.value(QStringLiteral("partner_tipus"), -1).toInt();
        r.hasznalatbanIndex = request.presets.value(QStringLiteral("hasznalatban"), 0).toInt();
        const pick::PartnerPickResult got = pick::PartnerPick::pick(r);
        pick::PickResult out;
        out.KivalasztottKod = got.KivalasztottKod;
        if (got.picked()) {
            out.extras.insert(QStringLiteral("nev"), got.KivalasztottPartner.nev);
            out.extras.insert(QStringLiteral("KivalasztottKodok"), got.KivalasztottKodok);
            out.extras.insert(QStringLiteral("KivalasztottNevek"), got.KivalasztottNevek);
        }
        return out;
    });
}

void PrepareFromMenu(QWidget* window)
{
    // A null pointer or a window of another class gives null here and is left untouched.
    auto* form = qobject_cast<TPartnerForm*>(window);
    if (!form) return;
    form->KivalasztoMod = false;
    form->ComboBox_partner_tipus->setCurrentIndex(-1);
    form->ComboBox_hasznalatban->setCurrentIndex(0);
}

} // namespace partners
