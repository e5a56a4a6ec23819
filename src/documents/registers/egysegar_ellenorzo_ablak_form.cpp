#include "documents/registers/egysegar_ellenorzo_ablak_form.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QShowEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/master_editor.h"
#include "documents/entry/session/db_names.h"
#include "items/tetel_torzs.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"

namespace documents::registers {

// ---- the window ------------------------------------------------------------------------

Tegysegar_ellenorzo_ablakForm::Tegysegar_ellenorzo_ablakForm(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_e(dm)
{
    setObjectName(QStringLiteral("egysegar_ellenorzo_ablakForm"));
    setWindowTitle(QStringLiteral("Egységár átnéző felület"));
    auto* root = new QVBoxLayout(this);
    auto* fej = new QHBoxLayout;
    fej->addWidget(new QLabel(QStringLiteral("Bevét bizonylat száma:"), this));
    Label_bizonylatszam = new QLabel(this);
    Label_bizonylatszam->setObjectName(QStringLiteral("Label_bizonylatszam"));
    fej->addWidget(Label_bizonylatszam);
    fej->addStretch();
    root->addLayout(fej);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listaModel = new platform::ui::DatasetModel(&m_e.ZQuery, this);
    m_listaModel->setColumns(master::gridColumns({{QStringLiteral("tetel_kod"), QStringLiteral("kód")},
                                                  {QStringLiteral("lang_0000040e"), QStringLiteral("Név")},
                                                  {QStringLiteral("sor2"), QStringLiteral("Típus")},
                                                  {QStringLiteral("netto_egysegar"), QStringLiteral("Nettó beszerzési egységár")},
                                                  {QStringLiteral("brutto_egysegar"), QStringLiteral("Bruttó beszerzési egységár")},
                                                  {QStringLiteral("sor3"), QStringLiteral("sor3")},
                                                  {QStringLiteral("sor4"), QStringLiteral("sor4")},
                                                  {QStringLiteral("mee"), QStringLiteral("Mee")}}));
    DBGrid1->setModel(m_listaModel);
    m_listaModel->followCurrent(DBGrid1->selectionModel());
    root->addWidget(DBGrid1, 1);

    auto* also = new QHBoxLayout;
    auto* racs = new QGridLayout;
    TZQuery& t = m_e.TetelZQuery;
    auto szam = [&](QLineEdit*& e, const QString& nev, const QString& mezo) {
        e = new QLineEdit(this);
        e->setObjectName(nev);
        e->installEventFilter(this);
        platform::ui::bindLineEdit(e, &t, mezo);
        return e;
    };
    racs->addWidget(new QLabel(QStringLiteral("Haszonkulcs:"), this), 0, 0);
    racs->addWidget(szam(DBEdit_haszonkulcs, QStringLiteral("DBEdit_haszonkulcs"), QStringLiteral("haszonkulcs")), 0, 1);
    racs->addWidget(new QLabel(QStringLiteral("Minimum haszonkulcs:"), this), 1, 0);
    racs->addWidget(szam(DBEdit_minimum_haszonkulcs, QStringLiteral("DBEdit_minimum_haszonkulcs"),
                         QStringLiteral("minimum_haszonkulcs")),
                    1, 1);
    racs->addWidget(new QLabel(QStringLiteral("Utolsó beszerzésiár:"), this), 2, 0);
    const QStringList devizak{QStringLiteral("HUF"), QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("CNY")};
    const QStringList& mezok = EgysegarEllenorzo::beszerzesiArMezok();
    for (int i = 0; i < 4; ++i) {
        const int sor = 3 + i * 2;
        racs->addWidget(new QLabel(devizak[i], this), sor, 0);
        racs->addWidget(new QLabel(QStringLiteral("- nettó egységár:"), this), sor, 1);
        racs->addWidget(szam(DBEdit_beszar[i], QStringLiteral("DBEdit_beszar_") + devizak[i], mezok[i * 2]), sor, 2);
        racs->addWidget(new QLabel(QStringLiteral("- dátuma:"), this), sor + 1, 1);
        DBDate_beszar[i] = new QDateEdit(this);
        DBDate_beszar[i]->setObjectName(QStringLiteral("DBDate_beszar_") + devizak[i]);
        DBDate_beszar[i]->setCalendarPopup(true);
        platform::ui::bindDateEdit(DBDate_beszar[i], &t, mezok[i * 2 + 1]);
        racs->addWidget(DBDate_beszar[i], sor + 1, 2);
    }
    also->addLayout(racs);

    auto* arOszlop = new QVBoxLayout;
    Label_egysegarak = new QLabel(this);
    Label_egysegarak->setObjectName(QStringLiteral("Label_egysegarak"));
    Label_egysegarak->installEventFilter(this);
    arOszlop->addWidget(Label_egysegarak);
    DBGrid_egysegar = new QTableView(this);
    DBGrid_egysegar->setObjectName(QStringLiteral("DBGrid_egysegar"));
    DBGrid_egysegar->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_arModel = new platform::ui::DatasetModel(&m_e.Tetel_egysegarZQuery, this);
    DBGrid_egysegar->setModel(m_arModel);
    arOszlop->addWidget(DBGrid_egysegar);
    also->addLayout(arOszlop, 1);
    root->addLayout(also);

    auto* gombsor = new QHBoxLayout;
    const auto uj = [this, gombsor](QAction*& a, const char* nev, const QString& felirat) {
        a = new QAction(felirat, this);
        a->setObjectName(QLatin1String(nev));
        addAction(a);
        auto* b = new QPushButton(felirat, this);
        b->setObjectName(QStringLiteral("Button_") + QLatin1String(nev));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        gombsor->addWidget(b);
    };
    uj(m_rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    uj(m_frissit, "Frissit", QStringLiteral("Frissítés"));
    gombsor->addStretch();
    uj(m_kilepes, "Kilepes", QStringLiteral("Kilépés"));
    root->addLayout(gombsor);

    connect(m_rogzites, &QAction::triggered, this, [this] {
        DBGrid1->setFocus();
        platform::ui::runAction([this] { m_e.Rogzites(); });
    });
    connect(m_frissit, &QAction::triggered, this, [this] { platform::ui::runAction([this] { m_e.Frissit(); }); });
    connect(m_kilepes, &QAction::triggered, this, &QDialog::reject);
}

QAction* Tegysegar_ellenorzo_ablakForm::action(const QString& name) const
{
    for (QAction* a : {m_rogzites, m_frissit, m_kilepes})
        if (a->objectName() == name) return a;
    return nullptr;
}

void Tegysegar_ellenorzo_ablakForm::arNezet()
{
    Label_egysegarak->setText(m_e.arCim());
    m_arModel->setColumns(master::gridColumns(
        {{QStringLiteral("Egysegar_szoveg"), QStringLiteral("Egységár")},
         {m_e.bruttoSzerkesztes ? QStringLiteral("egysegar_brutto") : QStringLiteral("egysegar"), m_e.arCim()}}));
}

void Tegysegar_ellenorzo_ablakForm::beszerzesiArAllapot()
{
    // Light yellow (BGR $BFFFFF) tells a field that cannot be typed into.
    const bool ro = !m_e.beszerzesiArModosithato;
    for (int i = 0; i < 4; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(DBEdit_beszar[i]), static_cast<QWidget*>(DBDate_beszar[i])}) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, ro ? QColor(0xFF, 0xFF, 0xBF) : palette().color(QPalette::Window));
            w->setPalette(p);
        }
        DBEdit_beszar[i]->setReadOnly(ro);
        DBDate_beszar[i]->setReadOnly(ro);
    }
}

