#include "printing/forms/window/nyomtatvany_ablakok.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm.h"
#include "data/ini_funct_nyomtatvany.h"
#include "data/services.h"
#include "printing/forms/window/rich_preview_form.h"
#include "printing/forms/window/vhl_form.h"

namespace printing::forms {

namespace {

class Ablakok : public IniFunct::NyomtatvanyAblakok {
public:
    // The forms that may be printed: in use and not letterheads, by name.
    // (The register window's pick mode is not in this version; this list
    // stands in for it.)
    int Valaszt() override
    {
        const auto r = TDM::instance().ZConnection.exec(
            QStringLiteral("SELECT kod, nev FROM doc_fej WHERE fejlec = 0 AND hasznalatban = 1 ORDER BY nev"));
        QDialog d(QApplication::activeWindow());
        d.setWindowTitle(QStringLiteral("Nyomtatványok"));
        auto* l = new QVBoxLayout(&d);
        auto* lista = new QListWidget(&d);
        for (int i = 0; i < r.rowCount(); ++i) {
            auto* it = new QListWidgetItem(r.asString(i, 1), lista);
            it->setData(Qt::UserRole, int(r.asInteger(i, 0)));
        }
        if (lista->count()) lista->setCurrentRow(0);
        l->addWidget(lista);
        auto* gombok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        QObject::connect(gombok, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(gombok, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        QObject::connect(lista, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
        l->addWidget(gombok);
        if (d.exec() != QDialog::Accepted || !lista->currentItem()) return 0;
        return lista->currentItem()->data(Qt::UserRole).toInt();
    }

    bool Valtozok(int nyomtatvanyKod, int partnerKod) override
    {
        TVHLForm f(TDM::instance(), QApplication::activeWindow());
        f.NyomtatvanyKod = nyomtatvanyKod;
        f.PartnerKod = partnerKod;
        if (!f.Epit()) return false;
        return f.exec() == QDialog::Accepted;
    }

    void Elonezet(const IniFunct::NyomtatvanyElonezet& adatok) override
    {
        TRichPreviewForm f(TDM::instance(), QApplication::activeWindow());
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
        r.EsemenyRogzites = true;
        f.exec();
    }
};

} // namespace

void InstallNyomtatvanyAblakok() { app::services().nyomtatvanyAblakok = std::make_shared<Ablakok>(); }

} // namespace printing::forms
