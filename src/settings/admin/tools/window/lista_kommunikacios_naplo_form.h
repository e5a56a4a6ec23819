#pragma once

// "Tevékenység napló időrendben": the audit log's filter panel, whose action
// prints the list through the list-report dialog.

#include <memory>

#include "data/windows/lumaro_form.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace settings {
class AuditLogList;
struct AuditLogFilter;
}

class TLista_kommunikacios_naploForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TLista_kommunikacios_naploForm(TDM& dm, QWidget* parent = nullptr);
    ~TLista_kommunikacios_naploForm() override;

    settings::AuditLogFilter filter() const;
    void Action1_();
    // Takes the user `kod` (0 clears the filter).
    void setMunkatars(int kod);
    int munkatars() const { return m_munkatars; }

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit* FelhasznaloEdit = nullptr;
    QToolButton* FelhasznaloButton = nullptr;
    QLineEdit* SzuresEdit = nullptr;
    QCheckBox* ReszletesCheck = nullptr;
    QAction* Action1 = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickUser();
    TDM& m_dm;
    int m_munkatars = 0;
    std::unique_ptr<settings::AuditLogList> m_list;
};