void Tegysegar_ellenorzo_ablakForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    IniFunct::SetFormAppearance(this);
    platform::ui::runAction([this] { m_e.FormShow(); });
    Label_bizonylatszam->setText(m_e.bevetBizonylatSzam);
    arNezet();
    beszerzesiArAllapot();
    // The item name's extra lines are titled as the firm's settings name them.
    std::vector<platform::ui::GridColumn> oszlopok = m_listaModel->columns();
    for (platform::ui::GridColumn& c : oszlopok) {
        const QString& szoveg = c.fieldName == QLatin1String("sor2")   ? m_e.nevsor2Cim
                                : c.fieldName == QLatin1String("sor3") ? m_e.nevsor3Cim
                                : c.fieldName == QLatin1String("sor4") ? m_e.nevsor4Cim
                                                                       : QString();
        if (!szoveg.isEmpty()) c.title = szoveg;
    }
    m_listaModel->setColumns(std::move(oszlopok));
}

bool Tegysegar_ellenorzo_ablakForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == Label_egysegarak) {
        if (e->type() == QEvent::MouseButtonPress) {
            m_e.ArNezetValtas();
            arNezet();
            return true;
        }
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
            QFont f = Label_egysegarak->font();
            f.setUnderline(e->type() == QEvent::Enter);
            Label_egysegarak->setFont(f);
        }
    } else if (e->type() == QEvent::FocusIn) {
        if (auto* le = qobject_cast<QLineEdit*>(o)) QMetaObject::invokeMethod(le, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(o, e);
}

void Tegysegar_ellenorzo_ablakForm::done(int r)
{
    m_e.FormClose();
    QDialog::done(r);
}

} // namespace documents::registers
