#pragma once

// The Qt widget classes and the data module the documents' window headers
// name, declared in one place.

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TDM;

namespace platform::ui {
class DatasetModel;
}
