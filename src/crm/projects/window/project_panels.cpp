#include "crm/projects/window/project_panels.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace crm {

namespace {

QLabel* figure(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

QLabel* heading(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

ProjectPanels::ProjectPanels(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    auto* forgalom = new QGroupBox(QStringLiteral("FORGALOM"), this);
    forgalom->setObjectName(QStringLiteral("PanelForgalom"));
    auto* f = new QGridLayout(forgalom);
    f->addWidget(heading(forgalom, QStringLiteral("Bevétel")), 0, 1);
    f->addWidget(heading(forgalom, QStringLiteral("Kiadás")), 0, 2);
    f->addWidget(heading(forgalom, QStringLiteral("Egyenleg")), 0, 3);
    f->addWidget(new QLabel(QStringLiteral("Tervezett:"), forgalom), 1, 0);
    f->addWidget(new QLabel(QStringLiteral("Tényleges:"), forgalom), 2, 0);
    f->addWidget(TervBevetel = figure(forgalom, "TervBevetel"), 1, 1);
    f->addWidget(TervKiadas = figure(forgalom, "TervKiadas"), 1, 2);
    f->addWidget(TervEgyenleg = figure(forgalom, "TervEgyenleg"), 1, 3);
    f->addWidget(TenyBevetel = figure(forgalom, "TenyBevetel"), 2, 1);
    f->addWidget(TenyKiadas = figure(forgalom, "TenyKiadas"), 2, 2);
    f->addWidget(TenyEgyenleg = figure(forgalom, "TenyEgyenleg"), 2, 3);
    row->addWidget(forgalom);

    auto* penzugy = new QGroupBox(QStringLiteral("PÉNZÜGY"), this);
    penzugy->setObjectName(QStringLiteral("PanelPenzugy"));
    auto* p = new QGridLayout(penzugy);
    p->addWidget(heading(penzugy, QStringLiteral("Bizonylatolt")), 0, 1);
    p->addWidget(heading(penzugy, QStringLiteral("Kiegyenlítés")), 0, 2);
    p->addWidget(heading(penzugy, QStringLiteral("Korrekció")), 0, 3);
    p->addWidget(heading(penzugy, QStringLiteral("Egyenleg")), 0, 4);
    p->addWidget(new QLabel(QStringLiteral("Követelés:"), penzugy), 1, 0);
    p->addWidget(new QLabel(QStringLiteral("Kötelezettség:"), penzugy), 2, 0);
    p->addWidget(KovBizonylatolt = figure(penzugy, "KovBizonylatolt"), 1, 1);
    p->addWidget(KovKiegyenlites = figure(penzugy, "KovKiegyenlites"), 1, 2);
    p->addWidget(KovKorrekcio = figure(penzugy, "KovKorrekcio"), 1, 3);
    p->addWidget(KovEgyenleg = figure(penzugy, "KovEgyenleg"), 1, 4);
    p->addWidget(KotBizonylatolt = figure(penzugy, "KotBizonylatolt"), 2, 1);
    p->addWidget(KotKiegyenlites = figure(penzugy, "KotKiegyenlites"), 2, 2);
    p->addWidget(KotKorrekcio = figure(penzugy, "KotKorrekcio"), 2, 3);
    p->addWidget(KotEgyenleg = figure(penzugy, "KotEgyenleg"), 2, 4);
    row->addWidget(penzugy);
}

void ProjectPanels::clear()
{
    for (QLabel* l : {TervBevetel, TervKiadas, TervEgyenleg, TenyBevetel, TenyKiadas, TenyEgyenleg, KovBizonylatolt,
                      KovKiegyenlites, KovKorrekcio, KovEgyenleg, KotBizonylatolt, KotKiegyenlites, KotKorrekcio,
                      KotEgyenleg})
        l->clear();
    TenyEgyenleg->setPalette(TenyKiadas->palette());
}

void ProjectPanels::show(const ProjectPanel& x)
{
    TervBevetel->setText(x.tervezettBevetel);
    TervKiadas->setText(x.tervezettKiadas);
    TervEgyenleg->setText(x.tervezettEgyenleg);
    TenyBevetel->setText(x.tenylegesBevetel);
    TenyKiadas->setText(x.tenylegesKiadas);
    TenyEgyenleg->setText(x.tenylegesEgyenleg);
    QPalette pal = TenyKiadas->palette();
    if (x.tenylegesEgyenlegMaroon) pal.setColor(QPalette::WindowText, QColor(128, 0, 0));
    TenyEgyenleg->setPalette(pal);
    KovBizonylatolt->setText(x.kovetelesBizonylatolt);
    KovKiegyenlites->setText(x.kovetelesKiegyenlites);
    KovKorrekcio->setText(x.kovetelesKorrekcio);
    KovEgyenleg->setText(x.kovetelesEgyenleg);
    KotBizonylatolt->setText(x.kotelezettsegBizonylatolt);
    KotKiegyenlites->setText(x.kotelezettsegKiegyenlites);
    KotKorrekcio->setText(x.kotelezettsegKorrekcio);
    KotEgyenleg->setText(x.kotelezettsegEgyenleg);
}

} // namespace crm
