/*
 * Lists the stored files linked to a partner, event or project and stores new ones with the same
 * links. The opener sets the keys before showing; FormShow() turns them into the heading and the
 * first list, and readRows() and storeNew() pass them on to the store and the dialog. FormClose()
 * puts them back to 0.
 */
#include "crm/files/window/file_lista_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "crm/files/window/fajl_dialogok.h"
#include "crm/files/window/fajl_window_parts.h"
#include "platform/core/user_error.h"

Tfile_listaForm::Tfile_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : FajlListaAlap(dm, conn, parent)
{
    setObjectName(QStringLiteral("file_listaForm"));
    setWindowTitle(QStringLiteral("Kapcsolódó fájlok"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Kapcsolódó fájlok"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    KapcsolatPanel = new QLabel(this);
    KapcsolatPanel->setObjectName(QStringLiteral("KapcsolatPanel"));
    KapcsolatPanel->setFont(f);
    layout->addWidget(KapcsolatPanel);
    layout->addWidget(FileDBGrid, 1);
    layout->addLayout(crm::fajlActionBars(this, {Megnyitas, UjFajl, Torles, Masolat}, {Kilepes, Segitseg}));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 520);
    FormCreate();
}

void Tfile_listaForm::FormShow()
{
    setSort(QStringLiteral("nev"), sortDescending());
    const auto t = tar()->linkTexts({PartnerKod, EsemenyKod, ProjektKod});
    // The partner text goes in regardless, the other two by their keys: with ProjektKod 5 and
    // EsemenyKod 0 it is the partner text plus the project text.
    KapcsolatPanel->setText(t.partner + (EsemenyKod ? t.esemeny : QString()) + (ProjektKod ? t.projekt : QString()));
    refreshList();
    // Storing here checks the root's rights in the store, not here.
    UjFajl->setEnabled(true);
}

void Tfile_listaForm::FormClose()
{
    FajlListaAlap::FormClose();
    // Otherwise an opener that sets one key next time would inherit the others from this showing.
    PartnerKod = EsemenyKod = ProjektKod = 0;
}

std::vector<crm::FajlSor> Tfile_listaForm::readRows(crm::FajlTar& tar)
{
    return tar.linked({PartnerKod, EsemenyKod, ProjektKod}, sortColumn(), sortDescending());
}

bool Tfile_listaForm::storeNew()
{
    // Without a root there is no target, so the error comes before the dialog opens.
    if (tar()->rootKod() == 0) throw platform::UserError(QStringLiteral("Nincs root mappa definiálva !"));
    Tfile_betarolas_dialogForm d(formDataModule(), m_conn, this);
    d.Gyokerbe = true;
    d.Kapcsolat = {PartnerKod, EsemenyKod, ProjektKod};
    return d.exec() == QDialog::Accepted;
}
