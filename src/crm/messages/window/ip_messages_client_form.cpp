/*
 * Lists the signed-in workstations and sends commands to the chosen ones. Frissit fills m_kliensek
 * and the grid together, row for row, and Kuldes turns grid rows back into workstations by that
 * same index. The three command methods differ in the word they pass to Kuldes and in who may use
 * them. FormShow reads the user's rights first and then loads the list, so columns and buttons are
 * set before data appears.
 */
#include "crm/messages/window/ip_messages_client_form.h"

#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/info_lookups.h"
#include "data/presence.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

using platform::ui::guarded;

namespace {

// The order must match the header labels and the values list in Frissit, since both are filled by
// position. kOszlopok comes last and so equals the number of columns.
enum Oszlop { kNev, kUserId, kIp, kIdo, kLocalIp, kHost, kOszlopok };

} // namespace

Tip_messages_clientForm::Tip_messages_clientForm(TDM& dm, platform::db::Connection& db, QString userId, crm::Kliens own,
                                                 QWidget* parent)
    : LumaroForm(dm, parent)
    , m_db(db)
    , m_user(std::move(userId))
    , m_own(std::move(own))
{
    setObjectName(QStringLiteral("Tip_messages_clientForm"));
    setWindowTitle(QStringLiteral("Belépett felhasználók"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Belépett felhasználók"), this));
    auto* bar = new QHBoxLayout;
    // The member pointer is passed by reference and set here. Auto-default is off so that Enter
    // does not press a button by accident, and guarded wraps every slot.
    auto button = [&](QPushButton*& b, const char* name, const QString& text, auto slot) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, guarded(slot));
    };
    button(UzenetButton, "UzenetButton", QStringLiteral("Üzenet a kijelölt felhasználó(k)nak"), [this] { Uzenet(); });
    button(LeallitasButton, "LeallitasButton", QStringLiteral("Kijelölt kliens(ek) leállítása"), [this] { Leallitas(); });
    button(LeallasKeresButton, "LeallasKeresButton", QStringLiteral("Leállás kérés"), [this] { LeallasKeres(); });
    // The stretch pushes the buttons added after it to the right end, so the order of these calls
    // is also the layout.
    bar->addStretch(1);
    button(FrissitButton, "FrissitButton", QStringLiteral("Frissit"), [this] { Frissit(); });
    button(KilepesButton, "KilepesButton", QStringLiteral("Kilépés"), [this] { reject(); });
    root->addLayout(bar);
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, guarded([this] { Frissit(); }));

    Grid = new QTableWidget(0, kOszlopok, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("Felhasználó neve"), QStringLiteral("Felhasználó UserId"),
                                     QStringLiteral("IP cím"), QStringLiteral("Utolsó jelzés ideje"),
                                     QStringLiteral("Gép saját IP címe"), QStringLiteral("Számítógép Windows hálózati neve")});
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    root->addWidget(Grid, 1);
    resize(760, 400);
    // Called last, when the widgets it might touch exist.
    FormCreate();
}

void Tip_messages_clientForm::FormShow()
{
    // The right is read again at each showing. Other users see only the name and user id columns
    // and have neither of the two closing buttons.
    TUserInfo info;
    lookupsOf(formDataModule()).GetUserInfo(m_user, info);
    m_superuser = info.superuser == 1;
    for (int c : {kIp, kIdo, kLocalIp, kHost}) Grid->setColumnHidden(c, !m_superuser);
    LeallitasButton->setVisible(m_superuser);
    LeallasKeresButton->setVisible(m_superuser);
    // No guarded slot surrounds this call as it does for the button and F12, so the refresh is
    // wrapped here.
    platform::ui::runAction([this] { Frissit(); });
}

void Tip_messages_clientForm::Frissit()
{
    m_kliensek = crm::belepettKliensek(m_db);
    // The rows may stand for other workstations after a refresh; a selection kept by row number
    // could then send a command to the wrong one.
    Grid->clearSelection();
    Grid->setRowCount(int(m_kliensek.size()));
    for (int i = 0; i < int(m_kliensek.size()); ++i) {
        const crm::Kliens& k = m_kliensek[size_t(i)];
        const QStringList values{k.logged_username, k.logged_userid, k.ip, k.lastsign_time.toString(QStringLiteral("HH:mm:ss")),
                                 k.local_ip, k.host};
        // The own workstation is shown in red, by the same test that makes Kuldes skip it.
        const QColor colour = k.sameWorkstation(m_own) ? QColor(Qt::red) : QColor(Qt::black);
        for (int c = 0; c < kOszlopok; ++c) {
            auto* item = new QTableWidgetItem(values[c]);
            item->setForeground(colour);
            Grid->setItem(i, c, item);
        }
    }
    // NoUpdate makes the first row current without selecting it. Kuldes also addresses the current
    // row, so after a refresh a command goes to the first row even if nothing is selected.
    if (!m_kliensek.empty()) Grid->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
}

int Tip_messages_clientForm::Kuldes(const QString& command)
{
    // The current row first, unless it is among the selected ones; then
    // every selected row, in the list's order.
    std::vector<int> rows;
    // With row 4 current and rows 3 and 1 selected the order is 4, 1, 3; with row 3 current it is
    // 1, 3, so no row is addressed twice.
    const int current = Grid->currentRow();
    const QModelIndexList selected = Grid->selectionModel()->selectedRows();
    std::vector<int> sel;
    for (const QModelIndex& i : selected) sel.push_back(i.row());
    std::sort(sel.begin(), sel.end());
    if (current >= 0 && std::find(sel.begin(), sel.end(), current) == sel.end()) rows.push_back(current);
    rows.insert(rows.end(), sel.begin(), sel.end());
    int count = 0;
    for (int r : rows) {
        if (r < 0 || r >= int(m_kliensek.size())) continue;
        const crm::Kliens& k = m_kliensek[size_t(r)];
        if (k.sameWorkstation(m_own)) {
            platform::ui::showMessage(QStringLiteral("Ez a funkció a saját kliensen nem értelmezhető!"),
                                      QStringLiteral("Saját kliens hiba."));
            // Skipped rows do not count, so choosing only the own workstation returns 0.
            continue;
        }
        dmpresence::RingingUser(formDataModule(), k.ip, k.host, k.local_ip, command);
        ++count;
    }
    return count;
}

void Tip_messages_clientForm::Uzenet()
{
    // The conversation opens only if at least one workstation was called and the shell has set the
    // callback.
    if (Kuldes(QStringLiteral("call")) > 0 && uzenetAblak) uzenetAblak();
}

void Tip_messages_clientForm::Leallitas()
{
    // The method is public, so the right is tested here as well and not only by hiding the button.
    if (m_superuser) Kuldes(QStringLiteral("close"));
}

void Tip_messages_clientForm::LeallasKeres()
{
    if (m_superuser) Kuldes(QStringLiteral("please_close"));
}
