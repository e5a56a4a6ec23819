/*
 * Supplies the windows that the printing of a user-defined form asks for: the pick of a form, the
 * entry of its variables and the preview. One object behind the IniFunct::NyomtatvanyAblakok
 * interface is put into the application's services, and its windows are modal, so a call returns
 * when the user has finished.
 */
#include "printing/forms/window/nyomtatvany_ablakok.h"

#include <functional>

#include <QtWidgets/QApplication>

#include "data/ini_funct_nyomtatvany.h"
#include "data/services.h"
#include "printing/forms/window/rich_preview_form.h"
#include "printing/forms/window/vhl_form.h"

namespace printing::forms {

namespace {

class Ablakok : public IniFunct::NyomtatvanyAblakok {
public:
    Ablakok(std::function<TDM&()> dm, std::function<int()> valaszto)
        : m_dm(std::move(dm))
        , m_valaszto(std::move(valaszto))
    {
    }

    // The forms window in pick mode: only the forms in use that are not
    // letterheads can be chosen.
    int Valaszt() override { return m_valaszto ? m_valaszto() : 0; }

    bool Valtozok(int nyomtatvanyKod, int partnerKod) override
    {
        // The data module is asked for at the time of use, not when the object is installed.
        TVHLForm f(m_dm(), QApplication::activeWindow());
        f.NyomtatvanyKod = nyomtatvanyKod;
        f.PartnerKod = partnerKod;
        if (!f.Epit()) return false;
        return f.exec() == QDialog::Accepted;
    }

    void Elonezet(const IniFunct::NyomtatvanyElonezet& adatok) override
    {
        TRichPreviewForm f(m_dm(), QApplication::activeWindow());
        RichPreview& r = f.adatok();
        r.PartnerKod = adatok.partnerKod;
        r.DocFejKod = adatok.nyomtatvanyKod;
        r.EsemenyDatum = adatok.datum;
        r.Megjegyzes = adatok.megjegyzes;
        r.Leiras = adatok.esemenyMemo.join(u'\n');
        r.VariansValaszto = [&f](int lap, const QStringList& valasztek) {
            platform::ui::ChoiceRequest q;
            q.text = QStringLiteral("Az %1. oldalból a következők állnak rendelkezésre, kérem válasszon:").arg(lap);
            q.buttons = valasztek;
            return platform::ui::dialogService().choose(q);
        };
        f.LoadDocument();
        // Filing the event is switched on after the pages are loaded and before the window runs.
        r.EsemenyRogzites = true;
        f.exec();
    }

private:
    std::function<TDM&()> m_dm;
    std::function<int()> m_valaszto;
};

} // namespace

void InstallNyomtatvanyAblakok(std::function<TDM&()> dm, std::function<int()> valaszto)
{
    // The object keeps both functions, so whatever they refer to must live as long as it does.
    app::services().nyomtatvanyAblakok = std::make_shared<Ablakok>(std::move(dm), std::move(valaszto));
}

} // namespace printing::forms
