#pragma once

// The category filter of the item lists: "fajta szűrő:" with the category
// picker's button, and the six levels' read-only names under it (in a row
// when `sorban`), bound to the analyses' category part.

#include <array>

#include "analyses/window/ablak_reszek.h"

class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lists {

QPushButton* fajtaPanel(QWidget* parent, QBoxLayout* into, QCheckBox*& check, std::array<QLineEdit*, 6>& edits,
                        analyses::FajtaSzuroResz& resz, bool sorban);

} // namespace lists
