#pragma once

#include "data/windows/lumaro_form.h"

class QComboBox;
class QPushButton;
class TDM;

// "Beállítások másolása": gives the target user the source user's set-up.
class TAlap_masolasForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TAlap_masolasForm(TDM& dm, QWidget* parent = nullptr);

    // "Másolás indítása".
    void BitBtn1Click();

    QComboBox* RxLookupEditUserId_Forras = nullptr;
    QComboBox* RxLookupEditUserId_Cel = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;

private:
    TDM& m_dm;
};
